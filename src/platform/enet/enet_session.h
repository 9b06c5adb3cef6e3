#pragma once
// The session component over ENet, peer to peer: every instance holds one
// ENet connection to every other and listens on the session port itself.
// The instance that created the session is the host until it leaves; the
// host gives out player ids, keeps the name table and introduces each
// joiner to the members, who accept a connection from it only after that
// introduction.  When the host leaves, every instance takes the earliest
// joiner still present as the new host without asking anyone: they all
// hold the same join order.  docs/protocol.md describes the wire.
//
// Nothing runs on a thread of its own: Poll (or Pump) must be called
// often, at least several times per PeerTimeoutMs, or the others take this
// instance for gone.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/enet/session_traffic.h"
#include "platform/enet/session_wire.h"
#include "platform/session.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace vantorix {

class EnetSession final : public TDXPlay {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Milliseconds.  The defaults drop a vanished player within about two
  // seconds: every connection pings after PingInterval without traffic, and
  // a player not heard from for PeerTimeout is given up.
  struct Timing {
    std::uint32_t PingInterval = 250;
    std::uint32_t PeerTimeout = 1500;
    // How long a join may take from the first packet to the last member's
    // acceptance.  ENet resends a lost connection request after 0.5 s, then
    // 1, 2 and 4 s: a join stays within this budget through four lost
    // requests in a row (the fifth leaves 7.5 s after the first), or a few
    // losses spread over its handshakes.
    std::uint32_t JoinTimeout = 10000;
    // How long a member waits for a joiner's connection after the host's
    // introduction, and for the introduction of a connection that claims an
    // id (the two travel different paths and either may come first); long
    // enough for the joiner's request to be resent three times.
    std::uint32_t IntroductionWait = 5000;
    // How long RefreshSessions listens for answers.
    std::uint32_t SearchTime = 1000;
  };

  EnetSession();
  ~EnetSession() override;
  EnetSession(const EnetSession&) = delete;
  EnetSession& operator=(const EnetSession&) = delete;

  // The local address to listen on ("" = every local address); the port is
  // the provider's.  A joiner whose port is taken on that address (another
  // instance on the same machine) listens on a free one instead.
  std::string BindAddress;
  Timing Timeouts;
  // Records counted by player and delivery; see SessionTraffic for its log.
  SessionTraffic Traffic;

  void SelectProvider(const std::string& Name) override;
  void RefreshSessions() override;
  void OpenSession(bool NewSession, const std::string& SessionName,
                   const std::string& PlayerName) override;
  void CloseSession() override;
  void Send(std::uint32_t FromId, std::uint32_t ToId, bool Guaranteed, const void* Data,
            std::size_t DataSize) override;
  void Poll() override;
  void KeepAlive() override { Pump(); }

  bool SessionOpen() const override { return sessionOpen_; }
  const TDXPlayPlayer& OwnPlayer() const override { return own_; }
  const std::vector<TDXPlayPlayer>& SessionPlayers() const override { return players_; }
  bool Hosting() const override { return hosting_; }
  const std::vector<std::string>& SessionList() const override { return sessionList_; }
  const std::vector<TDXPlayProvider>& ProviderList() const override { return providers_; }

  // Takes in what the network brought, answers keep-alives and queries,
  // and queues events for the next Poll without handing any over.  For
  // long stretches without frames (loading a level).
  void Pump();

  // The port the socket listens on (the chosen one when the provider's
  // port was 0), 0 without a socket.
  std::uint16_t ListenPort() const;

  // Called by ENet for every datagram before it parses it.
  int Intercept(_ENetHost* host);

 private:
  struct Member {
    session_wire::MemberEntry Entry;
    _ENetPeer* Peer = nullptr;  // none for the local player
    // The connection carries this player's records: for a member, the
    // introduced connection was taken; for the joiner, its connection to
    // the member is up.
    bool Connected = false;
    // Joiner's side: this member has taken our connection.
    bool Accepted = false;
    // Introduced by the host, its connection not here yet.
    bool Introduced = false;
    TimePoint Deadline{};
  };
  enum class LinkRole { JoinCandidate, Claimant, ToHost, Player };
  struct Link {
    LinkRole Role;
    std::uint32_t Id = 0;  // Claimant: the id it claims; Player: its player
    TimePoint Deadline{};
    TimePoint LastHeard{};  // the last datagram from its address
  };
  struct Delivery {
    enum Kind { Add, Delete, Message } What;
    TDXPlayPlayer Player;
    session_wire::Bytes Data;
  };
  struct FoundSession {
    std::string Name;
    std::uint32_t Host;
    std::uint16_t Port;
  };

