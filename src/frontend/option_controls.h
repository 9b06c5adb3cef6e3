#pragma once
// The values of the menu's option pages: player name, bots, frag limits,
// level, tank and resolution.  The pages draw and edit these; the settings
// store loads and saves them.

#include <algorithm>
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
};

}  // namespace vantorix
