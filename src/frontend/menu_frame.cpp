#include "shell/form.h"

namespace vantorix {

void TForm1::MenuFrame(int) {
  if (!P.display->CanDraw()) return;
  SetFrameInterval(16);
  if (StatusMessageFrames > 0) --StatusMessageFrames;
  P.display->BackSurface().Fill(0);
  P.display->Flip();
}

}  // namespace vantorix
