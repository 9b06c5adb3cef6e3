/*
 * Makes a uniquely named folder with mkdtemp under $TMPDIR, falling back to /tmp when that is
 * unset or empty, and removes it with everything in it when the TempFolder is destroyed.
 */
#include "platform/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"

namespace vantorix {

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = JoinPath(base && *base ? base : "/tmp", "vantorix-XXXXXX");
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable, nul-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw GameError("Cannot create a temporary folder");
  path_ = WithTrailingSeparator(buffer.data());
}

TempFolder::~TempFolder() { RemoveFolderTree(path_); }

void RemoveFolderTree(const std::string& path) {
  std::error_code ignored;
  // The error_code overload reports failure instead of throwing, which keeps the destructor from
  // throwing.
  std::filesystem::remove_all(path, ignored);
}

}  // namespace vantorix
