#pragma once

#include <string>

namespace vantorix {

// The path of `name` if it is a file directly inside `temp_dir` (given as a
// plain name, or as temp_dir followed by one), found without regard to
// letter case.  Throws GameError for anything else: another folder, a
// separator, "..", or no such file.
std::string ResolveLevelFile(const std::string& temp_dir, const std::string& name);

}  // namespace vantorix
