#include "platform/enet/enet_session.h"

#include <enet/enet.h>

#include <algorithm>
#include <random>

namespace vantorix {
namespace {

using namespace session_wire;
using Clock = std::chrono::steady_clock;

constexpr const char* kProviderName = "Internet TCP/IP Connection (ENet)";
// The session layer's own ceiling on players, whatever MaxPlayers says.
constexpr int kPlayerCap = 99;
// Connections beyond the players themselves: joiners waiting to be
// admitted and strangers waiting to be refused.
constexpr int kSparePeers = 8;
// ENet refuses bigger packets from any peer before it buffers them; the
// largest legal packet is a game record of kMaxRecordSize (control records
// stay under 600 bytes).
constexpr std::size_t kMaxPacket = 1024;
static_assert(kMaxRecordSize <= kMaxPacket);
// What one peer may keep waiting in ENet's queues (out of order reliable
// data) before ENet stops taking more from it.
constexpr std::size_t kMaxWaitingData = 64 * 1024;
// Game records held while a join waits for the host's name table: the host
// sends a newcomer a few records at once (its tank, the frag limit, its
// position) and a dozen positions a second; the cap bounds what a host can
// make a joiner keep (256 records of at most kMaxRecordSize bytes).
constexpr std::size_t kMaxEarlyRecords = 256;
// How long CloseSession waits for the others to acknowledge its leaving,
// so that they see it leave at once instead of timing it out.
constexpr std::uint32_t kLeaveWait = 200;

// A search sends its query again this often, in case it or its answer
// was lost.
constexpr std::uint32_t kQueryRepeat = 200;

// ENet calls its intercept hook without a user pointer; the session being
// serviced on this thread is the one it belongs to.
thread_local EnetSession* tServicing = nullptr;

struct ServicingScope {
  explicit ServicingScope(EnetSession* session) : previous(tServicing) { tServicing = session; }
  ~ServicingScope() { tServicing = previous; }
  EnetSession* previous;
};

int ENET_CALLBACK InterceptThunk(ENetHost* host, ENetEvent*) {
  return tServicing ? tServicing->Intercept(host) : 0;
}

void EnsureEnetInitialised() {
  static const bool initialised = enet_initialize() == 0;
  if (!initialised) throw SessionError("ENet could not be initialised");
}

std::uint32_t RandomNonce() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint32_t>(generator());
}

Clock::time_point After(std::uint32_t milliseconds) {
  return Clock::now() + std::chrono::milliseconds(milliseconds);
}

}  // namespace

EnetSession::EnetSession() {
  const auto guid = ParseGuid(kTCPIPProviderGuid);
  providers_.push_back({kProviderName, *guid});
}

EnetSession::~EnetSession() {
  CloseSession();
  DestroySocket();
}

void EnetSession::SelectProvider(const std::string& Name) {
  CloseSession();
  DestroySocket();
  providerSelected_ = false;
  const bool known =
      std::any_of(providers_.begin(), providers_.end(), [&](auto& p) { return p.Name == Name; });
  if (!known) throw SessionError("No service provider named " + Name);
  EnsureEnetInitialised();
  providerHostName_ = TCPIP.Enabled ? TCPIP.HostName : std::string();
  port_ = TCPIP.Enabled && TCPIP.Port != 0 ? TCPIP.Port : kDefaultSessionPort;
  providerSelected_ = true;
}

// ---- the socket ----------------------------------------------------------------

void EnetSession::EnsureSocket(int peerCapacity, bool forHosting) {
  if (host_) return;
  if (!providerSelected_) throw SessionError("No service provider selected");
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port_;
  if (!BindAddress.empty() && enet_address_set_host_ip(&address, BindAddress.c_str()) != 0)
    throw SessionError("Not an address to listen on: " + BindAddress);
  host_ = enet_host_create(&address, static_cast<std::size_t>(peerCapacity), kChannelCount, 0, 0);
  if (!host_ && !forHosting) {
    // Another instance on this machine has the port.  A joiner can listen
    // anywhere: the host tells the others the address it sees it on.
    address.port = 0;
    host_ = enet_host_create(&address, static_cast<std::size_t>(peerCapacity), kChannelCount, 0, 0);
  }
  if (!host_) throw SessionError("Cannot listen on port " + std::to_string(port_));
  host_->intercept = &InterceptThunk;
  host_->maximumPacketSize = kMaxPacket;
  host_->maximumWaitingData = kMaxWaitingData;
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_BROADCAST, 1);
}

