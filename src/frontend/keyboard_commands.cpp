/*
 * Turns keys into commands: function keys toggle views, debug recording and window modes, Escape
 * toggles the exit prompt, and Return drives the chat line or re-entry in a match. FormKeyDown
 * handles function and control keys. FormKeyPress takes typed characters for weapons and music
 * only when the focused edit line declines them. FormKeyUp only slows the tank. SaveScreenshot
 * names each shot from the clock text, plus a counter kept across calls.
 */
#include <cstdio>

#include "platform/keys.h"
#include "combat/player_tank.h"
#include "shell/form.h"

namespace vantorix {

const char* const kHelpText =
    "Vantorix Keys\r"
    "F1 - this message\r"
    "F2 - chat dialog on/off (while playing)\r"
    "F5 - playerlist on/off (while playing)\r"
    "F10 - window mode\r"
    "F11 - fullscreen\r"
    "F12 - debug info on/off";

void TForm1::FormKeyDown(int key, ShiftState) {
  switch (key) {
    case keys::F1:
      P.dialogs->ShowMessage(kHelpText);
      break;
    case keys::F2:
      ChatVisible = !ChatVisible;
      if (ChatVisible) Match.ChatAge = 0;
      break;
    case keys::F5:
      ShowPlayerList = !ShowPlayerList;
      break;
    case keys::F6:
      // F6 to F8 work only in debug mode; starting a recording drops the old path.
      if (!DebugMode) break;
      Match.RecordingBot = !Match.RecordingBot;
      if (Match.RecordingBot) {
        Match.RecordedPath.clear();
        ShowInfo("RECORDING BOT START");
      } else {
        ShowInfo("RECORDING BOT STOP");
      }
      break;
    case keys::F7:
      if (DebugMode) SaveBotRecording();
      break;
    case keys::F8:
      if (DebugMode) StartTestBot();
      break;
    case keys::F10:
      SwitchWindow(true);
      break;
    case keys::F11:
      SwitchFullscreen(true);
      break;
    case keys::F12:
      ShowDebugInfo = !ShowDebugInfo;
      break;
    case keys::Escape:
      ExitPrompt = !ExitPrompt;
      // The match-end picture need not be waited out.
      if (IntroState == isMatchEnd) {
        IntroState = isDone;
        ExitGame();
      }
      break;
    case keys::Return:
      if (Screen == scGame) MatchReturnKey();
      break;
    case keys::PrintScreen:
      SaveScreenshot();
      break;
    default:
      break;
  }
}

void TForm1::FormKeyUp(int key, ShiftState) {
  // Only the arrow: the other forward keys keep the speed when released.
  if (key == keys::Up) PlayerSprite->Speed = kSpeedAfterUpRelease;
}

void TForm1::MatchReturnKey() {
  // Checked in order: an eliminated player re-enters, then an open exit prompt quits, and only
  // then is the chat line handled.
  if (Eliminated) {
    ReEnter();
    return;
  }
  if (ExitPrompt) {
    ExitGame();
    return;
  }
  if (Options.ChatLineShown) {
    // Return on an empty chat line just closes it without sending.
    if (Options.ChatLineText.empty()) {
      Options.ChatLineShown = false;
      FocusEdit(EditFocus::None);
      return;
    }
    Net->SendChat(Options.ChatLineText);
    ChatLines.push_back(PlayerSprite->PlayerName + ": " + Options.ChatLineText);
    ChatVisible = true;
    Options.ChatLineText.clear();
  }
  // After a send ChatLineShown is still true, so the toggle closes the line; a hidden line opens
  // with the focus on it.
  Options.ChatLineShown = !Options.ChatLineShown;
  FocusEdit(Options.ChatLineShown ? EditFocus::ChatLine : EditFocus::None);
}

void TForm1::FormKeyPress(char key) {
  // Characters typed into a line are text, not commands.
  if (EditKeyPress(key)) return;
  switch (key) {
    case '1':
      Match.SelectedWeapon = wpGun;
      break;
    case '2':
      Match.SelectedWeapon = wpGrenade;
      break;
    case '3':
      Match.SelectedWeapon = wpRocket;
      break;
    case '4':
      Match.SelectedWeapon = wpFlame;
      break;
    case '5':
      Match.SelectedWeapon = wpMine;
      break;
    case '*':
      NextSong();
      break;
    case '+':
      ChangeMusicVolume(+5);
      break;
    case '-':
      ChangeMusicVolume(-5);
      break;
    default:
      break;
  }
}

void TForm1::SaveScreenshot() {
  // Named with the date and time; a second shot within one second gets a
  // number so it never overwrites the first.
  std::string stamp = P.clock->DateTimeText();
  for (char& c : stamp) {
    // Spaces become underscores and colons become dashes, so a time such as 12:30:05 appears as
    // 12-30-05 in the name.
    if (c == ' ' || c == ':') c = c == ' ' ? '_' : '-';
  }
  std::string name = "vantorix_" + stamp;
  if (name == LastScreenshotName) {
    ++ScreenshotsThisSecond;
  } else {
    LastScreenshotName = name;
    ScreenshotsThisSecond = 0;
  }
  // A third shot in the same second has counter 2, so its name ends in _2.
  if (ScreenshotsThisSecond > 0) name.append("_").append(std::to_string(ScreenshotsThisSecond));
  // The folder goes in front and the extension after, both added after the counter.
  name.insert(0, Env.ScreenshotDir).append(".png");
  if (!P.display->SaveScreenshot(name)) {
    std::fprintf(stderr, "vantorix: cannot save screenshot %s\n", name.c_str());
    WriteLog("ERROR -> Save screenshot " + name);
  }
}

}  // namespace vantorix
