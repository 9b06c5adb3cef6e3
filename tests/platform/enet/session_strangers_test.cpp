// What reaches a session from outside it: queries for the session list,
// stray datagrams, and ENet connections nobody introduced.

#include <enet/enet.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/enet/session_fixture.h"
#include "platform/enet/session_wire.h"

namespace vantorix {
namespace {

using namespace vantorix::testing;
using namespace vantorix::session_wire;

// The application id this game's queries and join requests carry; answers are checked against it,
// and other cases swap in a different id to be refused.
const GuidBytes kGame = *ParseGuid("{5D391880-93DF-11D4-8F88-0000E86B82DE}");

// A plain UDP socket on a loopback address of its own.
class RawSocket {
 public:
  // A bare datagram socket that speaks the session's wire format without being a session, so the
  // tests see exactly what a host sends back.
  explicit RawSocket(const std::string& address) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the kernel pick a free port; the socket is made non-blocking right after so that
    // Received() can drain it without waiting.
    sockaddr_in local = LoopbackAddress(address, 0).value();
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    ::fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  ~RawSocket() { ::close(fd_); }
  void SendTo(const std::string& address, std::uint16_t port, const Bytes& bytes) {
    sockaddr_in to = LoopbackAddress(address, port).value();
    ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // Takes every datagram already queued: recv fails once the queue is empty, which ends the loop,
  // while a zero-length datagram yields an empty entry and the loop goes on.
  std::vector<Bytes> Received() {
    std::vector<Bytes> all;
    std::uint8_t buffer[2048];
    for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) >= 0;)
      all.emplace_back(buffer, buffer + n);
    return all;
  }

 private:
  int fd_;
};

// An ENet host driven by hand, to speak to a session as no instance would.
class RawEnet {
 public:
  // An ENet host on its own loopback address, with the session's channel count, so connections and
  // sends can be built that no instance would make.
  explicit RawEnet(const std::string& address) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, address.c_str());
    // Room for four peers, and 0 for both bandwidth limits, which ENet takes as unlimited.
    host_ = enet_host_create(&local, 4, kChannelCount, 0, 0);
  }
  ~RawEnet() { enet_host_destroy(host_); }

  // The connect data travels in ENet's connection request; in the cases below, 0 stands for a join
  // request and any other value for a player id claimed as already introduced.
  ENetPeer* Connect(const std::string& address, std::uint16_t port, std::uint32_t data) {
    ENetAddress to{};
    enet_address_set_host_ip(&to, address.c_str());
    to.port = port;
    return enet_host_connect(host_, &to, kChannelCount, data);
  }
  // Sent reliable, so a refusal cannot be put down to the packet being lost on the way.
  void Send(ENetPeer* peer, std::uint8_t channel, const Bytes& bytes) {
    enet_peer_send(peer, channel,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
  }
  // Services this host and polls the nodes until the peer reaches the state
  // wanted (connected, or disconnected with its reason in DisconnectData).
  bool Await(ENetPeer* peer, bool connected, const std::vector<Node*>& nodes,
             int timeoutMs = 3000) {
    // Each pass polls the nodes first, then services this host with a 1 ms wait, so the session
    // and the raw host both move forward.
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
      PollAll(nodes);
      ENetEvent event;
      while (enet_host_service(host_, &event, 1) > 0) {
        // Events for other peers still go through Keep, so their controls are stored and a
        // disconnect from any peer overwrites DisconnectData.
        if (Keep(event) != peer) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT && connected) return true;
        // A disconnect ends the wait whichever state was wanted, and counts as success only when a
        // disconnect was the goal; a connect event while waiting for a disconnect is passed over.
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) return !connected;
      }
    }
    return false;
  }
  // Acknowledges and takes in whatever came, as a running program would.
  void Service() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) Keep(event);
  }

  // The host was created with port 0, so the actual port is read back from the socket; an
  // introduction then carries the address the peer really has.
  ENetAddress Address() const {
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    return bound;
  }

  // All ones until a disconnect arrives, so a reason of 0 cannot be mistaken for "nothing came
  // yet".
  std::uint32_t DisconnectData = 0xFFFFFFFF;
  std::vector<Bytes> Controls;

 private:
  // Copies out every received packet before destroying it, since ENet hands over ownership of
  // packets with receive events.
  ENetPeer* Keep(const ENetEvent& event) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      Controls.push_back(Bytes(event.packet->data, event.packet->data + event.packet->dataLength));
      enet_packet_destroy(event.packet);
    }
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) DisconnectData = event.data;
    return event.peer;
  }

  ENetHost* host_;
};

