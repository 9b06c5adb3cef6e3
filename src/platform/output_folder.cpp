/*
 * Picks the folder for written output by actually creating and removing a probe file, falling back
 * to a per-user data folder built from XDG_DATA_HOME or HOME.
 */
#include "platform/output_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

namespace vantorix {
namespace {

bool CanCreateFileIn(const std::string& folder) {
  const std::string probe =
      JoinPath(folder.empty() ? "." : folder, ".vantorix-write-test-" + std::to_string(::getpid()));
  // O_EXCL refuses to open an existing file, so a leftover probe is never truncated; the process
  // id keeps two running copies from sharing one name.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

std::string PerUserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = JoinPath(JoinPath(home && *home ? home : ".", ".local"), "share");
  }
  return WithTrailingSeparator(JoinPath(base, "Vantorix"));
}

std::string ChooseOutputFolder(const std::string& working, const std::string& per_user) {
  // An empty working folder is returned as is, because WithTrailingSeparator would turn it into
  // "/".
  if (CanCreateFileIn(working)) return working.empty() ? working : WithTrailingSeparator(working);
  std::error_code ignored;  // a folder that cannot be made shows when a file is written
  std::filesystem::create_directories(per_user, ignored);
  return WithTrailingSeparator(per_user);
}

}  // namespace vantorix
