/*
 * Turns the program's parameters into CommandLineOptions. Each argument not starting with "--" is
 * kept, upper-cased, as a word. Options are checked against a fixed list, take the next argument
 * as their value and have their numbers range-checked through NumberOption. After the loop,
 * conflicting combinations are rejected, and only then do the first two words set debug mode, full
 * screen and fatal-error handling. Every problem ends in a CommandLineError with a one-line
 * message.
 */
#include "shell/command_line.h"

#include "shell/text_fields.h"

namespace vantorix {

const char* const kCommandLineHelp =
    "Usage: vantorix [DEBUG [FULLSCREEN|NOIFE]] [options]\n"
    "\n"
    "  DEBUG                 start in a window and write debug.log in the working folder\n"
    "                        (in ~/.local/share/Vantorix when that folder is read-only)\n"
    "  FULLSCREEN            (after DEBUG) start full screen all the same\n"
    "  NOIFE                 (after DEBUG) a fatal error ends the game\n"
    "\n"
    "Options:\n"
    "  --level NAME          skip the intro and the menu and play level NAME alone\n"
    "  --bots N              computer tanks in that match, 0 to 10 (default 0)\n"
    "  --fraglimit N         frags that end that match, 0 to 200, 0 for none (default 10)\n"
    "  --benchmark FRAMES    run the --level match for FRAMES frames without showing\n"
    "                        them, the tank driving and firing by a fixed script, then\n"
    "                        print frame times in microseconds and exit\n"
    "  --host LEVEL          host a network match on LEVEL (--fraglimit applies)\n"
    "  --maxplayers N        players a hosted match admits, 0 to 10 (default 8)\n"
    "  --join ADDRESS        join the network match at ADDRESS; \"\" searches the local network\n"
    "  --name NAME           play under NAME (stored like a name typed on the options page)\n"
    "  --tank NAME           drive the tank NAME (Enforcer, Pirate, Viper ...)\n"
    "  --bind ADDRESS        listen for network players on this local address only\n"
    "                        (several games on one machine: 127.0.0.1, 127.0.0.2 ...)\n"
    "  --autopilot SEED      the tank drives, aims, fires and changes weapons by itself,\n"
    "                        its moves drawn from SEED (a whole number)\n"
    "  --autopilot-time S    (with --autopilot) after S seconds the tank stands still\n"
    "                        and holds its fire, so that a match can settle\n"
    "  --traffic-log FILE    once a second, write the network records sent to and\n"
    "                        received from each player, and the socket's bytes, to FILE;\n"
    "                        and each player lost, when it happens\n"
    "  --version             print the version and exit\n"
    "  --help                print this text and exit\n";

namespace {

// Throws when ParseInteger yields nothing or a value outside low to high inclusive; for example
// "--bots 11" gives "--bots takes a whole number from 0 to 10, not '11'".
int NumberOption(const std::string& name, const std::string& text, int low, int high) {
  const std::optional<int> value = ParseInteger(text);
  if (!value || *value < low || *value > high)
    throw CommandLineError("vantorix: " + name + " takes a whole number from " +
                           std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                           text + "'");
  return *value;
}

}  // namespace

CommandLineOptions ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineOptions options;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // rfind at position 0 is a prefix test, so anything not beginning with "--", a single "-x"
    // included, becomes a word.
    if (arg.rfind("--", 0) != 0) {
      words.push_back(AsciiUpper(arg));
      continue;
    }
    // --help and --version take no value and only set flags, so the parse goes on and a later bad
    // option still throws.
    if (arg == "--help") {
      options.ShowHelp = true;
      continue;
    }
    if (arg == "--version") {
      options.ShowVersion = true;
      continue;
    }
    if (arg != "--level" && arg != "--bots" && arg != "--fraglimit" && arg != "--benchmark" &&
        arg != "--join" && arg != "--name" && arg != "--tank" && arg != "--bind" && arg != "--host" &&
        arg != "--maxplayers" && arg != "--autopilot" && arg != "--autopilot-time" &&
        arg != "--traffic-log")
      throw CommandLineError("vantorix: unknown option " + arg + " (see --help)");
    // Every other listed option consumes the next argument whatever it looks like, so "--name
    // --bots" names the player "--bots".
    if (i + 1 >= args.size()) throw CommandLineError("vantorix: " + arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--level") {
      if (value.empty()) throw CommandLineError("vantorix: --level needs a level name");
      options.Level = value;
    } else if (arg == "--bots") {
      options.Bots = NumberOption(arg, value, 0, 10);
    } else if (arg == "--fraglimit") {
      options.FragLimit = NumberOption(arg, value, 0, 200);
    } else if (arg == "--host") {
      if (value.empty()) throw CommandLineError("vantorix: --host needs a level name");
      options.HostLevel = value;
    } else if (arg == "--maxplayers") {
      options.MaxPlayers = NumberOption(arg, value, 0, 10);
    } else if (arg == "--autopilot") {
      // The upper bound keeps the value within int range before the cast to uint32_t.
      options.AutopilotSeed = static_cast<uint32_t>(NumberOption(arg, value, 0, 2147483647));
    } else if (arg == "--autopilot-time") {
      options.AutopilotSeconds = NumberOption(arg, value, 1, 86400);
    } else if (arg == "--traffic-log") {
      if (value.empty()) throw CommandLineError("vantorix: --traffic-log needs a file name");
      options.TrafficLog = value;
    } else if (arg == "--join") {
      // An empty address still sets the optional, and then stands for searching the local network.
      options.JoinAddress = value;
    } else if (arg == "--name") {
      options.Name = value;
    } else if (arg == "--tank") {
      options.Tank = value;
    } else if (arg == "--bind") {
      options.BindAddress = value;
    } else {
      // Only --benchmark can reach this branch, since the list above admits no other option.
      options.BenchmarkFrames = NumberOption(arg, value, 1, 10000000);
    }
  }
  // The combination checks run after the whole loop, so option order does not matter; a repeated
  // option keeps its last value.
  if (options.BenchmarkFrames && !options.Level)
    throw CommandLineError("vantorix: --benchmark needs --level");
  if (options.HostLevel && options.JoinAddress)
    throw CommandLineError("vantorix: --host and --join exclude each other");
  if (options.HostLevel && options.Level)
    throw CommandLineError("vantorix: --host names its level; leave out --level");
  if (options.BenchmarkFrames && (options.HostLevel || options.JoinAddress))
    throw CommandLineError("vantorix: --benchmark plays alone, without --host or --join");
  // Presence is tested, not the value, so "--autopilot 0" satisfies this check.
  if (options.AutopilotSeconds && !options.AutopilotSeed)
    throw CommandLineError("vantorix: --autopilot-time needs --autopilot");
  // Only the first two words count; a missing one compares as empty text.
  const std::string first = words.size() > 0 ? words[0] : "";
  const std::string second = words.size() > 1 ? words[1] : "";
  options.DebugMode = first == "DEBUG";
  // Without DEBUG the game always starts full screen. NOIFE as the second word turns off
  // IgnoreFatalErrors whatever the first word is: "x noife" is upper-cased to "NOIFE" and sets it
  // false.
  options.StartFullscreen = !options.DebugMode || second == "FULLSCREEN";
  options.IgnoreFatalErrors = second != "NOIFE";
  return options;
}

}  // namespace vantorix
