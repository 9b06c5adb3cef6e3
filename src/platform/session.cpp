/*
 * Turns braced GUID text into the 16-byte layout GuidBytes describes. Hex pairs are read in text
 * order, then the first three groups are reversed in place.
 */
#include "platform/session.h"

#include "platform/ascii_case.h"

namespace vantorix {

std::optional<GuidBytes> ParseGuid(std::string_view text) {
  // {8-4-4-4-12}: 38 characters, dashes at fixed places.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  const std::string_view body = text.substr(1, 36);
  std::array<std::uint8_t, 16> inOrder{};
  std::size_t out = 0;
  // The dashes at 8, 13, 18 and 23 are skipped, and the other 32 characters are read in pairs.
  // Every group has an even length, so i + 1 stays in range.
  for (std::size_t i = 0; i < body.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (body[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int high = HexDigitValue(body[i]);
    const int low = HexDigitValue(body[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    inOrder[out++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  // The first three groups are numbers stored little-endian.
  GuidBytes guid = inOrder;
  const auto swap = [&](std::size_t from, std::size_t width) {
    for (std::size_t k = 0; k < width; ++k) guid[from + k] = inOrder[from + width - 1 - k];
  };
  // For example, a first group written 01234567 is stored as bytes 67 45 23 01.
  swap(0, 4);
  swap(4, 2);
  swap(6, 2);
  return guid;
}

}  // namespace vantorix
