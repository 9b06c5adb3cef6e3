// Two instances through a relay that loses a fifth of the datagrams each
// way and delays the rest by up to 15 ms (so they also overtake each other).

#include <gtest/gtest.h>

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
    ann.Host();
    // Bob reaches Ann only through the relay at .3.
    relay = std::make_unique<LossyUdpRelay>("127.0.0.3", port, "127.0.0.1", port,
                                            LossyUdpRelay::Settings{0.2, 1, 15, 2026});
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

}  // namespace
}  // namespace vantorix
