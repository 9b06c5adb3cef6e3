/*
 * Resolves data file names against folders without regard to ASCII case, and wraps the POSIX calls
 * for existence checks, listing, deleting and reading text. FindPath walks a relative name one
 * part at a time through FindOne. FindOne tries the exact spelling with stat and only then scans
 * the sorted entries that Entries returns. ListFolder filters the same sorted entries by suffix,
 * and an empty folder string stands for the working folder throughout.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/ascii_case.h"
#include "platform/errors.h"

namespace vantorix {
namespace {

// An empty suffix matches every name; a suffix longer than the text never does.
bool EndsWithIgnoreCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         AsciiLower(text.substr(text.size() - suffix.size())) == AsciiLower(suffix);
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened, whether missing or unreadable, yields an empty list rather
  // than an error.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // Sorting by byte value makes the order independent of the filesystem, so FindOne picks the same
  // spelling on every run when several differ only in case.
  std::sort(names.begin(), names.end());
  return names;
}

std::string FindOne(const std::string& folder, const std::string& name) {
  const std::string exact = JoinPath(folder, name);
  struct stat st {};
  // stat accepts any kind of entry here, so a folder part of a path is found the same way as a
  // file.
  if (::stat(exact.c_str(), &st) == 0) return exact;
  const std::string wanted = AsciiLower(name);
  for (const std::string& entry : Entries(folder)) {
    if (AsciiLower(entry) == wanted) return JoinPath(folder, entry);
  }
  return {};
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string FindPath(const std::string& folder, const std::string& name) {
  std::string current = folder;
  std::stringstream parts(name);
  std::string part;
  bool any = false;
  // Empty parts are skipped, so a doubled or leading slash still resolves relative to the folder;
  // FindPath("data/", "LEVELS/X.LEV") finds "data/levels" and then "data/levels/x.lev" when only
  // lower-case names exist.
  while (std::getline(parts, part, '/')) {
    if (part.empty()) continue;
    current = FindOne(current, part);
    if (current.empty()) return {};
    any = true;
  }
  // A name made only of separators, or an empty name, finds nothing rather than returning the
  // folder itself.
  return any ? current : std::string();
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void DeleteFileIfExists(const std::string& path) {
  if (!path.empty()) std::remove(path.c_str());
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& extension) {
  std::vector<std::string> found;
  for (const std::string& entry : Entries(folder)) {
    if (EndsWithIgnoreCase(entry, extension)) found.push_back(entry);
  }
  return found;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127;
  });
}

std::string ExecutableFolder() {
  char buffer[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "./";
  std::string path(buffer, static_cast<size_t>(length));
  return WithTrailingSeparator(path.substr(0, path.find_last_of('/')));
}

std::vector<std::string> ReadTextLines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw GameError("Cannot open file " + path);
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // A CR directly followed by LF counts as one line end, so "a\r\n\nb" gives "a", "", "b".
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A final line without an end is kept, but a text ending in a line break gives no empty last
  // line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace vantorix
