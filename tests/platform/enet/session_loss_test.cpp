// Two instances through a relay that loses a fifth of the datagrams each
// way and delays the rest by up to 15 ms (so they also overtake each other).

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/enet/session_fixture.h"
#include "support/lossy_udp_relay.h"

namespace vantorix {
namespace {

using namespace vantorix::testing;

std::uint32_t Number(const Bytes& record) {
  return record[4] | (record[5] << 8) | (record[6] << 16) |
         (static_cast<std::uint32_t>(record[7]) << 24);
}

class SessionLossTest : public ::testing::Test {
 protected:
  std::uint16_t port = FreeUdpPort(3);
  Node ann{"127.0.0.1", port, "Ann"};
  Node bob{"127.0.0.2", port, "Bob"};
  std::unique_ptr<LossyUdpRelay> relay;

  void SetUp() override {
    // These tests are about what arrives, not about giving up a silent
    // player: a busy machine that stalls this process for 1.5 s must not
    // end the session under them.
    for (Node* n : {&ann, &bob}) n->Session.Timeouts.PeerTimeout = 10000;
    ann.Host();
    // Bob reaches Ann only through the relay at .3.
    relay = std::make_unique<LossyUdpRelay>("127.0.0.3", port, "127.0.0.1", port,
                                            LossyUdpRelay::Settings{0.2, 1, 15, 2026, {}, {}});
    bob.Session.Timeouts.SearchTime = 3000;
    bob.Session.Timeouts.JoinTimeout = 15000;
    Join(bob, "127.0.0.3", {&ann});
    ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Session.SessionPlayers().size() == 2; }));
  }
  void Send(Node& from, std::uint8_t kind, std::uint32_t number, bool guaranteed) {
    Bytes record = Record(kind, 16);
    for (int b = 0; b < 4; ++b) record[4 + b] = static_cast<std::uint8_t>(number >> (8 * b));
    from.Session.Send(from.Id(), 0, guaranteed, record.data(), record.size());
  }
  static std::vector<std::uint32_t> Numbers(const Node& n, std::uint8_t kind) {
    std::vector<std::uint32_t> numbers;
    for (const auto& m : n.Messages)
      if (m.Data[0] == kind) numbers.push_back(Number(m.Data));
    return numbers;
  }
};

TEST_F(SessionLossTest, GuaranteedRecordsAllArriveInOrderThroughTwentyPercentLoss) {
  // Both send 400 numbered guaranteed records, and between them the kind of
  // unguaranteed position traffic a match makes.
  constexpr std::uint32_t kCount = 400;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    for (Node* n : {&ann, &bob}) {
      Send(*n, 6, i, true);
      Send(*n, 5, i, false);
    }
    PollFor({&ann, &bob}, 1);
  }
  ASSERT_TRUE(PollUntil(
      {&ann, &bob},
      [&] { return Numbers(ann, 6).size() == kCount && Numbers(bob, 6).size() == kCount; }, 30000))
      << "Ann has " << Numbers(ann, 6).size() << ", Bob " << Numbers(bob, 6).size();
  for (const Node* n : {&ann, &bob}) {
    const std::vector<std::uint32_t> numbers = Numbers(*n, 6);
    for (std::uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(numbers[i], i) << n->Name;
    for (const std::string& line : n->Log)
      EXPECT_EQ(line.find("delete"), std::string::npos) << n->Name << ": " << line;
  }
  std::printf("relay passed %ld datagrams and dropped %ld\n", relay->Passed(), relay->Dropped());
  EXPECT_GT(relay->Dropped(), relay->Passed() / 10) << "the relay really lost datagrams";
}