void EnetSession::DestroySocket() {
  if (!host_) return;
  closedBytesSent_ += host_->totalSentData;
  closedBytesReceived_ += host_->totalReceivedData;
  enet_host_destroy(host_);
  host_ = nullptr;
  links_.clear();
}

std::uint16_t EnetSession::ListenPort() const { return OwnAddress().Port; }

WireAddress EnetSession::OwnAddress() const {
  // The host may be "any" address; a joiner reaches the host on the
  // address it asked, and the others as the host saw them.
  ENetAddress bound{};
  if (!host_ || enet_socket_get_address(host_->socket, &bound) != 0) return {};
  return {bound.host, bound.port};
}

void EnetSession::ServiceFor(std::uint32_t milliseconds) {
  const auto until = After(milliseconds);
  do {
    Pump();
    if (!host_) return;
    ServicingScope scope(this);
    // Waits for traffic rather than spinning; events it returns are handled
    // like any other.
    ENetEvent event;
    if (enet_host_service(host_, &event, 5) > 0) Handle(event);
  } while (Clock::now() < until);
}

void EnetSession::Pump() {
  if (!host_) return;
  {
    ServicingScope scope(this);
    ENetEvent event;
    while (host_ && enet_host_service(host_, &event, 0) > 0) Handle(event);
  }
  if (!host_) return;
  CheckDeadlines();
  enet_host_flush(host_);
  Traffic.MaybeLog(Clock::now(), own_.Id, closedBytesSent_ + host_->totalSentData,
                   closedBytesReceived_ + host_->totalReceivedData);
}

// ---- finding sessions ------------------------------------------------------------

void EnetSession::RefreshSessions() {
  sessionList_.clear();
  found_.clear();
  if (!providerSelected_) throw SessionError("No service provider selected");
  const auto application = ParseGuid(GUID);
  if (!application) throw SessionError("Not an application identifier: " + GUID);
  application_ = *application;

  std::string target = providerHostName_;
  if (target.empty() && AskHostAddress) {
    const std::optional<std::string> typed = AskHostAddress();
    if (!typed) throw SessionAbort();
    target = *typed;
  }
  EnsureSocket(kPlayerCap + kSparePeers, false);

  ENetAddress destination{};
  destination.port = port_;
  if (target.empty()) {
    destination.host = ENET_HOST_BROADCAST;
  } else if (enet_address_set_host(&destination, target.c_str()) != 0) {
    throw SessionError("Unknown host " + target);
  }

  searchNonce_ = RandomNonce();
  const Bytes query = EncodeQuery({kProtocolVersion, application_, searchNonce_});
  ENetBuffer buffer{};
  buffer.data = const_cast<std::uint8_t*>(query.data());
  buffer.dataLength = query.size();
  // A lost query or answer would cost the whole search, so the query goes
  // out again every kQueryRepeat; one host asked by address ends the search
  // with its answer.
  searching_ = true;
  const std::uint32_t rounds = std::max<std::uint32_t>(Timeouts.SearchTime / kQueryRepeat, 1);
  for (std::uint32_t round = 0; round < rounds; ++round) {
    enet_socket_send(host_->socket, &destination, &buffer, 1);
    ServiceFor(std::min(kQueryRepeat, Timeouts.SearchTime));
    if (!target.empty() && !found_.empty()) break;
  }
  searching_ = false;
  for (const FoundSession& session : found_) sessionList_.push_back(session.Name);
}

