// Sessions between several instances in one process, on loopback.

#include "platform/enet/enet_session.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/enet/session_fixture.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using namespace vantorix::testing;
using Names = std::vector<std::string>;

class SessionTest : public ::testing::Test {
 protected:
  std::uint16_t port = FreeUdpPort(5);
  std::vector<std::unique_ptr<Node>> nodes;

  // Nodes are held by unique_ptr, so the returned reference and any lambda that captured it stay
  // valid when later Make calls grow the vector.
  Node& Make(const std::string& name) {
    const std::string address = "127.0.0." + std::to_string(nodes.size() + 1);
    nodes.push_back(std::make_unique<Node>(address, port, name));
    return *nodes.back();
  }
  // Joins get this list, so the members already in the session are polled while the newcomer waits
  // to be admitted. Passing a node as `except` leaves it out.
  std::vector<Node*> All(const Node* except = nullptr) {
    std::vector<Node*> all;
    for (auto& n : nodes)
      if (n.get() != except) all.push_back(n.get());
    return all;
  }
  // Ann hosts, then Bob and Cid join in that order.
  void ThreePlayers() {
    Make("Ann").Host();
    Join(Make("Bob"), "127.0.0.1", All());
    Join(Make("Cid"), "127.0.0.1", All());
    // Waits until every node, host included, lists all three players, so tests start from a
    // complete session.
    ASSERT_TRUE(PollUntil(All(), [&] {
      for (auto& n : nodes)
        if (n->Session.SessionPlayers().size() != 3) return false;
      return true;
    }));
  }
  Node& N(int i) { return *nodes[i]; }
};

// ---- opening ------------------------------------------------------------------

TEST_F(SessionTest, OpenSetsStateBeforeTheLocalPlayersOwnAddEvent) {
  // A snapshot of a node's state at the moment its own add event fires.
  struct Seen {
    bool Open, Hosting;
    Names Players;
  };
  std::vector<Seen> seen;
  const auto watch = [&](Node& n) {
    // Only the event for the node's own player is recorded; adds for anybody else are ignored.
    n.Session.OnAddPlayer = [&seen, &n](const TDXPlayPlayer& p) {
      if (p.Id == n.Session.OwnPlayer().Id)
        seen.push_back({n.Session.SessionOpen(), n.Session.Hosting(), n.PlayerNames()});
    };
  };
  Node& ann = Make("Ann");
  watch(ann);
  ann.Host();
  Node& bob = Make("Bob");
  watch(bob);
  Join(bob, "127.0.0.1", {&ann});

  // One entry from Ann when she hosts and one from Bob when he joins.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].Open);
  EXPECT_TRUE(seen[0].Hosting) << "the creator is alone";
  EXPECT_EQ(seen[0].Players, (Names{"Ann"}));
  EXPECT_TRUE(seen[1].Open);
  EXPECT_FALSE(seen[1].Hosting) << "a joiner is not alone";
  EXPECT_EQ(seen[1].Players, (Names{"Ann", "Bob"}))
      << "the members are listed before the joiner's own event";
}

