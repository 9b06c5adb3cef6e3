/*
 * Wraps one zlib inflate stream over the archive file; Read refills the 64 KiB input chunk once
 * zlib has used it up, so input may be read past the stream's end.
 */
#include "resources/zlb_inflater.h"

namespace vantorix {

ZlbInflater::ZlbInflater(ZlbSourceFile& source) : source_(source), input_(kInputChunk) {
  ready_ = inflateInit(&stream_) == Z_OK;
}

ZlbInflater::~ZlbInflater() {
  if (ready_) inflateEnd(&stream_);
}

std::size_t ZlbInflater::Read(std::uint8_t* out, std::size_t count) {
  if (!ready_ || finished_) return 0;
  stream_.next_out = out;
  stream_.avail_out = static_cast<uInt>(count);
  while (stream_.avail_out > 0) {
    if (stream_.avail_in == 0) {
      const std::size_t got = source_.Read(input_.data(), input_.size());
      if (got == 0) break;  // the file ended inside the stream
      stream_.next_in = input_.data();
      stream_.avail_in = static_cast<uInt>(got);
    }
    const int status = inflate(&stream_, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      finished_ = true;
      break;
    }
    // Any other status, such as a damaged stream, stops the stream for good; later Reads return 0.
    if (status != Z_OK) {
      finished_ = true;
      break;
    }
  }
  return count - stream_.avail_out;
}

}  // namespace vantorix
