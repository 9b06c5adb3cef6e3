#include "shell/form.h"

namespace vantorix {

void TForm1::SwitchFullscreen(bool reinit) {
  WriteLog("ENTER -> SwitchFullscreen");
  P.display->SetFullscreen(true);
  if (reinit) P.display->InitializeSurface();
}

void TForm1::SwitchWindow(bool reinit) {
  WriteLog("ENTER -> SwitchWindow");
  // The window keeps its client size when the border comes back.
  P.display->SetFullscreen(false);
  if (reinit) P.display->InitializeSurface();
}

void TForm1::SetSurfaceSize(int width, int height, bool reinit) {
  WriteLog("ENTER -> SetSurfaceSize");
  P.display->SetSurfaceSize(width, height);
  ScreenWidth = width;
  ScreenHeight = height;
  if (reinit) P.display->InitializeSurface();
}

void TForm1::resboxClick() {
  if (Options.resboxClickedLine == 1) Res = false;
  if (Options.resboxClickedLine == 0) Res = true;
}

}  // namespace vantorix
