/*
 * Converts between FileEntry name fields, a length byte followed by up to 255 characters, and
 * strings.
 */
#include "resources/zlb_format.h"

#include <algorithm>
#include <cstring>

namespace vantorix {

std::string NameFieldText(const std::uint8_t (&field)[kNameFieldSize]) {
  const std::size_t declared = field[0];  // at most 255, so it stays inside the field
  const std::uint8_t* first = field + 1;
  const std::uint8_t* last = std::find(first, first + declared, std::uint8_t{0});
  return std::string(first, last);
}

bool SetNameField(std::uint8_t (&field)[kNameFieldSize], const std::string& text) {
  // Text holding a NUL is refused because NameFieldText stops at the first NUL.
  if (text.size() > kNameFieldSize - 1 || text.find('\0') != std::string::npos) return false;
  std::memset(field, 0, kNameFieldSize);
  field[0] = static_cast<std::uint8_t>(text.size());
  std::memcpy(field + 1, text.data(), text.size());
  return true;
}

}  // namespace vantorix
