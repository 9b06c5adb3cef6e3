/*
 * Sets the front end's starting state: seeds the random source, builds the menu buttons and chat
 * lines, and picks the intro, single-player mode and first page. It then loads the bot definitions
 * and fills the level and tank boxes from the program folder and its subfolders. AppendCatalogue
 * cuts each found file down to its name before the first dot.
 */
#include <algorithm>

#include "platform/files.h"
#include "shell/form.h"

namespace vantorix {
namespace {

// A catalogue entry is the file name up to its first ".".
std::string CatalogueName(const std::string& file_name) {
  // MAP.LEV gives MAP; a name without a dot stays whole, since find returns npos and substr takes
  // everything.
  return file_name.substr(0, file_name.find('.'));
}

void AppendCatalogue(std::vector<std::string>& list, const std::string& folder,
                     const std::string& extension) {
  if (folder.empty()) return;
  for (const std::string& entry : ListFolder(folder, extension)) {
    list.push_back(CatalogueName(entry));
  }
}

}  // namespace

void TForm1::LoadVariables() {
  WriteLog("ENTER -> LoadVariables");
  // The shift binds before the xor, so the wall second moves 20 bits up and is mixed into the
  // milliseconds.
  Random.Seed(P.clock->Milliseconds() ^ static_cast<uint64_t>(P.clock->WallSecond()) << 20);

  CreateMenuButtons();

  ChatLines.assign(9, "");
  ChatVisible = true;

  SetSurfaceSize(640, 480, false);

  Screen = scIntro;
  GameMode = gmSinglePlayer;
  LevelName = "FRAGTEMPLE.LEV";
  // The single-player page and the join instructions come first; the
  // menu shows the pages.
  BringPageToFront(sppanel);
  Options.FrontTabPanel = joinpanel;
  Options.PagesShown = false;
  Options.ChatLineShown = false;

  Match.SelectedWeapon = wpGun;
  IntroState = isCredits;
  ShowPlayerList = true;

  ProgramDir = Env.ProgramDir;

  BotDefinitions.clear();
  const std::string bots = FindPath(ProgramDir, "bots.txt");
  if (FileExists(bots)) {
    try {
      BotDefinitions = ReadTextLines(bots);
    } catch (const std::exception&) {
      BotDefinitions.clear();
    }
  }
  // 31 empty lines are always appended, after any read lines or after a failed read.
  BotDefinitions.insert(BotDefinitions.end(), 31, "");

  WriteLog("Finding Levels");
  LevelList.clear();
  AppendCatalogue(LevelList, FindPath(ProgramDir, "LEVELS"), ".LEV");
  AppendCatalogue(LevelList, ProgramDir, ".LEV");
  if (LevelList.empty()) {
    FatalError("No Levels were found. You need at least one Level to play the game");
  }
  Options.splevelbox.Items = LevelList;
  Options.mplevelbox.Items = LevelList;
  Options.splevelbox.Select(0);
  Options.mplevelbox.Select(0);

  std::vector<std::string> tanks;
  AppendCatalogue(tanks, ProgramDir, ".TK");
  AppendCatalogue(tanks, FindPath(ProgramDir, "TANKS"), ".TK");
  std::sort(tanks.begin(), tanks.end());  // the tank box keeps itself sorted
  Options.tankbox.Items = tanks;
  Options.tankbox.Select(0);
}

}  // namespace vantorix
