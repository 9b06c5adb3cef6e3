#pragma once
// The match's records over the game's session component: the link the
// record sender passes records to, and the sender itself, which also
// closes the session when a match is left.

#include "net/net_match_messages.h"
#include "net/session_link.h"
#include "platform/session.h"

namespace vantorix {

class DXPlayLink final : public SessionLink {
 public:
  explicit DXPlayLink(TDXPlay& session) : session_(session) {}

  bool SessionOpen() const override { return session_.SessionOpen(); }
  uint32_t OwnPlayerId() const override { return session_.SessionOpen() ? session_.OwnPlayer().Id : 0; }
  bool Hosting() const override { return session_.Hosting(); }
  void Send(uint32_t toId, const void* data, size_t size, bool guaranteed) override;

 private:
  TDXPlay& session_;
};

class SessionMatchMessages final : public NetMatchMessages {
 public:
  SessionMatchMessages(TForm1& form, SessionLink& link, TDXPlay& session)
      : NetMatchMessages(form, link), session_(session) {}
  void CloseSession() override { session_.CloseSession(); }

 private:
  TDXPlay& session_;
};

}  // namespace vantorix
