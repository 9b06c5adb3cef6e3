#pragma once
// Message boxes: the in-window ImGui box for messages the game goes on
// running under, and the system's modal box for fatal errors.

#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/sdl/imgui_message_box.h"
#include "platform/sdl/sdl_context.h"

namespace vantorix {

class SdlDialogs final : public Dialogs {
 public:
  explicit SdlDialogs(std::shared_ptr<SdlContext> context);

  // Without a window to draw in, the text goes to the error output instead.
  void ShowMessage(const std::string& text) override;
  bool MessageOpen() const override;
  void ShowBlockingError(const std::string& text) override;
  std::optional<std::string> AskText(const std::string& title, const std::string& prompt) override;

  const ImGuiMessageBox& Box() const { return context_->MessageBox(); }

 private:
  std::shared_ptr<SdlContext> context_;
};

// True when SDL talks to a real screen (not the dummy or offscreen driver),
// so that a system message box can be seen and dismissed.
bool RealDisplayAvailable();

}  // namespace vantorix
