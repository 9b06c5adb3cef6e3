#pragma once
// The command line: first parameter "DEBUG", second "FULLSCREEN" or
// "NOIFE", compared without regard to case.

#include <string>
#include <vector>

namespace vantorix {

struct CommandLineOptions {
  bool DebugMode = false;
  // Only debug mode can start in a window; players get full screen.
  bool StartFullscreen = true;
  bool IgnoreFatalErrors = true;
};

// `args` are the parameters without the program name.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vantorix
