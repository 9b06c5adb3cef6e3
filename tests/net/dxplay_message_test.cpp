// Records arriving from other players: what each kind does here, its log
// line, and that malformed records, unknown kinds and records from
// ourselves change nothing but the traffic counter.

#include <gtest/gtest.h>

#include <algorithm>

#include "net/net_fixture.h"

namespace vantorix {
namespace {

using testing::Bytes;
using testing::kBobId;
using testing::kCarolId;
using testing::kOwnId;
using testing::MessageLines;
using testing::NetTest;

class DXPlayMessageTest : public NetTest {
 protected:
  // Join runs the session's add event for Bob; Link.Take() then throws away whatever that sent,
  // and both counters are zeroed, so each test sees only its own traffic.
  DXPlayMessageTest() {
    Bob = Join(kBobId, "Bob");
    Link.Take();
    Form().Match.BytesSent = Form().Match.BytesReceived = 0;
  }
  // Keeps only the handler, DXPlay-entry and fatal-error lines, so each test can compare the
  // record handling without other log noise.
  std::vector<std::string> Lines() { return MessageLines(h.LogLines()); }
  // Frames until Bob's remote tank is parked again after its death.
  int FramesUntilParked() {
    // Polls up to 100 frames and gives the first frame on which Dying is clear, or -1 if the tank
    // is still dying after all of them.
    for (int i = 1; i <= 100; ++i) {
      Frame();
      if (!Bob->Dying) return i;
    }
    return -1;
  }
  std::shared_ptr<TNetPlayer> Bob;
};

// ---- malformed records --------------------------------------------------------------

TEST_F(DXPlayMessageTest, ShortRecordsAndUnknownKindsAreCountedAndOtherwiseIgnored) {
  Bob->X = Bob->Y = 100;
  // Drops the last byte, so each record is one byte shorter than its kind's layout.
  const auto cut = [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); };
  // Covers an empty buffer, three bytes (too short for the kind field), kinds 0, -1, 13 and
  // INT32_MAX, a position record cut down to its kind, and every other layout cut by one byte.
  const std::string cases[] = {
      "",
      std::string("\x05\x00\x00", 3),
      Bytes(KindRecord{0}),
      Bytes(KindRecord{-1}),
      Bytes(KindRecord{13}),
      Bytes(KindRecord{INT32_MAX}),
      Bytes(MakePositionRecord(1, 2, 3, 4)).substr(0, 4),
      cut(Bytes(MakeFragLimitRecord(9))),
      cut(Bytes(MakePositionRecord(1, 2, 3, 4))),
      cut(Bytes(MakeStatusInfoRecord(9))),
      cut(Bytes(MakeTankRecord(_msg_makeplayer, 0, "Viper"))),
      cut(Bytes(MakeTankRecord(_msg_tankinfo, 0, "Viper"))),
      cut(Bytes(MakeFireRecord(wpGun, 1, 2, 3))),
      cut(Bytes(MakeTextRecord(_msg_chat, "hi"))),
      cut(Bytes(MakeTextRecord(_msg_fragend, "won"))),
  };
  // Snapshots of the sprite count and chat lines, to show afterwards that none of the cases added
  // anything.
  const size_t sprites = Engine().Sprites().size();
  const auto chat = Form().ChatLines;
  double counted = 0;
  for (const std::string& bytes : cases) {
    ReceiveBytes(kBobId, bytes);
    // Every byte counts as received, even in a record that is then dropped.
    counted += static_cast<double>(bytes.size());
  }
  EXPECT_EQ(Form().Match.BytesReceived, counted);
  EXPECT_EQ(Engine().Sprites().size(), sprites);
  EXPECT_EQ(Bob->X, 100);
  EXPECT_EQ(Form().Match.FragLimit, 0);
  EXPECT_EQ(Form().ChatLines, chat);
  EXPECT_EQ(Form().Screen, scGame);
  // The only line is the one from Bob's join; no rejected record may write a DXPLAYMESSAGE line.
  EXPECT_EQ(Lines(), std::vector<std::string>{"ENTER -> DXPlayAddPlayer"});
}

TEST_F(DXPlayMessageTest, ALongerRecordIsReadByItsKindsLayout) {
  std::string bytes = Bytes(MakePositionRecord(10, 20, 300, 400));
  // Fifty trailing bytes that the position layout never reads.
  bytes += std::string(50, '\x7f');
  ReceiveBytes(kBobId, bytes);
  EXPECT_EQ(Bob->X, 300);
  EXPECT_EQ(Bob->Y, 400);
  // A 16-byte position record plus the 50 extra bytes: 16 + 50 = 66, all counted.
  EXPECT_EQ(Form().Match.BytesReceived, 66);
}

TEST_F(DXPlayMessageTest, OurOwnRecordsAndRecordsFromIdZeroOnlyCount) {
  // kOwnId is our own session id, set in the fixture; a sender of 0 must be ignored the same way.
  for (uint32_t from : {kOwnId, 0u}) {
    Receive(from, MakeTankRecord(_msg_makeplayer, 0, "Viper"));
    Receive(from, MakeTextRecord(_msg_chat, "echo"));
    Receive(from, MakeKindRecord(_msg_addfrag));
  }
  // A tank record is 264 bytes, a text record 260 and a kind record 4, sent once from each of the
  // two senders.
  EXPECT_EQ(Form().Match.BytesReceived, 2 * (264 + 260 + 4));
  // Only Bob's remote tank exists, so no makeplayer here created one.
  EXPECT_EQ(All<TNetPlayer>().size(), 1u);
  EXPECT_EQ(Tank().Frags, 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"ENTER -> DXPlayAddPlayer"});
}

