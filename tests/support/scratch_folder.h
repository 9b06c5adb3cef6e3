/*
 * Creates a unique folder under /tmp for one test and removes the whole tree on destruction; paths
 * inside it are formed by appending a name to a path that ends in a separator.
 */
#pragma once
// A scratch folder for one test, removed afterwards.

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vantorix::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = "/tmp/vantorix-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp replaces the Xs in place and creates the folder with mode 0700.
    path_ = WithTrailingSeparator(::mkdtemp(buffer.data()));
  }
  ~ScratchFolder() { RemoveFolderTree(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

  // Writes a file (making its folders) and returns its path.
  std::string Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

inline std::string ScratchFolder::Write(const std::string& name, const std::string& content) const {
  const std::string path = path_ + name;
  const auto slash = path.find_last_of('/');
  std::string folder = path.substr(0, slash);
  // Creates each level below the root in turn. For root "/tmp/x/" and name "a/b/f", folder is
  // "/tmp/x/a/b", and mkdir runs on "/tmp/x/a" and then on "/tmp/x/a/b". For a bare name the loop
  // runs zero times, and a folder that already exists just makes mkdir fail.
  for (size_t i = path_.size(); i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      const std::string part = folder.substr(0, i);
      ::mkdir(part.c_str(), 0700);
    }
  }
  // A write that fails goes unreported.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

inline std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream file(path_ + name, std::ios::binary);
  // A missing file reads as an empty string.
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace vantorix::testing
