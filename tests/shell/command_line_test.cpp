// Quick-start and benchmark options beside the DEBUG / FULLSCREEN / NOIFE
// words.

#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace vantorix {
namespace {

// Each case lists the arguments and every field the parser must produce. The empty list gives the
// baseline: debug off, fatal errors ignored, no level, 0 bots, frag limit 10 and no benchmark. The
// other cases expect DEBUG and NOIFE to be recognised even when they come after or between the
// dash options and their values. They also expect an explicit 0 for --fraglimit or --bots to be
// kept rather than replaced by the default.
TEST(CommandLineOptions, QuickStartAndBenchmark) {
  struct Case {
    std::vector<std::string> args;
    bool debug;
    bool ignoreFatal;
    std::optional<std::string> level;
    int bots;
    int fragLimit;
    std::optional<int> frames;
  };
  const Case cases[] = {
      {{}, false, true, std::nullopt, 0, 10, std::nullopt},
      {{"--level", "FRAGTEMPLE"}, false, true, "FRAGTEMPLE", 0, 10, std::nullopt},
      {{"DEBUG", "--level", "FRAGTEMPLE"}, true, true, "FRAGTEMPLE", 0, 10, std::nullopt},
      {{"--level", "A", "DEBUG", "NOIFE"}, true, false, "A", 0, 10, std::nullopt},
      {{"DEBUG", "--bots", "10", "NOIFE", "--level", "A"}, true, false, "A", 10, 10, std::nullopt},
      {{"--level", "A", "--fraglimit", "0", "--bots", "0"}, false, true, "A", 0, 0, std::nullopt},
      {{"--fraglimit", "200", "--level", "A"}, false, true, "A", 0, 200, std::nullopt},
      {{"--benchmark", "500", "--level", "A", "--bots", "3"}, false, true, "A", 3, 10, 500},
  };
  for (const Case& c : cases) {
    const CommandLineOptions o = ParseCommandLine(c.args);
    // The label tells failing cases apart in the output; the empty check guards the c.args[0]
    // access.
    const std::string label = c.args.empty() ? "(none)" : c.args[0] + " ...";
    EXPECT_EQ(o.DebugMode, c.debug) << label;
    EXPECT_EQ(o.IgnoreFatalErrors, c.ignoreFatal) << label;
    EXPECT_EQ(o.Level, c.level) << label;
    EXPECT_EQ(o.Bots, c.bots) << label;
    EXPECT_EQ(o.FragLimit, c.fragLimit) << label;
    EXPECT_EQ(o.BenchmarkFrames, c.frames) << label;
    // None of these lists asks for help or version, so both flags must stay false; ordinary
    // options must not set them.
    EXPECT_FALSE(o.ShowHelp) << label;
    EXPECT_FALSE(o.ShowVersion) << label;
  }
}

// --help and --version are honoured wherever they stand, even after options that take values, and
// both may be set together.
TEST(CommandLineOptions, HelpAndVersionAnywhere) {
  const struct {
    std::vector<std::string> args;
    bool help;
    bool version;
  } cases[] = {
      {{"--help"}, true, false},
      {{"DEBUG", "--help"}, true, false},
      {{"--version"}, false, true},
      {{"DEBUG", "NOIFE", "--version"}, false, true},
      {{"--level", "A", "--version", "--bots", "2"}, false, true},
      {{"--version", "--help"}, true, true},
  };
  for (const auto& c : cases) {
    const CommandLineOptions o = ParseCommandLine(c.args);
    // Indexing c.args[0] is fine here because every case in this table has at least one word.
    EXPECT_EQ(o.ShowHelp, c.help) << c.args.size() << " words, first " << c.args[0];
    EXPECT_EQ(o.ShowVersion, c.version) << c.args.size() << " words, first " << c.args[0];
  }
  // Not a word of the old command line: "VERSION" alone means nothing.
  EXPECT_FALSE(ParseCommandLine({"VERSION"}).ShowVersion);
}

// HostLevel and JoinAddress are optional strings, so "--join" with "" gives an empty address,
// which is still distinct from no join at all. When not given, max players is 8 and the bind
// address is an empty string.
TEST(CommandLineOptions, NetworkPlayAndTheTestDrivers) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> host, join, name, tank;
    int maxPlayers;
    std::string bind;
    std::optional<uint32_t> autopilot;
    // These two members have default initialisers so the shorter cases can leave them out; only
    // the last case sets them.
    std::optional<int> autopilotSeconds = std::nullopt;
    std::string trafficLog = "";
  };
  // "--autopilot 0" must yield a seed of 0 rather than no seed, which the optional keeps apart.
  // --name keeps spaces and punctuation exactly as typed.
  const Case cases[] = {
      {{"--host", "ARENA"}, "ARENA", std::nullopt, std::nullopt, std::nullopt, 8, "", std::nullopt},
      {{"--host", "ARENA", "--maxplayers", "4", "--autopilot", "7"}, "ARENA", std::nullopt, std::nullopt,
       std::nullopt, 4, "", 7u},
      {{"--join", "127.0.0.2", "--bind", "127.0.0.3"}, std::nullopt, "127.0.0.2", std::nullopt, std::nullopt, 8,
       "127.0.0.3", std::nullopt},
      {{"--join", ""}, std::nullopt, "", std::nullopt, std::nullopt, 8, "", std::nullopt},
      {{"DEBUG", "--name", "Ace ;)", "--tank", "pirate", "--autopilot", "0", "--join", "h.lan"}, std::nullopt,
       "h.lan", "Ace ;)", "pirate", 8, "", 0u},
      {{"--autopilot-time", "90", "--join", "a", "--autopilot", "3", "--traffic-log", "t.txt"}, std::nullopt,
       "a", std::nullopt, std::nullopt, 8, "", 3u, 90, "t.txt"},
  };
  for (const Case& c : cases) {
    const CommandLineOptions o = ParseCommandLine(c.args);
    EXPECT_EQ(o.HostLevel, c.host) << c.args[0];
    EXPECT_EQ(o.JoinAddress, c.join) << c.args[0];
    EXPECT_EQ(o.Name, c.name) << c.args[0];
    EXPECT_EQ(o.Tank, c.tank) << c.args[0];
    EXPECT_EQ(o.MaxPlayers, c.maxPlayers) << c.args[0];
    EXPECT_EQ(o.BindAddress, c.bind) << c.args[0];
    EXPECT_EQ(o.AutopilotSeed, c.autopilot) << c.args[0];
    EXPECT_EQ(o.AutopilotSeconds, c.autopilotSeconds) << c.args[0];
    EXPECT_EQ(o.TrafficLog, c.trafficLog) << c.args[0];
  }
}