// Each node hears an add for itself and for everyone who joined after it, but never for those
// already there.
TEST_F(SessionTest, JoinerHearsOnlyOfItselfWhileMembersHearOfEachJoiner) {
  ThreePlayers();
  PollFor(All(), 200);
  EXPECT_EQ(N(0).Log, (Names{"add Ann", "add Bob", "add Cid"}));
  EXPECT_EQ(N(1).Log, (Names{"add Bob", "add Cid"}));
  EXPECT_EQ(N(2).Log, (Names{"add Cid"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(N(i).PlayerNames(), (Names{"Ann", "Bob", "Cid"})) << N(i).Name;
    EXPECT_EQ(N(i).Session.Hosting(), i == 0) << N(i).Name;
  }
}

// Of every two players, the later joiner is announced to the earlier one
// and not the other way round, even when the two join at the same moment
// (the one admitted second is introduced to the first while the first is
// still joining).
TEST_F(SessionTest, TwoJoiningAtOnceEachLearnOfTheOtherOnce) {
  // OpenSession runs for Cid and Dee on two threads. This thread keeps polling Ann and Bob so they
  // can answer, until both futures are ready.
  Make("Ann").Host();
  Join(Make("Bob"), "127.0.0.1", All());
  Node& cid = Make("Cid");
  Node& dee = Make("Dee");
  // Replacing the address prompt points the search at the host with no dialog. at(0) throws if the
  // search found no session.
  for (Node* n : {&cid, &dee})
    n->Session.AskHostAddress = [] { return std::optional<std::string>("127.0.0.1"); };
  const auto join = [](Node* n) {
    n->Session.RefreshSessions();
    n->Session.OpenSession(false, n->Session.SessionList().at(0), n->Name);
  };
  auto cidJoins = std::async(std::launch::async, join, &cid);
  auto deeJoins = std::async(std::launch::async, join, &dee);
  // A zero wait checks a future without blocking.
  const auto ready = [](std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  while (!ready(cidJoins) || !ready(deeJoins)) PollAll({&N(0), &N(1)});
  cidJoins.get();
  deeJoins.get();
  ASSERT_TRUE(PollUntil(All(), [&] {
    for (auto& n : nodes)
      if (n->Session.SessionPlayers().size() != 4) return false;
    return true;
  }));
  // Extra polling gives any late or duplicate add time to show up before the counts are checked.
  PollFor(All(), 100);
  // Ids grow with the join order.
  for (auto& earlier : nodes)
    for (auto& later : nodes) {
      // Skips each node paired with itself and each pair taken the wrong way round, so every
      // unordered pair is checked exactly once.
      if (earlier->Id() >= later->Id()) continue;
      const auto heard = [](const Node& n, const std::string& name) {
        return std::count(n.Log.begin(), n.Log.end(), "add " + name);
      };
      EXPECT_EQ(heard(*earlier, later->Name), 1) << earlier->Name << " of " << later->Name;
      EXPECT_EQ(heard(*later, earlier->Name), 0) << later->Name << " of " << earlier->Name;
    }
}

// Every node maps each name to the same id, and a set holding three entries proves the three ids
// differ.
TEST_F(SessionTest, IdsAreNonZeroDistinctAndTheSameOnEveryInstance) {
  ThreePlayers();
  std::set<std::uint32_t> ids;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(N(i).Id(), 0u);
    ids.insert(N(i).Id());
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(N(j).IdOf(N(i).Name), N(i).Id()) << N(j).Name << " about " << N(i).Name;
  }
  EXPECT_EQ(ids.size(), 3u);
}

// With the host made with 2 as its second argument, Cid's join throws SessionError. Cid is left
// closed with an empty list, and Ann's list is unchanged.
TEST_F(SessionTest, JoinFailsCleanlyWhenTheHostIsFullOrGone) {
  Make("Ann").Host("ARENA", 2);
  Join(Make("Bob"), "127.0.0.1", All());
  Node& cid = Make("Cid");
  EXPECT_THROW(Join(cid, "127.0.0.1", {&N(0), &N(1)}), SessionError);
  EXPECT_FALSE(cid.Session.SessionOpen());
  EXPECT_TRUE(cid.Session.SessionPlayers().empty());
  EXPECT_EQ(N(0).PlayerNames(), (Names{"Ann", "Bob"}));

  // Nobody listens at .5: the search finds nothing.
  Node& dee = Make("Dee");
  // Shortens the search so the failing join returns quickly.
  dee.Session.Timeouts.SearchTime = 300;
  EXPECT_THROW(Join(dee, "127.0.0.5", {}), SessionError);
}

// Bob and Cid share Ann's address and port. A joiner falls back to another port and is still
// reached, but a host whose port is taken throws.
TEST_F(SessionTest, AJoinerWhosePortIsTakenListensOnAnotherAndIsStillReached) {
  Make("Ann").Host();
  // Bob and Cid share Ann's address, as instances on one machine without
  // addresses of their own would.
  nodes.push_back(std::make_unique<Node>("127.0.0.1", port, "Bob"));
  // Polls everyone except the joiner itself.
  Join(N(1), "127.0.0.1", All(&N(1)));
  EXPECT_NE(N(1).Session.ListenPort(), port);
  nodes.push_back(std::make_unique<Node>("127.0.0.1", port, "Cid"));
  Join(N(2), "127.0.0.1", All(&N(2)));
  ASSERT_TRUE(PollUntil(All(), [&] { return N(1).PlayerNames().size() == 3; }));
  EXPECT_EQ(N(2).PlayerNames(), (Names{"Ann", "Bob", "Cid"}));
  // The host cannot do without its port: nobody could find it.
  Node& dee = *nodes.emplace_back(std::make_unique<Node>("127.0.0.1", port, "Dee"));
  EXPECT_THROW(dee.Host(), SessionError);
}

// An empty optional from the prompt means it was cancelled, and RefreshSessions throws
// SessionAbort rather than SessionError.
TEST_F(SessionTest, CancelledAddressDialogIsTheSilentAbort) {
  Node& bob = Make("Bob");
  bob.Session.AskHostAddress = [] { return std::optional<std::string>(); };
  EXPECT_THROW(bob.Session.RefreshSessions(), SessionAbort);
}

// ---- sending ------------------------------------------------------------------

TEST_F(SessionTest, RecordsReachTheirAddressees) {
  ThreePlayers();
  // An index of -1 is sent as id 0, meaning everybody. Ann, index 0, never appears in receivers,
  // so a broadcast does not reach its sender.
  struct Case {
    const char* what;
    int to;  // index of the addressee, -1 for all
    bool guaranteed;
    std::vector<int> receivers;
  };
  const Case cases[] = {
      {"guaranteed to all", -1, true, {1, 2}},
      {"unguaranteed to all", -1, false, {1, 2}},
      {"guaranteed to one", 2, true, {2}},
      {"unguaranteed to one", 1, false, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& n : nodes) n->Messages.clear();
    // A 260-byte record of kind 9, the size of a chat record.
    const Bytes record = Record(9, 260, 0x11);
    N(0).Session.Send(N(0).Id(), c.to < 0 ? 0 : N(c.to).Id(), c.guaranteed, record.data(),
                      record.size());
    PollFor(All(), 150);
    for (int i = 0; i < 3; ++i) {
      const bool wanted = std::count(c.receivers.begin(), c.receivers.end(), i) > 0;
      // An exact count: the addressee gets one copy and everyone else none, so a duplicate or a
      // stray delivery fails.
      ASSERT_EQ(N(i).Messages.size(), wanted ? 1u : 0u) << N(i).Name;
      if (!wanted) continue;
      EXPECT_EQ(N(i).Messages[0].FromId, N(0).Id());
      EXPECT_EQ(N(i).Messages[0].FromName, "Ann");
      EXPECT_EQ(N(i).Messages[0].Data, record);
    }
  }
}

// A record sent to oneself is delivered inside Send. The later polling shows that no second copy
// comes back over the network.
TEST_F(SessionTest, ARecordToOneselfArrivesBeforeSendReturnsAndOnlyOnce) {
  Node& ann = Make("Ann");
  ann.Host();
  const Bytes record = Record(7, 264);
  ann.Session.Send(ann.Id(), ann.Id(), true, record.data(), record.size());
  ASSERT_EQ(ann.Messages.size(), 1u);
  EXPECT_EQ(ann.Messages[0].FromId, ann.Id());
  EXPECT_EQ(ann.Messages[0].Data, record);
  PollFor(All(), 50);
  EXPECT_EQ(ann.Messages.size(), 1u);
}

// Without a session, Send does nothing even with a 2-byte size. Once hosting, sizes of 3 or above
// kMaxRecordSize, and a sender other than oneself, throw SessionError.
TEST_F(SessionTest, SendRefusesWhatTheGameNeverSendsAndIgnoresAClosedSession) {
  Node& ann = Make("Ann");
  const Bytes tiny = Record(1, 4);
  EXPECT_NO_THROW(ann.Session.Send(0, 0, true, tiny.data(), 2))
      << "without a session nothing happens";
  ann.Host();
  struct Case {
    const char* what;
    std::uint32_t from;
    std::size_t size;
  };
  // One buffer large enough for every refused size.
  const Bytes big(kMaxRecordSize + 1, 0);
  const Case refused[] = {
      {"three bytes", ann.Id(), 3},
      {"beyond the largest record", ann.Id(), kMaxRecordSize + 1},
      {"from another player", ann.Id() + 1, 4},
  };
  for (const Case& c : refused)
    EXPECT_THROW(ann.Session.Send(c.from, 0, true, big.data(), c.size), SessionError) << c.what;
}

// Each record carries its index in bytes 4 and 5, low byte first; 299 is 0x2b, 0x01. Polling after
// every 20th send keeps traffic moving during the burst.
TEST_F(SessionTest, GuaranteedRecordsArriveInOrder) {
  Make("Ann").Host();
  Join(Make("Bob"), "127.0.0.1", All());
  for (std::uint32_t i = 0; i < 300; ++i) {
    Bytes record = Record(6, 8);
    record[4] = static_cast<std::uint8_t>(i);
    record[5] = static_cast<std::uint8_t>(i >> 8);
    N(1).Session.Send(N(1).Id(), 0, true, record.data(), record.size());
    if (i % 20 == 0) PollAll(All());
  }
  ASSERT_TRUE(PollUntil(All(), [&] { return N(0).Messages.size() == 300; }));
  for (std::uint32_t i = 0; i < 300; ++i)
    ASSERT_EQ(N(0).Messages[i].Data[4] | (N(0).Messages[i].Data[5] << 8), static_cast<int>(i));
}

// Pump takes arriving traffic in but hands nothing to the game; only Poll does. The 50 ms sleep
// gives the loopback packet time to arrive.
TEST_F(SessionTest, EventsWaitForPoll) {
  Make("Ann").Host();
  Join(Make("Bob"), "127.0.0.1", {&N(0)});
  // Bob's arrival reached Ann's socket while she was polled during the join;
  // anything after this point must wait for her next Poll.
  N(0).Log.clear();
  const Bytes record = Record(5, 16);
  N(1).Session.Send(N(1).Id(), 0, false, record.data(), record.size());
  N(1).Session.Poll();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  N(0).Session.Pump();
  EXPECT_TRUE(N(0).Messages.empty()) << "Pump takes traffic in but hands nothing over";
  N(0).Session.Poll();
  EXPECT_EQ(N(0).Messages.size(), 1u);
}

// ---- leaving ------------------------------------------------------------------

// The departures in a traffic log, without their times: "gone <id> <how>".
std::vector<std::string> GoneLines(const std::string& log) {
  std::istringstream in(log);
  std::vector<std::string> gone;
  for (std::string line; std::getline(in, line);)
    if (const std::size_t at = line.find(" gone "); line[0] != '#' && at != std::string::npos)
      gone.push_back(line.substr(at + 1));
  return gone;
}

// CloseSession clears Bob's own state at once. The others delete him within 500 ms, and Ann's
// traffic log records exactly one departure.
TEST_F(SessionTest, ALeavingPlayerIsDeletedEverywhereWhileStillListed) {
  ThreePlayers();
  testing::ScratchFolder scratch;
  N(0).Session.Traffic.SetLogPath(scratch / "ann.txt");
  const std::uint32_t bob = N(1).Id();
  const auto left = Clock::now();
  N(1).Session.CloseSession();
  EXPECT_FALSE(N(1).Session.SessionOpen());
  EXPECT_TRUE(N(1).Session.SessionPlayers().empty());
  const std::vector<Node*> rest{&N(0), &N(2)};
  ASSERT_TRUE(PollUntil(
      rest, [&] { return N(0).PlayerNames().size() == 2 && N(2).PlayerNames().size() == 2; }));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - left).count();
  EXPECT_LT(ms, 500) << "a player who says goodbye is gone at once";
  for (Node* n : rest) {
    EXPECT_EQ(n->Log.back(), "delete Bob") << n->Name;
    EXPECT_EQ(n->PlayerNames(), (Names{"Ann", "Cid"})) << n->Name;
  }
  EXPECT_EQ(GoneLines(scratch.Read("ann.txt")),
            (Names{"gone " + std::to_string(bob) + " disconnected 0"}));
}

// Bob is simply no longer polled, so he sends no acknowledgements. Ann and Cid must drop him
// within 2200 ms, logged as silent. RecordProperty stores the measured time in the test report.
TEST_F(SessionTest, APlayerWhoStopsAnsweringIsDroppedWithinTwoSeconds) {
  ThreePlayers();
  testing::ScratchFolder scratch;
  N(0).Session.Traffic.SetLogPath(scratch / "ann.txt");
  PollFor(All(), 300);
  // Bob's main loop stops: no more Poll, no more acknowledgements.
  const auto vanished = Clock::now();
  const std::vector<Node*> rest{&N(0), &N(2)};
  ASSERT_TRUE(PollUntil(
      rest, [&] { return N(0).PlayerNames().size() == 2 && N(2).PlayerNames().size() == 2; },
      4000));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - vanished).count();
  RecordProperty("vanished_player_dropped_ms", static_cast<int>(ms));
  std::printf("a silent player was dropped after %lld ms\n", static_cast<long long>(ms));
  EXPECT_LT(ms, 2200);
  for (Node* n : rest) EXPECT_EQ(n->Log.back(), "delete Bob") << n->Name;
  EXPECT_EQ(GoneLines(scratch.Read("ann.txt")), (Names{"gone " + std::to_string(N(1).Id()) + " silent"}));
}

