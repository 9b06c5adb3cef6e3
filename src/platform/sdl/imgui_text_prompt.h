#pragma once
// Asks for one line of text in a box over the last picture and waits for
// the answer.  It runs a small event loop of its own, so the game's frames
// stand still meanwhile, as behind any modal dialog.  Return or OK gives
// the text (possibly empty); Escape, Cancel or closing the window give
// nothing, and a close request is passed on to the main loop afterwards.

#include <memory>
#include <optional>
#include <string>

namespace vantorix {

class SdlContext;

// The longest answer taken: a host name or an address.
inline constexpr size_t kMaxPromptText = 255;

std::optional<std::string> AskTextInWindow(SdlContext& context, const std::string& title,
                                           const std::string& prompt);

}  // namespace vantorix