// Every list here must make ParseCommandLine throw CommandLineError. The lists mix options missing
// their value, empty values, a misspelt or single-dash option and out-of-range or non-numeric
// values (bots 11, -1 or "two", frag limit 201 or "1x", max players 11). They also include
// pairings the parser rejects, such as --host with --join or --level.
TEST(CommandLineOptions, MistakesAreNamedInOneLine) {
  const std::vector<std::vector<std::string>> mistakes = {
      {"--levle", "A"},         {"--level"},           {"--level", ""},        {"--bots", "11"},
      {"--bots", "-1"},         {"--bots", "two"},     {"--fraglimit", "201"}, {"--fraglimit", "1x"},
      {"--benchmark", "0"},     {"--benchmark", "10"}, {"-level", "A", "--x"},
      {"--host"},               {"--host", "A", "--join", "b"},      {"--join"},   {"--host", ""},
      {"--benchmark", "9", "--level", "A", "--join", "x"},  {"--name"},    {"--bind"},
      {"--host", "A", "--level", "B"},  {"--autopilot"},  {"--autopilot", "x"},  {"--maxplayers", "11"},
      {"--autopilot-time", "5"}, {"--autopilot", "1", "--autopilot-time", "0"},  {"--traffic-log", ""},
  };
  // A parse that returns normally is reported with ADD_FAILURE so the loop goes on to the next
  // list. Any exception other than CommandLineError escapes and fails the test.
  for (const auto& args : mistakes) {
    try {
      ParseCommandLine(args);
      ADD_FAILURE() << args[0] << " was accepted";
    } catch (const CommandLineError& error) {
      const std::string text = error.what();
      // The message must fit on one line, with no newline anywhere in it.
      EXPECT_EQ(text.find('\n'), std::string::npos) << text;
      // rfind starting at position 0 can only match at the very beginning, so this checks the
      // message starts with the fixed prefix.
      EXPECT_EQ(text.rfind("vantorix: ", 0), 0u) << text;
    }
  }
}

// The help text is searched by plain substring for each dash option and each plain word.
TEST(CommandLineOptions, HelpNamesEveryOption) {
  const std::string help = kCommandLineHelp;
  for (const char* option : {"--level", "--bots", "--fraglimit", "--benchmark", "--host", "--join", "--name",
                             "--tank", "--bind", "--autopilot", "--autopilot-time", "--traffic-log", "--maxplayers", "--version", "--help", "DEBUG", "FULLSCREEN", "NOIFE"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace vantorix
