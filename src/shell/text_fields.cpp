#include "shell/text_fields.h"

#include <charconv>

namespace vantorix {

std::string GetField(std::string_view text, char separator, int index) {
  // Positions and the index are byte counts in the classic format.
  if (index < 1 || index > 255) return {};
  text = text.substr(0, 255);
  int field = 1;
  size_t start = 0;
  while (field < index) {
    size_t next = text.find(separator, start);
    if (next == std::string_view::npos) return {};
    start = next + 1;
    ++field;
  }
  size_t end = text.find(separator, start);
  if (end == std::string_view::npos) end = text.size();
  return std::string(text.substr(start, end - start));
}

std::optional<int> ParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') {
    ++first;  // from_chars only knows '-', and one sign is all a number has
    if (first == last || *first == '-') return std::nullopt;
  }
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value, 10);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

int StrToIntDef(std::string_view text, int fallback) {
  return ParseInteger(text).value_or(fallback);
}

}  // namespace vantorix
