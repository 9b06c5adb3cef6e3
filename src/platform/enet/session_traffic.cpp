/*
 * Writes the traffic log by reopening the file for each block or line and closing it right after.
 * OpenLog empties the file and writes the header on the first successful open, and appends after
 * that. MaybeLog writes at most one block of self and per-player counts per second, while LogGone
 * writes its line at once.
 */
#include "platform/enet/session_traffic.h"

#include <cinttypes>

namespace vantorix {
namespace {

long long Milliseconds(SessionTraffic::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::FILE* SessionTraffic::OpenLog() {
  // Until a header has been written, "w" truncates whatever the path already holds; a failed open
  // leaves headerWritten_ false, so the next try truncates again.
  std::FILE* file = std::fopen(logPath_.c_str(), headerWritten_ ? "a" : "w");
  if (file && !headerWritten_) {
    std::fputs("# ms self id bytes_sent bytes_received | ms player id guaranteed_sent "
               "guaranteed_received other_sent other_received unknown | ms gone id how\n",
               file);
    headerWritten_ = true;
  }
  return file;
}

void SessionTraffic::MaybeLog(TimePoint now, std::uint32_t ownId, std::uint64_t bytesSent,
                              std::uint64_t bytesReceived) {
  if (logPath_.empty() || now < nextLine_) return;
  // The next-line time moves before the open, so a log that cannot be opened is retried only a
  // second later, not on every call.
  nextLine_ = now + std::chrono::seconds(1);
  std::FILE* file = OpenLog();
  if (!file) return;  // a test aid: the game plays on without it
  const long long ms = Milliseconds(now);
  std::fprintf(file, "%lld self %" PRIu32 " %" PRIu64 " %" PRIu64 "\n", ms, ownId, bytesSent,
               bytesReceived);
  for (const auto& [id, c] : byPlayer_)
    std::fprintf(file,
                 "%lld player %" PRIu32 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n",
                 ms, id, c.GuaranteedSent, c.GuaranteedReceived, c.OtherSent, c.OtherReceived,
                 c.Unknown);
  std::fclose(file);
}

void SessionTraffic::LogGone(TimePoint now, std::uint32_t playerId, const std::string& how) {
  if (logPath_.empty()) return;
  std::FILE* file = OpenLog();
  if (!file) return;
  std::fprintf(file, "%lld gone %" PRIu32 " %s\n", Milliseconds(now), playerId, how.c_str());
  std::fclose(file);
}

}  // namespace vantorix
