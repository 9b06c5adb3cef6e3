#pragma once
// Message boxes.

#include <optional>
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
  // Asks for one line of text (an address, a name) and waits for it: the
  // text, possibly empty, or nothing when the player cancelled.  Without a
  // display nothing is asked and nothing is answered.
  virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt) = 0;
};

}  // namespace vantorix
