// One frame of a running match.

#include "combat/player_tank.h"
#include "levels/scenery.h"
#include "shell/form.h"
#include "shell/time_of_day.h"

namespace vantorix {

void TForm1::GameFrame(int moveCount) {
  if (!MusicPlaying) PlaySong(-1);
  const std::string clock_text = TimeOfDayText(P.clock->WallSecond());
  if (clock_text != LastClockText) SecondTick = true;
  LastClockText = clock_text;
  SetFrameInterval(0);
  // Projectiles truncate their position after every move: below a few
  // milliseconds per frame the slow ones would stop moving in the growing
  // direction of a coordinate.  Move units stay 1 ms.
  Clock.MinFrameInterval = kMinMatchFrameMs;
  P.display->SetCursorVisible(false);
  if (!P.display->CanDraw()) return;

  // While the chat line has the focus the keys type; what was held when
  // it opened stays held.
  if (Options.Focus != EditFocus::ChatLine) {
    P.input->Update();
    HeldInput = P.input->States();
  }
  TPlayerSprite& tank = *PlayerSprite;
  tank.GunTimer += moveCount;
  tank.RocketTimer += moveCount;
  tank.GrenadeTimer += moveCount;
  tank.MineTimer += moveCount;

  P.display->BackSurface().Fill(0);
  DXSpriteEngine.MoveAll(moveCount);
  DXSpriteEngine.PurgeDead();
  if (Match.Probe) Match.Probe->DrawBegins();
  DXSpriteEngine.DrawAll();
  DrawHudFirstHalf(moveCount);
  if (!FireHeld) AutoSelectWeapon();
  DrawHudSecondHalf();
  if (Match.Probe) Match.Probe->DrawEnds();
  if (ChatLines.size() > 6) ChatLines.erase(ChatLines.begin());
  if (SecondTick) SecondUpkeep();
  if (ExitPrompt) DrawExitPrompt();
  if (Match.FragLimit != 0 && tank.Frags >= Match.FragLimit) LocalWin();
  if (ShowDebugInfo) DrawText(0, DebugLineText(), 20, 0);
  if (Eliminated) DrawEliminationLine();
  ShowChatLine();
  if (PresentFrames) P.display->Flip();
}

void TForm1::SecondUpkeep() {
  ++Match.InfoAge;
  if (Match.InfoAge > 3) InfoText.clear();
  RebuildPlayerList();
  if (ChatVisible) ++Match.ChatAge;
  if (Match.ChatAge > 4) {
    ChatVisible = false;
    Match.ChatAge = 0;
  }
  ++Match.GoodiesTimer;
  if ((!Match.NetGame || Net->Hosting()) && Match.GoodiesTimer > 30) {
    DXSpriteEngine.ForEach([](TSprite& sprite) {
      if (dynamic_cast<TDecore*>(&sprite)) sprite.Visible = true;
    });
    Net->SendShowGoodies();
    Match.GoodiesTimer = 0;
  }
  ++Match.StatusTimer;
  if (Match.StatusTimer > 5) {
    PlayerSprite->StatusChanged = true;
    Net->SendStatusInfo(static_cast<uint16_t>(PlayerSprite->Frags & 0xFFFF));
    Match.StatusTimer = 0;
  }
  Match.ReceivedRate = Match.BytesReceived;
  Match.BytesReceived = 0;
  Match.SentRate = Match.BytesSent;
  Match.BytesSent = 0;
  TurnBotsAtRandom();
  SecondTick = false;
}

}  // namespace vantorix
