#pragma once
// The window's own controls laid over the drawing surface: the menu's
// option pages and the chat line.  The game declares the controls that are
// shown, frame by frame, just before it flips; the platform draws them over
// the picture at that flip and answers each declaration with what the user
// did to that control since the previous frame.  A frame that declares
// nothing shows no controls.
//
// The game keeps every value: the text of an edit line, a spin box's number,
// the selected entry of a list.  Controls report clicks and picks and never
// change a value themselves, so the rules of the pages stay in the game and
// can be tested without a window.  Typed text is not the controls' business
// either: the window's key events carry it to the game, which edits the
// focused line itself.
//
// Rectangles are in surface pixels.  Panels are drawn in the order they
// are declared, each on top of the ones before it, and the controls of a
// panel on top of the panel.

#include <string>
#include <vector>

namespace vantorix {

struct ControlRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;

  bool Contains(int x, int y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

enum class LabelStyle { Normal, Bold };
enum class EditStyle {
  Normal,     // lime text on black in a green frame, as the option pages
  WhiteBold,  // the chat line: white bold text
};

// What the user did to a spin box.
struct SpinInput {
  int Steps = 0;         // +1 per click on the up arrow or wheel notch up, -1 down
  bool Clicked = false;  // the number's field was clicked
};

class ControlPanels {
 public:
  virtual ~ControlPanels() = default;

  // A black page; `framed` draws a green border round it.  Every control up
  // to EndPanel belongs to it and is drawn above it.
  virtual void BeginPanel(const std::string& id, ControlRect rect, bool framed) = 0;
  virtual void EndPanel() = 0;
  // A green frame inside the current panel (an inner panel or tab area).
  virtual void Frame(ControlRect rect) = 0;
  // Lime text, wrapped at the rectangle's width when it has one.
  virtual void Label(ControlRect rect, const std::string& text, LabelStyle style) = 0;
  // An edit line showing `text`; a caret follows it while `focused`.  True
  // when it was clicked.
  virtual bool EditLine(const std::string& id, ControlRect rect, const std::string& text,
                        bool focused, EditStyle style) = 0;
  // A number field with up and down arrows on its right.
  virtual SpinInput SpinEdit(const std::string& id, ControlRect rect, const std::string& text,
                             bool focused) = 0;
  // A drop-down list: the selected entry (-1: none) in the field, the
  // entries in a list that opens below it.  Returns the entry the user
  // picked this frame, or -1.
  virtual int DropDown(const std::string& id, ControlRect rect,
                       const std::vector<std::string>& items, int selected) = 0;
  // A list of lines with one highlighted (-1: none).  Returns the line
  // clicked this frame, or -1.
  virtual int LineList(const std::string& id, ControlRect rect,
                       const std::vector<std::string>& items, int highlighted) = 0;
  // A row of tab headers along the top of `rect` with a green border round
  // the whole tab control.  Returns the tab clicked this frame, or -1.
  virtual int TabHeaders(const std::string& id, ControlRect rect,
                         const std::vector<std::string>& tabs, int active) = 0;
  // True when a mouse press at this surface point goes to a control (a
  // panel declared in the last shown frame, or an open drop-down list)
  // rather than to the drawing surface.
  virtual bool Captures(int x, int y) const = 0;
};

}  // namespace vantorix
