#pragma once
// Read-only access to an archive file on disk.  The archive is reopened by
// name for every extraction, so this stays a thin owner of one descriptor.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorix {

class ZlbSourceFile {
 public:
  ZlbSourceFile() = default;
  ~ZlbSourceFile();
  ZlbSourceFile(const ZlbSourceFile&) = delete;
  ZlbSourceFile& operator=(const ZlbSourceFile&) = delete;

  // False when the name is not a regular file that can be read.
  bool Open(const std::string& name);
  void Close();

  std::uint64_t Size() const { return size_; }
  bool Seek(std::uint64_t position);
  // Reads up to `count` bytes; fewer only at the end of the file or on a
  // read error (then Failed() tells which).
  std::size_t Read(void* out, std::size_t count);
  bool Failed() const { return failed_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool failed_ = false;
};

// True when a regular file of that name exists.
bool ZlbRegularFileExists(const std::string& name);

}  // namespace vantorix
