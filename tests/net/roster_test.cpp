// Players joining and leaving a network match, and chat lines sent from
// the chat line.

#include <gtest/gtest.h>

#include "net/net_fixture.h"
#include "platform/keys.h"

namespace vantorix {
namespace {

using testing::Bytes;
using testing::kBobId;
using testing::kCarolId;
using testing::kOwnId;
using testing::MessageLines;
using testing::NetTest;
using testing::SentRecord;

// Fixture for roster tests: Lines narrows the harness log with MessageLines, and TypeChat enters a
// chat line the way a player would.
class RosterTest : public NetTest {
 protected:
  std::vector<std::string> Lines() { return MessageLines(h.LogLines()); }
  // The chat line has to be shown and filled before MatchReturnKey, which sends the text; the
  // tests below expect it both sent and echoed locally as "Tester: text".
  void TypeChat(const std::string& text) {
    Form().Options.ChatLineShown = true;
    Form().Options.ChatLineText = text;
    Form().MatchReturnKey();
  }
};

// When the host sees itself arrive, its makeplayer (264 bytes) and frag-limit (8 bytes) records
// come back to it. Both directions count 264 + 8 = 272 bytes, yet no remote tank is made and the
// limit stays 20.
TEST_F(RosterTest, TheHostAloneSeesItsOwnArrivalAndTellsOnlyItself) {
  Form().Match.HostGame = true;
  Form().Match.FragLimit = 20;
  Tank().StatusChanged = false;
  Form().DXPlayAddPlayer(SessionPlayer{kOwnId, "Tester"});
  EXPECT_EQ(Form().InfoText, "Tester connected");
  EXPECT_TRUE(All<TNetPlayer>().empty());
  // Its makeplayer and frag limit come straight back and are ignored.
  EXPECT_TRUE(Link.Sent.empty());
  EXPECT_EQ(Form().Match.BytesSent, 264 + 8);
  EXPECT_EQ(Form().Match.BytesReceived, 264 + 8);
  EXPECT_EQ(Form().Match.FragLimit, 20);
  EXPECT_TRUE(Tank().StatusChanged);
  EXPECT_EQ(Lines(), std::vector<std::string>{"ENTER -> DXPlayAddPlayer"});
}

// Runs twice. A plain member sends the newcomer only its makeplayer, while the creator also sends
// the frag limit. The newline in the name is shown as a space, as PrintableText does for control
// characters.
TEST_F(RosterTest, ANewcomerGetsATankHereAndOurLookAndTheCreatorsFragLimit) {
  Tank().TankType = ttPirate;
  for (bool creator : {false, true}) {
    Form().Match.HostGame = creator;
    Form().Match.FragLimit = 300;  // only its low 8 bits travel
    const uint32_t id = creator ? kCarolId : kBobId;
    Form().DXPlayAddPlayer(SessionPlayer{id, "New\none"});
    auto tank = RemoteOf(id);
    ASSERT_NE(tank, nullptr) << creator;
    EXPECT_EQ(tank->PlayerName, "New one");
    EXPECT_EQ(tank->X, kParkedPosition);
    EXPECT_EQ(tank->TankDescriptor(), 0u);  // dressed by its tank info
    EXPECT_EQ(Form().InfoText, "New one connected");
    std::vector<SentRecord> expected = {{id, Bytes(MakeTankRecord(_msg_makeplayer, ttPirate, "Viper")), true}};
    // 300 leaves the creator as its low byte, 300 - 256 = 44.
    if (creator) expected.push_back({id, Bytes(MakeFragLimitRecord(44)), true});
    // Take drains the link, so the next pass of the loop sees only its own records.
    const auto sent = Link.Take();
    ASSERT_EQ(sent.size(), expected.size()) << creator;
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].To, expected[i].To);
      EXPECT_EQ(sent[i].Bytes, expected[i].Bytes);
      EXPECT_TRUE(sent[i].Guaranteed);
    }
  }
  // Bob's tank from the first pass and Carol's from the second.
  EXPECT_EQ(All<TNetPlayer>().size(), 2u);
}

// Records arrive as the session delivers them, so the frag limit is applied between the two
// makeplayers, and the log shows its value.
TEST_F(RosterTest, TheThirdToJoinLearnsBothOlderTanksAndOneFragLimit) {
  // We join a session of Bob (its creator) and Carol: each of them sends
  // us its tank, and Bob the frag limit.
  Receive(kBobId, MakeTankRecord(_msg_makeplayer, ttEnforcer, "Enforcer"), "Bob");
  Receive(kBobId, MakeFragLimitRecord(15), "Bob");
  Receive(kCarolId, MakeTankRecord(_msg_makeplayer, ttPirate, "Viper"), "Carol");
  ASSERT_NE(RemoteOf(kBobId), nullptr);
  ASSERT_NE(RemoteOf(kCarolId), nullptr);
  EXPECT_EQ(RemoteOf(kBobId)->PlayerName, "Bob");
  EXPECT_EQ(RemoteOf(kCarolId)->TankType, ttPirate);
  EXPECT_EQ(Form().Match.FragLimit, 15);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"DXPLAYMESSAGE -> _msg_makeplayer",
                                               "DXPLAYMESSAGE -> _msg_setfraglimit 15",
                                               "DXPLAYMESSAGE -> _msg_makeplayer"}));
}

