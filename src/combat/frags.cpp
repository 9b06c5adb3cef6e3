// Kill credit, sprees, pickups, re-entry after elimination and the end of
// a match.

#include "combat/player_tank.h"
#include "levels/scenery.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"

namespace vantorix {

uint32_t TForm1::RandomPlayerId() { return static_cast<uint32_t>(Random.Below(99999999)); }

std::string TForm1::RandomPlayerName() { return "Player " + std::to_string(Random.Below(99)); }

void TForm1::CreditKillOfLocalTank(uint32_t killer) {
  // From the last created tank to the first; a killer who has left keeps
  // the previous killer's name on the notice.
  const auto& sprites = DXSpriteEngine.Sprites();
  // Every tank with the killer's id is handled; walking backwards means that with duplicate ids
  // the earliest created one sets KillerName last. Local-kind tanks get nothing here, so a self
  // kill earns no frag.
  for (size_t i = sprites.size(); i-- > 0;) {
    auto* tank = dynamic_cast<TTank*>(sprites[i].get());
    if (!tank || tank->PlayerId != killer) continue;
    if (tank->Kind() == TankKind::Computer) {
      ++tank->Frags;
      PlayerSprite->KillerName = tank->PlayerName;
    } else if (tank->Kind() == TankKind::Remote) {
      // A remote killer is not credited here; only its id goes out through SendAddFrag.
      Net->SendAddFrag(tank->PlayerId);
      PlayerSprite->KillerName = tank->PlayerName;
    }
  }
}

void TForm1::CreditKillToLocalPlayer(const std::string& victim) {
  // SpawnTank resets SpreeCount, so the spree counts kills within one life.
  ++PlayerSprite->Frags;
  ++PlayerSprite->SpreeCount;
  AnnounceSpree();
  ShowInfo("YOU KILLED " + victim);
}

void TForm1::AnnounceSpree() {
  // Only the exact counts 3, 5 and 7 have their own sample; any other kill, 4 or 8 included, plays
  // the generic one.
  switch (PlayerSprite->SpreeCount) {
    case 3: PlaySample("rush"); break;
    case 5: PlaySample("rampage"); break;
    case 7: PlaySample("carnage"); break;
    default: PlaySample("u_got_em"); break;
  }
}

void TForm1::ReEnter() {
  Eliminated = false;
  PlayerSprite->SpawnTank();
  Screen = scGame;
}

void TForm1::LocalWin() {
  const std::string frags = std::to_string(PlayerSprite->Frags);
  WinText = "You've won the match with " + frags + " frags";
  Net->SendFragEnd("Player " + PlayerSprite->PlayerName + " has won the match with " + frags + " frags");
  Fragend();
}

// Clears the elimination and the end timer so neither carries over into the intro screen.
void TForm1::Fragend() {
  WriteLog("ENTER -> Fragend");
  Eliminated = false;
  MatchEndTime = 0;
  IntroState = isMatchEnd;
  Screen = scIntro;
}

void TForm1::TakePickup(TTank& tank, TDecore& pickup) {
  const std::string sample = tank.AddPickupGain(pickup.PickupKind);
  // The gain's own sample plays only when AddPickupGain returns one; the item sound plays every
  // time, and the hidden pickup comes back when SecondUpkeep shows all pickups after 30 seconds.
  if (!sample.empty()) PlaySample(sample);
  PlaySampleNear("item", tank.X, tank.Y);
  pickup.Visible = false;
}

}  // namespace vantorix
