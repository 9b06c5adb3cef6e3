#pragma once
// The records a match sends to the other players.  Every send point of the
// match calls one of these; without an open network session they do
// nothing, so single-player matches run the same code.

#include <cstdint>
#include <string>
#include <vector>

namespace vantorix {

// Weapon numbers as the records carry them.
enum WeaponKind : uint8_t { wpGun = 0, wpGrenade = 1, wpRocket = 2, wpMine = 3, wpFlame = 4 };

class MatchMessages {
 public:
  virtual ~MatchMessages() = default;

  virtual bool SessionOpen() const { return false; }
  // This instance brings the pickups back for everybody.
  virtual bool Hosting() const { return false; }
  // The session's id for the local player; 0 without a session.
  virtual uint32_t OwnPlayerId() const { return 0; }
  virtual void CloseSession() {}

  virtual void SendPosition(int /*hull*/, int /*turret*/, int /*x*/, int /*y*/) {}
  virtual void SendFire(WeaponKind /*weapon*/, int /*x*/, int /*y*/, int /*direction*/,
                        bool /*guaranteed*/) {}
  virtual void SendExplode() {}
  virtual void SendAddFrag(uint32_t /*killer*/) {}
  virtual void SendShowGoodies() {}
  virtual void SendStatusInfo(uint16_t /*frags*/) {}
  virtual void SendFragEnd(const std::string& /*text*/) {}
  // A chat line, to everybody.
  virtual void SendChat(const std::string& /*text*/) {}
  // A joiner tells everybody which tank it drives.
  virtual void SendTankInfo(uint8_t /*tankType*/, const std::string& /*tankName*/) {}
  // A newcomer learns this instance's tank, and from the session's creator
  // the frag limit.
  virtual void SendMakePlayer(uint32_t /*toId*/, uint8_t /*tankType*/, const std::string& /*tankName*/) {}
  virtual void SendSetFragLimit(uint32_t /*toId*/, int32_t /*fragLimit*/) {}
};

}  // namespace vantorix