class StrangersTest : public ::testing::Test {
 protected:
  // Two addresses are enough here: queries and strangers come straight from .9 and .10 with no
  // relay between them.
  std::uint16_t port = FreeUdpPort(2);
  Node ann{"127.0.0.1", port, "Ann"};
  Node bob{"127.0.0.2", port, "Bob"};
  std::vector<Node*> both{&ann, &bob};

  void SetUp() override {
    // A limit of 6 rather than the default, so the answer's MaxPlayers shows that it reflects the
    // host's setting.
    ann.Host("ARENA", 6);
    Join(bob, "127.0.0.1", {&ann});
    ASSERT_TRUE(PollUntil(both, [&] { return ann.Session.SessionPlayers().size() == 2; }));
    // The join's own add lines are cleared, so later checks see only what the strangers caused.
    ann.Log.clear();
    bob.Log.clear();
  }
  std::vector<Bytes> AskAndListen(RawSocket& socket, const std::string& address,
                                  const Bytes& query) {
    // Answers come back to the asking socket, and the 100 ms of polling gives the host time to
    // reply before the queue is drained.
    socket.SendTo(address, port, query);
    PollFor(both, 100);
    return socket.Received();
  }
};

// ---- finding sessions -------------------------------------------------------------

TEST_F(StrangersTest, TheHostAnswersAQueryWithoutAmplifyingIt) {
  RawSocket asker("127.0.0.9");
  // Ends in a nonce the answer has to echo, so an asker can match answers to its own query.
  const Bytes query = EncodeQuery({kProtocolVersion, kGame, 0x12345678});
  const std::vector<Bytes> answers = AskAndListen(asker, "127.0.0.1", query);
  ASSERT_EQ(answers.size(), 1u);
  const auto answer = DecodeAnswer(answers[0].data(), answers[0].size());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->SessionName, "ARENA");
  EXPECT_EQ(answer->Players, 2);
  EXPECT_EQ(answer->MaxPlayers, 6);
  EXPECT_EQ(answer->Application, kGame);
  EXPECT_EQ(answer->Version, kProtocolVersion);
  EXPECT_EQ(answer->Nonce, 0x12345678u);
  // An answer never longer than the query keeps a forged sender address from turning the host into
  // a traffic multiplier.
  EXPECT_LE(answers[0].size(), query.size());

  // The longest name a session can have still fits in the query's size.
  ann.Session.CloseSession();
  // The name is far longer than an answer can carry; the check below requires that the answer
  // still stays within the query's size.
  ann.Host(std::string(300, 'L'));
  const std::vector<Bytes> longest = AskAndListen(asker, "127.0.0.1", query);
  ASSERT_EQ(longest.size(), 1u);
  EXPECT_LE(longest[0].size(), query.size());
}

