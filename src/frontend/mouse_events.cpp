// The drawing surface's mouse events.  Releasing a button is what moves
// the intro on; presses and moves belong to the menu and the match.

#include "shell/form.h"

namespace vantorix {

void TForm1::OnMouseDown(MouseButton button, int x, int y) { DXDrawMouseDown(button, x, y); }
void TForm1::OnMouseUp(MouseButton button, int x, int y) { DXDrawMouseUp(button, x, y); }
void TForm1::OnMouseMove(int x, int y) { DXDrawMouseMove(x, y); }

// Presses and moves have nothing to act on until the menu buttons and the
// local tank exist.
void TForm1::DXDrawMouseDown(MouseButton, int, int) {}
void TForm1::DXDrawMouseMove(int, int) {}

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