  void EnsureSocket(int peerCapacity, bool forHosting);
  void DestroySocket();
  void ResetSessionState();
  void ServiceFor(std::uint32_t milliseconds);
  void Handle(_ENetEvent& event);
  void HandleConnect(_ENetPeer* peer, std::uint32_t data);
  // givenUpHere: this instance ends the connection for silence.
  void HandleDisconnect(_ENetPeer* peer, std::uint32_t data, bool givenUpHere = false);
  void HandleReceive(_ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data,
                     std::size_t size);
  void HandleControl(_ENetPeer* peer, Link link, const std::uint8_t* data, std::size_t size);
  void Admit(_ENetPeer* peer, const session_wire::JoinRequest& join);
  void TakeWelcome(const session_wire::WelcomeHeader& welcome);
  void TakeTableEntry(_ENetPeer* hostPeer, const session_wire::MemberEntry& entry);
  void TakeIntroduction(const session_wire::MemberEntry& entry);
  void AcceptIntroduced(std::size_t memberIndex, _ENetPeer* peer);
  void HandOnEarlyRecords(_ENetPeer* hostPeer);
  void SetLink(_ENetPeer* peer, LinkRole role, std::uint32_t id, TimePoint deadline);
  void Refuse(_ENetPeer* peer, std::uint32_t reason);
  void CheckDeadlines();
  void JoinExisting(const std::string& SessionName, const std::string& PlayerName);
  void Deliver();
  void SendControl(_ENetPeer* peer, const session_wire::Bytes& bytes);
  void SeeIdAndOrder(std::uint32_t id, std::uint32_t joinOrder);

  Member* FindMember(std::uint32_t id);
  const Member* HostMember() const;
  bool IAmHost() const;
  int PresentCount() const;
  int PlayerLimit() const;
  session_wire::WireAddress AddressOf(const _ENetPeer* peer) const;
  session_wire::WireAddress OwnAddress() const;

  std::vector<TDXPlayProvider> providers_;
  bool providerSelected_ = false;
  std::string providerHostName_;
  std::uint16_t port_ = kDefaultSessionPort;
  GuidBytes application_{};

  _ENetHost* host_ = nullptr;
  // Socket bytes of the sockets already closed, for the traffic log.
  std::uint64_t closedBytesSent_ = 0;
  std::uint64_t closedBytesReceived_ = 0;
  std::map<_ENetPeer*, Link> links_;
  std::vector<Member> members_;  // the local player included, once known
  std::deque<Delivery> deliveries_;

  bool sessionOpen_ = false;
  bool hosting_ = false;
  TDXPlayPlayer own_;
  std::vector<TDXPlayPlayer> players_;
  std::string sessionName_;
  std::uint16_t sessionLimit_ = 0;
  // Bumped whenever a session opens or closes, so deliveries queued for one
  // session never reach another.
  std::uint64_t generation_ = 0;

  // Ids and join orders: the highest seen in this session, and (while
  // hosting) the next to give out.
  std::uint32_t maxSeenId_ = 0;
  std::uint32_t maxSeenJoinOrder_ = 0;
  bool issuing_ = false;
  std::uint32_t nextId_ = 0;
  std::uint32_t nextJoinOrder_ = 0;

  // A join in progress.
  bool joining_ = false;
  // Game records the host sent before its welcome and name table were taken
  // in: ENet keeps order within a channel only, so under loss a record can
  // overtake the table that makes the host's connection a player's.  Held,
  // at most kMaxEarlyRecords of them, and handed on in arrival order once
  // the table names the host.
  struct EarlyRecord {
    std::uint8_t Channel;
    session_wire::Bytes Data;
  };
  std::vector<EarlyRecord> earlyFromHost_;
  _ENetPeer* joinHost_ = nullptr;
  std::optional<session_wire::WelcomeHeader> welcome_;
  int tableEntriesMissing_ = 0;
  bool joinFailed_ = false;
  std::string joinFailure_;

  // A search in progress.
  bool searching_ = false;
  std::uint32_t searchNonce_ = 0;
  std::vector<FoundSession> found_;
  std::vector<std::string> sessionList_;
};

}  // namespace vantorix
