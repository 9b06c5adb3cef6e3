#pragma once
// The per-user settings: named string values in one section of an INI
// file under $XDG_CONFIG_HOME/Vantorix (default ~/.config/Vantorix).  Each
// value is written quoted with backslash escapes, one "Name=\"value\"" line,
// so any bytes at all come back exactly; bare values written by earlier
// versions are still read.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Reads every value afresh; a missing file gives no values.
  virtual std::map<std::string, std::string> ReadAll() = 0;
  // Writes all values in the given order, replacing the stored ones.
  virtual void WriteAll(const std::vector<std::pair<std::string, std::string>>& values) = 0;
};

class IniSettingsStore final : public SettingsStore {
 public:
  IniSettingsStore(std::string path, std::string section);

  std::map<std::string, std::string> ReadAll() override;
  // Written to a temporary file beside the target, then renamed over it, so
  // a crash never leaves half a file.  Throws GameError on failure.
  void WriteAll(const std::vector<std::pair<std::string, std::string>>& values) override;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string section_;
};

// "$XDG_CONFIG_HOME/Vantorix/settings.ini", with ~/.config when unset.
std::string DefaultSettingsPath();

}  // namespace vantorix
