#include "shell/form.h"

namespace vantorix {

void TForm1::FatalError(const std::string& message) {
  WriteLog("FATALERROR -> \"" + message + "\"");
  if (IgnoreFatalErrors) return;
  // No frame may run under the message box or after it.
  P.loop->SetIdleHandlerInstalled(false);
  P.dialogs->ShowBlockingError("FATAL ERROR : " + message);
  P.loop->Close();
}

void TForm1::DDMessage(const std::string& message) {
  WriteLog("ENTER -> DDMessage " + message);
  StatusMessage = message;
  StatusMessageFrames = 100;
}

}  // namespace vantorix
