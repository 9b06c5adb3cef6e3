#pragma once
// "bots.txt": one line per bot of a single-player match, the bot's name
// and its tank joined by a comma.

#include <string>

namespace vantorix::levels {

std::string BotRosterText();

}  // namespace vantorix::levels
