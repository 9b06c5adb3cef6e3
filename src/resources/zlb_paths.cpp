/*
 * Checks and reshapes the member names and folders and the lookup names that the archive reader
 * uses.
 */
#include "resources/zlb_paths.h"

#include <algorithm>

namespace vantorix {

// Splits after the last '/', '\' or ':'; with dropDrive the folder loses everything up to its
// first colon, so "C:a.gif" gives "a.gif".
std::string ZlbLookupKey(const std::string& name, bool dropDrive) {
  const std::size_t cut = name.find_last_of("/\\:");
  std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
  if (dropDrive) {
    const std::size_t colon = folder.find(':');
    if (colon != std::string::npos) folder.erase(0, colon + 1);
  }
  return folder + file;
}

bool ZlbIsSafeMemberName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos;
}

std::optional<std::string> ZlbSafeRelativeFolder(const std::string& path) {
  std::string relative = path;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  if (!relative.empty() && relative.front() == '/') return std::nullopt;
  if (relative.find(':') != std::string::npos) return std::nullopt;  // drive letters
  std::size_t start = 0;
  // Each '/'-separated segment is tested; empty and "." segments pass, so "a//b/" is kept for
  // ZlbCollapseFolder to tidy.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (relative.compare(start, end - start, "..") == 0) return std::nullopt;
    start = end + 1;
  }
  return relative;
}

std::string ZlbCollapseFolder(std::string folder) {
  std::string collapsed;
  collapsed.reserve(folder.size());
  for (char c : folder) {
    if (c == '/' && !collapsed.empty() && collapsed.back() == '/') continue;
    collapsed.push_back(c);
  }
  // A lone "/" keeps its slash.
  if (collapsed.size() > 1 && collapsed.back() == '/') collapsed.pop_back();
  return collapsed;
}

}  // namespace vantorix
