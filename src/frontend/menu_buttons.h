#pragma once
// The main menu's mouse-driven buttons.  Each one knows its rectangle,
// its hint for the status line and the picture that is its face; the
// subclasses only add what a click does.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantorix {

class TForm1;

// Which option page is in front, and so what the Start button starts.
enum GameModeKind : uint8_t { gmSinglePlayer = 0, gmMultiplayer = 1, gmOptions = 2 };

class TMenuButton {
 public:
  explicit TMenuButton(TForm1& form) : Form(form) {}
  virtual ~TMenuButton() = default;
  TMenuButton(const TMenuButton&) = delete;
  TMenuButton& operator=(const TMenuButton&) = delete;

  bool Shown = true;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Hint;
  int32_t ImageIndex = -1;  // -1: the button has no picture of its own
  bool Animated = false;
  bool ShowOnHover = false;

  virtual void Click() {}
  // One menu frame: hover, a pending click, the status line, the picture.
  void Update();
  // Strict on all four sides, so the border lines belong to no button.
  bool Contains(int32_t x, int32_t y) const {
    return Left < x && x < Left + Width && Top < y && y < Top + Height;
  }

 protected:
  TForm1& Form;
};

class TButton_SinglePlayer final : public TMenuButton {
 public:
  explicit TButton_SinglePlayer(TForm1& form);
  void Click() override;
};

class TButton_MultiPlayer final : public TMenuButton {
 public:
  explicit TButton_MultiPlayer(TForm1& form);
  void Click() override;
};

class TButton_Exit final : public TMenuButton {
 public:
  explicit TButton_Exit(TForm1& form);
  void Click() override;
};

class TButton_Options final : public TMenuButton {
 public:
  explicit TButton_Options(TForm1& form);
  void Click() override;
};

class TButton_Start final : public TMenuButton {
 public:
  explicit TButton_Start(TForm1& form);
  void Click() override;
};

// The five buttons in the order the menu updates them: single player,
// multiplayer, exit, options, start.
std::vector<std::unique_ptr<TMenuButton>> MakeMenuButtons(TForm1& form);

}  // namespace vantorix
