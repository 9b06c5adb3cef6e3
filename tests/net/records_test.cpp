// The wire form of the game's records: sizes, byte-exact encodings, text
// fields that keep their zero, and reads that never run past a record.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/records.h"

namespace vantorix {
namespace {

template <class R>
std::string Bytes(const R& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// "01 02 ff" -> bytes; the rest of a record up to `size` is zeros.
std::string Hex(const std::string& text, size_t size) {
  std::string bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 3) bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  bytes.resize(size, '\0');
  return bytes;
}

TEST(Records, EveryKindEncodesToItsExactBytes) {
  const struct {
    const char* Name;
    std::string Encoded;
    std::string Expected;
  } cases[] = {
      {"explode", Bytes(MakeKindRecord(_msg_explode)), Hex("01 00 00 00", 4)},
      {"incstartpos", Bytes(MakeKindRecord(_msg_incstartpos)), Hex("02 00 00 00", 4)},
      {"addfrag", Bytes(MakeKindRecord(_msg_addfrag)), Hex("04 00 00 00", 4)},
      {"showgoodies", Bytes(MakeKindRecord(_msg_showgoodies)), Hex("0a 00 00 00", 4)},
      // Only the low 8 bits of the limit travel.
      {"setfraglimit 300", Bytes(MakeFragLimitRecord(300)), Hex("03 00 00 00 2c 00 00 00", 8)},
      {"setfraglimit 0", Bytes(MakeFragLimitRecord(0)), Hex("03 00 00 00 00 00 00 00", 8)},
      {"position", Bytes(MakePositionRecord(255, 3, -5, 70000)),
       Hex("05 00 00 00 ff 00 03 00 fb ff ff ff 70 11 01 00", 16)},
      // Directions are 16 bits wide: larger values wrap.
      {"position wrapping", Bytes(MakePositionRecord(65535, 32768, 0, -50000)),
       Hex("05 00 00 00 ff ff 00 80 00 00 00 00 b0 3c ff ff", 16)},
      {"statusinfo", Bytes(MakeStatusInfoRecord(65535)), Hex("06 00 00 00 ff ff 00 00", 8)},
      {"fire rocket", Bytes(MakeFireRecord(2, 100, -2, 200)),
       Hex("08 00 00 00 02 00 00 00 64 00 00 00 fe ff ff ff c8 00 00 00", 20)},
      {"makeplayer", Bytes(MakeTankRecord(_msg_makeplayer, 1, "Viper")),
       Hex("07 00 00 00 01 56 69 70 65 72 00", 264)},
      {"tankinfo", Bytes(MakeTankRecord(_msg_tankinfo, 0, "Ab")), Hex("0c 00 00 00 00 41 62 00", 264)},
      {"chat", Bytes(MakeTextRecord(_msg_chat, "hi!")), Hex("09 00 00 00 68 69 21 00", 260)},
      {"fragend", Bytes(MakeTextRecord(_msg_fragend, "P")), Hex("0b 00 00 00 50 00", 260)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Encoded, c.Expected) << c.Name;
}

TEST(Records, KnownKindsHaveTheirSizesOthersNone) {
  const struct {
    int32_t Kind;
    std::optional<size_t> Size;
  } cases[] = {{0, std::nullopt}, {-1, std::nullopt}, {13, std::nullopt}, {INT32_MIN, std::nullopt},
               {1, 4}, {2, 4}, {3, 8}, {4, 4}, {5, 16}, {6, 8}, {7, 264}, {8, 20}, {9, 260},
               {10, 4}, {11, 260}, {12, 264}};
  for (const auto& c : cases) EXPECT_EQ(RecordSize(c.Kind), c.Size) << c.Kind;
}

TEST(Records, ShortRecordsAreNotRead) {
  const std::string position = Bytes(MakePositionRecord(1, 2, 3, 4));
  EXPECT_FALSE(ReadRecord<PositionRecord>(position.data(), 15));
  EXPECT_FALSE(ReadRecord<PositionRecord>(nullptr, 16));
  EXPECT_FALSE(RecordKind(position.data(), 3));
  ASSERT_TRUE(ReadRecord<PositionRecord>(position.data(), 16));
  EXPECT_EQ(ReadRecord<PositionRecord>(position.data(), 16)->Y, 4);
  EXPECT_EQ(RecordKind(position.data(), 4), _msg_position);
}

TEST(Records, TextFieldsKeepTheirZeroAndStopAtIt) {
  // A sender cuts a long text to 255 characters and ends it with a zero.
  const TextRecord long_chat = MakeTextRecord(_msg_chat, std::string(300, 'x'));
  EXPECT_EQ(ReadTextField(long_chat.Text), std::string(255, 'x'));
  EXPECT_EQ(long_chat.Text[255], '\0');
  EXPECT_EQ(ReadTextField(MakeTextRecord(_msg_chat, std::string(255, 'y')).Text), std::string(255, 'y'));

  TextRecord received{};
  std::memcpy(received.Text, "ab\0cd", 5);
  EXPECT_EQ(ReadTextField(received.Text), "ab");
  // A field without any zero yields what a well-formed one could hold.
  std::memset(received.Text, 'z', sizeof received.Text);
  EXPECT_EQ(ReadTextField(received.Text), std::string(255, 'z'));
}

TEST(Records, ControlCharactersAreShownAsSpaces) {
  EXPECT_EQ(PrintableText(std::string("a\tb\nc\rd\x1b[2J\x7f") + "\xe9"), "a b c d [2J \xe9");
}

}  // namespace
}  // namespace vantorix