int EnetSession::Intercept(_ENetHost* host) {
  const std::uint8_t* data = host->receivedData;
  const std::size_t size = host->receivedDataLength;
  if (size < 4 || data[0] != 'V' || data[1] != 'X' || data[2] != 'S') {
    // ENet's: anything at all from a peer's address shows it is alive.
    const ENetAddress& from = host->receivedAddress;
    for (auto& [peer, link] : links_)
      if (peer->address.host == from.host && peer->address.port == from.port)
        link.LastHeard = Clock::now();
    return 0;
  }
  if (const auto query = DecodeQuery(data, size)) {
    if (sessionOpen_ && IAmHost() && query->Application == application_) {
      Answer answer;
      answer.Version = kProtocolVersion;
      answer.Application = application_;
      answer.Nonce = query->Nonce;
      answer.Players = static_cast<std::uint16_t>(PresentCount());
      answer.MaxPlayers = sessionLimit_;
      answer.SessionName = sessionName_;
      const Bytes bytes = EncodeAnswer(answer);
      ENetBuffer buffer{};
      buffer.data = const_cast<std::uint8_t*>(bytes.data());
      buffer.dataLength = bytes.size();
      enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    }
  } else if (const auto answer = DecodeAnswer(data, size)) {
    const bool ours = searching_ && answer->Nonce == searchNonce_ &&
                      answer->Application == application_ && answer->Version == kProtocolVersion;
    const auto& from = host->receivedAddress;
    const bool seen = std::any_of(found_.begin(), found_.end(), [&](const FoundSession& s) {
      return s.Host == from.host && s.Port == from.port;
    });
    if (ours && !seen) found_.push_back({answer->SessionName, from.host, from.port});
  }
  // Whatever starts like our datagrams is ours, answered or not; ENet would
  // only drop it.
  return 1;
}

// ---- opening and closing ---------------------------------------------------------

void EnetSession::OpenSession(bool NewSession, const std::string& SessionName,
                              const std::string& PlayerName) {
  CloseSession();
  if (!providerSelected_) throw SessionError("No service provider selected");
  const auto application = ParseGuid(GUID);
  if (!application) throw SessionError("Not an application identifier: " + GUID);
  application_ = *application;
  if (!NewSession) {
    JoinExisting(SessionName, PlayerName);
    return;
  }
  sessionLimit_ = static_cast<std::uint16_t>(PlayerLimit());
  // The socket is made for this session's limit; one left from a search
  // was made for any.
  DestroySocket();
  EnsureSocket(sessionLimit_ - 1 + kSparePeers, true);

  own_ = {1, WireText(PlayerName)};
  sessionName_ = WireText(SessionName);
  Member self;
  self.Entry = {own_.Id, 0, OwnAddress(), own_.Name};
  self.Connected = self.Accepted = true;
  members_ = {self};
  maxSeenId_ = own_.Id;
  maxSeenJoinOrder_ = 0;
  issuing_ = true;
  nextId_ = own_.Id + 1;
  nextJoinOrder_ = 1;

  players_ = {own_};
  hosting_ = true;
  sessionOpen_ = true;
  ++generation_;
  if (OnAddPlayer) OnAddPlayer(TDXPlayPlayer(own_));
}

void EnetSession::JoinExisting(const std::string& SessionName, const std::string& PlayerName) {
  const auto session =
      std::find_if(found_.begin(), found_.end(), [&](auto& s) { return s.Name == SessionName; });
  if (session == found_.end()) throw SessionError("No session named " + SessionName + " was found");
  EnsureSocket(kPlayerCap + kSparePeers, false);

  ENetAddress address{};
  address.host = session->Host;
  address.port = session->Port;
  ENetPeer* peer = enet_host_connect(host_, &address, kChannelCount, 0);
  if (!peer) throw SessionError("No free connection for the host");
  SetLink(peer, LinkRole::ToHost, 0, {});
  joinHost_ = peer;
  joining_ = true;
  joinFailed_ = false;
  welcome_.reset();
  own_ = {0, WireText(PlayerName)};
  sessionName_ = WireText(SessionName);

  const auto deadline = After(Timeouts.JoinTimeout);
  const auto allAccepted = [this] {
    return welcome_ && tableEntriesMissing_ == 0 &&
           std::all_of(members_.begin(), members_.end(),
                       [](const Member& m) { return m.Accepted; });
  };
  while (!joinFailed_ && !allAccepted() && Clock::now() < deadline) ServiceFor(10);
  if (joinFailed_ || !allAccepted()) {
    const std::string why = joinFailed_ ? joinFailure_ : "the session did not take us in time";
    ResetSessionState();
    DestroySocket();
    throw SessionError("Joining " + SessionName + " failed: " + why);
  }
  joining_ = false;

  // Listed now are the players who were there before us; one who joined
  // after us while we were still joining is announced by its queued
  // OnAddPlayer like any later joiner, for it knows us from the name table
  // and waits to hear from us.
  std::vector<Member> before;
  for (const Member& m : members_)
    if (m.Entry.JoinOrder <= welcome_->YourJoinOrder) before.push_back(m);
  std::sort(before.begin(), before.end(),
            [](const Member& a, const Member& b) { return a.Entry.JoinOrder < b.Entry.JoinOrder; });
  players_.clear();
  for (const Member& m : before) players_.push_back({m.Entry.Id, m.Entry.Name});
  hosting_ = players_.size() == 1;
  sessionOpen_ = true;
  ++generation_;
  // Deliveries that came in while joining (records, later joiners) belong
  // to this session and wait for the next Poll.
  if (OnAddPlayer) OnAddPlayer(TDXPlayPlayer(own_));
}

