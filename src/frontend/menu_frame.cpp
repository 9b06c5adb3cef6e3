// The main menu: a full-screen picture, five buttons, a status line, and
// the idle timer that would start the demo.

#include <string>

#include "platform/image_catalogue.h"
#include "shell/form.h"
#include "shell/time_of_day.h"
#include "shell/version.h"

namespace vantorix {
namespace {

constexpr uint8_t kSmallFont = 0;
constexpr uint8_t kLargeFont = 3;
constexpr int32_t kIdleSecondsBeforeDemo = 20;
constexpr int kDemoBots = 6;
constexpr double kLastAnimPhase = 29;

}  // namespace

void TForm1::MenuFrame(int move_count) {
  // The idle timer and the music run even while the surface cannot draw.
  const std::string clock_text = TimeOfDayText(P.clock->WallSecond());
  if (clock_text != LastClockText) SecondTick = true;
  LastClockText = clock_text;
  if (SecondTick) {
    SecondTick = false;
    ++IdleSeconds;
    if (IdleSeconds > kIdleSecondsBeforeDemo) {
      IdleSeconds = 0;
      StartDemo();
      return;
    }
  }

  if (!MusicPlaying) {
    PlaySong(0);
    MusicPlaying = true;
  }

  // Without a surface the buttons wait too, so a click is kept for later.
  if (!P.display->CanDraw()) return;
  SetFrameInterval(16);

  Options.ChatLineShown = false;
  if (Options.Focus == EditFocus::ChatLine) FocusEdit(EditFocus::None);
  Options.PagesShown = true;
  P.display->SetCursorVisible(true);

  Bitmap565& surface = P.display->BackSurface();
  surface.Fill(0);
  ImageList.Item(kImgNewMenu).Draw(surface, 0, 0, 0);

  MenuAnimPhase += move_count / 3.0;
  if (MenuAnimPhase > kLastAnimPhase) MenuAnimPhase = 0;

  MenuStatusText = VersionText();
  for (const auto& button : MenuButtons) button->Update();

  --StatusMessageFrames;
  if (StatusMessageFrames > 0) MenuStatusText = StatusMessage;

  MouseClicked = false;

  DrawText(kSmallFont, MenuStatusText, 216, 90);
  DrawText(kLargeFont, "EXIT", 29, 447);

  if (DebugMode) {
    ImageList.Item(kImgColi3).Draw(surface, 0, 0, 0);
    ImageList.Item(kImgColi3).Draw(surface, 0, 30, 0);
    DrawText(kSmallFont, std::to_string(MouseX) + ", " + std::to_string(MouseY), 5, 5);
  }

  if (ShowDebugInfo) {
    DrawText(kSmallFont,
             "FPS: " + std::to_string(Clock.Fps) + "  All sprites: " +
                 std::to_string(DXSpriteEngine.SpriteCount()) + "  Draw sprites: " +
                 std::to_string(DXSpriteEngine.DrawnCount()),
             20, 0);
  }

  if (Options.PagesShown) ShowOptionPages();
  P.display->Flip();
}

// The demo is a match of six bots on a random single-player level, without
// a frag limit; the local tank is parked and the camera follows a bot.
// Without single-player levels the menu simply carries on.
void TForm1::StartDemo() {
  if (Options.splevelbox.Items.empty()) return;
  WriteLog("ENTER -> StartDemo");
  Options.PagesShown = false;
  if (P.display->CanDraw()) {
    P.display->BackSurface().Fill(0);
    DrawText(kLargeFont, "LOADING DEMO ...", ScreenWidth / 2 - 96, ScreenHeight / 2);
    P.display->Flip();
  }
  DemoMode = true;
  Match.BotCount = kDemoBots;
  const std::vector<std::string>& levels = Options.splevelbox.Items;
  LevelName = levels[Random.Below(static_cast<int>(levels.size()))];
  Match.FragLimit = 0;
  Match.NetGame = false;
  StartGame();
}

}  // namespace vantorix