// Positions go unguaranteed: some are lost, but one that the relay delays
// behind a newer one is dropped rather than handed over late.
TEST_F(SessionLossTest, AnOlderUnguaranteedRecordNeverFollowsANewerOne) {
  for (std::uint32_t i = 0; i < 300; ++i) {
    Send(bob, 5, i, false);
    PollFor({&ann, &bob}, 2);
  }
  PollFor({&ann, &bob}, 300);
  const std::vector<std::uint32_t> numbers = Numbers(ann, 5);
  ASSERT_GT(numbers.size(), 100u);
  EXPECT_LT(numbers.size(), 300u) << "a fifth of them were lost on the way";
  for (std::size_t i = 1; i < numbers.size(); ++i)
    ASSERT_LT(numbers[i - 1], numbers[i]) << "at " << i;
  EXPECT_GT(relay->Overtaken(), 10) << "the relay really sent datagrams out of order";
}

// The host greets a newcomer with records at once (its tank, the frag
// limit) on the game's channel, while the welcome and name table that make
// its connection a player's travel on the session's own channel.  ENet
// keeps order within a channel only: when the datagram with the table is
// lost, the record arrives first, and must wait for the table rather than
// be dropped as coming from nobody.
// The host greets Bob with `greetings` numbered guaranteed records at once,
// while the relay loses the datagram with its name table once.  What Bob
// was handed, after a few seconds.
std::vector<Node::Received> GreetingsBehindALostNameTable(std::uint32_t greetings) {
  const std::uint16_t port = FreeUdpPort(3);
  Node ann{"127.0.0.1", port, "Ann"};
  Node bob{"127.0.0.2", port, "Bob"};
  ann.Host();
  ann.Session.OnAddPlayer = [&](const TDXPlayPlayer& p) {
    if (p.Id == ann.Id()) return;
    for (std::uint32_t i = 0; i < greetings; ++i) {
      Bytes greeting = Record(7, 24);
      for (int b = 0; b < 4; ++b) greeting[4 + b] = static_cast<std::uint8_t>(i >> (8 * b));
      ann.Session.Send(ann.Id(), p.Id, true, greeting.data(), greeting.size());
    }
  };
  // The table is the first large datagram toward Bob: lose it once.
  std::atomic<int> dropped{0};
  std::vector<std::size_t> sizes;
  LossyUdpRelay::Settings settings{0.0, 0, 0, 7, {}, {}};
  settings.DropToClient = [&](const std::uint8_t*, std::size_t size) {
    sizes.push_back(size);
    if (dropped == 0 && size > 50) return ++dropped, true;
    return false;
  };
  LossyUdpRelay relay("127.0.0.3", port, "127.0.0.1", port, settings);
  bob.Session.Timeouts.JoinTimeout = 10000;
  Join(bob, "127.0.0.3", {&ann});
  std::string seen;
  for (std::size_t size : sizes) seen += std::to_string(size) + " ";
  EXPECT_EQ(dropped, 1) << "datagrams toward Bob: " << seen;
  PollUntil({&ann, &bob}, [&] { return bob.Messages.size() >= greetings; }, 3000);
  PollFor({&ann, &bob}, 200);
  return bob.Messages;
}

TEST(SessionEarlyRecords, ARecordThatOvertakesTheHostsNameTableIsKept) {
  const std::vector<Node::Received> got = GreetingsBehindALostNameTable(1);
  ASSERT_EQ(got.size(), 1u) << "the greeting was lost";
  EXPECT_EQ(got[0].FromName, "Ann");
  EXPECT_EQ(Number(got[0].Data), 0u);
}

// Records held for a name table that is late are kept up to a limit, so a
// host that floods a joiner cannot make it hold without end; those kept
// are handed on in the order they came.
TEST(SessionEarlyRecords, AJoinerHoldsAtMost256RecordsForALateNameTable) {
  const std::vector<Node::Received> got = GreetingsBehindALostNameTable(300);
  ASSERT_EQ(got.size(), 256u);
  for (std::uint32_t i = 0; i < 256; ++i) ASSERT_EQ(Number(got[i].Data), i) << "at " << i;
}

