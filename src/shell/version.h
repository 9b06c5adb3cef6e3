#pragma once
// The game's version, as the title pages, the menu and --version show it.
// CMakeLists.txt reads the number from this line too, so it is changed here
// only.

#include <string>

namespace vantorix {

inline constexpr const char* kVersionNumber = "0.6.1";

// "Vantorix version 0.6.1": the menu's status line and --version.
inline std::string VersionText() { return std::string("Vantorix version ") + kVersionNumber; }

}  // namespace vantorix
