#pragma once
// Message boxes.

#include <string>

namespace vantorix {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A box with the text and one button, drawn in the window over the game.
  // Returns at once: frames keep running while it is open.  Lines of text
  // are separated by '\r' or '\n'.
  virtual void ShowMessage(const std::string& text) = 0;
  virtual bool MessageOpen() const = 0;
  // A box that blocks until dismissed (fatal errors only).  Without a
  // display it only returns.
  virtual void ShowBlockingError(const std::string& text) = 0;
};

}  // namespace vantorix
