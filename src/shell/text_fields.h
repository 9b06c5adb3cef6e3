#pragma once
// Field splitting and number parsing for the game's small text formats
// (playlist lines, start positions, bot lists, script lines).

#include <optional>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"

namespace vantorix {

// Field number `index` (from 1) of `text` split at every `separator`; the
// last field runs to the end.  Empty when there are fewer fields or index is
// 0.  Texts are 8-bit-counted: only the first 255 characters take part.
std::string GetField(std::string_view text, char separator, int index);

// A decimal integer with an optional sign and nothing else; nullopt for
// anything else, including values outside 32 bits.
std::optional<int> ParseInteger(std::string_view text);

// ParseInteger with a default for text that is not a number.
int StrToIntDef(std::string_view text, int fallback);

}  // namespace vantorix
