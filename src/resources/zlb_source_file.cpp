/*
 * Wraps one read-only POSIX descriptor on an archive file. Open accepts only a regular file and
 * records its size. Seek moves to an absolute offset, and Read loops until the count is filled,
 * the file ends or an error occurs. Read errors set a flag that only a successful Open clears.
 */
#include "resources/zlb_source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vantorix {

ZlbSourceFile::~ZlbSourceFile() { Close(); }

bool ZlbSourceFile::Open(const std::string& name) {
  Close();
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  failed_ = false;
  return true;
}

void ZlbSourceFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool ZlbSourceFile::Seek(std::uint64_t position) {
  if (fd_ < 0) return false;
  return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
}

std::size_t ZlbSourceFile::Read(void* out, std::size_t count) {
  if (fd_ < 0) {
    failed_ = true;
    return 0;
  }
  auto* cursor = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, cursor + done, count - done);
    if (got < 0) {
      // An interrupted read is retried rather than counted as a failure.
      if (errno == EINTR) continue;
      failed_ = true;
      break;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool ZlbRegularFileExists(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace vantorix