// ENet resends a lost connection request after 0.5 s, 1 s, 2 s and 4 s: a
// joiner whose first four requests are lost reaches the host 7.5 s after
// its first try, and the default join budget still takes it in.
TEST(SessionJoinUnderLoss, AJoinOutlastsFourLostConnectionRequestsInARow) {
  const std::uint16_t port = FreeUdpPort(3);
  Node ann{"127.0.0.1", port, "Ann"};
  Node bob{"127.0.0.2", port, "Bob"};
  ann.Host();
  std::atomic<int> lostRequests{0};
  LossyUdpRelay::Settings settings{0.0, 0, 0, 7, {}, {}};
  settings.DropToTarget = [&](const std::uint8_t* data, std::size_t size) {
    const bool request = size == sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect) &&
                         (data[sizeof(ENetProtocolHeader)] & ENET_PROTOCOL_COMMAND_MASK) ==
                             ENET_PROTOCOL_COMMAND_CONNECT;
    if (!request || lostRequests == 4) return false;
    ++lostRequests;
    return true;
  };
  LossyUdpRelay relay("127.0.0.3", port, "127.0.0.1", port, settings);
  const auto start = std::chrono::steady_clock::now();
  Join(bob, "127.0.0.3", {&ann});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(lostRequests, 4);
  EXPECT_GE(took, std::chrono::seconds(7)) << "fewer requests were lost than meant";
  EXPECT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Session.SessionPlayers().size() == 2; }));
}

// A player who is heard all the time is not given up because one of its
// guaranteed records goes unacknowledged for a while: under loss, ENet's
// doubling resend interval leaves a record without an answer for seconds
// after four or five lost tries, and a live player must outlast that.
TEST(SessionSlowAcknowledgement, APlayerHeardThroughoutOutlastsAGuaranteedRecordLostForSeconds) {
  const std::uint16_t port = FreeUdpPort(3);
  Node ann{"127.0.0.1", port, "Ann"};
  Node bob{"127.0.0.2", port, "Bob"};
  ann.Host();
  constexpr std::uint8_t kMarked = 0x5A;
  constexpr auto kLostFor = std::chrono::milliseconds(3500);
  std::atomic<int> lostTries{0};
  std::optional<std::chrono::steady_clock::time_point> firstTry;  // the relay thread's
  LossyUdpRelay::Settings settings{0.0, 0, 0, 7, {}, {}};
  // Every datagram from Bob with the marked record in it is lost for
  // kLostFor after its first try; his positions get through.
  settings.DropToTarget = [&](const std::uint8_t* data, std::size_t size) {
    if (std::search_n(data, data + size, 16, kMarked) == data + size) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!firstTry) firstTry = now;
    if (now - *firstTry >= kLostFor) return false;
    ++lostTries;
    return true;
  };
  LossyUdpRelay relay("127.0.0.3", port, "127.0.0.1", port, settings);
  Join(bob, "127.0.0.3", {&ann});
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Session.SessionPlayers().size() == 2; }));

  const Bytes marked = Record(9, 40, kMarked);
  bob.Session.Send(bob.Id(), 0, true, marked.data(), marked.size());
  const auto arrived = [&] {
    return std::any_of(ann.Messages.begin(), ann.Messages.end(),
                        [&](const auto& m) { return m.Data == marked; });
  };
  const auto start = std::chrono::steady_clock::now();
  // A match's positions both ways, one per frame, until the record is in.
  while (!arrived() && std::chrono::steady_clock::now() - start < std::chrono::seconds(12)) {
    for (Node* n : {&ann, &bob}) {
      const Bytes position = Record(5, 24);
      n->Session.Send(n->Id(), 0, false, position.data(), position.size());
    }
    PollFor({&ann, &bob}, 33);
  }
  EXPECT_GE(lostTries, 4) << "the record was not held back long enough to matter";
  EXPECT_TRUE(arrived()) << "the record never arrived";
  for (const Node* n : {&ann, &bob})
    for (const std::string& line : n->Log)
      EXPECT_EQ(line.find("delete"), std::string::npos) << n->Name << ": " << line;
}

}  // namespace
}  // namespace vantorix
