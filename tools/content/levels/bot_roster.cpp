#include "bot_roster.h"

#include <array>
#include <utility>

namespace vantorix::levels {

std::string BotRosterText() {
  // The three tank types take turns so that any bot count brings a mix.
  static constexpr std::array<std::pair<const char*, const char*>, 10> kBots{{
      {"Rasp", "Enforcer"},
      {"Krusher", "Pirate"},
      {"Vela", "Viper"},
      {"Gunnar", "Enforcer"},
      {"Mako", "Pirate"},
      {"Sable", "Viper"},
      {"Torque", "Enforcer"},
      {"Brimstone", "Pirate"},
      {"Nyx", "Viper"},
      {"Dozer", "Enforcer"},
  }};
  std::string text;
  for (const auto& [name, tank] : kBots) text += std::string(name) + "," + tank + "\r\n";
  return text;
}

}  // namespace vantorix::levels
