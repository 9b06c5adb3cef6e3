#include "shell/debug_log.h"

#include <cstdio>

namespace vantorix {

void DebugLog::Write(const std::string& line) const {
  if (!Enabled) return;
  // Appending leaves the file exactly as a read-all/write-all would, but
  // without the cost growing with the file.  The file is closed after every
  // line so nothing is lost if the game dies.
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fwrite("\r\n", 1, 2, file);
  std::fclose(file);
}

}  // namespace vantorix