// A player loading a level keeps its session alive between the long steps
// and stays in the match however long the loading takes; what arrived
// meanwhile waits for its next Poll.
TEST_F(SessionTest, APlayerLoadingALevelIsKeptWhileItKeepsTheSessionAlive) {
  ThreePlayers();
  PollFor(All(), 300);
  const Bytes record = Record(5, 16);
  N(0).Session.Send(N(0).Id(), N(1).Id(), true, record.data(), record.size());
  N(1).Messages.clear();
  N(1).Log.clear();
  const auto until = Clock::now() + std::chrono::milliseconds(3 * N(1).Session.Timeouts.PeerTimeout);
  while (Clock::now() < until) {
    PollAll({&N(0), &N(2)});
    N(1).Session.KeepAlive();
    // Each loading step takes a good part of the time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(N(1).Session.Timeouts.PeerTimeout / 3));
  }
  EXPECT_TRUE(N(1).Messages.empty()) << "keeping alive hands nothing over";
  for (Node* n : All()) EXPECT_EQ(n->PlayerNames(), (Names{"Ann", "Bob", "Cid"})) << n->Name;
  N(1).Session.Poll();
  ASSERT_EQ(N(1).Messages.size(), 1u);
  EXPECT_EQ(N(1).Messages[0].FromName, "Ann");
  EXPECT_TRUE(N(1).Log.empty()) << N(1).Log.front();
}

