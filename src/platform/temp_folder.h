#pragma once
// The private extraction folder: made with mkdtemp under $TMPDIR (or /tmp)
// when the game starts and removed with its contents when it ends, so two
// running games never overwrite each other's extracted files and nobody
// else can plant files in it.

#include <string>

namespace vantorix {

class TempFolder {
 public:
  // Throws GameError when the folder cannot be made.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // With a trailing separator.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Removes a folder and everything below it; missing is fine.
void RemoveFolderTree(const std::string& path);

}  // namespace vantorix
