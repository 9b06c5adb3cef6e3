#pragma once
// The values of the menu's option pages: player name, bots, frag limits,
// level, tank and resolution.  The pages draw and edit these; the settings
// store loads and saves them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorix {

// An integer spin box: its value always lies within its limits.
struct SpinBox {
  int Value = 0;
  int MinValue = 0;
  int MaxValue = 0;

  void Set(int value) { Value = std::clamp(value, MinValue, MaxValue); }
};

// A drop-down or plain list: ItemIndex is -1 when nothing is selected.
struct ListBox {
  std::vector<std::string> Items;
  int ItemIndex = -1;

  // Selecting an index that is not one of the entries selects nothing.
  void Select(int index) {
    ItemIndex = (index >= 0 && index < static_cast<int>(Items.size())) ? index : -1;
  }
  std::string Selected() const { return ItemIndex >= 0 ? Items[ItemIndex] : std::string(); }
};

constexpr const char* kRes640 = "640x480x16Bit";
constexpr const char* kRes800 = "800x600x16Bit";

// The three option pages, which lie on top of each other.
enum PageId : uint8_t { sppanel = 0, mppanel = 1, oppanel = 2 };
// The two tabs of the multiplayer page, and the panel each brings up.
enum TabId : uint8_t { tabJoin = 0, tabHost = 1 };
enum TabPanelId : uint8_t { joinpanel = 0, hostpanel = 1 };

// The line that takes typed characters: the player name, a spin box's
// number, or the chat line of a match.
enum class EditFocus : uint8_t {
  None,
  PlayerName,
  BotCount,
  SingleFragLimit,
  MultiFragLimit,
  MaxPlayers,
  ChatLine,
};

// Names and chat texts travel in 256-byte fields: at most 255 characters.
inline constexpr size_t kMaxEditText = 255;
// A spin box's field takes up to this many digits.
inline constexpr size_t kMaxSpinDigits = 3;

struct OptionControls {
  std::string playernameedit = "Unnamed";
  SpinBox botcountbox{0, 0, 10};
  SpinBox fraglimitbox2{5, 0, 200};
  SpinBox fraglimitbox{15, 0, 200};
  SpinBox maxplayersbox{8, 0, 10};
  ListBox splevelbox;
  ListBox mplevelbox;
  ListBox tankbox;
  // The highlighted line is shown; only a click by the user changes Res.
  ListBox resbox{{kRes640, kRes800}, -1};
  int resboxClickedLine = -1;

  // Back to front; the last page is the one seen.
  std::array<PageId, 3> PageOrder{mppanel, oppanel, sppanel};
  // The menu shows the pages on every frame; a match start hides them.
  bool PagesShown = false;
  // FlatTabControl1's active tab, and the tab panel in front.
  uint8_t TabIndex = tabJoin;
  uint8_t FrontTabPanel = joinpanel;

  EditFocus Focus = EditFocus::None;
  // The digits typed into the focused spin box, until they are taken.
  std::string SpinText;

  // The chat line FlatEdit3: hidden until Return opens it in a match.
  bool ChatLineShown = false;
  std::string ChatLineText;
};

}  // namespace vantorix