TEST_F(StrangersTest, QueriesThatAreNotExactlyOursGetNoAnswer) {
  RawSocket asker("127.0.0.9");
  const Bytes good = EncodeQuery({kProtocolVersion, kGame, 1});
  Bytes shortened(good.begin(), good.end() - 1);
  Bytes otherGame =
      EncodeQuery({kProtocolVersion, *ParseGuid("{00000000-0000-0000-0000-000000000001}"), 1});
  // Given exactly a query's length, so that only its content, not its size, marks it as an answer.
  Bytes answerShaped = EncodeAnswer({kProtocolVersion, kGame, 1, 1, 1, "X"});
  answerShaped.resize(kQuerySize);
  Bytes longer = good;
  longer.push_back(0);
  struct Case {
    const char* what;
    std::string to;
    Bytes query;
  };
  const Case cases[] = {
      {"one byte short", "127.0.0.1", shortened},
      {"one byte long", "127.0.0.1", longer},
      {"another application", "127.0.0.1", otherGame},
      {"an answer sent as a query", "127.0.0.1", answerShaped},
      {"a good query to a member who is not the host", "127.0.0.2", good},
  };
  // Every case goes to the same port and asker, so only the bytes or the target decide that no
  // answer comes.
  for (const Case& c : cases) EXPECT_TRUE(AskAndListen(asker, c.to, c.query).empty()) << c.what;
  // Shows the silence above came from refusal, not from a host that had stopped answering.
  EXPECT_EQ(AskAndListen(asker, "127.0.0.1", good).size(), 1u)
      << "the host still answers a good one";
}

TEST_F(StrangersTest, StrayDatagramsChangeNothing) {
  RawSocket stranger("127.0.0.9");
  // A fixed seed keeps the junk the same on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) {
    Bytes junk(std::uniform_int_distribution<int>(0, 1400)(random));
    for (auto& b : junk) b = static_cast<std::uint8_t>(random());
    // Some look like ENet headers for the peers that exist, some like ours.
    if (junk.size() >= 4 && i % 3 == 0) junk[0] = 0, junk[1] = static_cast<std::uint8_t>(i % 4);
    // Where i is a multiple of 15 both marks apply, and this one overwrites the first two bytes.
    if (junk.size() >= 4 && i % 5 == 0) junk[0] = 'V', junk[1] = 'X', junk[2] = 'S';
    stranger.SendTo(i % 2 ? "127.0.0.1" : "127.0.0.2", port, junk);
    // Polling between sends means some junk arrives while the sessions run, not all of it at once.
    if (i % 50 == 0) PollAll(both);
  }
  PollFor(both, 200);
  EXPECT_TRUE(ann.Log.empty());
  EXPECT_TRUE(bob.Log.empty());
  EXPECT_TRUE(ann.Messages.empty());
  const Bytes record = Record(6, 8);
  // A guaranteed record after the flood shows that the peers' ENet state was not disturbed.
  bob.Session.Send(bob.Id(), 0, true, record.data(), record.size());
  EXPECT_TRUE(PollUntil(both, [&] { return ann.Messages.size() == 1; }))
      << "the session still works";
}

// ---- connections ------------------------------------------------------------------