// ---- host migration -------------------------------------------------------------

class HostMigrationTest : public SessionTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks how the host goes: false closes the session, true just stops polling it.
// Bob, the earliest joiner, takes over and Cid does not. Dee is turned away by Cid, admitted by
// Bob, and gets an id never used before. Her record to Cid alone skips Bob.
TEST_P(HostMigrationTest, EarliestJoinerTakesOverAndAdmitsTheNextJoiner) {
  const bool vanishes = GetParam();
  ThreePlayers();
  const std::uint32_t oldIds[] = {N(0).Id(), N(1).Id(), N(2).Id()};
  PollFor(All(), 200);
  const auto gone = Clock::now();
  if (!vanishes) N(0).Session.CloseSession();
  const std::vector<Node*> rest{&N(1), &N(2)};
  ASSERT_TRUE(PollUntil(
      rest, [&] { return N(1).Session.Hosting() && N(2).PlayerNames().size() == 2; }, 4000));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - gone).count();
  RecordProperty("migration_ms", static_cast<int>(ms));
  std::printf("the host %s; Bob hosts after %lld ms\n", vanishes ? "vanished" : "left",
              static_cast<long long>(ms));
  EXPECT_FALSE(N(2).Session.Hosting());
  EXPECT_EQ(N(1).PlayerNames(), (Names{"Bob", "Cid"}));

  // Cid, not hosting, stays quiet when asked; Bob answers and admits Dee.
  Node& dee = Make("Dee");
  dee.Session.Timeouts.SearchTime = 300;
  EXPECT_THROW(Join(dee, N(2).Address, rest), SessionError);
  Join(dee, N(1).Address, rest);
  ASSERT_TRUE(PollUntil({&N(1), &N(2), &dee}, [&] { return N(2).PlayerNames().size() == 3; }));
  for (Node* n : {&N(1), &N(2), &dee})
    EXPECT_EQ(n->PlayerNames(), (Names{"Bob", "Cid", "Dee"})) << n->Name;
  EXPECT_EQ(dee.Log, (Names{"add Dee"}));
  EXPECT_EQ(N(2).Log.back(), "add Dee");
  for (std::uint32_t old : oldIds)
    EXPECT_NE(dee.Id(), old) << "ids are never given twice in a session";
  EXPECT_NE(dee.Id(), 0u);

  // The new joiner is in the mesh: a record to Cid alone reaches her.
  const Bytes record = Record(9, 260);
  dee.Session.Send(dee.Id(), dee.IdOf("Cid"), true, record.data(), record.size());
  ASSERT_TRUE(PollUntil({&N(1), &N(2), &dee}, [&] { return !N(2).Messages.empty(); }));
  EXPECT_EQ(N(2).Messages.back().FromName, "Dee");
  EXPECT_TRUE(N(1).Messages.empty());
}

// Names the two runs Leaves and Vanishes.
INSTANTIATE_TEST_SUITE_P(HostLeavesOrVanishes, HostMigrationTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Vanishes" : "Leaves"; });

}  // namespace
}  // namespace vantorix
