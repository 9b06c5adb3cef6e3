// Opening archives, the file table and member lookup.

#include "resources/zlb_archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>

#include "resources/zlb_fixture_archive.h"

namespace vantorix {
namespace {

using testing::ArchiveErrorOf;
using testing::BitwiseCrc32;
using testing::FixtureArchive;
using testing::FixtureMember;
using testing::PutLe32;
using testing::RefreshArchiveCrc;

// ArchiveErrorOf yields the thrown message, and these texts are compared exactly.
constexpr const char* kCorrupted = "The archive file appears to be corrupted";
constexpr const char* kNoArchive = "No archive is currently open";
constexpr const char* kListUnreadable = "Unable to read archive file list";

// Two compressed members surround one stored member, so both extraction paths are tested.
// compressedTable chooses whether the file table itself is deflated.
FixtureArchive ThreeMembers(bool compressedTable) {
  FixtureArchive archive;
  archive.compressed_table = compressedTable;
  archive.members = {
      {.name = "LEVEL.BMP", .data = std::string(9000, 'L') + "end", .stored = false},
      {.name = "AUTO.FFS", .data = "SETSTART 10,20\r\n", .stored = true},
      {.name = "COLI.BMP", .data = std::string(5000, '\x7f'), .stored = false},
  };
  return archive;
}

// A closed reader has an empty file name and refuses FileCount with the no-archive message. Its
// trailer reads as all zero fields.
void ExpectNothingOpen(const TZLBArchive& reader) {
  EXPECT_EQ(reader.ArchiveFileName(), "");
  EXPECT_EQ(ArchiveErrorOf([&] { reader.FileCount(); }), kNoArchive);
  const ArchiveTrailer& trailer = reader.Trailer();
  EXPECT_EQ(trailer.ArchiveCrc, 0u);
  EXPECT_EQ(trailer.EntryCount, 0);
  EXPECT_EQ(trailer.TableOffset, 0u);
  EXPECT_EQ(trailer.TableCompressed, 0);
}

// Extracts a member into memory, checking that ExtractToStream reports success.
std::string Extracted(TZLBArchive& reader, int index) {
  std::ostringstream out;
  EXPECT_TRUE(reader.ExtractToStream(index, out));
  return out.str();
}

class ZlbOpenTest : public testing::TempFolderTest {};

TEST(ZlbFixtureTest, ChecksumIsTheStandardCrc32) {
  // 0xCBF43926 is the published CRC-32 check value for "123456789", and empty input gives 0.
  EXPECT_EQ(BitwiseCrc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(BitwiseCrc32(""), 0u);
}

// The name field is a length byte followed by up to 255 characters.
TEST(ZlbFormatTest, NameFieldStopsAtLengthByteOrNulAndNeverLeavesTheField) {
  FileEntry entry{};
  const std::string full(255, 'x');
  ASSERT_TRUE(SetNameField(entry.Name, full));
  // Path follows the name field directly, so an overrun would append "P" to the name read back.
  entry.Path[0] = 'P';  // would join the name if the field were overrun
  EXPECT_EQ(EntryName(entry), full);

  const std::string withNul("AB\0CD", 5);
  // The length byte claims 5 characters, but the NUL at the third one ends the name at "AB".
  entry.Name[0] = 5;
  std::memcpy(entry.Name + 1, withNul.data(), withNul.size());
  EXPECT_EQ(EntryName(entry), "AB");

  // 256 characters cannot fit the length byte, so the field is refused rather than cut short.
  EXPECT_FALSE(SetNameField(entry.Name, std::string(256, 'y')));
}

TEST_F(ZlbOpenTest, OpenReadsTrailerAndEntriesAsWritten) {
  const FixtureArchive fixture = ThreeMembers(true);
  const std::string bytes = fixture.Build();
  const std::string file = WriteFile("pack.DAT", bytes);
  TZLBArchive reader;
  ASSERT_TRUE(reader.OpenArchive(file));
  EXPECT_EQ(reader.ArchiveFileName(), file);
  EXPECT_EQ(reader.FileCount(), 3);
  // The archive CRC covers every byte before the final 36-byte trailer.
  EXPECT_EQ(reader.Trailer().ArchiveCrc, BitwiseCrc32(bytes.substr(0, bytes.size() - 36)));
  EXPECT_EQ(reader.Trailer().TableCompressed, 1);
  for (int i = 0; i < 3; ++i) {
    const FixtureMember& expected = fixture.members[static_cast<std::size_t>(i)];
    const FileEntry entry = reader.GetFileEntry(i);
    EXPECT_EQ(EntryName(entry), expected.name);
    EXPECT_EQ(entry.Size, static_cast<std::int32_t>(expected.data.size()));
    EXPECT_EQ(entry.Crc, BitwiseCrc32(expected.data));
    // Stored is an integer flag; any nonzero value means the member was not deflated.
    EXPECT_EQ(entry.Stored != 0, expected.stored);
    EXPECT_EQ(Extracted(reader, i), expected.data);
  }
}

// Table compression changes only how the table is kept. The entries compare equal byte for byte,
// and so do the extracted members.
TEST_F(ZlbOpenTest, CompressedAndPlainTablesGiveIdenticalMembers) {
  TZLBArchive compressed;
  TZLBArchive plain;
  ASSERT_TRUE(compressed.OpenArchive(WriteFile("c.DAT", ThreeMembers(true).Build())));
  ASSERT_TRUE(plain.OpenArchive(WriteFile("p.DAT", ThreeMembers(false).Build())));
  EXPECT_EQ(plain.Trailer().TableCompressed, 0);
  ASSERT_EQ(compressed.FileCount(), plain.FileCount());
  for (int i = 0; i < plain.FileCount(); ++i) {
    const FileEntry a = compressed.GetFileEntry(i);
    const FileEntry b = plain.GetFileEntry(i);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "entry " << i;
    EXPECT_EQ(Extracted(compressed, i), Extracted(plain, i));
  }
}

// Any changed byte before the trailer fails the archive check, wherever it is.
class ZlbCorruptByteTest : public ZlbOpenTest, public ::testing::WithParamInterface<double> {};

// The parameter, from 0 to 1, picks a byte from 0 to covered-1, and XOR with 0x20 flips one bit
// there. For example, 1.0 hits the last byte before the trailer.
TEST_P(ZlbCorruptByteTest, ChangedByteFailsOpenAndLeavesNothingOpen) {
  std::string bytes = ThreeMembers(true).Build();
  const std::size_t covered = bytes.size() - 36;
  const auto at = static_cast<std::size_t>(GetParam() * static_cast<double>(covered - 1));
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);

  TZLBArchive reader;
  // A good archive is opened first, showing that a failed open also closes the one already open.
  ASSERT_TRUE(reader.OpenArchive(WriteFile("good.DAT", ThreeMembers(true).Build())));
  const std::string bad = WriteFile("bad.DAT", bytes);
  EXPECT_EQ(ArchiveErrorOf([&] { reader.OpenArchive(bad); }), kCorrupted) << "byte " << at;
  ExpectNothingOpen(reader);
}

// First byte, inside the first member, the table, and the last byte before
// the trailer.
INSTANTIATE_TEST_SUITE_P(Positions, ZlbCorruptByteTest, ::testing::Values(0.0, 0.1, 0.5, 0.95, 1.0));

// Archive errors derive from GameError, so callers catching GameError also catch them.
TEST_F(ZlbOpenTest, ArchiveErrorsAreGameErrors) {
  TZLBArchive reader;
  EXPECT_THROW(reader.OpenArchive(PathOf("missing.DAT")), GameError);
}

// A folder with the archive's name counts as not found. Twenty zero bytes are fewer than the
// 36-byte trailer, so the file is reported as corrupted.
TEST_F(ZlbOpenTest, OpenFailuresCarryTheirMessagesAndLeaveNothingOpen) {
  const std::string missing = PathOf("missing.DAT");
  std::filesystem::create_directory(PathOf("folder.DAT"));
  const std::string tiny = WriteFile("tiny.DAT", std::string(20, '\0'));
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {missing, "Archive file not found"},
      {PathOf("folder.DAT"), "Archive file not found"},
      {tiny, kCorrupted},
  };
  for (const Case& c : cases) {
    TZLBArchive reader;
    EXPECT_EQ(ArchiveErrorOf([&] { reader.OpenArchive(c.file); }), c.message) << c.file;
    ExpectNothingOpen(reader);
  }
}

// An empty name returns false instead of throwing, yet still closes the previous archive.
TEST_F(ZlbOpenTest, EmptyNameReturnsFalseAndClosesThePreviousArchive) {
  TZLBArchive reader;
  ASSERT_TRUE(reader.OpenArchive(WriteFile("a.DAT", ThreeMembers(true).Build())));
  EXPECT_FALSE(reader.OpenArchive(""));
  ExpectNothingOpen(reader);
}

// The second open discards the first table, so its members are no longer found. FindFile ignores
// case.
TEST_F(ZlbOpenTest, OpeningAnotherArchiveReplacesTheTable) {
  FixtureArchive other;
  other.members = {{.name = "ONLY.TXT", .data = "x"}};
  TZLBArchive reader;
  ASSERT_TRUE(reader.OpenArchive(WriteFile("a.DAT", ThreeMembers(true).Build())));
  const std::string second = WriteFile("b.DAT", other.Build());
  ASSERT_TRUE(reader.OpenArchive(second));
  EXPECT_EQ(reader.ArchiveFileName(), second);
  EXPECT_EQ(reader.FileCount(), 1);
  EXPECT_EQ(reader.FindFile("AUTO.FFS"), -1);
  EXPECT_EQ(reader.FindFile("only.txt"), 0);
}

// After closing, GetFileEntry reports an index out of bounds rather than a missing archive. A
// second close does nothing.
TEST_F(ZlbOpenTest, CloseEmptiesEverythingAndMayBeRepeated) {
  TZLBArchive reader;
  ASSERT_TRUE(reader.OpenArchive(WriteFile("a.DAT", ThreeMembers(true).Build())));
  reader.CloseArchive();
  ExpectNothingOpen(reader);
  EXPECT_EQ(ArchiveErrorOf([&] { reader.GetFileEntry(0); }), "Index out of bounds");
  EXPECT_NO_THROW(reader.CloseArchive());
}

// A count of zero or below opens as an empty archive; every lookup, even of an empty name, returns
// -1.
TEST_F(ZlbOpenTest, ZeroOrNegativeEntryCountMeansNoMembers) {
  for (const std::int32_t count : {0, -1, INT_MIN}) {
    FixtureArchive fixture = ThreeMembers(true);
    fixture.entry_count = count;
    TZLBArchive reader;
    ASSERT_TRUE(reader.OpenArchive(WriteFile("zero.DAT", fixture.Build()))) << count;
    EXPECT_EQ(reader.FileCount(), 0);
    for (const char* name : {"AUTO.FFS", "LEVEL.BMP", "", "x"}) EXPECT_EQ(reader.FindFile(name), -1) << name;
  }
}

// An archive with no members opens with either table form, and ExtractAll on it does not throw.
TEST_F(ZlbOpenTest, ArchiveWithoutMembersOpens) {
  FixtureArchive empty;
  for (const bool compressed : {true, false}) {
    empty.compressed_table = compressed;
    TZLBArchive reader;
    ASSERT_TRUE(reader.OpenArchive(WriteFile("empty.DAT", empty.Build())));
    EXPECT_EQ(reader.FileCount(), 0);
    EXPECT_NO_THROW(reader.ExtractAll(PathOf("out")));
  }
}

// Tables that claim more than they hold, or more than the file could hold,
// are refused with the table message and leave the reader closed.
TEST_F(ZlbOpenTest, TableThatCannotBeReadIsRefused) {
  struct Case {
    const char* what;
    bool compressed;
    std::optional<std::int32_t> count;
    std::optional<std::uint32_t> tableOffset;
    std::optional<std::string> tableBytes;
  };
  // Each case overrides one trailer field or the raw table bytes. The last case is a deflate
  // stream without its zlib header, which is refused like other non-zlib data.
  const Case cases[] = {
      {"compressed stream ends early", true, 4, {}, {}},
      {"plain table runs past the end", false, 4, {}, {}},
      {"huge count, compressed", true, INT32_MAX, {}, {}},
      {"huge count, plain", false, INT32_MAX, {}, {}},
      {"table offset past the end", true, {}, 0xFFFFFF00u, {}},
      {"table offset past the end, plain", false, {}, 0xFFFFFF00u, {}},
      {"table is not a zlib stream", true, {}, {}, std::string(600, 'j')},
      {"table is raw deflate", true, {}, {}, testing::RawDeflate(std::string(3 * 532, '\0'))},
  };
  for (const Case& c : cases) {
    FixtureArchive fixture = ThreeMembers(c.compressed);
    fixture.entry_count = c.count;
    fixture.table_offset = c.tableOffset;
    fixture.table_bytes = c.tableBytes;
    TZLBArchive reader;
    EXPECT_EQ(ArchiveErrorOf([&] { reader.OpenArchive(WriteFile("t.DAT", fixture.Build())); }), kListUnreadable)
        << c.what;
    ExpectNothingOpen(reader);
  }
}

// A table of zero entries deflates to almost nothing, so the count in the
// trailer alone decides what the table costs to read.  One entry past the
// limit is refused; the limit itself still opens.
TEST_F(ZlbOpenTest, EntryCountBeyondTheLimitIsRefused) {
  struct Case {
    std::int32_t count;
    const char* message;
  };
  // "<no error>" is what ArchiveErrorOf gives when nothing throws, so the count at
  // kMaxArchiveEntries must open and one more must fail.
  const Case cases[] = {{kMaxArchiveEntries, "<no error>"}, {kMaxArchiveEntries + 1, kListUnreadable}};
  for (const Case& c : cases) {
    FixtureArchive fixture;
    fixture.entry_count = c.count;
    // The table is count times 532 zero bytes deflated, which stays small, so only the trailer's
    // count can hit the limit.
    fixture.table_bytes = testing::ZlibStream(std::string(static_cast<std::size_t>(c.count) * 532, '\0'));
    TZLBArchive reader;
    EXPECT_EQ(ArchiveErrorOf([&] { reader.OpenArchive(WriteFile("many.DAT", fixture.Build())); }), c.message)
        << c.count;
    if (c.count <= kMaxArchiveEntries) {
      EXPECT_EQ(reader.FileCount(), c.count);
    } else {
      ExpectNothingOpen(reader);
    }
  }
}

// Each call is refused without an open archive, and extraction does not even create the target
// folder.
TEST_F(ZlbOpenTest, CallsWithoutAnOpenArchiveAreRefused) {
  TZLBArchive reader;
  EXPECT_EQ(ArchiveErrorOf([&] { reader.FileCount(); }), kNoArchive);
  EXPECT_EQ(ArchiveErrorOf([&] { reader.FindFile("AUTO.FFS"); }), kNoArchive);
  EXPECT_EQ(ArchiveErrorOf([&] { reader.ExtractFile(PathOf("out"), "AUTO.FFS"); }), kNoArchive);
  EXPECT_EQ(ArchiveErrorOf([&] { reader.ExtractAll(PathOf("out")); }), kNoArchive);
  EXPECT_FALSE(std::filesystem::exists(PathOf("out")));
}

TEST_F(ZlbOpenTest, EntryIndexMustLieInsideTheTable) {
  TZLBArchive reader;
  ASSERT_TRUE(reader.OpenArchive(WriteFile("a.DAT", ThreeMembers(true).Build())));
  // Negative, one past the last entry, and both int extremes are all rejected by both calls.
  for (const int index : {-1, 3, INT_MAX, INT_MIN}) {
    EXPECT_EQ(ArchiveErrorOf([&] { reader.GetFileEntry(index); }), "Index out of bounds") << index;
    std::ostringstream out;
    EXPECT_EQ(ArchiveErrorOf([&] { reader.ExtractToStream(index, out); }), "Index out of bounds") << index;
  }
  // Errors leave the reader usable: a valid index still returns its entry.
  EXPECT_EQ(EntryName(reader.GetFileEntry(2)), "COLI.BMP");
}

// Every option is off by default and OnReplaceFile holds no callable.
TEST(ZlbDefaultsTest, OptionsStartOff) {
  const TZLBArchive reader;
  EXPECT_FALSE(reader.ExtractWithPath);
  EXPECT_FALSE(reader.CheckCRC);
  EXPECT_FALSE(reader.SavePaths);
  EXPECT_FALSE(static_cast<bool>(reader.OnReplaceFile));
  EXPECT_EQ(reader.ArchiveFileName(), "");
}

class ZlbFindFileTest : public ZlbOpenTest {
 protected:
  void SetUp() override {
    ZlbOpenTest::SetUp();
    FixtureArchive fixture;
    // The members test lookup: two names that differ only in case, a Latin-1 byte, a member with a
    // folder path, and a UTF-8 name.
    fixture.members = {
        {.name = "AUTO.FFS", .data = "first"},
        {.name = "\xC4RGER.TXT", .data = "latin-1 capital A umlaut"},
        {.name = "a.txt", .data = "in maps", .path = "maps\\"},
        {.name = "auto.ffs", .data = "second of the same name"},
        {.name = "\xC3\x84.txt", .data = "utf-8 capital A umlaut"},
    };
    ASSERT_TRUE(reader_.OpenArchive(WriteFile("find.DAT", fixture.Build())));
  }
  TZLBArchive reader_;
};

TEST_F(ZlbFindFileTest, MatchesAsciiLettersWithoutRegardToCaseOnly) {
  struct Case {
    std::string name;
    int index;
  };
  const Case cases[] = {
      {"AUTO.FFS", 0},
      {"auto.ffs", 0},  // first of two members with one name
      {"Auto.Ffs", 0},
      {"AUTO.FF", -1},
      {"AUTO.FFS ", -1},
      {"\xC4RGER.TXT", 1},
      {"\xC4rger.txt", 1},
      {"\xE4RGER.TXT", -1},  // small a umlaut is not folded
      {"\xC3\x84.TXT", 4},
      {"\xC3\xA4.txt", -1},
      {"maps\\a.txt", 2},
      {"MAPS\\A.TXT", 2},
      {"a.txt", -1},  // members are found by Path followed by Name
      {"C:maps\\a.txt", -1},
      {"", -1},
  };
  // Only ASCII letters are folded: 0xC4 and 0xE4 differ by 0x20 like letters but are not matched.
  // A member is found by its Path followed by its Name, so "a.txt" alone misses member 2. With
  // duplicate names, the first one wins.
  for (const Case& c : cases) EXPECT_EQ(reader_.FindFile(c.name), c.index) << c.name;
}

// With SavePaths set, a leading drive such as "C:" is dropped before matching. Names without a
// drive are matched as given.
TEST_F(ZlbFindFileTest, SavePathsDropsTheDrivePart) {
  reader_.SavePaths = true;
  EXPECT_EQ(reader_.FindFile("C:maps\\a.txt"), 2);
  EXPECT_EQ(reader_.FindFile("d:MAPS\\A.TXT"), 2);
  EXPECT_EQ(reader_.FindFile("C:AUTO.FFS"), 0);
  EXPECT_EQ(reader_.FindFile("maps\\a.txt"), 2);
  // Only the folder part loses its drive: a name without one is unchanged.
  EXPECT_EQ(reader_.FindFile("a.txt"), -1);
}

}  // namespace
}  // namespace vantorix