TEST_F(StrangersTest, ConnectionsOutsideTheProtocolAreClosed) {
  for (Node* n : both) {
    // Short waits let the case that never introduces itself be refused well within Await's default
    // 3 s.
    n->Session.Timeouts.IntroductionWait = 300;
    n->Session.Timeouts.JoinTimeout = 300;
  }
  Bytes otherGame = EncodeJoin(
      {kProtocolVersion, *ParseGuid("{00000000-0000-0000-0000-000000000001}"), "ARENA", "Eve"});
  struct Case {
    const char* what;
    Node* target;
    std::uint32_t connectData;
    // An empty control or record means nothing is sent for that case.
    Bytes control;  // sent on the control channel once connected
    Bytes record;   // a game record sent meanwhile
    std::uint32_t reason;
  };
  const Case cases[] = {
      {"a join request to a member who is not the host", &bob, 0, {}, {}, kRefusedNotHost},
      {"an id nobody introduced", &ann, 777, {}, Record(9, 260), kRefusedNotIntroduced},
      {"the id of a player already there",
       &bob,
       ann.Id(),
       {},
       Record(9, 260),
       kRefusedNotIntroduced},
      {"a join request followed by garbage", &ann, 0, Bytes{9, 1, 2}, {}, kRefusedMalformed},
      {"a join request for another game", &ann, 0, otherGame, {}, kRefusedWrongApplication},
      {"a join request for another session",
       &ann,
       0,
       EncodeJoin({kProtocolVersion, kGame, "MAZE", "Eve"}),
       {},
       kRefusedWrongSession},
      {"a join request that never says who it is", &ann, 0, {}, Record(9, 260), kRefusedTooSlow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh stranger each case, destroyed at the end of the iteration, so no state carries over
    // from one case to the next.
    RawEnet eve("127.0.0.9");
    ENetPeer* peer = eve.Connect(c.target->Address, port, c.connectData);
    // ENet accepts the connection first; the session's refusal comes afterwards as a disconnect
    // carrying the reason.
    ASSERT_TRUE(eve.Await(peer, true, both));
    if (!c.control.empty()) eve.Send(peer, kControlChannel, c.control);
    if (!c.record.empty()) eve.Send(peer, kGuaranteedChannel, c.record);
    ASSERT_TRUE(eve.Await(peer, false, both));
    EXPECT_EQ(eve.DisconnectData, c.reason);
    PollFor(both, 50);
    for (Node* n : both) {
      EXPECT_TRUE(n->Log.empty()) << n->Name;
      EXPECT_TRUE(n->Messages.empty()) << n->Name;
      // The refused stranger never reaches either player list.
      EXPECT_EQ(n->Session.SessionPlayers().size(), 2u) << n->Name;
    }
  }
}

// A player of the session who is not its host tries to slip a stranger in
// with an introduction of its own.
TEST_F(StrangersTest, OnlyTheHostIntroduces) {
  // Bob waits only a short time for an introduction, so a refusal of Mal's connection comes well
  // within Await's default 3 s.
  bob.Session.Timeouts.IntroductionWait = 400;
  RawEnet eve("127.0.0.9");
  ENetPeer* toAnn = eve.Connect("127.0.0.1", port, 0);
  ASSERT_TRUE(eve.Await(toAnn, true, both));
  eve.Send(toAnn, kControlChannel, EncodeJoin({kProtocolVersion, kGame, "ARENA", "Eve"}));
  ASSERT_TRUE(PollUntil(both, [&] {
    eve.Service();
    // The host sends the newcomer its welcome and then one entry for each player already in the
    // session.
    return eve.Controls.size() == 3;  // the welcome and two entries
  }));
  const auto welcome = DecodeControl(eve.Controls[0].data(), eve.Controls[0].size());
  ASSERT_TRUE(welcome && welcome->Kind == kWelcome);
  const std::uint32_t eveId = welcome->Welcome.YourId;
  // The id from the welcome is offered as connect data, as a properly introduced player would do.
  ENetPeer* toBob = eve.Connect("127.0.0.2", port, eveId);
  ASSERT_TRUE(eve.Await(toBob, true, both));
  ASSERT_TRUE(PollUntil(both, [&] {
    eve.Service();
    return bob.PlayerNames().size() == 3;
  })) << "Eve was introduced properly";

  // Now Eve introduces Mal, with the address Mal really has, as only the
  // host may; then Mal calls.
  RawEnet mal("127.0.0.10");
  const ENetAddress malAddress = mal.Address();
  // Mal's real address and a fresh id, so the one thing wrong with this entry is that Eve, not the
  // host, sent it.
  const MemberEntry fake{eveId + 50, 99, {malAddress.host, malAddress.port}, "Mal"};
  eve.Send(toBob, kControlChannel, EncodeMember(kIntroduce, fake));
  // Servicing Eve's host for 50 ms sends the forged introduction on its way before Mal calls.
  PollUntil(
      both,
      [&] {
        eve.Service();
        return false;
      },
      50);
  ENetPeer* malToBob = mal.Connect("127.0.0.2", port, fake.Id);
  ASSERT_TRUE(mal.Await(malToBob, true, both));
  // Bob lets the ENet connection come up, then closes it as not introduced, because Eve's entry
  // was ignored.
  ASSERT_TRUE(mal.Await(malToBob, false, both));
  EXPECT_EQ(mal.DisconnectData, kRefusedNotIntroduced);
  EXPECT_EQ(bob.PlayerNames(), (std::vector<std::string>{"Ann", "Bob", "Eve"}));
}

}  // namespace
}  // namespace vantorix
