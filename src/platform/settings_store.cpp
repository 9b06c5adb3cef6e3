#include "platform/settings_store.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vantorix {
namespace {

// Values are written between double quotes with C-style escapes, so that a
// name with ";", "#", "=", quotes, line breaks or spaces at either end
// reads back byte for byte.  Bytes from 0x80 up stay as they are, which
// keeps a UTF-8 name readable in the file.
std::string QuotedValue(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// The text between the quotes, escapes undone.  Anything after the closing
// quote is ignored; a missing closing quote ends the value at the line end.
std::string UnquotedValue(const std::string& text, size_t open) {
  std::string out;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') break;
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char e = text[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        const int high = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
          out += 'x';
        } else {
          out += static_cast<char>(high * 16 + low);
          i += 2;
        }
        break;
      }
      default: out += e;  // \" and \\ and anything unknown stand for themselves
    }
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// One line of the file: a section header, a comment, or "name=value".  The
// value is quoted by this version; earlier versions wrote it bare, and a
// bare value is taken exactly as it stands after the "=", because that is
// what they wrote.
void ReadLine(const std::string& line, const std::string& section, bool& in_section,
              std::map<std::string, std::string>& values) {
  const std::string trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') return;
  if (trimmed[0] == '[') {
    const size_t close = trimmed.rfind(']');
    in_section = close != std::string::npos && trimmed.substr(1, close - 1) == section;
    return;
  }
  const size_t equals = line.find('=');
  if (!in_section || equals == std::string::npos) return;
  const std::string name = Trimmed(line.substr(0, equals));
  const std::string raw = line.substr(equals + 1);
  size_t open = 0;
  while (open < raw.size() && IsBlank(raw[open])) ++open;
  values[name] = open < raw.size() && raw[open] == '"' ? UnquotedValue(raw, open) : raw;
}

}  // namespace

IniSettingsStore::IniSettingsStore(std::string path, std::string section)
    : path_(std::move(path)), section_(std::move(section)) {}

std::map<std::string, std::string> IniSettingsStore::ReadAll() {
  std::map<std::string, std::string> values;
  std::ifstream file(path_, std::ios::binary);
  if (!file) return values;  // a missing file reads as empty
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  bool in_section = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    ReadLine(text.substr(start, end - start), section_, in_section, values);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return values;
}

void IniSettingsStore::WriteAll(const std::vector<std::pair<std::string, std::string>>& values) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  const std::string temporary = path_ + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw GameError("Cannot write settings to " + path_);
  std::string text = "[" + section_ + "]\n";
  for (const auto& [name, value] : values) text += name + "=" + QuotedValue(value) + "\n";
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
