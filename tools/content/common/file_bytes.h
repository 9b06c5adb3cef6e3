#pragma once
// Writing a whole file at once, shared by the picture writers.

#include <cstdint>
#include <string>
#include <vector>

namespace vantorix::content {

// Throws std::runtime_error when the file cannot be written.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vantorix::content
