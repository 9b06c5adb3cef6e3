// The menu's three option pages: single player, multiplayer and options.
// They lie on top of each other at (150, 150); the page buttons decide
// which one is in front.  The controls are declared just before the menu
// flips, so the platform draws them over the finished picture.

#include <algorithm>

#include "shell/form.h"
#include "shell/text_fields.h"

namespace vantorix {
namespace {

// Every page shares this top-left corner, so the pages overlap and only their order in
// Options.PageOrder decides which one is seen.
constexpr int kPageLeft = 150;
constexpr int kPageTop = 150;
// Page rectangles as x, y, width, height; the options page is shorter, since it holds only three
// rows of controls.
constexpr ControlRect kTallPage{kPageLeft, kPageTop, 265, 253};
constexpr ControlRect kOptionsPage{kPageLeft, kPageTop, 262, 172};
// The title label and the inner panel or tab control, inside a page.
constexpr int kTitleX = 6;
constexpr int kTitleY = 12;
constexpr int kInnerX = 6;
// With these offsets BeginPage turns kTallPage into an inner panel of {156, 180, 253, 217}, and
// kOptionsPage into {156, 180, 250, 136}.
constexpr int kInnerY = 30;
// The tab control's headers take this much of its height; each tab's
// panel fills the rest.
constexpr int kTabControlW = 250;
// The tab control is 211 high, within the 217 of the tall page's inner panel.
constexpr int kTabControlH = 211;
constexpr int kTabHeaderH = 20;
// Labels sit left of their control, on its text line.
constexpr int kLabelX = 8;
// The label is pushed 3 px down, so its text lines up with the text inside the control next to it.
constexpr int kLabelDrop = 3;
constexpr int kLabelH = 14;

// Offsets (x, y) from the origin; the width and height are used as given.
ControlRect At(int originX, int originY, int x, int y, int w, int h) {
  return {originX + x, originY + y, w, h};
}

// A label to the left of the control at (x, y) of a panel.
ControlRect LabelBefore(int originX, int originY, int x, int y) {
  // The label runs from 8 px inside the panel to the control's left edge; for a control at x = 98
  // it is 90 px wide.
  return {originX + kLabelX, originY + y + kLabelDrop, x - kLabelX, kLabelH};
}
// This turns an absolute control rectangle back into panel terms. For a spin box at 156 + 111 =
// 267, the label starts at 164 and is 103 px wide.
ControlRect LabelLeftOf(int panelX, ControlRect control) {
  return LabelBefore(panelX, control.Y, control.X - panelX, 0);
}

// A page: its panel, its title and, when `framed`, the green inner panel.
// Returns the inner panel, whose corner the page's controls are placed from.
ControlRect BeginPage(ControlPanels& ui, const char* id, ControlRect page, const char* title, bool framed) {
  // The panel opened here stays open until the caller's ui.EndPanel(); each Declare*Page ends with
  // that call.
  ui.BeginPanel(id, page, false);
  ui.Label(At(page.X, page.Y, kTitleX, kTitleY, 240, kLabelH), title, LabelStyle::Bold);
  const ControlRect inner{page.X + kInnerX, page.Y + kInnerY, page.W - 2 * kInnerX, page.H - kInnerY - kInnerX};
  if (framed) ui.Frame(inner);
  return inner;
}

// Printable characters only: a name or chat line never carries a control
// character to other players' screens or into the settings.
bool Printable(char ch) {
  // The cast keeps bytes of 0x80 and up (such as parts of UTF-8 letters) printable; as a signed
  // char they would be negative and fail the test.
  const auto code = static_cast<unsigned char>(ch);
  return code >= 0x20 && code != 0x7F;
}

// These are the same four focuses that FocusedSpinBox maps to boxes. All four share the one
// Options.SpinText buffer.
bool IsSpinFocus(EditFocus focus) {
  return focus == EditFocus::BotCount || focus == EditFocus::SingleFragLimit ||
         focus == EditFocus::MultiFragLimit || focus == EditFocus::MaxPlayers;
}

}  // namespace

// Returns null for None, ChatLine, PlayerName or any other focus, and callers test for that.
SpinBox* TForm1::FocusedSpinBox() {
  switch (Options.Focus) {
    case EditFocus::BotCount: return &Options.botcountbox;
    case EditFocus::SingleFragLimit: return &Options.fraglimitbox2;
    case EditFocus::MultiFragLimit: return &Options.fraglimitbox;
    case EditFocus::MaxPlayers: return &Options.maxplayersbox;
    default: return nullptr;
  }
}

// The text is rebuilt from box->Value after Set, so the field shows whatever value the box kept.
void TForm1::TakeSpinText() {
  SpinBox* box = FocusedSpinBox();
  if (box == nullptr) return;
  // Text that is no number counts as the box's lowest value.
  box->Set(StrToIntDef(Options.SpinText, box->MinValue));
  Options.SpinText = std::to_string(box->Value);
}

// Refocusing the same field returns early, so typing is not thrown away. The old spin box takes
// its text before the focus moves, because SpinText is shared. Without that, the digits would be
// lost or would seed the next box.
void TForm1::FocusEdit(EditFocus focus) {
  if (focus == Options.Focus) return;
  TakeSpinText();
  Options.Focus = focus;
  if (SpinBox* box = FocusedSpinBox()) Options.SpinText = std::to_string(box->Value);
}

// Returns false only when nothing has focus, so the caller may use the key elsewhere. Any other
// key is taken, even when it changes nothing.
bool TForm1::EditKeyPress(char ch) {
  const EditFocus focus = Options.Focus;
  if (focus == EditFocus::None) return false;
  if (IsSpinFocus(focus)) {
    if (ch == '\b') {
      if (!Options.SpinText.empty()) Options.SpinText.pop_back();
    } else if (ch == '\r') {
      TakeSpinText();
    } else if (ch >= '0' && ch <= '9' && Options.SpinText.size() < kMaxSpinDigits) {
      Options.SpinText += ch;
    }
    return true;
  }
  // Every focus that is not None, not a spin box and not ChatLine edits the player name.
  std::string& text = focus == EditFocus::ChatLine ? Options.ChatLineText : Options.playernameedit;
  if (ch == '\b') {
    if (!text.empty()) text.pop_back();
  } else if (Printable(ch) && text.size() < kMaxEditText) {
    text += ch;
  }
  return true;
}

// Rotating the found page to the end makes it declared last, so it lies in front. For example,
// {sp, mp, op} with sp brought forward becomes {mp, op, sp}.
void TForm1::BringPageToFront(PageId page) {
  auto& order = Options.PageOrder;
  auto it = std::find(order.begin(), order.end(), page);
  std::rotate(it, it + 1, order.end());
}

// Rotating the page to the start makes it declared first, behind the others: {sp, mp, op} with op
// sent back becomes {op, sp, mp}.
void TForm1::SendPageToBack(PageId page) {
  auto& order = Options.PageOrder;
  auto it = std::find(order.begin(), order.end(), page);
  std::rotate(order.begin(), it, it + 1);
}

void TForm1::FlatTabControl1TabChanged() {
  // Any tab index other than tabJoin shows the host panel.
  Options.FrontTabPanel = Options.TabIndex == tabJoin ? joinpanel : hostpanel;
}

void TForm1::ShowOptionPages() {
  // Pages are declared in PageOrder order, so each later page lies over the earlier ones.
  for (PageId page : Options.PageOrder) {
    switch (page) {
      case sppanel: DeclareSinglePlayerPage(); break;
      case mppanel: DeclareMultiplayerPage(); break;
      case oppanel: DeclareOptionsPage(); break;
    }
  }
}

void TForm1::DeclareSpinBox(const char* id, const char* label, int panelX, SpinBox& box, EditFocus focus,
                            ControlRect rect) {
  ControlPanels& ui = *P.panels;
  ui.Label(LabelLeftOf(panelX, rect), label, LabelStyle::Normal);
  // The focused box shows the text being typed; every other box shows its stored value.
  const bool focused = Options.Focus == focus;
  const SpinInput input =
      ui.SpinEdit(id, rect, focused ? Options.SpinText : std::to_string(box.Value), focused);
  // A click only moves the focus; FocusEdit does nothing when this box already has it.
  if (input.Clicked) FocusEdit(focus);
  if (input.Steps != 0) {
    // Typed text is committed before stepping, so the step applies to it. With a value of 5, typed
    // "12" and one step up, the box gets 13, not 6.
    if (focused) TakeSpinText();
    box.Set(box.Value + input.Steps);
    // This checks Options.Focus again instead of `focused`: a click in the same call may just have
    // focused this box. FocusEdit then seeded SpinText with the value before the step.
    if (Options.Focus == focus) Options.SpinText = std::to_string(box.Value);
  }
}

void TForm1::DeclareDropDown(const char* id, const char* label, int panelX, ListBox& box, ControlRect rect) {
  P.panels->Label(LabelLeftOf(panelX, rect), label, LabelStyle::Normal);
  const int picked = P.panels->DropDown(id, rect, box.Items, box.ItemIndex);
  // DropDown returns a negative number when nothing was picked. A pick ends any editing first,
  // which commits typed spin text.
  if (picked >= 0) {
    FocusEdit(EditFocus::None);
    box.Select(picked);
  }
}

void TForm1::DeclareSinglePlayerPage() {
  ControlPanels& ui = *P.panels;
  const ControlRect inner = BeginPage(ui, "sppanel", kTallPage, "Single Player Game", true);
  const int x = inner.X;
  const int y = inner.Y;
  // Rows sit at y = 18, 45 and 72 of the inner panel, 27 px apart, with the controls at x = 111.
  DeclareSpinBox("botcountbox", "Number of Bots:", x, Options.botcountbox, EditFocus::BotCount, At(x, y, 111, 18, 46, 20));
  DeclareSpinBox("fraglimitbox2", "Fraglimit:", x, Options.fraglimitbox2, EditFocus::SingleFragLimit,
                 At(x, y, 111, 45, 46, 20));
  DeclareDropDown("splevelbox", "Level:", x, Options.splevelbox, At(x, y, 111, 72, 112, 21));
  ui.EndPanel();
}

void TForm1::DeclareMultiplayerPage() {
  ControlPanels& ui = *P.panels;
  // The page is unframed: the tab control fills the inner panel instead of the green frame.
  const ControlRect inner = BeginPage(ui, "mppanel", kTallPage, "Direct TCP/IP connection", false);
  const ControlRect tabs{inner.X, inner.Y, kTabControlW, kTabControlH};
  const int clicked =
      ui.TabHeaders("FlatTabControl1", tabs, {"Join existing game", "Start new game"}, Options.TabIndex);
  // Any other return value means no header was clicked. A click on either header, even the current
  // one, ends editing.
  if (clicked == tabJoin || clicked == tabHost) {
    FocusEdit(EditFocus::None);
    if (clicked != Options.TabIndex) {
      // After the check, clicked is one of the two tab ids, so the narrowing cast keeps its value.
      Options.TabIndex = static_cast<uint8_t>(clicked);
      FlatTabControl1TabChanged();
    }
  }
  const int x = tabs.X;
  // The tab's own controls start under the 20 px header strip.
  const int y = tabs.Y + kTabHeaderH;
  // The page draws by FrontTabPanel, not TabIndex; FlatTabControl1TabChanged keeps the two paired
  // whenever the tab changes.
  if (Options.FrontTabPanel == joinpanel) {
    ui.Label(At(x, y, 15, 9, 220, kLabelH), "Playing over the internet:", LabelStyle::Bold);
    ui.Label(At(x, y, 30, 24, 172, 26),
             "You will be prompted for an IP address or hostname to connect to.", LabelStyle::Normal);
    ui.Label(At(x, y, 15, 57, 220, kLabelH), "Playing over the LAN:", LabelStyle::Bold);
    ui.Label(At(x, y, 30, 72, 172, 65),
             "You will be prompted for an IP address or hostname. If you leave the address-field "
             "blank, Vantorix will find the remote server automatically.",
             LabelStyle::Normal);
  } else {
    // The host panel's controls sit at x = 93, with the same 27 px row spacing as the single
    // player page.
    DeclareSpinBox("fraglimitbox", "Fraglimit:", x, Options.fraglimitbox, EditFocus::MultiFragLimit,
                   At(x, y, 93, 18, 57, 20));
    DeclareSpinBox("maxplayersbox", "Max. players:", x, Options.maxplayersbox, EditFocus::MaxPlayers,
                   At(x, y, 93, 45, 57, 20));
    DeclareDropDown("mplevelbox", "Level:", x, Options.mplevelbox, At(x, y, 93, 72, 121, 21));
  }
  ui.EndPanel();
}

void TForm1::DeclareOptionsPage() {
  ControlPanels& ui = *P.panels;
  const ControlRect inner = BeginPage(ui, "oppanel", kOptionsPage, "Options", true);
  const int x = inner.X;
  const int y = inner.Y;
  // The label uses the same inner-panel position (98, 8) that the edit line below is placed at.
  ui.Label(LabelBefore(x, y, 98, 8), "Playername:", LabelStyle::Normal);
  // A true result moves the focus here; the typing itself is handled by EditKeyPress.
  if (ui.EditLine("playernameedit", At(x, y, 98, 8, 117, 19), Options.playernameedit,
                  Options.Focus == EditFocus::PlayerName, EditStyle::Normal)) {
    FocusEdit(EditFocus::PlayerName);
  }
  ui.Label(LabelBefore(x, y, 98, 30), "Resolution:", LabelStyle::Normal);
  // LineList returns the clicked line, or a negative number when none was clicked.
  const int line = ui.LineList("resbox", At(x, y, 98, 30, 117, 42), Options.resbox.Items,
                               Options.resbox.ItemIndex);
  if (line >= 0) {
    FocusEdit(EditFocus::None);
    Options.resbox.Select(line);
    // This records ItemIndex after Select, not the raw line, so it holds what the list accepted.
    Options.resboxClickedLine = Options.resbox.ItemIndex;
  }
  DeclareDropDown("tankbox", "Tank:", x, Options.tankbox, At(x, y, 98, 76, 117, 21));
  ui.EndPanel();
}

// FlatEdit3: 183x19 at (100, 93), white bold text.
void TForm1::ShowChatLine() {
  // While the chat line is hidden, no panel is declared at all.
  if (!Options.ChatLineShown) return;
  // The chat line is fixed on the screen, not placed from any option page.
  constexpr ControlRect kChatLine{100, 93, 183, 19};
  ControlPanels& ui = *P.panels;
  ui.BeginPanel("FlatEdit3", kChatLine, false);
  if (ui.EditLine("chatline", kChatLine, Options.ChatLineText, Options.Focus == EditFocus::ChatLine,
                  EditStyle::WhiteBold)) {
    FocusEdit(EditFocus::ChatLine);
  }
  ui.EndPanel();
}

}  // namespace vantorix
