// Fuzz target: the level script interpreter.  The input is a level's
// AUTO.FFS, run as loading a level runs it, in an extraction folder that
// also holds a GIF, a BMP and a second script for it to name.  A script
// may be refused (GameError); it must never crash, must leave the script
// depth at zero, and must neither read nor write any file outside the
// extraction folder.  Whatever it made then has to survive a match's use:
// start positions are handed out, and the sprites move and draw once.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "file_guard.h"
#include "fuzz_game.h"
#include "combat/player_tank.h"
#include "platform/errors.h"
#include "platform/picture_codec_writers.h"

using namespace vantorix;
using namespace vantorix::fuzzing;

namespace {

std::string SmallGif() {
  testing::GifPicture picture;
  picture.Width = 6;
  picture.Height = 4;
  picture.Palette = {{255, 255, 255}, {200, 40, 10}};
  for (int i = 0; i < 24; ++i) picture.Indices.push_back(static_cast<uint8_t>(i % 3 == 0));
  const std::vector<uint8_t> bytes = testing::EncodeGif(picture);
  return std::string(bytes.begin(), bytes.end());
}

std::string SmallBmp() {
  std::vector<std::vector<uint8_t>> rows(3, std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 255});
  const std::vector<uint8_t> bytes = testing::EncodeBmp(4, 3, 24, false, {}, rows);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TellGuardAboutArtifacts(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Sandbox sandbox;
  static const std::string outside = sandbox.OutsideTempListing();
  static const std::string gif = SmallGif();
  static const std::string bmp = SmallBmp();

  sandbox.ClearTemp();
  Sandbox::Write(sandbox.Temp + "AUTO.FFS", std::string(reinterpret_cast<const char*>(data), size));
  Sandbox::Write(sandbox.Temp + "PIC.GIF", gif);
  Sandbox::Write(sandbox.Temp + "PIC.BMP", bmp);
  Sandbox::Write(sandbox.Temp + "MORE.FFS", "ADDSP 40,50,64\r\nMAKEDECORE repair 60 70 0\r\nBORDER1\r\n");

  HeadlessGame game(sandbox);
  TForm1& form = *game.Form;
  // The size a level picture gives; the script runs after it is loaded.
  form.Level.PictureWidth = 1600;
  form.Level.PictureHeight = 1200;
  {
    FileGuard guard(sandbox.Temp, GuardMode::ReadsAndWrites);
    try {
      form.ConsoleCommand("OPEN " + sandbox.Temp + "AUTO.FFS");
    } catch (const GameError&) {
      // The level refuses a damaged script; loading reports it.
    }
    if (form.Level.ScriptDepth != 0) {
      std::fprintf(stderr, "script depth %d after the script returned\n", form.Level.ScriptDepth);
      std::abort();
    }
    for (int i = 0; i < 3; ++i) form.PlayerSprite->SpawnTank();
    form.DXSpriteEngine.MoveAll(16);
    form.DXSpriteEngine.PurgeDead();
    form.DXSpriteEngine.DrawAll();
  }
  RequireUnchangedOutsideTemp(sandbox, outside, "", "the level script");
  return 0;
}