// Deleting parks the tank and marks it dead right away, but it leaves the sprite engine only on
// the next Frame. A rejoin under a new id then gets a fresh TNetPlayer, not the old one.
TEST_F(RosterTest, ALeaversTankIsParkedAndGoneARejoinGetsANewOne) {
  auto bob = Join(kBobId, "Bob");
  auto carol = Join(kCarolId, "Carol");
  Receive(kBobId, MakePositionRecord(0, 0, 300, 300));
  Form().DXPlayDeletePlayer(SessionPlayer{kBobId, "Bob"});
  EXPECT_EQ(Form().InfoText, "Bob disconnected");
  EXPECT_EQ(bob->X, kParkedPosition);
  EXPECT_TRUE(bob->IsDead());
  EXPECT_FALSE(carol->IsDead());
  Frame();
  EXPECT_EQ(bob->Engine(), nullptr);
  EXPECT_EQ(All<TNetPlayer>().size(), 1u);
  // Bob comes back under a new id.
  const uint32_t new_id = 4004;
  auto again = Join(new_id, "Bob");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, bob);
  EXPECT_EQ(All<TNetPlayer>().size(), 2u);
  EXPECT_TRUE(testing::ContainsInOrder(Lines(), {"ENTER -> DXPlayAddPlayer", "ENTER -> DXPlayAddPlayer",
                                                 "ENTER -> DXPlayDeletePlayer", "ENTER -> DXPlayAddPlayer"}));
}

// Once the killer's tank is freed, its id matches no one, so no addfrag is sent.
TEST_F(RosterTest, AKillByADepartedPlayerCreditsNobody) {
  Join(kBobId, "Bob");
  Form().DXPlayDeletePlayer(SessionPlayer{kBobId, "Bob"});
  Frame();  // the departed tank is freed
  // Drops the join and delete traffic, so the check below sees only what the credit sends.
  Link.Take();
  Form().CreditKillOfLocalTank(kBobId);
  EXPECT_TRUE(Link.Sent.empty());
}

TEST_F(RosterTest, AKillByARemotePlayerSendsTheFragToTheKillerAlone) {
  Join(kBobId, "Bob");
  Join(kCarolId, "Carol");
  Link.Take();
  // The addfrag goes to Carol alone rather than to 0, the address for everybody, and the local
  // tank records her as its killer.
  Form().CreditKillOfLocalTank(kCarolId);
  const auto sent = Link.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].To, kCarolId);
  EXPECT_EQ(sent[0].Bytes, Bytes(MakeKindRecord(_msg_addfrag)));
  EXPECT_EQ(Tank().KillerName, "Carol");
}

// The 300-character chat leaves as 255 characters plus a zero, but the local chat list keeps all
// 300.
TEST_F(RosterTest, AChatLineGoesToEverybodyCutToTheField) {
  Form().Match.ChatAge = 3;
  TypeChat("hi all");
  TypeChat(std::string(300, 'c'));
  const auto sent = Link.Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].To, 0u);
  EXPECT_TRUE(sent[0].Guaranteed);
  EXPECT_EQ(sent[0].Bytes, Bytes(MakeTextRecord(_msg_chat, "hi all")));
  EXPECT_EQ(ReadTextField(ReadRecord<TextRecord>(sent[1].Bytes.data(), sent[1].Bytes.size())->Text),
            std::string(255, 'c'));
  EXPECT_EQ(Form().ChatLines.back(), "Tester: " + std::string(300, 'c'));
  EXPECT_TRUE(Form().ChatVisible);
  // Sending does not restart the chat's display time.
  EXPECT_EQ(Form().Match.ChatAge, 3);
}

// With the link closed nothing is sent and BytesSent stays 0, but the line is still shown locally.
TEST_F(RosterTest, AChatLineWithoutASessionStaysHere) {
  Link.Open = false;
  TypeChat("alone");
  EXPECT_TRUE(Link.Sent.empty());
  EXPECT_EQ(Form().ChatLines.back(), "Tester: alone");
  EXPECT_EQ(Form().Match.BytesSent, 0);
}

}  // namespace
}  // namespace vantorix
