// Turning a level archive into the world of a match.

#include "combat/player_tank.h"
#include "levels/scenery.h"
#include "platform/files.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"

namespace vantorix {

std::string TForm1::FindLevelFile(const std::string& name) const {
  const std::string file = name + ".LEV";
  // The working folder first, then the game's own folders, where the
  // catalogue found the level.
  for (const std::string& path :
       {FindPath("Levels", file), FindPath("", file), FindPath(ProgramDir, "LEVELS/" + file),
        FindPath(ProgramDir, file)}) {
    if (!path.empty() && FileExists(path)) return path;
  }
  return "Levels/" + file;
}

void TForm1::KeepSessionAlive() {
  if (P.session) P.session->KeepAlive();
}

void TForm1::LoadLevelFiles() {
  zlib.OpenArchive(FindLevelFile(LevelName));
  // The level's pictures are large: the session is kept alive after each.
  // Keeping alive hands nothing over, so the handler may stay for the
  // archive's other uses.
  zlib.OnFileExtracted = [this](const std::string&) { KeepSessionAlive(); };
  zlib.ExtractAll(TempDir);
  ImageList.LoadPicture(kImgBg, ResolveExtracted("LEVEL.BMP"));
  KeepSessionAlive();
  ImageList.LoadPicture(kImgBgColi, ResolveExtracted("COLI.BMP"));
  KeepSessionAlive();
  ImageItem& coli = ImageList.Item(kImgBgColi);
  coli.Transparent = true;
  coli.SetKeyColour({255, 255, 255});
  // A script left by an earlier level must not run for this one.
  for (const char* name : {"AUTO.FFS", "level.bmp", "coli.bmp"}) {
    const std::string path = FindPath(TempDir, name);
    if (!path.empty()) DeleteFileIfExists(path);
  }
  if (zlib.FindFile("AUTO.FFS") != -1) zlib.ExtractFile(TempDir, "AUTO.FFS");
  if (!FindPath(TempDir, "AUTO.FFS").empty()) ConsoleCommand("OPEN " + TempDir + "AUTO.FFS");
  zlib.CloseArchive();
}

std::string TForm1::ResolveExtracted(const std::string& name) const {
  const std::string path = FindPath(TempDir, name);
  return path.empty() ? TempDir + name : path;
}

void TForm1::StartGame() {
  WriteLog("ENTER -> StartGame");
  StopMusic();
  WriteLog("Extract Levels");
  Level.LoadFailed = false;
  Level.ScriptDepth = 0;
  try {
    LoadLevelFiles();
  } catch (const std::exception& error) {
    WriteLog(std::string("ERROR -> ") + error.what());
    Level.LoadFailed = true;
    DDMessage("Error opening level");
  }
  const Bitmap565& picture = ImageList.Item(kImgBg).Picture();
  Level.PictureWidth = picture.Width;
  Level.PictureHeight = picture.Height;

  WriteLog("Create Level Backgroundsprite");
  Level.LevelBackground = DXSpriteEngine.Create<TBackgroundSprite>();
  Level.LevelBackground->Image = kImgBg;
  Level.LevelBackground->Width = picture.Width;
  Level.LevelBackground->Height = picture.Height;
  Level.LevelBackground->SetZ(kBackgroundLayer);

  WriteLog("Create Collision Map Backgroundsprite");
  const Bitmap565& coli = ImageList.Item(kImgBgColi).Picture();
  Level.CollisionMap = DXSpriteEngine.Create<TBackColi>();
  Level.CollisionMap->Image = kImgBgColi;
  Level.CollisionMap->Width = coli.Width;
  Level.CollisionMap->Height = coli.Height;
  Level.CollisionMap->SetZ(kCollisionMapLayer);

  PlayerSprite->Image = kImgColi3;
  PlayerSprite->SpawnTank();
  PlayerSprite->PlayerName = Options.playernameedit;
  PlayerSprite->SetTankDescriptor(GetTankImgIndex(Options.tankbox.Selected()));

  WriteLog("Create Bots");
  CreateBots();
  KeepSessionAlive();

  SetSurfaceSize(Res ? 640 : 800, Res ? 480 : 600, true);
  KeepSessionAlive();
  ExitPrompt = false;
  Screen = scGame;
  ChatVisible = true;
  PlaySample("battle");
  FireHeld = false;
}

}  // namespace vantorix