void EnetSession::CloseSession() {
  const bool wasOpen = sessionOpen_ || joining_;
  sessionOpen_ = false;
  ++generation_;
  if (host_ && wasOpen) {
    int leaving = 0;
    for (auto& [peer, link] : links_) {
      if (peer->state == ENET_PEER_STATE_CONNECTED) ++leaving;
      enet_peer_disconnect(peer, kLeaving);
    }
    const auto until = After(kLeaveWait);
    ENetEvent event;
    while (leaving > 0 && Clock::now() < until) {
      ServicingScope scope(this);
      if (enet_host_service(host_, &event, 10) <= 0) continue;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) --leaving;
    }
    DestroySocket();
  }
  ResetSessionState();
}

void EnetSession::ResetSessionState() {
  sessionOpen_ = false;
  joining_ = false;
  welcome_.reset();
  joinHost_ = nullptr;
  tableEntriesMissing_ = 0;
  earlyFromHost_.clear();
  members_.clear();
  players_.clear();
  deliveries_.clear();
  own_ = {};
  issuing_ = false;
  maxSeenId_ = maxSeenJoinOrder_ = 0;
  for (auto& [peer, link] : links_) enet_peer_reset(peer);
  links_.clear();
}

// ---- sending and delivering ---------------------------------------------------------

void EnetSession::Send(std::uint32_t FromId, std::uint32_t ToId, bool Guaranteed, const void* Data,
                       std::size_t DataSize) {
  if (!sessionOpen_) return;
  if (DataSize < 4 || DataSize > kMaxRecordSize)
    throw SessionError("A record of " + std::to_string(DataSize) + " bytes cannot be sent");
  if (FromId != own_.Id) throw SessionError("Records are sent only by the local player");
  if (ToId == own_.Id) {
    if (OnMessage) OnMessage(TDXPlayPlayer(own_), static_cast<const std::uint8_t*>(Data), DataSize);
    return;
  }
  const enet_uint32 flags = Guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0;
  const enet_uint8 channel = Guaranteed ? kGuaranteedChannel : kSequencedChannel;
  ENetPacket* packet = enet_packet_create(Data, DataSize, flags);
  if (!packet) throw SessionError("Out of memory for a record");
  for (const Member& m : members_) {
    if (!m.Peer || !m.Connected || (ToId != 0 && m.Entry.Id != ToId)) continue;
    if (enet_peer_send(m.Peer, channel, packet) == 0) Traffic.CountSent(m.Entry.Id, Guaranteed);
  }
  // Nobody took it (no such player, or alone): it is ours to free.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetSession::Poll() {
  Pump();
  Deliver();
}