TEST_F(DXPlayMessageTest, AnErrorWhileHandlingIsReportedAndTheMatchGoesOn) {
  // An INFO.TXT whose first line is not a number makes the makeplayer handling fail.
  WriteTank("Broken", "not a number\r\n");
  Receive(kCarolId, MakeTankRecord(_msg_makeplayer, 0, "Broken"), "Carol");
  EXPECT_EQ(Lines().back(), "FATALERROR -> \"RECEIVED MESSAGE --> Message error\"");
  // After the reported error, Bob's next record must still be handled.
  Receive(kBobId, MakePositionRecord(0, 0, 50, 60));
  EXPECT_EQ(Bob->X, 50);
}

// ---- positions and the order of records -----------------------------------------------

TEST_F(DXPlayMessageTest, APositionBeforeTheTankExistsIsLostTheNextOnePlacesIt) {
  // Carol has no tank yet, so this position goes nowhere and nothing is kept for later.
  Receive(kCarolId, MakePositionRecord(10, 20, 300, 200), "Carol");
  EXPECT_EQ(RemoteOf(kCarolId), nullptr);
  Receive(kCarolId, MakeTankRecord(_msg_makeplayer, 1, "Enforcer"), "Carol");
  auto carol = RemoteOf(kCarolId);
  ASSERT_NE(carol, nullptr);
  // A new remote tank starts parked until its first position arrives.
  EXPECT_EQ(carol->X, kParkedPosition);
  Receive(kCarolId, MakePositionRecord(10, 20, 300, 200), "Carol");
  EXPECT_EQ(carol->X, 300);
  EXPECT_EQ(carol->Y, 200);
  EXPECT_EQ(carol->HullAngle, 10);
  EXPECT_EQ(carol->TurretAngle, 20);
  // Bob's tank is not touched by Carol's records.
  EXPECT_EQ(Bob->X, kParkedPosition);
}

TEST_F(DXPlayMessageTest, DirectionsAreSignExtendedAndTakenWithoutInterpolation) {
  // 255 stays 255, which shows the direction field is wider than one byte.
  Receive(kBobId, MakePositionRecord(255, 255, 100, 100));
  EXPECT_EQ(Bob->HullAngle, 255);
  // The 16-bit field is read as signed: 65535 becomes -1.
  Receive(kBobId, MakePositionRecord(0, 65535, -20, -30));
  EXPECT_EQ(Bob->HullAngle, 0);
  EXPECT_EQ(Bob->TurretAngle, -1);
  EXPECT_EQ(Bob->X, -20);
  EXPECT_EQ(Bob->Y, -30);
  // A frame must not move or turn the remote tank toward anything; it keeps exactly what was
  // received.
  Frame();
  EXPECT_EQ(Bob->HullAngle, 0);
  EXPECT_EQ(Bob->X, -20);
  // 65534 becomes -2, while 32767, the largest positive 16-bit value, stays as it is.
  Receive(kBobId, MakePositionRecord(65534, 32767, 0, 0));
  EXPECT_EQ(Bob->HullAngle, -2);
  EXPECT_EQ(Bob->TurretAngle, 32767);
}

// ---- death ----------------------------------------------------------------------------

