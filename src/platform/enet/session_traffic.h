#pragma once
// What one instance exchanged with the other players: records counted by
// player and delivery, and the socket's bytes with ENet's headers.  With a
// traffic log named, the counts are appended to it once a second, so a
// test can check that every guaranteed record sent by one player reached
// the others and see how many bytes a match costs.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace vantorix {

struct RecordCounts {
  std::uint64_t GuaranteedSent = 0;
  std::uint64_t GuaranteedReceived = 0;
  std::uint64_t OtherSent = 0;
  std::uint64_t OtherReceived = 0;
  // Taken in but never handed to the game: the sender was not (or no
  // longer) one of the players the game knows when its turn came.
  std::uint64_t Unknown = 0;
};

class SessionTraffic {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  void CountSent(std::uint32_t playerId, bool guaranteed) {
    RecordCounts& c = byPlayer_[playerId];
    ++(guaranteed ? c.GuaranteedSent : c.OtherSent);
  }
  void CountReceived(std::uint32_t playerId, bool guaranteed) {
    RecordCounts& c = byPlayer_[playerId];
    ++(guaranteed ? c.GuaranteedReceived : c.OtherReceived);
  }
  void CountUnknown(std::uint32_t playerId) { ++byPlayer_[playerId].Unknown; }
  // Players keep their counts after they leave: ids are never reused
  // within a session, and a test compares the totals at the end.
  const std::map<std::uint32_t, RecordCounts>& ByPlayer() const { return byPlayer_; }

  // The log file, "" for none.  Its lines, after a "#" header:
  //   <steady ms> self <own id> <socket bytes sent> <socket bytes received>
  //   <steady ms> player <id> <guaranteed sent> <guaranteed received> <other sent> <other received> <unknown>
  //   <steady ms> gone <id> <how>
  // Steady milliseconds are the system's monotonic clock, the same for
  // every process on the machine.  A "gone" line is written at once when a
  // player leaves this instance's session: <how> is "silent" when this
  // instance gave the player up, or "disconnected <reason>" when the
  // connection ended otherwise (reason 0: the player left, or ENet's own
  // time-out).
  void SetLogPath(std::string path) { logPath_ = std::move(path); }
  void LogGone(TimePoint now, std::uint32_t playerId, const std::string& how);
  // Appends a block of lines when a second has passed since the last one.
  void MaybeLog(TimePoint now, std::uint32_t ownId, std::uint64_t bytesSent,
                std::uint64_t bytesReceived);

 private:
  // Opens the log for appending, with the header first if it is new.
  std::FILE* OpenLog();

  std::map<std::uint32_t, RecordCounts> byPlayer_;
  std::string logPath_;
  TimePoint nextLine_{};
  bool headerWritten_ = false;
};

}  // namespace vantorix