void EnetSession::Deliver() {
  if (!sessionOpen_) return;
  const std::uint64_t generation = generation_;
  // A handler may close the session or send; what it closes ends the round.
  while (!deliveries_.empty() && sessionOpen_ && generation == generation_) {
    Delivery d = std::move(deliveries_.front());
    deliveries_.pop_front();
    const auto known = [&] {
      return std::find_if(players_.begin(), players_.end(),
                          [&](auto& p) { return p.Id == d.Player.Id; });
    };
    switch (d.What) {
      case Delivery::Add:
        if (known() != players_.end()) break;
        players_.push_back(d.Player);
        if (OnAddPlayer) OnAddPlayer(d.Player);
        break;
      case Delivery::Delete:
        if (known() == players_.end()) break;
        if (OnDeletePlayer) OnDeletePlayer(d.Player);
        if (generation != generation_) return;
        if (const auto it = known(); it != players_.end()) players_.erase(it);
        if (IAmHost()) hosting_ = true;
        break;
      case Delivery::Message:
        // Only from players the game knows: a record that overtook its
        // sender's arrival would name nobody.
        if (known() == players_.end()) {
          Traffic.CountUnknown(d.Player.Id);
          break;
        }
        if (OnMessage) OnMessage(d.Player, d.Data.data(), d.Data.size());
        break;
    }
  }
}

// ---- events from ENet -------------------------------------------------------------

