// Records from the other players of a network match, and the session's
// roster events: players joining and leaving, chat lines arriving.
//
// Everything here reads outside input.  A record is used only when it is
// at least as long as its kind's layout; texts are read up to their first
// zero and never past the field; a sender is who the session says it is,
// never anything inside the record.

#include <memory>
#include <vector>

#include "combat/player_tank.h"
#include "levels/scenery.h"
#include "net/net_player.h"
#include "net/records.h"
#include "shell/form.h"

namespace vantorix {
namespace {

// The live remote tanks of player `id`, from the last created to the first.
std::vector<std::shared_ptr<TNetPlayer>> RemoteTanksOf(const SpriteEngine& engine, uint32_t id) {
  std::vector<std::shared_ptr<TNetPlayer>> found;
  const auto& sprites = engine.Sprites();
  for (size_t i = sprites.size(); i-- > 0;) {
    auto tank = std::dynamic_pointer_cast<TNetPlayer>(sprites[i]);
    if (tank && !tank->IsDead() && tank->PlayerId == id) found.push_back(std::move(tank));
  }
  return found;
}

// Names come from the session, which took them from the players: cut to
// what a record's text field could carry and made printable.
std::string ShownName(const SessionPlayer& player) {
  return PrintableText(player.Name.substr(0, kRecordTextMax));
}

}  // namespace

void TForm1::DXPlayMessage(const SessionPlayer& From, const void* Data, size_t DataSize) {
  Match.BytesReceived += static_cast<double>(DataSize);
  // Our own records come back only to be counted.  Id 0 is an address,
  // never a sender.
  if (From.Id == Net->OwnPlayerId() || From.Id == kAllPlayers) return;
  const std::optional<int32_t> kind = RecordKind(Data, DataSize);
  if (!kind) return;
  // Unknown kinds are ignored; a record shorter than its kind's layout is
  // dropped before any of its fields is read.
  const std::optional<size_t> needed = RecordSize(*kind);
  if (!needed || DataSize < *needed) return;

  try {
    switch (*kind) {
      case _msg_explode:
        WriteLog("DXPLAYMESSAGE -> _msg_explode");
        for (const auto& tank : RemoteTanksOf(DXSpriteEngine, From.Id)) tank->Dying = true;
        break;
      case _msg_incstartpos: {
        WriteLog("DXPLAYMESSAGE -> _msg_incstartpos");
        const int64_t next = static_cast<int64_t>(Level.StartIndex) + 1;
        Level.StartIndex = next > static_cast<int64_t>(Level.StartPositions.size()) ? 0 : static_cast<int32_t>(next);
        break;
      }
      case _msg_setfraglimit: {
        const FragLimitRecord record = ReadRecord<FragLimitRecord>(Data, DataSize).value();
        WriteLog("DXPLAYMESSAGE -> _msg_setfraglimit " + std::to_string(record.FragLimit));
        Match.FragLimit = record.FragLimit;
        break;
      }
      case _msg_addfrag:
        WriteLog("DXPLAYMESSAGE -> _msg_addfrag");
        CreditKillToLocalPlayer(ShownName(From));
        break;
      case _msg_position: {
        const PositionRecord record = ReadRecord<PositionRecord>(Data, DataSize).value();
        for (const auto& tank : RemoteTanksOf(DXSpriteEngine, From.Id)) {
          tank->X = record.X;
          tank->Y = record.Y;
          tank->HullAngle = record.Hull;
          tank->TurretAngle = record.Turret;
        }
        break;
      }
      case _msg_statusinfo: {
        const StatusInfoRecord record = ReadRecord<StatusInfoRecord>(Data, DataSize).value();
        WriteLog("DXPLAYMESSAGE -> _msg_statusinfo");
        // The record carries the low 16 bits of a signed count.  Read back
        // as signed, a player below zero after a suicide shows -1 on every
        // screen, not 65535; a count past 32767 would need a match of
        // tens of thousands of frags.
        const int16_t frags = static_cast<int16_t>(record.Frags);
        for (const auto& tank : RemoteTanksOf(DXSpriteEngine, From.Id)) tank->Frags = frags;
        break;
      }
      case _msg_makeplayer: {
        const TankRecord record = ReadRecord<TankRecord>(Data, DataSize).value();
        WriteLog("DXPLAYMESSAGE -> _msg_makeplayer");
        // One remote tank per player: a repeated record dresses the tank
        // that is there instead of making another (and another tank slot).
        std::vector<std::shared_ptr<TNetPlayer>> tanks = RemoteTanksOf(DXSpriteEngine, From.Id);
        if (tanks.empty()) {
          auto tank = DXSpriteEngine.Create<TNetPlayer>(*this);
          tank->InitRemoteTank();
          tanks.push_back(tank);
        }
        for (const auto& tank : tanks) {
          tank->PlayerId = From.Id;
          tank->PlayerName = ShownName(From);
          if (tank->LookSet) continue;
          // The tank loader refuses names that are not plain file names.
          tank->SetTankDescriptor(GetTankImgIndex(ReadTextField(record.TankName)));
          tank->TankType = record.TankType;
          tank->LookSet = true;
        }
        break;
      }
      case _msg_fire: {
        const FireRecord record = ReadRecord<FireRecord>(Data, DataSize).value();
        const double x = record.X;
        const double y = record.Y;
        // Not local: a remote shot is never sent on.
        switch (record.Weapon) {
          case wpGun: FireGun(record.Direction, From.Id, x, y, false); break;
          case wpGrenade: FireGrenade(record.Direction, From.Id, x, y, false); break;
          case wpRocket: FireRocket(record.Direction, From.Id, x, y, false); break;
          case wpMine: FireMine(record.Direction, From.Id, x, y, false); break;
          case wpFlame: FireFlame(record.Direction, From.Id, x, y, false); break;
          default: break;  // no such weapon
        }
        break;
      }
      case _msg_chat: {
        const TextRecord record = ReadRecord<TextRecord>(Data, DataSize).value();
        WriteLog("DXPLAYMESSAGE -> _msg_chat");
        ChatVisible = true;
        ChatLines.push_back(ShownName(From) + ": " + PrintableText(ReadTextField(record.Text)));
        Match.ChatAge = 0;
        break;
      }
      case _msg_showgoodies:
        WriteLog("DXPLAYMESSAGE -> _msg_showgoodies");
        DXSpriteEngine.ForEach([](TSprite& sprite) {
          if (dynamic_cast<TDecore*>(&sprite)) sprite.Visible = true;
        });
        Match.GoodiesTimer = 0;
        break;
      case _msg_fragend: {
        const TextRecord record = ReadRecord<TextRecord>(Data, DataSize).value();
        WriteLog("DXPLAYMESSAGE -> _msg_fragend");
        WinText = PrintableText(ReadTextField(record.Text));
        Fragend();
        break;
      }
      case _msg_tankinfo: {
        const TankRecord record = ReadRecord<TankRecord>(Data, DataSize).value();
        WriteLog("DXPLAYMESSAGE -> _msg_tankinfo");
        // The tank type in this record is not used: the look alone says it.
        for (const auto& tank : RemoteTanksOf(DXSpriteEngine, From.Id)) {
          if (tank->LookSet) continue;
          tank->SetTankDescriptor(GetTankImgIndex(ReadTextField(record.TankName)));
          tank->LookSet = true;
        }
        break;
      }
      default:
        break;
    }
  } catch (...) {
    FatalError("RECEIVED MESSAGE --> Message error");
  }
}

void TForm1::DXPlayAddPlayer(const SessionPlayer& Player) {
  WriteLog("ENTER -> DXPlayAddPlayer");
  ShowInfo(ShownName(Player) + " connected");
  if (Player.Id != Net->OwnPlayerId() && Player.Id != kAllPlayers &&
      RemoteTanksOf(DXSpriteEngine, Player.Id).empty()) {
    auto tank = DXSpriteEngine.Create<TNetPlayer>(*this);
    tank->InitRemoteTank();
    tank->PlayerId = Player.Id;
    tank->PlayerName = ShownName(Player);
  }
  Net->SendMakePlayer(Player.Id, PlayerSprite->TankType, Options.tankbox.Selected());
  if (Match.HostGame) Net->SendSetFragLimit(Player.Id, Match.FragLimit);
  // Our position follows at once, so the newcomer can place our tank.
  PlayerSprite->StatusChanged = true;
}

void TForm1::DXPlayDeletePlayer(const SessionPlayer& Player) {
  WriteLog("ENTER -> DXPlayDeletePlayer");
  ShowInfo(ShownName(Player) + " disconnected");
  for (const auto& tank : RemoteTanksOf(DXSpriteEngine, Player.Id)) {
    tank->X = tank->Y = kParkedPosition;
    tank->Kill();
  }
}

}  // namespace vantorix
