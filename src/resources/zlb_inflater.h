#pragma once
// Pulls inflated bytes out of a zlib stream (RFC 1950, default window) that
// starts at the current position of an archive file.  Input is read in
// 64 KiB chunks and output is handed out in caller-sized blocks, so memory
// stays the same whatever the member size.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "resources/zlb_source_file.h"

namespace vantorix {

class ZlbInflater {
 public:
  explicit ZlbInflater(ZlbSourceFile& source);
  ~ZlbInflater();
  ZlbInflater(const ZlbInflater&) = delete;
  ZlbInflater& operator=(const ZlbInflater&) = delete;

  // Inflates up to `count` bytes.  Fewer come back only when the stream is
  // damaged, ends, or the file runs out; the reader treats all three alike.
  std::size_t Read(std::uint8_t* out, std::size_t count);

 private:
  static constexpr std::size_t kInputChunk = 64 * 1024;
  ZlbSourceFile& source_;
  z_stream stream_{};
  std::vector<std::uint8_t> input_;
  bool ready_ = false;
  bool finished_ = false;
};

}  // namespace vantorix
