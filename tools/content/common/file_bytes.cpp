/*
 * Writes a byte vector to a file, truncating any old content, and throws if either opening or
 * writing fails.
 */
#include "file_bytes.h"

#include <fstream>
#include <stdexcept>

namespace vantorix::content {

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + path);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace vantorix::content
