// The window's controls over the real SDL display (dummy video driver): a
// click reaches the control under the pointer and only the topmost one, a
// drop-down list opens above everything and reports the entry picked, and
// the controls claim presses only where they are on screen.

#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl/imgui_control_panels.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_test_support.h"

namespace vantorix {
namespace {

class SdlControlPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDummyDrivers();
    platform_ = CreateSdlPlatform();
    platform_->display->InitializeSurface();
    panels_ = dynamic_cast<ImGuiControlPanels*>(platform_->panels.get());
    ASSERT_NE(panels_, nullptr);
  }

  // One frame: the declarations, then the flip that shows them.
  void Frame(const std::function<void()>& declare) {
    declare();
    platform_->display->Flip();
  }
  // A left click at a surface point, press and release between two frames.
  void Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      panels_->HandleEvent(event, {x, y});
    }
  }

  std::unique_ptr<Platform> platform_;
  ImGuiControlPanels* panels_ = nullptr;
};

TEST_F(SdlControlPanelsTest, AClickReachesOnlyTheControlOnTheTopmostPanel) {
  // Two pages at the same place, each with an edit line at the same spot:
  // the one declared later lies on top.
  int backClicks = 0, frontClicks = 0;
  const auto declare = [&] {
    for (const char* page : {"back", "front"}) {
      panels_->BeginPanel(page, {150, 150, 265, 253}, false);
      const bool clicked = panels_->EditLine(std::string(page) + "edit", {200, 200, 100, 19}, "x", false,
                                             EditStyle::Normal);
      (page[0] == 'b' ? backClicks : frontClicks) += clicked ? 1 : 0;
      panels_->EndPanel();
    }
  };
  Frame(declare);
  Click(220, 205);
  for (int i = 0; i < 4; ++i) Frame(declare);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
}

TEST_F(SdlControlPanelsTest, ADropDownListOpensAboveThePagesAndReportsThePick) {
  const std::vector<std::string> levels{"FRAGTEMPLE", "REDMESA", "RIVERSIDE"};
  const ControlRect field{267, 252, 112, 21};
  int picked = -1;
  const auto declare = [&] {
    panels_->BeginPanel("page", {150, 150, 265, 253}, false);
    const int pick = panels_->DropDown("levels", field, levels, 0);
    if (pick >= 0) picked = pick;
    panels_->EndPanel();
    // A page declared later, lying where the list opens: the open list
    // must still be above it.
    panels_->BeginPanel("later", {150, 270, 265, 100}, false);
    panels_->EndPanel();
  };
  Frame(declare);
  Click(field.X + 20, field.Y + 10);
  for (int i = 0; i < 3; ++i) Frame(declare);
  EXPECT_TRUE(panels_->Captures(600, 20)) << "while the list is open every press is for it";
  // The list lies below the field, one 10-pixel line per entry.
  Click(field.X + 20, field.Y + field.H + 15);
  for (int i = 0; i < 3; ++i) Frame(declare);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(panels_->Captures(600, 20)) << "picking closes the list";
}

TEST_F(SdlControlPanelsTest, PressesBelongToTheControlsOnlyWhereAPanelWasShown) {
  struct Case {
    int x, y;
    bool captured;
  };
  const Case cases[] = {{150, 150, true}, {414, 402, true}, {149, 150, false},
                        {415, 300, false}, {300, 403, false}, {600, 20, false}};
  Frame([&] {
    panels_->BeginPanel("page", {150, 150, 265, 253}, false);
    panels_->EndPanel();
  });
  for (const Case& c : cases) EXPECT_EQ(panels_->Captures(c.x, c.y), c.captured) << c.x << "," << c.y;
  Frame([] {});  // a frame that shows no controls
  EXPECT_FALSE(panels_->Captures(200, 200));
}

TEST_F(SdlControlPanelsTest, SpinArrowsAndTabsReportWhatWasClicked) {
  int steps = 0, fieldClicks = 0, tab = -1;
  const auto declare = [&] {
    panels_->BeginPanel("page", {150, 150, 265, 253}, false);
    const SpinInput input = panels_->SpinEdit("bots", {267, 198, 46, 20}, "4", false);
    steps += input.Steps;
    fieldClicks += input.Clicked ? 1 : 0;
    const int clicked = panels_->TabHeaders("tabs", {156, 300, 250, 100}, {"Join existing game", "Start new game"}, 0);
    if (clicked >= 0) tab = clicked;
    panels_->EndPanel();
  };
  Frame(declare);
  for (const auto& [x, y] : {std::pair{306, 202}, std::pair{306, 202}, std::pair{306, 213}, std::pair{280, 208},
                             std::pair{300, 310}}) {
    Click(x, y);
    for (int i = 0; i < 3; ++i) Frame(declare);
  }
  EXPECT_EQ(steps, 1) << "two clicks up, one down";
  EXPECT_EQ(fieldClicks, 1);
  EXPECT_EQ(tab, 1);
}

}  // namespace
}  // namespace vantorix
