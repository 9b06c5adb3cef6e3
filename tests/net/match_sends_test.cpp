// The match's sends over a session: each record's addressee and delivery,
// records to ourselves, the traffic counters and the rates of the debug
// line, and that nothing goes out without an open session.

#include <gtest/gtest.h>

#include <functional>

#include "net/net_fixture.h"

namespace vantorix {
namespace {

using testing::Bytes;
using testing::kBobId;
using testing::kOwnId;
using testing::NetTest;

using MatchSendsTest = NetTest;

TEST_F(MatchSendsTest, EverySendGoesToItsAddresseeWithItsDelivery) {
  const struct {
    const char* Name;
    // Sends one record through the match's message object; To 0 addresses everyone.
    std::function<void(MatchMessages&)> Send;
    uint32_t To;
    bool Guaranteed;
    std::string Record;
  } cases[] = {
      {"position", [](MatchMessages& n) { n.SendPosition(10, 20, 30, 40); }, 0, false,
       Bytes(MakePositionRecord(10, 20, 30, 40))},
      {"gun", [](MatchMessages& n) { n.SendFire(wpGun, 1, 2, 3, false); }, 0, false, Bytes(MakeFireRecord(0, 1, 2, 3))},
      {"mine", [](MatchMessages& n) { n.SendFire(wpMine, 1, 2, 3, true); }, 0, true, Bytes(MakeFireRecord(3, 1, 2, 3))},
      {"explode", [](MatchMessages& n) { n.SendExplode(); }, 0, true, Bytes(MakeKindRecord(_msg_explode))},
      {"addfrag", [](MatchMessages& n) { n.SendAddFrag(kBobId); }, kBobId, true, Bytes(MakeKindRecord(_msg_addfrag))},
      {"showgoodies", [](MatchMessages& n) { n.SendShowGoodies(); }, 0, true,
       Bytes(MakeKindRecord(_msg_showgoodies))},
      {"statusinfo", [](MatchMessages& n) { n.SendStatusInfo(7); }, 0, true, Bytes(MakeStatusInfoRecord(7))},
      {"fragend", [](MatchMessages& n) { n.SendFragEnd("won"); }, 0, true, Bytes(MakeTextRecord(_msg_fragend, "won"))},
      {"chat", [](MatchMessages& n) { n.SendChat("hey"); }, 0, true, Bytes(MakeTextRecord(_msg_chat, "hey"))},
      {"tankinfo", [](MatchMessages& n) { n.SendTankInfo(1, "Viper"); }, 0, true,
       Bytes(MakeTankRecord(_msg_tankinfo, 1, "Viper"))},
      {"makeplayer", [](MatchMessages& n) { n.SendMakePlayer(kBobId, 0, "Viper"); }, kBobId, true,
       Bytes(MakeTankRecord(_msg_makeplayer, 0, "Viper"))},
      {"setfraglimit", [](MatchMessages& n) { n.SendSetFragLimit(kBobId, 25); }, kBobId, true,
       Bytes(MakeFragLimitRecord(25))},
  };
  for (const auto& c : cases) {
    // The counter is reset for each case, so it holds only that case's record.
    Form().Match.BytesSent = 0;
    c.Send(*Form().Net);
    // Take() hands back the sent records and empties the list for the next case.
    const auto sent = Link.Take();
    ASSERT_EQ(sent.size(), 1u) << c.Name;
    EXPECT_EQ(sent[0].To, c.To) << c.Name;
    EXPECT_EQ(sent[0].Guaranteed, c.Guaranteed) << c.Name;
    EXPECT_EQ(sent[0].Bytes, c.Record) << c.Name;
    EXPECT_EQ(Form().Match.BytesSent, static_cast<double>(c.Record.size())) << c.Name;
  }
}

TEST_F(MatchSendsTest, WithoutAnOpenSessionNothingIsSentOrCounted) {
  // With the session closed, no send may reach the link or change either counter.
  Link.Open = false;
  Form().Net->SendChat("anyone?");
  Form().Net->SendPosition(1, 2, 3, 4);
  Form().Net->SendMakePlayer(kOwnId, 0, "Viper");
  EXPECT_TRUE(Link.Sent.empty());
  EXPECT_EQ(Form().Match.BytesSent, 0);
  EXPECT_EQ(Form().Match.BytesReceived, 0);
}

TEST_F(MatchSendsTest, ARecordForOurselvesComesBackAtOnceAndIsOnlyCounted) {
  // Records addressed to ourselves never reach the link but count as both sent and received: 264
  // bytes for the tank record and 8 for the frag limit.
  Form().Net->SendMakePlayer(kOwnId, 0, "Viper");
  Form().Net->SendSetFragLimit(kOwnId, 9);
  EXPECT_TRUE(Link.Sent.empty());
  EXPECT_EQ(Form().Match.BytesSent, 264 + 8);
  EXPECT_EQ(Form().Match.BytesReceived, 264 + 8);
  // Because the handler ignores our own records, no tank is made and the limit stays 0.
  EXPECT_TRUE(All<TNetPlayer>().empty());
  EXPECT_EQ(Form().Match.FragLimit, 0);
}

TEST_F(MatchSendsTest, NoRecordIsAddressedToEverybodyByAccident) {
  // A kill by, or a newcomer with, no session id must not reach everyone.
  Form().Net->SendAddFrag(0);
  Form().Net->SendMakePlayer(0, 0, "Viper");
  Form().Net->SendSetFragLimit(0, 5);
  EXPECT_TRUE(Link.Sent.empty());
}

TEST_F(MatchSendsTest, TheMovingTankReportsItsTruncatedPosition) {
  // Each value is cut toward zero in the record: 64.7 becomes 64, 200.2 becomes 200, 123.9 becomes
  // 123 and 87.5 becomes 87.
  Tank().HullAngle = 64.7;
  Tank().TurretAngle = 200.2;
  Tank().X = 123.9;
  Tank().Y = 87.5;
  Held().Left = true;  // turning is a change worth reporting
  // Runs at most five frames and stops at the first send.
  for (int i = 0; i < 5 && Link.Sent.empty(); ++i) Frame();
  const auto sent = Link.Take();
  ASSERT_EQ(sent.size(), 1u);
  const auto record = ReadRecord<PositionRecord>(sent[0].Bytes.data(), sent[0].Bytes.size());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Hull, static_cast<int>(Tank().HullAngle));
  EXPECT_EQ(record->Turret, 200);
  EXPECT_EQ(record->X, static_cast<int>(Tank().X));
  EXPECT_EQ(record->Y, static_cast<int>(Tank().Y));
  EXPECT_FALSE(sent[0].Guaranteed);
}

TEST_F(MatchSendsTest, TheDebugLineShowsLastSecondsTrafficInKilobytes) {
  // Eight chat records of 260 bytes each: 2080 bytes sent.
  for (int i = 0; i < 8; ++i) Form().Net->SendChat("x");  // 8 x 260 bytes
  // 260 bytes for the chat record plus 4 for the kind record gives 264 received.
  Receive(kBobId, MakeTextRecord(_msg_chat, "y"));
  Receive(kBobId, MakeKindRecord(_msg_showgoodies));
  // Keeps the frame from adding a position record to the sent count.
  Tank().StatusChanged = false;  // no position report in this frame
  TickFrame();
  EXPECT_EQ(Form().Match.SentRate, 2080);
  EXPECT_EQ(Form().Match.ReceivedRate, 264);
  // The rates are shown in units of 1024 bytes: 2080 / 1024 = 2.031 shows as 2.03, and 264 / 1024
  // = 0.258 shows as 0.26.
  EXPECT_NE(Form().DebugLineText().find("  Network Traffic sending: 2.03 kb/s  receiving: 0.26 kb/s"),
            std::string::npos)
      << Form().DebugLineText();
  // The counters start again for the next second.
  EXPECT_EQ(Form().Match.BytesSent, 0);
  EXPECT_EQ(Form().Match.BytesReceived, 0);
}

}  // namespace
}  // namespace vantorix
