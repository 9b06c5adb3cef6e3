#pragma once
// The match's sends over a real session: each send point's record is
// encoded and passed to the session with the delivery and addressee its
// kind has, and counted in the match's traffic counters.

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/match_messages.h"
#include "net/session_link.h"

namespace vantorix {

class TForm1;

class NetMatchMessages : public MatchMessages {
 public:
  // `link` must outlive this object; the window owns it as its Net.
  NetMatchMessages(TForm1& form, SessionLink& link) : form_(form), link_(link) {}

  bool SessionOpen() const override { return link_.SessionOpen(); }
  bool Hosting() const override { return link_.Hosting(); }
  uint32_t OwnPlayerId() const override { return link_.OwnPlayerId(); }

  void SendPosition(int hull, int turret, int x, int y) override;
  void SendFire(WeaponKind weapon, int x, int y, int direction, bool guaranteed) override;
  void SendExplode() override;
  void SendAddFrag(uint32_t killer) override;
  void SendShowGoodies() override;
  void SendStatusInfo(uint16_t frags) override;
  void SendFragEnd(const std::string& text) override;
  void SendChat(const std::string& text) override;
  void SendTankInfo(uint8_t tankType, const std::string& tankName) override;
  void SendMakePlayer(uint32_t toId, uint8_t tankType, const std::string& tankName) override;
  void SendSetFragLimit(uint32_t toId, int32_t fragLimit) override;

  // Without an open session nothing happens and nothing is counted.  A
  // record for the local player is handed to the window's DXPlayMessage at
  // once, as if it had come back from the session.
  void Send(uint32_t toId, const void* data, size_t size, bool guaranteed);

 private:
  template <class R>
  void SendRecord(uint32_t toId, const R& record, bool guaranteed) {
    Send(toId, &record, sizeof record, guaranteed);
  }

  TForm1& form_;
  SessionLink& link_;
};

}  // namespace vantorix
