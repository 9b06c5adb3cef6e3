// Two instances through a relay that loses a fifth of the datagrams each
// way and delays the rest by up to 15 ms (so they also overtake each other).

#include <gtest/gtest.h>

#include "platform/enet/session_fixture.h"
#include "support/lossy_udp_relay.h"

namespace vantorix {
namespace {

using namespace vantorix::testing;

std::uint32_t Number(const Bytes& record) {
  return record[4] | (record[5] << 8) | (record[6] << 16) | (static_cast<std::uint32_t>(record[7]) << 24);
}

TEST(SessionLossTest, GuaranteedRecordsAllArriveInOrderThroughTwentyPercentLoss) {
  const std::uint16_t port = FreeUdpPort(3);
  Node ann("127.0.0.1", port, "Ann");
  ann.Host();
  // Bob reaches Ann only through the relay at .3.
  LossyUdpRelay relay("127.0.0.3", port, "127.0.0.1", port, {0.2, 1, 15, 2026});
  Node bob("127.0.0.2", port, "Bob");
  bob.Session.Timeouts.SearchTime = 3000;
  bob.Session.Timeouts.JoinTimeout = 15000;
  Join(bob, "127.0.0.3", {&ann});
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Session.SessionPlayers().size() == 2; }));

  // Both send 400 numbered guaranteed records, and between them the kind of
  // unguaranteed position traffic a match makes.
  constexpr std::uint32_t kCount = 400;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    for (Node* n : {&ann, &bob}) {
      Bytes record = Record(6, 8);
      for (int b = 0; b < 4; ++b) record[4 + b] = static_cast<std::uint8_t>(i >> (8 * b));
      n->Session.Send(n->Id(), 0, true, record.data(), record.size());
      const Bytes position = Record(5, 16);
      n->Session.Send(n->Id(), 0, false, position.data(), position.size());
    }
    if (i % 8 == 0) PollFor({&ann, &bob}, 10);
  }
  const auto guaranteed = [](const Node& n) {
    std::vector<std::uint32_t> numbers;
    for (const auto& m : n.Messages)
      if (m.Data[0] == 6) numbers.push_back(Number(m.Data));
    return numbers;
  };
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return guaranteed(ann).size() == kCount && guaranteed(bob).size() == kCount; },
                        30000))
      << "Ann has " << guaranteed(ann).size() << ", Bob " << guaranteed(bob).size();
  for (const Node* n : {&ann, &bob}) {
    const std::vector<std::uint32_t> numbers = guaranteed(*n);
    for (std::uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(numbers[i], i) << n->Name;
    for (const std::string& line : n->Log) EXPECT_EQ(line.find("delete"), std::string::npos) << n->Name << ": " << line;
  }
  std::printf("relay passed %ld datagrams and dropped %ld\n", relay.Passed(), relay.Dropped());
  EXPECT_GT(relay.Dropped(), relay.Passed() / 10) << "the relay really lost datagrams";
}

}  // namespace
}  // namespace vantorix