void EnetSession::Handle(ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      HandleConnect(event.peer, event.data);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      HandleDisconnect(event.peer, event.data);
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      HandleReceive(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
      enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

void EnetSession::HandleConnect(ENetPeer* peer, std::uint32_t data) {
  enet_peer_ping_interval(peer, Timeouts.PingInterval);
  // Whether a player is gone is ours to say (CheckDeadlines: silence).
  // ENet's own time-out counts from the oldest guaranteed datagram still
  // unanswered, and under loss its doubling resend interval leaves one
  // unanswered for three seconds after four or five lost tries, while every
  // other datagram of that player arrives.  So it stays far behind ours, a
  // backstop: six tries unanswered over four times our silence limit, or
  // eight times it whatever the tries.
  enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, 4 * Timeouts.PeerTimeout,
                    8 * Timeouts.PeerTimeout);

  if (const auto it = links_.find(peer); it != links_.end()) {
    // A connection we made: to the host, or to a member we were introduced to.
    if (it->second.Role == LinkRole::ToHost) {
      SendControl(peer, EncodeJoin({kProtocolVersion, application_, sessionName_, own_.Name}));
    } else if (Member* m = FindMember(it->second.Id)) {
      m->Connected = true;
    }
    return;
  }
  if (!sessionOpen_ && !joining_) return Refuse(peer, kRefusedNoSession);
  // The connect data is 0 for a join request and the joiner's id for a
  // connection the host introduced.
  if (data == 0) {
    if (!sessionOpen_ || !IAmHost()) return Refuse(peer, kRefusedNotHost);
    SetLink(peer, LinkRole::JoinCandidate, 0, After(Timeouts.JoinTimeout));
    return;
  }
  for (std::size_t i = 0; i < members_.size(); ++i) {
    Member& m = members_[i];
    if (m.Entry.Id != data) continue;
    if (m.Introduced && !m.Peer && m.Entry.Address == AddressOf(peer))
      return AcceptIntroduced(i, peer);
    return Refuse(peer, kRefusedNotIntroduced);
  }
  SetLink(peer, LinkRole::Claimant, data, After(Timeouts.IntroductionWait));
}

void EnetSession::HandleDisconnect(ENetPeer* peer, std::uint32_t data, bool givenUpHere) {
  const auto it = links_.find(peer);
  if (it == links_.end()) return;
  const Link link = it->second;
  links_.erase(it);
  if (link.Role == LinkRole::ToHost) {
    joinFailed_ = true;
    joinFailure_ = "the host refused (reason " + std::to_string(data) + ")";
    return;
  }
  if (link.Role != LinkRole::Player) return;
  Traffic.LogGone(Clock::now(), link.Id,
                  givenUpHere ? "silent" : "disconnected " + std::to_string(data));
  const auto member = std::find_if(members_.begin(), members_.end(),
                                   [&](auto& m) { return m.Entry.Id == link.Id; });
  if (member == members_.end()) return;
  const bool wasHost = HostMember() == &*member;
  const bool wasPresent = member->Connected;
  const TDXPlayPlayer gone{member->Entry.Id, member->Entry.Name};
  members_.erase(member);
  if (joining_) {
    // Losing the host ends the join; a member gone meanwhile is simply not
    // in the session any more.
    if (wasHost) {
      joinFailed_ = true;
      joinFailure_ = "the host left";
    }
    return;
  }
  if (wasPresent) deliveries_.push_back({Delivery::Delete, gone, {}});
}

void EnetSession::HandleReceive(ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data,
                                std::size_t size) {
  const auto it = links_.find(peer);
  if (it == links_.end()) return;
  if (channel == kControlChannel) return HandleControl(peer, it->second, data, size);
  // Game records: only on a player's own connection, and only of a size
  // the game can send (4 to kMaxRecordSize bytes); the sender is the
  // connection's player whatever the record says.
  if (size < 4 || size > kMaxRecordSize) return;
  if (channel != kGuaranteedChannel && channel != kSequencedChannel) return;
  if (it->second.Role == LinkRole::ToHost && joining_) {
    if (earlyFromHost_.size() < kMaxEarlyRecords)
      earlyFromHost_.push_back({channel, Bytes(data, data + size)});
    return;
  }
  if (it->second.Role != LinkRole::Player) return;
  const Member* m = FindMember(it->second.Id);
  if (!m || !m->Connected) return;
  Traffic.CountReceived(m->Entry.Id, channel == kGuaranteedChannel);
  deliveries_.push_back(
      {Delivery::Message, {m->Entry.Id, m->Entry.Name}, Bytes(data, data + size)});
}

void EnetSession::HandleControl(ENetPeer* peer, Link link, const std::uint8_t* data,
                                std::size_t size) {
  const std::optional<ControlRecord> record = DecodeControl(data, size);
  if (!record) {
    // A connection not yet in the session that talks nonsense is closed; a
    // player's garbage is dropped, as its records would be.
    if (link.Role != LinkRole::Player) Refuse(peer, kRefusedMalformed);
    return;
  }
  switch (record->Kind) {
    case kJoin:
      if (link.Role == LinkRole::JoinCandidate) Admit(peer, record->Join);
      break;
    case kWelcome:
      if (link.Role == LinkRole::ToHost && !welcome_) TakeWelcome(record->Welcome);
      break;
    case kMember:
      if (joining_ && peer == joinHost_ && welcome_ && tableEntriesMissing_ > 0)
        TakeTableEntry(peer, record->Member);
      break;
    case kIntroduce: {
      // Name-table news comes only from the current host.
      const Member* host = HostMember();
      if (link.Role == LinkRole::Player && host && host->Entry.Id == link.Id)
        TakeIntroduction(record->Member);
      break;
    }
    case kAccept:
      if (link.Role == LinkRole::Player && link.Id == record->AcceptedBy) {
        if (Member* m = FindMember(link.Id)) m->Accepted = true;
      }
      break;
  }
}

// ---- joins, host's side ---------------------------------------------------------------

void EnetSession::Admit(ENetPeer* peer, const JoinRequest& join) {
  if (join.Version != kProtocolVersion || join.Application != application_)
    return Refuse(peer, kRefusedWrongApplication);
  if (join.SessionName != sessionName_) return Refuse(peer, kRefusedWrongSession);
  if (PresentCount() >= sessionLimit_) return Refuse(peer, kRefusedFull);
  if (!issuing_) {
    // Taken over from a host that left: it may have given out ids and join
    // places we never heard of to joiners still on their way, at most one
    // per free place, so a gap of the player cap keeps ours apart.
    nextId_ = maxSeenId_ + kPlayerCap + 1;
    nextJoinOrder_ = maxSeenJoinOrder_ + kPlayerCap + 1;
    issuing_ = true;
  }
  Member joiner;
  joiner.Entry = {nextId_++, nextJoinOrder_++, AddressOf(peer), join.PlayerName};
  joiner.Peer = peer;
  joiner.Connected = joiner.Accepted = true;
  SeeIdAndOrder(joiner.Entry.Id, joiner.Entry.JoinOrder);
  SetLink(peer, LinkRole::Player, joiner.Entry.Id, {});

  // The host's own entry first, so that the joiner knows it for the
  // connection it came on.
  std::vector<const Member*> table{FindMember(own_.Id)};
  for (const Member& m : members_)
    if (m.Connected && m.Entry.Id != own_.Id) table.push_back(&m);
  SendControl(peer, EncodeWelcome({joiner.Entry.Id, joiner.Entry.JoinOrder, sessionLimit_,
                                   static_cast<std::uint16_t>(table.size())}));
  for (const Member* m : table) {
    SendControl(peer, EncodeMember(kMember, m->Entry));
    if (m->Peer) SendControl(m->Peer, EncodeMember(kIntroduce, joiner.Entry));
  }
  members_.push_back(joiner);
  deliveries_.push_back({Delivery::Add, {joiner.Entry.Id, joiner.Entry.Name}, {}});
}

// ---- joins, joiner's side -------------------------------------------------------------

void EnetSession::TakeWelcome(const WelcomeHeader& welcome) {
  // The table names everyone we are to connect to: no more than a session
  // can hold besides us.
  if (welcome.MemberCount >= kPlayerCap) {
    joinFailed_ = true;
    joinFailure_ = "the host's name table is larger than any session";
    return;
  }
  welcome_ = welcome;
  tableEntriesMissing_ = welcome.MemberCount;
  own_.Id = welcome.YourId;
  sessionLimit_ = welcome.MaxPlayers;
  Member self;
  self.Entry = {own_.Id, welcome.YourJoinOrder, OwnAddress(), own_.Name};
  self.Connected = self.Accepted = true;
  members_ = {self};
  SeeIdAndOrder(own_.Id, welcome.YourJoinOrder);
}

void EnetSession::TakeTableEntry(ENetPeer* hostPeer, const MemberEntry& entry) {
  --tableEntriesMissing_;
  // Every id once; ours is ours.
  if (FindMember(entry.Id)) {
    joinFailed_ = true;
    joinFailure_ = "the host's name table repeats an id";
    return;
  }
  SeeIdAndOrder(entry.Id, entry.JoinOrder);
  Member m;
  m.Entry = entry;
  // The host sends its own entry first; it is reached on the connection we
  // already have (the address it gives for itself may be "any").
  if (tableEntriesMissing_ + 1 == welcome_->MemberCount) {
    m.Peer = hostPeer;
    m.Entry.Address = AddressOf(hostPeer);
    m.Connected = m.Accepted = true;
    SetLink(hostPeer, LinkRole::Player, entry.Id, {});
  } else {
    ENetAddress address{};
    address.host = entry.Address.Host;
    address.port = entry.Address.Port;
    m.Peer = enet_host_connect(host_, &address, kChannelCount, own_.Id);
    if (!m.Peer) {
      joinFailed_ = true;
      joinFailure_ = "no free connection for a member";
      return;
    }
    SetLink(m.Peer, LinkRole::Player, entry.Id, {});
  }
  members_.push_back(m);
  if (m.Peer == hostPeer) HandOnEarlyRecords(hostPeer);
}

void EnetSession::HandOnEarlyRecords(ENetPeer* hostPeer) {
  std::vector<EarlyRecord> early;
  early.swap(earlyFromHost_);
  for (const EarlyRecord& record : early)
    HandleReceive(hostPeer, record.Channel, record.Data.data(), record.Data.size());
}

// ---- introductions, member's side ----------------------------------------------------

void EnetSession::TakeIntroduction(const MemberEntry& entry) {
  if (entry.Id == own_.Id || FindMember(entry.Id)) return;
  SeeIdAndOrder(entry.Id, entry.JoinOrder);
  for (auto& [peer, link] : links_) {
    if (link.Role == LinkRole::Claimant && link.Id == entry.Id &&
        AddressOf(peer) == entry.Address) {
      Member m;
      m.Entry = entry;
      m.Introduced = true;
      members_.push_back(m);
      AcceptIntroduced(members_.size() - 1, peer);
      return;
    }
  }
  Member m;
  m.Entry = entry;
  m.Introduced = true;
  m.Deadline = After(Timeouts.IntroductionWait);
  members_.push_back(m);
}

void EnetSession::AcceptIntroduced(std::size_t memberIndex, ENetPeer* peer) {
  Member& m = members_[memberIndex];
  m.Peer = peer;
  m.Connected = m.Accepted = true;
  m.Introduced = false;
  SetLink(peer, LinkRole::Player, m.Entry.Id, {});
  SendControl(peer, EncodeAccept(own_.Id));
  deliveries_.push_back({Delivery::Add, {m.Entry.Id, m.Entry.Name}, {}});
}

void EnetSession::SetLink(ENetPeer* peer, LinkRole role, std::uint32_t id, TimePoint deadline) {
  const auto it = links_.find(peer);
  const TimePoint heard = it != links_.end() ? it->second.LastHeard : Clock::now();
  links_[peer] = {role, id, deadline, heard};
}

void EnetSession::Refuse(ENetPeer* peer, std::uint32_t reason) {
  links_.erase(peer);
  enet_peer_disconnect_now(peer, reason);
}

void EnetSession::CheckDeadlines() {
  const auto now = Clock::now();
  std::vector<ENetPeer*> late;
  for (const auto& [peer, link] : links_)
    if ((link.Role == LinkRole::JoinCandidate || link.Role == LinkRole::Claimant) &&
        now >= link.Deadline)
      late.push_back(peer);
  for (ENetPeer* peer : late)
    Refuse(peer, links_[peer].Role == LinkRole::Claimant ? kRefusedNotIntroduced : kRefusedTooSlow);
  std::erase_if(members_,
                [&](const Member& m) { return m.Introduced && !m.Peer && now >= m.Deadline; });

  // A player silent for PeerTimeout is gone.  ENet's own time-out would
  // come too, but only when a resend falls due, which with its doubling
  // resend interval can be a second later.  The other side pings every
  // PingInterval and acknowledges ours, so a live player is heard several
  // times in that span even when some datagrams are lost.
  std::vector<ENetPeer*> silent;
  for (const auto& [peer, link] : links_)
    if (link.Role == LinkRole::Player && peer->state == ENET_PEER_STATE_CONNECTED &&
        now - link.LastHeard >= std::chrono::milliseconds(Timeouts.PeerTimeout))
      silent.push_back(peer);
  for (ENetPeer* peer : silent) {
    enet_peer_disconnect_now(peer, kGivenUp);
    HandleDisconnect(peer, kGivenUp, true);
  }
}

// ---- helpers ------------------------------------------------------------------------

void EnetSession::SendControl(ENetPeer* peer, const Bytes& bytes) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && enet_peer_send(peer, kControlChannel, packet) != 0) enet_packet_destroy(packet);
}

