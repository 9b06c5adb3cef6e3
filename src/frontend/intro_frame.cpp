#include "shell/form.h"

namespace vantorix {

void TForm1::IntroFrame(int) {
  if (!P.display->CanDraw()) return;
  SetFrameInterval(16);
  P.display->BackSurface().Fill(0);
  P.display->Flip();
}

}  // namespace vantorix
