// The drawing surface's mouse events.  Releasing a button is what moves
// the intro on; presses and moves belong to the menu and the match.

#include "combat/player_tank.h"
#include "shell/form.h"

namespace vantorix {

// A press on one of the window's controls belongs to that control.
void TForm1::OnMouseDown(MouseButton button, int x, int y) {
  if (P.panels->Captures(x, y)) return;
  DXDrawMouseDown(button, x, y);
}
void TForm1::OnMouseUp(MouseButton button, int x, int y) { DXDrawMouseUp(button, x, y); }
void TForm1::OnMouseMove(int x, int y) { DXDrawMouseMove(x, y); }

// A press in the demo only ends it: it must not also hit a menu button.
// In the menu the buttons take the press on their next frame, at the
// position of the last move.  In a match the right button changes the
// weapon, the others fire; any press brings an eliminated player back.
void TForm1::DXDrawMouseDown(MouseButton button, int, int) {
  if (DemoMode) {
    ExitGame();
    return;
  }
  if (Screen == scMenu) {
    FocusEdit(EditFocus::None);  // a click beside the name box ends typing
    MouseClicked = true;
    return;
  }
  if (button == MouseButton::Right) {
    NextWeapon();
  } else if (!Eliminated) {
    FireHeld = true;
  }
  if (Eliminated) ReEnter();
}

// Any move counts as activity, even on the credits page; the position is
// only taken once the menu or the match can use it.
void TForm1::DXDrawMouseMove(int x, int y) {
  IdleSeconds = 0;
  if (IntroState == isCredits || Eliminated) return;
  PlayerSprite->StatusChanged = true;
  MouseX = x;
  MouseY = y;
  PlayerSprite->AimTurret(x, y, ScreenWidth, ScreenHeight);
}

void TForm1::DXDrawMouseUp(MouseButton, int, int) {
  if (IntroState == isCredits) {
    IntroState = isTitle;
  } else if (IntroState == isTitle) {
    IntroState = isDone;
    Screen = scMenu;
  }
  FireHeld = false;
}

}  // namespace vantorix
