// Program entry: the SDL platform, the private extraction folder, the main
// window, and the event loop until the window closes.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/settings_store.h"
#include "platform/temp_folder.h"
#include "shell/form.h"

int main(int argc, char** argv) {
  using namespace vantorix;
  try {
    TempFolder temp;  // removed with its contents when the game ends
    std::unique_ptr<Platform> platform = CreateSdlPlatform();

    FormEnvironment env;
    env.Args.assign(argv + 1, argv + argc);
    env.ProgramDir = ExecutableFolder();
    env.TempDir = temp.Path();
    env.Settings = std::make_unique<IniSettingsStore>(DefaultSettingsPath(),
                                                      "Software\\Quelm-Software\\Vantorix");

    TForm1 form(*platform, std::move(env));
    form.FormCreate();
    platform->loop->Run(form);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantorix: %s\n", error.what());
    return 1;
  }
}
