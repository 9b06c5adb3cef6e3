#pragma once
// Name rules of the archive reader: ASCII-only case folding for lookups,
// and the checks that keep extracted members inside the destination folder
// (archives are outside input).

#include <optional>
#include <string>

#include "platform/ascii_case.h"

namespace vantorix {

// "A" to "Z" become "a" to "z"; every other byte stays as it is, so letters
// beyond ASCII only ever match themselves.

// The lookup key of FindFile: folder part (up to the last separator or
// colon) and file part; with dropDrive the folder loses everything up to
// and including its first colon.
std::string ZlbLookupKey(const std::string& name, bool dropDrive);

// A member name must be a single plain file name: not empty, not "." or
// "..", and without '/' or '\\'.
bool ZlbIsSafeMemberName(const std::string& name);

// A member's folder part as a relative path with '/' separators, or nothing
// when it is absolute (leading separator or drive) or climbs with "..".
std::optional<std::string> ZlbSafeRelativeFolder(const std::string& path);

// Doubled separators become one and a trailing one goes, except that the
// root folder stays "/".
std::string ZlbCollapseFolder(std::string folder);

}  // namespace vantorix
