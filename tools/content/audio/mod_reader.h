#pragma once
// Reads a 4-channel "M.K." module back into the plain data EncodeMod
// writes, so the build can play and measure the songs it shipped.

#include <cstdint>
#include <vector>

#include "mod_module.h"

namespace vantorix::audio {

// Throws std::invalid_argument when the bytes are not such a module.
ModSong DecodeMod(const std::vector<std::uint8_t>& bytes);

}  // namespace vantorix::audio