TEST_F(DXPlayMessageTest, ExplodeRunsTheDeathExplosionThenParksTheTank) {
  Receive(kBobId, MakePositionRecord(0, 0, 500, 400));
  Receive(kBobId, MakeKindRecord(_msg_explode));
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_explode");
  EXPECT_TRUE(Bob->Dying);
  // The explosion sprite appears on the next frame, not when the record arrives.
  Frame();
  auto explosion = Only<TExplode>();
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->ImageIndex, kImgExplode3);
  EXPECT_EQ(Bob->DeathExplosion, explosion);
  // A second explode while dying changes nothing; a position moves the
  // tank but not its explosion.
  Receive(kBobId, MakeKindRecord(_msg_explode));
  // The tank moves to (100, 120) while the explosion stays where it was made, at (500, 400).
  Receive(kBobId, MakePositionRecord(0, 0, 100, 120));
  EXPECT_EQ(Bob->X, 100);
  // More than 20 frames of dying; -1 would also fail this check.
  EXPECT_GT(FramesUntilParked(), 20);
  EXPECT_EQ(All<TExplode>().size(), 0u);
  EXPECT_EQ(Bob->X, kParkedPosition);
  EXPECT_EQ(Bob->Y, kParkedPosition);
  // After parking, the explosion flag is expected to be clear again.
  EXPECT_FALSE(Bob->ExplosionStarted);
  // The owner, alive again, reports where it is.
  Receive(kBobId, MakePositionRecord(0, 0, 200, 220));
  EXPECT_EQ(Bob->X, 200);
}

TEST_F(DXPlayMessageTest, AddFragCreditsTheLocalTankWithTheSendersName) {
  // TakeSamples() empties the sound queue, so only the sound this record causes is checked below.
  Tank().SpreeCount = 2;
  TakeSamples();
  Receive(kBobId, MakeKindRecord(_msg_addfrag));
  EXPECT_EQ(Tank().Frags, 1);
  // The spree goes from 2 to 3.
  EXPECT_EQ(Tank().SpreeCount, 3);
  EXPECT_EQ(Form().InfoText, "YOU KILLED Bob");
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"rush"});
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_addfrag");
}

TEST_F(DXPlayMessageTest, StatusInfoSetsTheRemoteFragsFromTheirLow16BitsSigned) {
  // What the sender's count is, and what its record makes of it here.
  const struct {
    int32_t sent;
    int32_t shown;
  } cases[] = {
      {0, 0},           {7, 7},           {-1, -1},  // after a suicide
      {-3, -3},         {32767, 32767},   {-32768, -32768},
      {65537, 1},  // a sender past the 16 bits shows their low part
  };
  // Each sent value is reduced to 16 bits, as the match frame would send it, and then read back as
  // a signed number.
  for (const auto& c : cases) {
    // As the match frame sends its own count.
    Receive(kBobId, MakeStatusInfoRecord(static_cast<uint16_t>(c.sent & 0xFFFF)));
    EXPECT_EQ(Bob->Frags, c.shown) << "sent " << c.sent;
  }
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_statusinfo");
}

// ---- match-wide records ----------------------------------------------------------------

TEST_F(DXPlayMessageTest, SetFragLimitTakesTheByteAndLogsIt) {
  // The ends of a byte's range, with 0 coming after 200, to show that a zero limit is applied too.
  for (int limit : {200, 0, 255}) {
    Receive(kBobId, MakeFragLimitRecord(limit));
    EXPECT_EQ(Form().Match.FragLimit, limit);
    EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_setfraglimit " + std::to_string(limit));
  }
}

TEST_F(DXPlayMessageTest, IncStartPosStepsTheStartIndexAndWrapsPastTheLastLine) {
  // Three start lines: the index may reach 3 before it wraps.
  const struct {
    int32_t Before, After;
  } cases[] = {{0, 1}, {2, 3}, {3, 0}, {-1, 0}};
  for (const auto& c : cases) {
    Form().Level.StartIndex = c.Before;
    Receive(kBobId, MakeKindRecord(_msg_incstartpos));
    EXPECT_EQ(Form().Level.StartIndex, c.After) << c.Before;
  }
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_incstartpos");
}

TEST_F(DXPlayMessageTest, ShowGoodiesBringsBackEveryPickup) {
  Form().MakeDecore("repair", 100, 100, 0);
  Form().MakeDecore("g_rocket", 200, 100, 0);
  // All pickups are hidden and the timer is set, so the record must both show them and reset the
  // timer.
  for (const auto& pickup : All<TDecore>()) pickup->Visible = false;
  Form().Match.GoodiesTimer = 17;
  Receive(kBobId, MakeKindRecord(_msg_showgoodies));
  for (const auto& pickup : All<TDecore>()) EXPECT_TRUE(pickup->Visible);
  EXPECT_EQ(All<TDecore>().size(), 2u);
  EXPECT_EQ(Form().Match.GoodiesTimer, 0);
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_showgoodies");
}

