#pragma once
// The debug log: "debug.log" in the folder ChooseOutputFolder picks (the
// working folder unless it is read-only), written only in debug mode, one
// CR LF line per event, never truncated across runs.

#include <string>

namespace vantorix {

class DebugLog {
 public:
  explicit DebugLog(std::string path = "debug.log") : path_(std::move(path)) {}

  bool Enabled = false;

  // Appends one line.  Never throws: a line that cannot be written is lost.
  void Write(const std::string& line) const;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vantorix
