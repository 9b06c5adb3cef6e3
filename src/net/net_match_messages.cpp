/*
 * Each send point builds its record with a maker from records.h and hands it to SendRecord, which
 * passes the struct's bytes to Send. Send is the one place that checks the session, picks the
 * route and counts the bytes. Position records go without guaranteed delivery, fire records go as
 * the caller chooses, and every other kind is guaranteed. Add-frag, make-player and frag-limit
 * records go to a single player id; all the rest go to kAllPlayers.
 */
#include "net/net_match_messages.h"

#include "combat/player_tank.h"
#include "net/records.h"
#include "platform/errors.h"
#include "shell/form.h"

namespace vantorix {

void NetMatchMessages::Send(uint32_t toId, const void* data, size_t size, bool guaranteed) {
  if (!link_.SessionOpen()) return;
  // Every record begins with its 4-byte Kind, and the link must never be given less, so a shorter
  // buffer throws instead of being sent.
  if (size < sizeof(KindRecord)) throw GameError("a record without its kind cannot be sent");
  const uint32_t own = link_.OwnPlayerId();
  // The kAllPlayers test keeps a broadcast on the link even when the own id is also 0.
  if (toId != kAllPlayers && toId == own) {
    form_.DXPlayMessage(SessionPlayer{own, form_.PlayerSprite->PlayerName}, data, size);
  } else {
    link_.Send(toId, data, size, guaranteed);
  }
  // Self-addressed records are counted too, so BytesSent measures the records sent, not only the
  // bytes put on the network.
  form_.Match.BytesSent += static_cast<double>(size);
}

void NetMatchMessages::SendPosition(int hull, int turret, int x, int y) {
  // Positions go out whenever the tank moves; a lost one is replaced by
  // the next.
  SendRecord(kAllPlayers, MakePositionRecord(hull, turret, x, y), false);
}

void NetMatchMessages::SendFire(WeaponKind weapon, int x, int y, int direction, bool guaranteed) {
  SendRecord(kAllPlayers, MakeFireRecord(weapon, x, y, direction), guaranteed);
}

void NetMatchMessages::SendExplode() { SendRecord(kAllPlayers, MakeKindRecord(_msg_explode), true); }

void NetMatchMessages::SendAddFrag(uint32_t killer) {
  // Id 0 would reach everybody: a killer without a session id gets nothing.
  if (killer == kAllPlayers) return;
  SendRecord(killer, MakeKindRecord(_msg_addfrag), true);
}

void NetMatchMessages::SendShowGoodies() { SendRecord(kAllPlayers, MakeKindRecord(_msg_showgoodies), true); }

void NetMatchMessages::SendStatusInfo(uint16_t frags) {
  SendRecord(kAllPlayers, MakeStatusInfoRecord(frags), true);
}

void NetMatchMessages::SendFragEnd(const std::string& text) {
  SendRecord(kAllPlayers, MakeTextRecord(_msg_fragend, text), true);
}

void NetMatchMessages::SendChat(const std::string& text) {
  SendRecord(kAllPlayers, MakeTextRecord(_msg_chat, text), true);
}

void NetMatchMessages::SendTankInfo(uint8_t tankType, const std::string& tankName) {
  SendRecord(kAllPlayers, MakeTankRecord(_msg_tankinfo, tankType, tankName), true);
}

void NetMatchMessages::SendMakePlayer(uint32_t toId, uint8_t tankType, const std::string& tankName) {
  // As with SendAddFrag, a targeted record with id 0 is dropped rather than broadcast.
  if (toId == kAllPlayers) return;
  SendRecord(toId, MakeTankRecord(_msg_makeplayer, tankType, tankName), true);
}

void NetMatchMessages::SendSetFragLimit(uint32_t toId, int32_t fragLimit) {
  if (toId == kAllPlayers) return;
  SendRecord(toId, MakeFragLimitRecord(fragLimit), true);
}

}  // namespace vantorix