TEST_F(DXPlayMessageTest, FragEndShowsTheWinnersTextOnTheMatchEndPicture) {
  // The winner's text goes on the match-end picture as it was sent, with no sender name added.
  Receive(kBobId, MakeTextRecord(_msg_fragend, "Player Bob has won the match with 10 frags"));
  EXPECT_EQ(Form().WinText, "Player Bob has won the match with 10 frags");
  EXPECT_EQ(Form().Screen, scIntro);
  EXPECT_EQ(Form().IntroState, isMatchEnd);
  EXPECT_TRUE(testing::ContainsInOrder(h.LogLines(), {"DXPLAYMESSAGE -> _msg_fragend", "ENTER -> Fragend"}));
}

// ---- shots ---------------------------------------------------------------------------

TEST_F(DXPlayMessageTest, FireMakesTheWeaponsProjectileOwnedByTheSenderAndSendsNothing) {
  // True only if exactly one projectile of that kind exists, owned by Bob and standing at (x, y).
  const auto owner_at = [](const auto& shots, double x, double y) {
    return shots.size() == 1 && shots[0]->Owner == kBobId && shots[0]->X == x && shots[0]->Y == y;
  };
  Receive(kBobId, MakeFireRecord(wpGun, 100, 110, 64));
  EXPECT_TRUE(owner_at(All<TShot>(), 100, 110));
  EXPECT_EQ(All<TShot>()[0]->Direction, 64);
  Receive(kBobId, MakeFireRecord(wpGrenade, 120, 130, 0));
  EXPECT_TRUE(owner_at(All<TGrenade>(), 120, 130));
  Receive(kBobId, MakeFireRecord(wpRocket, 140, 150, 0));
  EXPECT_EQ(All<TRocket>().size(), 1u);
  EXPECT_EQ(All<TRocket>()[0]->Owner, kBobId);
  // The mine lies where the record says; its direction means nothing.
  Receive(kBobId, MakeFireRecord(wpMine, 160, 170, 999));
  EXPECT_TRUE(owner_at(All<TMine>(), 160, 170));
  Receive(kBobId, MakeFireRecord(wpFlame, 180, 190, 0));
  EXPECT_EQ(All<TFlame>().size(), 1u);
  EXPECT_EQ(All<TFlame>()[0]->Owner, kBobId);
  // Weapon numbers above 4 are nobody's.
  const size_t sprites = Engine().Sprites().size();
  // Weapons 5, 6 and 255 make no sprite at all.
  for (uint8_t weapon : {5, 6, 255}) Receive(kBobId, MakeFireRecord(weapon, 1, 1, 0));
  EXPECT_EQ(Engine().Sprites().size(), sprites);
  // Handling a fire record never sends anything back and adds nothing to the sent counter.
  EXPECT_TRUE(Link.Sent.empty());
  EXPECT_EQ(Form().Match.BytesSent, 0);
}

TEST_F(DXPlayMessageTest, ARemoteBulletDamagesTheLocalTankAndNamesItsFirer) {
  Tank().X = 400;
  Tank().Y = 300;
  // A bullet from above, heading down onto the tank's box.
  Receive(kBobId, MakeFireRecord(wpGun, 410, 270, 0));
  // Four frames are enough for the bullet to reach the tank's box.
  Frames(4);
  EXPECT_EQ(Tank().Health, kMaxHealth - 10);
  EXPECT_EQ(Tank().LastHitBy, kBobId);
}

// ---- chat ----------------------------------------------------------------------------

TEST_F(DXPlayMessageTest, ChatAddsTheSendersLineAndShowsTheChatAfresh) {
  Form().ChatVisible = false;
  Form().Match.ChatAge = 3;
  // The tab and the escape character each become a space in the chat line.
  Receive(kBobId, MakeTextRecord(_msg_chat, "hello\tthere\x1b"));
  EXPECT_EQ(Form().ChatLines.back(), "Bob: hello there ");
  EXPECT_TRUE(Form().ChatVisible);
  EXPECT_EQ(Form().Match.ChatAge, 0);
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_chat");
  // A text with no zero at all is read up to the field's last character.
  TextRecord unterminated{};
  unterminated.Kind = _msg_chat;
  std::memset(unterminated.Text, 'w', sizeof unterminated.Text);
  Receive(kBobId, unterminated);
  EXPECT_EQ(Form().ChatLines.back(), "Bob: " + std::string(255, 'w'));
}

