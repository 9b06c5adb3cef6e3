// The head-up display: pointer, counters, weapon and ammunition, the
// one-line message, the player list, chat lines and the notices.

#include <cmath>
#include <cstdio>

#include "combat/player_tank.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"
#include "shell/text_fields.h"

namespace vantorix {
namespace {

constexpr uint8_t kFontSmall = 0;
constexpr uint8_t kFontRed = 1;
constexpr uint8_t kFontBlue = 2;
constexpr uint8_t kFontLarge = 3;

// Any weapon not listed, the gun included, shows the kImgInfoS icon.
int WeaponIcon(uint8_t weapon) {
  switch (weapon) {
    case wpGrenade: return kImgInfoG;
    case wpRocket: return kImgInfoR;
    case wpMine: return kImgInfoM;
    case wpFlame: return kImgInfoF;
    default: return kImgInfoS;
  }
}

// Sort key of a player-list line, whose text starts with the frag count; a field that is not a
// number counts as 0.
int LeadingNumber(const std::string& line) { return StrToIntDef(GetField(line, ' ', 1), 0); }

}  // namespace

void TForm1::ShowInfo(const std::string& text) {
  InfoText = text;
  // SecondUpkeep clears the text once InfoAge passes 3, so resetting the age keeps a message up
  // for about four seconds.
  Match.InfoAge = 0;
}

void TForm1::DrawHudFirstHalf(int moveCount) {
  const TPlayerSprite& tank = *PlayerSprite;
  if (!DemoMode) {
    // The pointer animation runs at 0.03 patterns per ms and wraps in 0..15; phase 14.5 after a 20
    // ms move gives 15.1, which fmod turns into 0.1.
    Match.PointerPhase = std::fmod(Match.PointerPhase + 0.03 * moveCount, 15.0);
    // fmod keeps the sign of its first argument, so a negative phase is lifted back into range
    // here.
    if (Match.PointerPhase < 0) Match.PointerPhase += 15.0;
    if (!Eliminated)
      DrawImage(kImgZeiger2, static_cast<int>(Match.PointerPhase), MouseX - 16, MouseY - 16);
    DrawImage(kImgFragSkull, 0, ScreenWidth - 70, 2);
    DrawImage(kImgHealth, 0, ScreenWidth - 70, 52);
    DrawImage(WeaponIcon(Match.SelectedWeapon), 0, 2, 2);
  }
  DrawText(kFontLarge, InfoText, 10, 450);
  if (!DemoMode) {
    DrawText(kFontLarge, std::to_string(tank.Frags), ScreenWidth - 55, 20);
    DrawText(kFontLarge, std::to_string(tank.Health), ScreenWidth - 55, 70);
  }
  // -1 marks the gun and any unlisted weapon, which have no ammunition counter, so nothing is
  // drawn for them.
  int ammo = -1;
  switch (Match.SelectedWeapon) {
    case wpGrenade: ammo = tank.GrenadeAmmo; break;
    case wpRocket: ammo = tank.RocketAmmo; break;
    case wpMine: ammo = tank.MineAmmo; break;
    case wpFlame: ammo = tank.FlameAmmo; break;
    default: break;
  }
  if (ammo >= 0) DrawText(kFontLarge, std::to_string(ammo), 52, 25);
}

void TForm1::DrawHudSecondHalf() {
  if (ShowPlayerList) {
    for (size_t i = 0; i < Match.PlayerList.size(); ++i) {
      const std::string& line = Match.PlayerList[i];
      const int y = static_cast<int>(12 * i);
      // Lines are 12 px apart; only the text before '|' is shown, in red for the local player's
      // line.
      DrawText(i == Match.OwnListLine ? kFontRed : kFontBlue, line.substr(0, line.find('|')), 32, 67 + y);
      // Lines beyond the colour table are drawn in colour 0.
      const int color = i < Match.PlayerListColors.size() ? Match.PlayerListColors[i] : 0;
      DrawImage(kImgFL, color, 0, 60 + y);
    }
  }
  if (ChatVisible) {
    // At most six chat lines are drawn, the same six that GameFrame keeps.
    for (int i = 0; i < 6 && i < static_cast<int>(ChatLines.size()); ++i)
      DrawText(kFontSmall, ChatLines[i], 100, 10 + 12 * i);
  }
}

// Builds "frags name|colour", the form RebuildPlayerList sorts and reads back.
std::string PlayerListLine(const TTank& tank) {
  return std::to_string(tank.Frags) + " " + tank.PlayerName + "|" + std::to_string(tank.ListColor);
}

// Runs once per second from SecondUpkeep; the local tank's line is added first, then every other
// tank from the last created to the first.
void TForm1::RebuildPlayerList() {
  std::vector<std::string>& list = Match.PlayerList;
  list.clear();
  if (!DemoMode) list.push_back(PlayerListLine(*PlayerSprite));
  const auto& sprites = DXSpriteEngine.Sprites();
  for (size_t i = sprites.size(); i-- > 0;) {
    const auto* tank = dynamic_cast<const TTank*>(sprites[i].get());
    if (tank && tank->Kind() != TankKind::Local) list.push_back(PlayerListLine(*tank));
  }
  // In demo mode no line is the player's own; otherwise OwnListLine keeps its old value until a
  // name matches below.
  if (DemoMode) Match.OwnListLine = kNoOwnListLine;
  // Neighbours change places only when the first has fewer frags, so
  // equal lines keep their order.
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
      if (LeadingNumber(list[i]) < LeadingNumber(list[i + 1])) {
        std::swap(list[i], list[i + 1]);
        exchanged = true;
      }
    }
  }
  // Colours and the own line are read after sorting so they follow their lines; lines past the 32
  // colour slots get no entry.
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& line = list[i];
    const size_t bar = line.find('|');
    const size_t space = line.find(' ');
    if (i < Match.PlayerListColors.size())
      Match.PlayerListColors[i] = static_cast<uint8_t>(StrToIntDef(line.substr(bar + 1), 0));
    // The name is the text between the first space and the first bar, so names with spaces still
    // match; if two lines carry the local name, the later one is marked.
    if (space != std::string::npos && bar != std::string::npos && space < bar &&
        line.substr(space + 1, bar - space - 1) == PlayerSprite->PlayerName)
      Match.OwnListLine = static_cast<uint8_t>(i);
  }
}

