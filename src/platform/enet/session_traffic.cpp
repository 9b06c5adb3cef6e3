#include "platform/enet/session_traffic.h"

#include <cinttypes>

namespace vantorix {

void SessionTraffic::MaybeLog(TimePoint now, std::uint32_t ownId, std::uint64_t bytesSent,
                              std::uint64_t bytesReceived) {
  if (logPath_.empty() || now < nextLine_) return;
  nextLine_ = now + std::chrono::seconds(1);
  std::FILE* file = std::fopen(logPath_.c_str(), headerWritten_ ? "a" : "w");
  if (!file) return;  // a test aid: the game plays on without it
  if (!headerWritten_) {
    std::fputs("# ms self id bytes_sent bytes_received | ms player id guaranteed_sent "
               "guaranteed_received other_sent other_received unknown\n",
               file);
    headerWritten_ = true;
  }
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::fprintf(file, "%lld self %" PRIu32 " %" PRIu64 " %" PRIu64 "\n", ms, ownId, bytesSent,
               bytesReceived);
  for (const auto& [id, c] : byPlayer_)
    std::fprintf(file,
                 "%lld player %" PRIu32 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n",
                 ms, id, c.GuaranteedSent, c.GuaranteedReceived, c.OtherSent, c.OtherReceived,
                 c.Unknown);
  std::fclose(file);
}

}  // namespace vantorix
