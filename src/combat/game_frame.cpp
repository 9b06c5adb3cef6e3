#include "shell/form.h"

namespace vantorix {

void TForm1::GameFrame(int) {
  SetFrameInterval(0);
  P.display->SetCursorVisible(false);
  if (!P.display->CanDraw()) return;
  P.display->BackSurface().Fill(0);
  P.display->Flip();
}

}  // namespace vantorix