void TForm1::DrawExitPrompt() {
  DrawText(kFontLarge, "Press ENTER to exit or ESC to continue playing", ScreenWidth / 2 - 220,
           ScreenHeight / 2);
}

std::string TForm1::DebugLineText() const {
  // The rates are the byte counts SecondUpkeep copies each second, shown divided by 1024; snprintf
  // cuts the text to fit the 96-byte buffer.
  char rates[96];
  std::snprintf(rates, sizeof rates, "  Network Traffic sending: %.2f kb/s  receiving: %.2f kb/s",
                Match.SentRate / 1024, Match.ReceivedRate / 1024);
  return "  FPS: " + std::to_string(Clock.Fps) + "  A: " +
         std::to_string(static_cast<int>(PlayerSprite->HullAngle)) +
         "  All Sprites: " + std::to_string(DXSpriteEngine.SpriteCount()) +
         "  Draw Sprites: " + std::to_string(DXSpriteEngine.DrawnCount()) + rates;
}

void TForm1::DrawEliminationLine() {
  DrawText(kFontLarge, "YOU WERE ELIMINATED BY " + PlayerSprite->KillerName, ScreenWidth / 2 - 161,
           ScreenHeight / 2);
}

void TForm1::DrawImage(int image, int pattern, int x, int y) {
  DXSpriteEngine.DrawImage(image, pattern, x, y);
}

}  // namespace vantorix
