// The traffic counts and their log, which the network loss test reads.

#include "platform/enet/session_traffic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using namespace std::chrono_literals;

// Splits on newlines only, so a final newline adds no empty last line and each logged line
// compares as one whole string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each player line reads time, "player", id, then guaranteed sent, guaranteed received, other
// sent, other received and unknown; player 7's second column goes from 1 to 2 after one more
// guaranteed receipt. Counts carry over from block to block rather than restarting.
TEST(SessionTraffic, CountsEachPlayerByDeliveryAndLogsOnceASecond) {
  testing::ScratchFolder scratch;
  SessionTraffic traffic;
  traffic.SetLogPath(scratch / "traffic.txt");
  traffic.CountSent(7, true);
  traffic.CountSent(7, true);
  traffic.CountSent(7, false);
  traffic.CountReceived(7, true);
  traffic.CountReceived(9, false);
  traffic.CountUnknown(9);

  const SessionTraffic::TimePoint start{std::chrono::milliseconds(5000)};
  traffic.MaybeLog(start, 3, 1200, 900);
  // 999 ms after the block at 5000 nothing is written; the next block comes exactly 1000 ms after
  // it, at 6000.
  traffic.MaybeLog(start + 999ms, 3, 1300, 950);  // not a second yet
  traffic.CountReceived(7, true);
  traffic.MaybeLog(start + 1000ms, 3, 1400, 1000);

  const std::vector<std::string> expected = {
      "5000 self 3 1200 900",  "5000 player 7 2 1 1 0 0", "5000 player 9 0 0 0 1 1",
      "6000 self 3 1400 1000", "6000 player 7 2 2 1 0 0", "6000 player 9 0 0 0 1 1",
  };
  std::vector<std::string> lines = Lines(scratch.Read("traffic.txt"));
  ASSERT_FALSE(lines.empty());
  // rfind from position 0 can only match at the start, so this checks for the prefix "# ".
  EXPECT_EQ(lines[0].rfind("# ", 0), 0u) << "a header first";
  lines.erase(lines.begin());
  EXPECT_EQ(lines, expected);
}

// A LogGone line carries time, "gone", id and the reason as given. The block at 5010 is the first,
// so it is written at once; 490 ms later is not yet a second after it. No player lines follow
// "self" because nothing was counted.
TEST(SessionTraffic, ADepartureIsWrittenAtOnceBetweenTheSecondsBlocks) {
  testing::ScratchFolder scratch;
  SessionTraffic traffic;
  traffic.SetLogPath(scratch / "traffic.txt");
  const SessionTraffic::TimePoint start{std::chrono::milliseconds(5000)};
  traffic.LogGone(start, 9, "silent");  // before any block: the header still comes first
  traffic.MaybeLog(start + 10ms, 3, 100, 50);
  traffic.LogGone(start + 400ms, 7, "disconnected 0");
  traffic.MaybeLog(start + 500ms, 3, 200, 60);  // not a second yet

  std::vector<std::string> lines = Lines(scratch.Read("traffic.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("# ", 0), 0u) << "a header first";
  EXPECT_EQ(lines[1], "5000 gone 9 silent");
  EXPECT_EQ(lines[2], "5010 self 3 100 50");
  EXPECT_EQ(lines[3], "5400 gone 7 disconnected 0");
}

// Counting works without a path; only the writing is skipped, so the folder stays empty.
TEST(SessionTraffic, WithoutALogPathNothingIsWritten) {
  testing::ScratchFolder scratch;
  SessionTraffic traffic;
  traffic.CountSent(1, true);
  traffic.MaybeLog(SessionTraffic::TimePoint{}, 1, 0, 0);
  traffic.LogGone(SessionTraffic::TimePoint{}, 1, "silent");
  EXPECT_EQ(traffic.ByPlayer().at(1).GuaranteedSent, 1u);
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
  // A log that cannot be written is no reason to stop the game.
  traffic.SetLogPath(scratch / "missing/folder/traffic.txt");
  EXPECT_NO_THROW(traffic.MaybeLog(SessionTraffic::TimePoint{}, 1, 0, 0));
}

}  // namespace
}  // namespace vantorix
