// The intro screen: credits page, title picture, and the match-end picture
// that leads back to the menu by itself.

#include "platform/blit.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"
#include "shell/version.h"

namespace vantorix {
namespace {

constexpr uint8_t kLargeFont = 3;
constexpr uint16_t kCreditsLeft = 100;
constexpr uint16_t kWinTextLeft = 76;
// Move units (16 ms each in the intro) the match-end picture stays up.
constexpr int32_t kMatchEndDuration = 200;

}  // namespace

void TForm1::IntroFrame(int move_count) {
  if (!P.display->CanDraw()) return;
  SetFrameInterval(16);
  Bitmap565& surface = P.display->BackSurface();
  surface.Fill(0);

  if (IntroState == isTitle && !AnnouncerPlayed) {
    PlaySample("vantorix");
    AnnouncerPlayed = true;
  }
  if (IntroState == isTitle && !MusicPlaying) PlaySong(0);

  if (IntroState == isCredits) {
    DrawText(kLargeFont, "Quelm-Software presents", kCreditsLeft, 60);
    DrawText(kLargeFont, std::string("Vantorix ") + kVersionNumber, kCreditsLeft, 80);
    DrawText(kLargeFont, "Code - pictures - music", kCreditsLeft, 120);
    DrawText(kLargeFont, "by the Vantorix developers", kCreditsLeft, 140);
    DrawText(kLargeFont, "vantorix.invalid", kCreditsLeft, 280);
  } else if (IntroState == isTitle) {
    const PixelRect title = ScreenWidth == 640 ? PixelRect{0, 0, 640, 480} : PixelRect{0, 0, 800, 600};
    ImageList.Item(kImgIntro).StretchDraw(surface, 0, title);
  }

  if (IntroState == isMatchEnd) {
    ImageList.Item(kImgIntro).StretchDraw(surface, 0, PixelRect{0, 0, ScreenWidth, ScreenHeight});
    DrawText(kLargeFont, WinText, kWinTextLeft, ScreenWidth == 640 ? 440 : 534);
    MatchEndTime += move_count;
    if (MatchEndTime > kMatchEndDuration) {
      IntroState = isDone;
      ExitGame();
    }
  }

  P.display->Flip();
}

}  // namespace vantorix
