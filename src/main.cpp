// Program entry: the command line, the SDL platform, the private
// extraction folder, the main window, and the event loop until the window
// closes (or one benchmark run).

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/enet/enet_session.h"
#include "platform/files.h"
#include "platform/output_folder.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/settings_store.h"
#include "platform/temp_folder.h"
#include "shell/benchmark_mode.h"
#include "shell/command_line.h"
#include "shell/form.h"
#include "shell/version.h"

// Exit codes: 2 for a bad command line, 1 for any std::exception during setup or play, and 0
// otherwise.
int main(int argc, char** argv) {
  using namespace vantorix;
  // argv[0], the program path, is left out of the arguments.
  const std::vector<std::string> args(argv + 1, argv + argc);
  CommandLineOptions options;
  try {
    options = ParseCommandLine(args);
  } catch (const CommandLineError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  if (options.ShowHelp) {
    std::fputs(kCommandLineHelp, stdout);
    return 0;
  }
  if (options.ShowVersion) {
    std::printf("%s\n", VersionText().c_str());
    return 0;
  }
  try {
    // The folder is declared first in the block, so it is destroyed last, after the form and the
    // platform.
    TempFolder temp;  // removed with its contents when the game ends
    std::unique_ptr<Platform> platform = CreateSdlPlatform();
    auto session = std::make_unique<EnetSession>();
    session->BindAddress = options.BindAddress;
    session->Traffic.SetLogPath(options.TrafficLog);
    // From here on the platform owns the session; the local pointer is empty.
    platform->session = std::move(session);

    FormEnvironment env;
    env.Args = args;
    env.ProgramDir = ExecutableFolder();
    const std::string output = ChooseOutputFolder("", PerUserDataFolder());
    env.LogPath = output + "debug.log";
    env.ScreenshotDir = output;
    env.TempDir = temp.Path();
    env.Settings = std::make_unique<IniSettingsStore>(DefaultSettingsPath(),
                                                      "Software\\Quelm-Software\\Vantorix");

    // The form holds the platform by reference; the platform is declared earlier, so it outlives
    // the form.
    TForm1 form(*platform, std::move(env));
    form.FormCreate();
    // Benchmark mode skips the event loop: it runs one match for the given number of frames,
    // prints the result and exits with 0.
    if (options.BenchmarkFrames) {
      form.FormActivate();
      form.LevelName = *options.Level;
      form.Match.BotCount = options.Bots;
      const BenchmarkResult result = RunMatchBenchmark(form, *options.BenchmarkFrames);
      std::printf("%s\n", FormatBenchmarkResult(result).c_str());
      return 0;
    }
    platform->loop->Run(form);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantorix: %s\n", error.what());
    return 1;
  }
}
