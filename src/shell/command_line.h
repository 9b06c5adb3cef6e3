#pragma once
// The command line: the words "DEBUG", then "FULLSCREEN" or "NOIFE"
// (compared without regard to case), and options for quick starts and the
// benchmark, which may stand before, between or after those words.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorix {

struct CommandLineOptions {
  bool DebugMode = false;
  // Only debug mode can start in a window; players get full screen.
  bool StartFullscreen = true;
  bool IgnoreFatalErrors = true;

  bool ShowHelp = false;
  bool ShowVersion = false;  // --version; --help wins when both are given
  // --level: skip the intro and the menu and play this level alone.
  std::optional<std::string> Level;
  int Bots = 0;
  int FragLimit = 10;
  // --benchmark: frames to run without showing them.
  std::optional<int> BenchmarkFrames;
  // Network play from the command line: host a match on a level, or join
  // the one at an address ("" searches the local network).
  std::optional<std::string> HostLevel;
  int MaxPlayers = 8;
  std::optional<std::string> JoinAddress;
  // The player's name and tank for this run (otherwise the stored ones).
  std::optional<std::string> Name;
  std::optional<std::string> Tank;
  // The local address the network session listens on ("" = every one).
  std::string BindAddress;
  // The local tank drives, aims and fires by itself: for trying network
  // play alone and for tests.
  // The seed of its moves: instances with different seeds play differently.
  std::optional<uint32_t> AutopilotSeed;
  // --autopilot-time: seconds after the start when the autopilot parks.
  std::optional<int> AutopilotSeconds;
  // --traffic-log: a file that gets the network records counted by player
  // and the socket's bytes once a second.
  std::string TrafficLog;
};

// A bad option or value; its text is one line naming it.
class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` are the parameters without the program name.  Throws
// CommandLineError for an unknown option, a missing value or a number out
// of range.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& args);

// The text printed by --help.
extern const char* const kCommandLineHelp;

}  // namespace vantorix
