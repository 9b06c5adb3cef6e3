#pragma once
// The network session component the match talks through: one session of
// players, each instance holding its own player, records sent to one player
// or to all.  The game sees only this class; the real program gets the ENet
// implementation (platform/enet), tests may drive a fake.
//
// Nothing of the network reaches the game in the middle of a frame: the
// main loop calls Poll() between frames, and every event and record from
// other instances is handed over from there.  Two deliveries happen at once
// because the game relies on them: OpenSession raises OnAddPlayer for the
// local player before it returns, and a record sent to the local player's
// own id reaches OnMessage before Send returns.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace vantorix {

// A session operation failed: no provider, no socket, the host refused or
// did not answer.  The text is for the log only.
class SessionError : public GameError {
 public:
  using GameError::GameError;
};

// The user cancelled the address dialog: the caller gives up quietly.
class SessionAbort : public SessionError {
 public:
  SessionAbort() : SessionError("Operation aborted") {}
};

// A 16-byte identifier in the memory layout the braced text form describes
// ({xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}: the first three groups stored
// little-endian, the last two byte by byte).
using GuidBytes = std::array<std::uint8_t, 16>;
std::optional<GuidBytes> ParseGuid(std::string_view text);

// The service provider that carries sessions over TCP/IP; the game selects
// every provider entry with this identifier.
inline constexpr std::string_view kTCPIPProviderGuid = "{36E95EE0-8577-11CF-960C-0080C7534E82}";
// Sessions are announced and joined on this port unless told otherwise.
inline constexpr std::uint16_t kDefaultSessionPort = 4000;

struct TDXPlayPlayer {
  // Given by the session; never 0, because 0 addresses all players.
  std::uint32_t Id = 0;
  std::string Name;
};

struct TDXPlayProvider {
  std::string Name;
  GuidBytes Guid{};
};

struct TCPIPSetting {
  bool Enabled = false;
  std::string HostName;
  std::uint16_t Port = 0;
};

class TDXPlay {
 public:
  // The address dialog's answer: the typed address, an empty text to search
  // the local network, or nothing when the user cancelled.
  using AddressPrompt = std::function<std::optional<std::string>()>;
  using PlayerEvent = std::function<void(const TDXPlayPlayer& player)>;
  // Data stays valid only during the call.
  using MessageEvent = std::function<void(const TDXPlayPlayer& From, const std::uint8_t* Data,
                                          std::size_t DataSize)>;

  virtual ~TDXPlay() = default;

  // Settings, read by the operations below when they run.
  std::string GUID = "{5D391880-93DF-11D4-8F88-0000E86B82DE}";
  // For a created session; 0 means no limit but the component's own (99).
  int MaxPlayers = 99;
  TCPIPSetting TCPIP;
  AddressPrompt AskHostAddress;

  PlayerEvent OnAddPlayer;
  // The player is still in SessionPlayers during the call.
  PlayerEvent OnDeletePlayer;
  MessageEvent OnMessage;

  // Closes any open session, then takes the provider's address data from
  // TCPIP as it is now (host name when not empty, port when not 0, both only
  // when Enabled).  SessionError for an unknown provider.
  virtual void SelectProvider(const std::string& Name) = 0;
  // Empties SessionList and fills it with the sessions of this GUID that
  // answer.  Without a host name from the provider's address data it asks
  // AskHostAddress: an address asks that machine, an empty text searches the
  // local network.  SessionAbort when the user cancels.
  virtual void RefreshSessions() = 0;
  // Creates a session (NewSession) or joins the one of that name found by
  // the last RefreshSessions.  In this order: the local player exists, the
  // players already there are in SessionPlayers without events, Hosting is
  // set (true exactly when alone), SessionOpen is set, OnAddPlayer runs for
  // the local player.  On failure SessionError and the component is closed.
  virtual void OpenSession(bool NewSession, const std::string& SessionName,
                           const std::string& PlayerName) = 0;
  // Harmless when nothing is open; Hosting keeps its value.
  virtual void CloseSession() = 0;
  // ToId 0 is every other player.  FromId must be the local player.
  // Without an open session nothing happens; fewer than 4 bytes, or more
  // than MaxRecordSize, is a SessionError.
  virtual void Send(std::uint32_t FromId, std::uint32_t ToId, bool Guaranteed, const void* Data,
                    std::size_t DataSize) = 0;
  // Takes what the network brought and hands the events and records over,
  // in the order they arrived.  Called by the main loop between frames.
  virtual void Poll() = 0;
  // For long work without frames (loading a level): takes in what the
  // network brought and answers the others' keep-alives, so that nobody
  // takes this player for gone, but hands nothing over; the events wait
  // for the next Poll.
  virtual void KeepAlive() {}

  virtual bool SessionOpen() const = 0;
  virtual const TDXPlayPlayer& OwnPlayer() const = 0;
  virtual const std::vector<TDXPlayPlayer>& SessionPlayers() const = 0;
  virtual bool Hosting() const = 0;
  virtual const std::vector<std::string>& SessionList() const = 0;
  virtual const std::vector<TDXPlayProvider>& ProviderList() const = 0;
};

// The largest record Send passes on; the game's largest is 264 bytes.
inline constexpr std::size_t kMaxRecordSize = 1024;

}  // namespace vantorix
