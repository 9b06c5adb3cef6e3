#include <cstdio>
#include <exception>
#include <map>

#include "shell/form.h"
#include "shell/text_fields.h"

namespace vantorix {
namespace {

// A stored value as a number; a missing value or text that is not a
// decimal integer gives the default.
int ReadNumber(const std::map<std::string, std::string>& values, const char* name, int fallback) {
  auto it = values.find(name);
  return it == values.end() ? fallback : StrToIntDef(it->second, fallback);
}

}  // namespace

void TForm1::LoadRegistrySettings() {
  WriteLog("ENTER -> LoadRegistrySettings");
  TempDir = Env.TempDir;

  const std::map<std::string, std::string> values = Env.Settings->ReadAll();
  auto name = values.find("Name");
  Options.playernameedit = name == values.end() ? "Unnamed" : name->second;
  Options.botcountbox.Set(ReadNumber(values, "BotCount", 4));
  Options.fraglimitbox.Set(ReadNumber(values, "MFraglimit", 0));
  Options.fraglimitbox2.Set(ReadNumber(values, "SFraglimit", 0));
  Options.splevelbox.Select(ReadNumber(values, "SPLevel", 0));
  Options.mplevelbox.Select(ReadNumber(values, "MPLevel", 0));
  Options.tankbox.Select(ReadNumber(values, "Tank", 0));
  Res = ReadNumber(values, "Res", 0) != 0;
  // Highlighting a line from here is not a click.
  Options.resbox.Select(Res ? 0 : 1);
}

void TForm1::SaveRegistrySettings() {
  WriteLog("ENTER -> SaveRegistrySettings");
  TakeSpinText();  // a number still being typed counts
  resboxClick();
  try {
    Env.Settings->WriteAll({
        {"Name", Options.playernameedit},
        {"MPLevel", std::to_string(Options.mplevelbox.ItemIndex)},
        {"SPLevel", std::to_string(Options.splevelbox.ItemIndex)},
        {"BotCount", std::to_string(Options.botcountbox.Value)},
        {"MFraglimit", std::to_string(Options.fraglimitbox.Value)},
        {"SFraglimit", std::to_string(Options.fraglimitbox2.Value)},
        {"Tank", std::to_string(Options.tankbox.ItemIndex)},
        {"Res", Res ? "1" : "0"},
    });
  } catch (const std::exception& error) {
    // Losing the settings must not stop the game from closing.
    std::fprintf(stderr, "vantorix: %s\n", error.what());
  }
}

}  // namespace vantorix
