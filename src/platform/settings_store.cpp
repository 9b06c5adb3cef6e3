#include "platform/settings_store.h"

#include <ini.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/errors.h"
#include "platform/files.h"

namespace vantorix {
namespace {

struct ReadContext {
  const std::string* section;
  std::map<std::string, std::string>* values;
};

int OnIniValue(void* user, const char* section, const char* name, const char* value) {
  auto* context = static_cast<ReadContext*>(user);
  if (*context->section == section) (*context->values)[name] = value;
  return 1;
}

// Values are single-line texts; a line break would end the value early, so
// it is stored as a space rather than corrupting the file.
std::string OneLine(std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

}  // namespace

IniSettingsStore::IniSettingsStore(std::string path, std::string section)
    : path_(std::move(path)), section_(std::move(section)) {}

std::map<std::string, std::string> IniSettingsStore::ReadAll() {
  std::map<std::string, std::string> values;
  ReadContext context{&section_, &values};
  ini_parse(path_.c_str(), OnIniValue, &context);  // a missing file reads as empty
  return values;
}

void IniSettingsStore::WriteAll(const std::vector<std::pair<std::string, std::string>>& values) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  const std::string temporary = path_ + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw GameError("Cannot write settings to " + path_);
  std::string text = "[" + section_ + "]\n";
  for (const auto& [name, value] : values) text += name + "=" + OneLine(value) + "\n";
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = (std::fflush(file) == 0) && ok;
  ok = (::fsync(fileno(file)) == 0) && ok;
  ok = (std::fclose(file) == 0) && ok;
  if (!ok || std::rename(temporary.c_str(), path_.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw GameError("Cannot write settings to " + path_);
  }
}

std::string DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = JoinPath(home && *home ? home : ".", ".config");
  }
  return JoinPath(JoinPath(base, "Vantorix"), "settings.ini");
}

}  // namespace vantorix
