#pragma once
// What the match needs of the network session: whether one is open, who
// the local player is, whether this instance is the host, and a way to pass
// a record on.  The session layer implements it; the match code never sees
// sockets.  Records and roster events come back the other way, through
// TForm1::DXPlayMessage, DXPlayAddPlayer and DXPlayDeletePlayer, called
// between frames.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorix {

// A member of the session as the session knows it.  Id 0 is never a
// player: as an address it means "every other player".
struct SessionPlayer {
  uint32_t Id = 0;
  std::string Name;
};

inline constexpr uint32_t kAllPlayers = 0;

class SessionLink {
 public:
  virtual ~SessionLink() = default;

  virtual bool SessionOpen() const = 0;
  // The local player's session id; 0 while no session is open.
  virtual uint32_t OwnPlayerId() const = 0;
  // This instance is the session's host at the moment (the host can change
  // when the previous one leaves).
  virtual bool Hosting() const = 0;
  // Passes `size` bytes on to player `toId`, or to every other player for
  // kAllPlayers.  `guaranteed` asks for delivery unless the session fails;
  // otherwise the record may be lost.  The game never calls it with its own
  // id (it hands such records to itself) and never with fewer than 4 bytes.
  virtual void Send(uint32_t toId, const void* data, size_t size, bool guaranteed) = 0;
};

}  // namespace vantorix
