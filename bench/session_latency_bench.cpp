// How long a tank's position takes from the sending game to the receiving
// game's records on this machine: the sender's Send, the flush its main loop
// does right after the frame (Poll), the loopback, and the receiver's Poll
// between its frames.  The receiver shows a position in its next frame when
// this is well under a frame (20 ms at 50 frames a second).

#include <benchmark/benchmark.h>

#include "net/records.h"
#include "platform/enet/session_fixture.h"

namespace vantorix {
namespace {

using testing::Join;
using testing::Node;

void BM_PositionSendToReceiverPoll(benchmark::State& state) {
  const std::uint16_t port = testing::FreeUdpPort(2);
  Node sender("127.0.0.1", port, "Ann");
  Node receiver("127.0.0.2", port, "Bob");
  sender.Host();
  Join(receiver, "127.0.0.1", {&sender});
  const std::uint32_t to = receiver.Id();
  PositionRecord position{_msg_position, 90, 180, 400, 300};
  for (auto _ : state) {
    const std::size_t before = receiver.Messages.size();
    sender.Session.Send(sender.Id(), to, false, &position, sizeof position);
    sender.Session.Poll();
    while (receiver.Messages.size() == before) receiver.Session.Poll();
    ++position.X;
  }
  state.SetLabel("one-way, unguaranteed, loopback");
}
BENCHMARK(BM_PositionSendToReceiverPoll)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vantorix
