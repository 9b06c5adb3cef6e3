#pragma once
// Controls without a window: every declaration of a frame is recorded, and
// a test plays the user by queuing what happens to a control before the
// frame that declares it (a click, a pick, arrow steps).

#include <map>
#include <string>
#include <vector>

#include "platform/control_panels.h"

namespace vantorix::testing {

class FakeControlPanels final : public ControlPanels {
 public:
  struct Control {
    std::string Kind;   // "panel", "frame", "label", "edit", "spin", "dropdown", "lines", "tabs"
    std::string Id;     // empty for frames and labels
    std::string Panel;  // id of the panel it lies on
    ControlRect Rect;
    std::string Text;   // label or field text
    std::vector<std::string> Items;
    int Selected = -1;  // selected entry, highlighted line or active tab
    bool Focused = false;
    bool Framed = false;
    LabelStyle Label = LabelStyle::Normal;
    EditStyle Edit = EditStyle::Normal;
  };

  // Declarations since the last flip, and those of the last flipped frame.
  std::vector<Control> Declared;
  std::vector<Control> Shown;

  // What the user does to a control; used up by its next declaration.
  void Click(const std::string& id) { clicks_[id] = true; }
  void Pick(const std::string& id, int index) { picks_[id] = index; }
  void Step(const std::string& id, int steps) { steps_[id] += steps; }

  // The display calls this at every flip.
  void FrameShown() {
    Shown = std::move(Declared);
    Declared.clear();
  }

  // The controls of the last shown frame, in declaration order.
  const Control* FindShown(const std::string& id) const {
    for (const Control& control : Shown) {
      if (control.Id == id) return &control;
    }
    return nullptr;
  }
  std::vector<std::string> ShownPanels() const {
    std::vector<std::string> panels;
    for (const Control& control : Shown) {
      if (control.Kind == "panel") panels.push_back(control.Id);
    }
    return panels;
  }
  bool ShownLabel(const std::string& text) const {
    for (const Control& control : Shown) {
      if (control.Kind == "label" && control.Text == text) return true;
    }
    return false;
  }

  void BeginPanel(const std::string& id, ControlRect rect, bool framed) override {
    panel_ = id;
    Control control = Make("panel", id, rect);
    control.Framed = framed;
    Declared.push_back(control);
  }
  void EndPanel() override { panel_.clear(); }
  void Frame(ControlRect rect) override { Declared.push_back(Make("frame", "", rect)); }
  void Label(ControlRect rect, const std::string& text, LabelStyle style) override {
    Control control = Make("label", "", rect);
    control.Text = text;
    control.Label = style;
    Declared.push_back(control);
  }
  bool EditLine(const std::string& id, ControlRect rect, const std::string& text, bool focused,
                EditStyle style) override {
    Control control = Make("edit", id, rect);
    control.Text = text;
    control.Focused = focused;
    control.Edit = style;
    Declared.push_back(control);
    return TakeClick(id);
  }
  SpinInput SpinEdit(const std::string& id, ControlRect rect, const std::string& text,
                     bool focused) override {
    Control control = Make("spin", id, rect);
    control.Text = text;
    control.Focused = focused;
    Declared.push_back(control);
    SpinInput input;
    input.Clicked = TakeClick(id);
    auto it = steps_.find(id);
    if (it != steps_.end()) {
      input.Steps = it->second;
      steps_.erase(it);
    }
    return input;
  }
  int DropDown(const std::string& id, ControlRect rect, const std::vector<std::string>& items,
               int selected) override {
    return List("dropdown", id, rect, items, selected);
  }
  int LineList(const std::string& id, ControlRect rect, const std::vector<std::string>& items,
               int highlighted) override {
    return List("lines", id, rect, items, highlighted);
  }
  int TabHeaders(const std::string& id, ControlRect rect, const std::vector<std::string>& tabs,
                 int active) override {
    return List("tabs", id, rect, tabs, active);
  }
  bool Captures(int x, int y) const override {
    for (const Control& control : Shown) {
      if (control.Kind == "panel" && control.Rect.Contains(x, y)) return true;
    }
    return false;
  }

 private:
  Control Make(const char* kind, const std::string& id, ControlRect rect) const {
    Control control;
    control.Kind = kind;
    control.Id = id;
    control.Panel = panel_;
    control.Rect = rect;
    return control;
  }
  bool TakeClick(const std::string& id) { return clicks_.erase(id) > 0; }
  int List(const char* kind, const std::string& id, ControlRect rect,
           const std::vector<std::string>& items, int selected) {
    Control control = Make(kind, id, rect);
    control.Items = items;
    control.Selected = selected;
    Declared.push_back(control);
    auto it = picks_.find(id);
    if (it == picks_.end()) return -1;
    const int pick = it->second;
    picks_.erase(it);
    return pick;
  }

  std::string panel_;
  std::map<std::string, bool> clicks_;
  std::map<std::string, int> picks_;
  std::map<std::string, int> steps_;
};

}  // namespace vantorix::testing
