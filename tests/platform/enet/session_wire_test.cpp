// The session layer's own messages, byte for byte, and what their readers
// refuse.

#include "platform/enet/session_wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vantorix::session_wire {
namespace {

const GuidBytes kGame = *ParseGuid("{5D391880-93DF-11D4-8F88-0000E86B82DE}");

// Copies the four address bytes into Host in memory order, so the encoded host reads 127, 0, 0,
// last whatever the integer's byte order.
WireAddress Loopback(std::uint8_t last, std::uint16_t port) {
  const std::uint8_t bytes[4] = {127, 0, 0, last};
  WireAddress address;
  std::memcpy(&address.Host, bytes, 4);
  address.Port = port;
  return address;
}

// Joins byte vectors end to end to build the expected records.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(SessionWireTest, ControlRecordsHaveTheirExactBytes) {
  const Bytes game(kGame.begin(), kGame.end());
  struct Case {
    const char* what;
    Bytes encoded;
    Bytes expected;
  };
  // The expected bytes show the layout: a kind byte, then numbers least significant byte first
  // (welcome's 0x01020304 as 4, 3, 2, 1; port 4000 as 0xA0, 0x0F). Each text is one length byte
  // followed by its characters, with no terminator.
  const Case cases[] = {
      {"join", EncodeJoin({1, kGame, "A", "Bo"}), Cat({{1, 1, 0}, game, {1, 'A', 2, 'B', 'o'}})},
      {"welcome", EncodeWelcome({0x01020304, 5, 8, 3}), {2, 4, 3, 2, 1, 5, 0, 0, 0, 8, 0, 3, 0}},
      {"member",
       EncodeMember(kMember, {7, 2, Loopback(2, 4000), "Bo"}),
       {3, 7, 0, 0, 0, 2, 0, 0, 0, 127, 0, 0, 2, 0xA0, 0x0F, 2, 'B', 'o'}},
      {"introduction",
       EncodeMember(kIntroduce, {0x100, 0, Loopback(9, 1), ""}),
       {4, 0, 1, 0, 0, 0, 0, 0, 0, 127, 0, 0, 9, 1, 0, 0}},
      {"acceptance", EncodeAccept(9), {5, 9, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.encoded, c.expected) << c.what;
    // Each exact encoding must also pass the reader, which ties the byte tables and the reader's
    // checks together.
    EXPECT_TRUE(DecodeControl(c.encoded.data(), c.encoded.size())) << c.what;
  }
}

TEST(SessionWireTest, ControlRecordsReadBackAsWritten) {
  const Bytes join = EncodeJoin({3, kGame, "ARENA", "Ann"});
  const auto j = DecodeControl(join.data(), join.size());
  ASSERT_TRUE(j);
  EXPECT_EQ(j->Kind, kJoin);
  EXPECT_EQ(j->Join.Version, 3);
  EXPECT_EQ(j->Join.Application, kGame);
  EXPECT_EQ(j->Join.SessionName, "ARENA");
  EXPECT_EQ(j->Join.PlayerName, "Ann");

  const Bytes member = EncodeMember(kIntroduce, {42, 17, Loopback(3, 4000), "Cid"});
  const auto m = DecodeControl(member.data(), member.size());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Kind, kIntroduce);
  EXPECT_EQ(m->Member.Id, 42u);
  EXPECT_EQ(m->Member.JoinOrder, 17u);
  EXPECT_EQ(m->Member.Address, Loopback(3, 4000));
  EXPECT_EQ(m->Member.Name, "Cid");
}

// A member record puts its port at indices 13 and 14 and its name length at index 15, after the
// kind byte, id, join order, host and port (1 + 4 + 4 + 4 + 2 bytes). The cases below edit those
// bytes.
TEST(SessionWireTest, ControlReaderRefusesAnythingOffTheLayout) {
  const Bytes welcome = EncodeWelcome({1, 1, 8, 1});
  const Bytes member = EncodeMember(kMember, {7, 2, Loopback(2, 4000), "Bo"});
  Bytes longer = welcome;
  longer.push_back(0);
  Bytes nameBeyondEnd = member;
  nameBeyondEnd[15] = 3;
  Bytes portZero = member;
  portZero[13] = portZero[14] = 0;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"nothing", {}},
      {"an unknown kind", {6, 1, 0, 0, 0}},
      {"kind zero", {0}},
      {"a welcome one byte short", Bytes(welcome.begin(), welcome.end() - 1)},
      {"a welcome one byte long", longer},
      {"a welcome giving id 0", EncodeWelcome({0, 1, 8, 1})},
      {"a welcome with an empty table", EncodeWelcome({1, 1, 8, 0})},
      {"a member whose name runs past the end", nameBeyondEnd},
      {"a member without its name length", Bytes(member.begin(), member.begin() + 15)},
      {"a member with id 0", EncodeMember(kMember, {0, 2, Loopback(2, 4000), "Bo"})},
      {"a member listening on port 0", portZero},
      {"an acceptance by id 0", EncodeAccept(0)},
      {"a join cut inside the application id", Bytes{1, 1, 0, 0x5D, 0x39}},
  };
  // Besides wrong lengths and unknown kinds, the reader also refuses zero ids, port 0, and a
  // welcome whose last field is 0.
  for (const auto& c : cases) EXPECT_FALSE(DecodeControl(c.bytes.data(), c.bytes.size())) << c.what;
}

TEST(SessionWireTest, TextsAreCutAt255BytesAndAtTheFirstZero) {
  const Bytes longName = EncodeMember(kMember, {1, 0, Loopback(1, 1), std::string(300, 'x')});
  // 15 fixed bytes, one length byte, and a name capped at 255 bytes although 300 characters were
  // given.
  EXPECT_EQ(longName.size(), 15u + 1 + 255);
  const auto decoded = DecodeControl(longName.data(), longName.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Member.Name, std::string(255, 'x'));

  Bytes zeroInside = EncodeMember(kMember, {1, 0, Loopback(1, 1), "Bob"});
  // Index 16 holds 'B' and index 17 holds 'o'; a zero there ends the name, and the bytes after it,
  // up to the stated length, are dropped.
  zeroInside[17] = 0;
  const auto cut = DecodeControl(zeroInside.data(), zeroInside.size());
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->Member.Name, "B");
}

// A 1000-character session name is cut to 255 so the answer stays no longer than the query; each
// reader refuses the other's record and any shortened copy of its own.
TEST(SessionWireTest, AnAnswerNeverOutgrowsItsQuery) {
  const Bytes query = EncodeQuery({kProtocolVersion, kGame, 77});
  EXPECT_EQ(query.size(), kQuerySize);
  const Bytes answer = EncodeAnswer({kProtocolVersion, kGame, 77, 99, 99, std::string(1000, 'n')});
  EXPECT_LE(answer.size(), query.size());
  const auto read = DecodeAnswer(answer.data(), answer.size());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SessionName.size(), 255u);
  EXPECT_EQ(read->Nonce, 77u);

  const auto q = DecodeQuery(query.data(), query.size());
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Application, kGame);
  EXPECT_EQ(q->Nonce, 77u);
  // Queries have the fixed size kQuerySize, so a copy one byte short is refused.
  EXPECT_FALSE(DecodeQuery(query.data(), query.size() - 1));
  EXPECT_FALSE(DecodeQuery(answer.data(), answer.size()));
  EXPECT_FALSE(DecodeAnswer(query.data(), query.size()));
  EXPECT_FALSE(DecodeAnswer(answer.data(), answer.size() - 1))
      << "the name length says one byte more";
}

}  // namespace
}  // namespace vantorix::session_wire
