#include "shell/command_line.h"

#include "shell/text_fields.h"

namespace vantorix {

CommandLineOptions ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineOptions options;
  const std::string first = args.size() > 0 ? AsciiUpper(args[0]) : "";
  const std::string second = args.size() > 1 ? AsciiUpper(args[1]) : "";
  options.DebugMode = first == "DEBUG";
  options.StartFullscreen = !options.DebugMode || second == "FULLSCREEN";
  options.IgnoreFatalErrors = second != "NOIFE";
  return options;
}

}  // namespace vantorix