TEST_F(DXPlayMessageTest, TwoChatLinesInOneFrameAreBothAddedAndTrimmedOnePerFrame) {
  // Six old lines plus two new ones gives 8; each frame then removes one line from the front,
  // leaving four "old" lines, then "Bob: one" at index 4, then "Bob: two".
  Form().ChatLines.assign(6, "old");
  Receive(kBobId, MakeTextRecord(_msg_chat, "one"));
  Receive(kBobId, MakeTextRecord(_msg_chat, "two"));
  EXPECT_EQ(Form().ChatLines.size(), 8u);
  Frame();
  EXPECT_EQ(Form().ChatLines.size(), 7u);
  Frame();
  EXPECT_EQ(Form().ChatLines.size(), 6u);
  EXPECT_EQ(Form().ChatLines.back(), "Bob: two");
  EXPECT_EQ(Form().ChatLines[4], "Bob: one");
}

// ---- tank looks ------------------------------------------------------------------------

TEST_F(DXPlayMessageTest, MakePlayerCreatesTheSendersTankInItsLook) {
  // Line one of INFO.TXT gives list colour 44 and line two gives tank type 1; the record below
  // says type 0.
  WriteTank("Viper", "44\r\n1\r\n");
  Receive(kCarolId, MakeTankRecord(_msg_makeplayer, 0, "Viper"), "Carol");
  auto carol = RemoteOf(kCarolId);
  ASSERT_NE(carol, nullptr);
  EXPECT_EQ(carol->PlayerName, "Carol");
  EXPECT_EQ(carol->Kind(), TankKind::Remote);
  EXPECT_EQ(carol->TankImage, 0);
  EXPECT_EQ(carol->ListColor, 44);
  // The record's tank type wins over the archive's.
  EXPECT_EQ(carol->TankType, ttEnforcer);
  EXPECT_EQ(carol->X, kParkedPosition);
  EXPECT_EQ(carol->Z(), kTankLayer);
  EXPECT_EQ(carol->Width, 32);
  // The look goes into the first tank slot.
  EXPECT_EQ(Form().TankSlots[0].Name, "Viper");
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_makeplayer");
}

TEST_F(DXPlayMessageTest, ARepeatedLookRecordTakesNoFurtherTankOrSlot) {
  // The first look record gives Carol a tank of type 1 in slot 0.
  Receive(kCarolId, MakeTankRecord(_msg_makeplayer, 1, "Viper"), "Carol");
  for (int i = 0; i < 20; ++i) {
    // Twenty more makeplayer and tankinfo records with new names must add no tank and fill no
    // slot.
    Receive(kCarolId, MakeTankRecord(_msg_makeplayer, 0, "Other" + std::to_string(i)), "Carol");
    Receive(kCarolId, MakeTankRecord(_msg_tankinfo, 0, "More" + std::to_string(i)), "Carol");
  }
  // The two tanks are Bob's and Carol's.
  EXPECT_EQ(All<TNetPlayer>().size(), 2u);
  EXPECT_EQ(RemoteOf(kCarolId)->TankType, 1);
  EXPECT_EQ(Form().TankSlots[0].Name, "Viper");
  EXPECT_TRUE(Form().TankSlots[1].Name.empty());
}

TEST_F(DXPlayMessageTest, TankInfoDressesTheJoinersTankAndIgnoresItsTankType) {
  WriteTank("Viper", "44\r\n1\r\n");
  EXPECT_FALSE(Bob->LookSet);
  // The record's type 0 is not applied; only the archive's look, such as colour 44, is.
  Receive(kBobId, MakeTankRecord(_msg_tankinfo, 0, "Viper"));
  EXPECT_EQ(Bob->ListColor, 44);
  EXPECT_EQ(Bob->TankType, ttPirate);
  EXPECT_EQ(Lines().back(), "DXPLAYMESSAGE -> _msg_tankinfo");
}

TEST_F(DXPlayMessageTest, ATankNameThatIsAPathGivesTheLocalLook) {
  // The local tank's packed look, which a name with a path must copy instead of reading the
  // archive.
  Tank().SetTankDescriptor(PackTankDescriptor(5, ttPirate, 9));
  WriteTank("Viper", "44\r\n1\r\n");
  Receive(kBobId, MakeTankRecord(_msg_tankinfo, 0, "../TANKS/Viper"));
  EXPECT_EQ(Bob->TankDescriptor(), PackTankDescriptor(5, ttPirate, 9));
}

}  // namespace
}  // namespace vantorix
