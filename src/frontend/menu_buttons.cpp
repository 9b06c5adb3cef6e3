#include "frontend/menu_buttons.h"

#include "platform/image_catalogue.h"
#include "shell/form.h"

namespace vantorix {
namespace {

// The three page buttons share a 90x90 face that cycles with the menu.
void SetPageButton(TMenuButton& button, const char* hint, int32_t top, int32_t image) {
  button.Hint = hint;
  button.Left = 40;
  button.Top = top;
  button.Width = 90;
  button.Height = 90;
  button.ImageIndex = image;
  button.Animated = true;
  button.ShowOnHover = false;
  button.Shown = true;
}

}  // namespace

void TMenuButton::Update() {
  if (Contains(Form.MouseX, Form.MouseY)) {
    if (ShowOnHover) Shown = true;
    if (Form.MouseClicked) Click();
    Form.MenuStatusText = Hint;
  } else if (ShowOnHover) {
    Shown = false;
  }
  if (ImageIndex != -1 && Shown) {
    const int pattern = Animated ? static_cast<int>(Form.MenuAnimPhase) : 0;
    Form.ImageList.Item(ImageIndex).Draw(Form.P.display->BackSurface(), pattern, Left, Top);
  }
}

TButton_SinglePlayer::TButton_SinglePlayer(TForm1& form) : TMenuButton(form) {
  SetPageButton(*this, "Single Player", 140, kImgMenuSingle);
}

// A page button brings its page in front of the other two; the mode is
// what the Start button starts.
void TButton_SinglePlayer::Click() {
  Form.SendPageToBack(oppanel);
  Form.SendPageToBack(mppanel);
  Form.BringPageToFront(sppanel);
  Form.GameMode = gmSinglePlayer;
}

TButton_MultiPlayer::TButton_MultiPlayer(TForm1& form) : TMenuButton(form) {
  SetPageButton(*this, "Multiplayer", 230, kImgMenuMulti);
}

void TButton_MultiPlayer::Click() {
  Form.SendPageToBack(oppanel);
  Form.SendPageToBack(sppanel);
  Form.BringPageToFront(mppanel);
  Form.GameMode = gmMultiplayer;
}

TButton_Options::TButton_Options(TForm1& form) : TMenuButton(form) {
  SetPageButton(*this, "Options", 320, kImgMenuOptions);
}

void TButton_Options::Click() {
  Form.SendPageToBack(mppanel);
  Form.SendPageToBack(sppanel);
  Form.BringPageToFront(oppanel);
  Form.GameMode = gmOptions;
}

// The word "EXIT" drawn by the menu is this button's face.
TButton_Exit::TButton_Exit(TForm1& form) : TMenuButton(form) {
  Hint = "Exit";
  Left = 29;
  Top = 447;
  Width = 50;
  Height = 50;
  ImageIndex = -1;
  Animated = false;
  ShowOnHover = false;
  Shown = true;
}

// Closing the window runs the normal shutdown.
void TButton_Exit::Click() { Form.P.loop->Close(); }

TButton_Start::TButton_Start(TForm1& form) : TMenuButton(form) {
  Hint = "Start Game";
  Left = 428;
  Top = 358;
  Width = 109;
  Height = 100;
  ImageIndex = kImgMenuStart;
  Animated = false;
  ShowOnHover = true;
  Shown = false;
}

void TButton_Start::Click() {
  if (Form.LevelList.empty()) return;  // nothing to start
  Form.LevelName = Form.LevelList.front();
  Form.InitGame();  // takes the level from the front page's level box
}

std::vector<std::unique_ptr<TMenuButton>> MakeMenuButtons(TForm1& form) {
  std::vector<std::unique_ptr<TMenuButton>> buttons;
  buttons.push_back(std::make_unique<TButton_SinglePlayer>(form));
  buttons.push_back(std::make_unique<TButton_MultiPlayer>(form));
  buttons.push_back(std::make_unique<TButton_Exit>(form));
  buttons.push_back(std::make_unique<TButton_Options>(form));
  buttons.push_back(std::make_unique<TButton_Start>(form));
  return buttons;
}

}  // namespace vantorix