void EnetSession::SeeIdAndOrder(std::uint32_t id, std::uint32_t joinOrder) {
  maxSeenId_ = std::max(maxSeenId_, id);
  maxSeenJoinOrder_ = std::max(maxSeenJoinOrder_, joinOrder);
}

EnetSession::Member* EnetSession::FindMember(std::uint32_t id) {
  const auto it =
      std::find_if(members_.begin(), members_.end(), [&](auto& m) { return m.Entry.Id == id; });
  return it == members_.end() ? nullptr : &*it;
}

const EnetSession::Member* EnetSession::HostMember() const {
  // The host is the earliest joiner present; every instance knows the same
  // join order, so all agree on it without a word.
  const Member* host = nullptr;
  for (const Member& m : members_)
    if (m.Connected && (!host || m.Entry.JoinOrder < host->Entry.JoinOrder)) host = &m;
  return host;
}

bool EnetSession::IAmHost() const {
  const Member* host = HostMember();
  return host && own_.Id != 0 && host->Entry.Id == own_.Id;
}

int EnetSession::PresentCount() const {
  return static_cast<int>(
      std::count_if(members_.begin(), members_.end(), [](auto& m) { return m.Connected; }));
}

int EnetSession::PlayerLimit() const {
  return MaxPlayers <= 0 || MaxPlayers > kPlayerCap ? kPlayerCap : MaxPlayers;
}

WireAddress EnetSession::AddressOf(const ENetPeer* peer) const {
  return {peer->address.host, peer->address.port};
}

}  // namespace vantorix
