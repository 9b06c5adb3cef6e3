// Extracting members: data paths, target folders, damaged members, CRC
// checks, replacing files and the names that must never leave the folder.

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "resources/zlb_archive.h"
#include "resources/zlb_fixture_archive.h"

namespace vantorix {
namespace {

using testing::ArchiveErrorOf;
using testing::BitwiseCrc32;
using testing::FixtureArchive;
using testing::FixtureMember;
using testing::ZlibStream;

// The message that every refused destination shares: a folder that cannot be made, and also any
// member name or path that would place a file outside the destination folder.
constexpr const char* kCreatePath = "Unable to create destination path";

// Bytes that do not repeat with any short period, so misplaced blocks show.
std::string Pattern(std::size_t size, unsigned seed = 1) {
  // Each byte comes from a linear congruential step on a 32-bit state, and bits 16 to 23 of the
  // state are kept after the cast to char. A fixed seed gives the same bytes on every run, so
  // expected data can be rebuilt.
  std::string bytes(size, '\0');
  unsigned state = seed;
  for (char& b : bytes) {
    // Unsigned arithmetic wraps modulo 2^32, so the state never overflows into undefined
    // behaviour.
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 16);
  }
  return bytes;
}

// Each test gets a fresh temporary folder from TempFolderTest and one TZLBArchive. Open writes the
// fixture into that folder and opens it, and Out names a subfolder that stays absent until an
// extraction creates it.
class ZlbExtractTest : public testing::TempFolderTest {
 protected:
  // EXPECT rather than ASSERT lets the caller carry on, and the returned path lets a test delete
  // the archive after opening it. Calling Open again rewrites the file and reopens the same
  // reader, which starts a new count for ExtractLimit.
  std::string Open(const FixtureArchive& fixture, const std::string& name = "a.DAT") {
    const std::string file = WriteFile(name, fixture.Build());
    EXPECT_TRUE(reader_.OpenArchive(file));
    return file;
  }
  std::string Out() const { return PathOf("out"); }

  TZLBArchive reader_;
};

// Sizes around the 4096-byte copy block, for both kinds of member.
class ZlbMemberSizeTest : public ZlbExtractTest,
                          public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {};

// The wanted member sits between two neighbours, and the first neighbour is of the other kind. If
// a read starts at the wrong offset or runs past the member's end, it picks up neighbour bytes
// that cannot match.
TEST_P(ZlbMemberSizeTest, ExtractsExactlyTheMemberBytes) {
  const auto [size, stored] = GetParam();
  FixtureArchive fixture;
  fixture.members = {{.name = "before.bin", .data = Pattern(100, 7), .stored = !stored},
                     {.name = "member.bin", .data = Pattern(size), .stored = stored},
                     {.name = "after.bin", .data = Pattern(300, 9), .stored = stored}};
  Open(fixture);
  // With the check on, a single wrong byte would raise an error instead of passing quietly as a
  // short or altered result.
  reader_.CheckCRC = true;
  std::ostringstream stream;
  // Index 1 is member.bin, so the stream path reads from the middle of the data area.
  ASSERT_TRUE(reader_.ExtractToStream(1, stream));
  EXPECT_EQ(stream.str(), fixture.members[1].data);

  // CheckCRC is still on here, so all three members pass the checksum as well as the byte
  // comparison.
  reader_.ExtractAll(Out());
  for (const FixtureMember& m : fixture.members) EXPECT_EQ(ReadFile(Out() + "/" + m.name), m.data) << m.name;
}

// The sizes cover empty data, one byte, one either side of a 4096-byte block, three blocks plus
// 17, and a size of many blocks. Bool() gives stored and compressed for each size, 14 cases in
// all.
INSTANTIATE_TEST_SUITE_P(Sizes, ZlbMemberSizeTest,
                         ::testing::Combine(::testing::Values(0, 1, 4095, 4096, 4097, 3 * 4096 + 17, 200000),
                                            ::testing::Bool()));

TEST_F(ZlbExtractTest, ZeroSizeMemberBecomesAnEmptyFile) {
  FixtureArchive fixture;
  fixture.members = {{.name = "EMPTY.TXT", .data = ""}};
  Open(fixture);
  reader_.ExtractFile(Out(), "EMPTY.TXT");
  ASSERT_TRUE(std::filesystem::is_regular_file(Out() + "/EMPTY.TXT"));
  EXPECT_EQ(std::filesystem::file_size(Out() + "/EMPTY.TXT"), 0u);
}

TEST_F(ZlbExtractTest, DestinationSpellingsGiveOneTargetInsideTheFolder) {
  FixtureArchive fixture;
  fixture.members = {{.name = "AUTO.FFS", .data = "script"}};
  Open(fixture);
  // Every spelling has one or more trailing separators, and the last also has a doubled separator
  // before "out", since PathOf("") already ends with one. All four must name the same folder.
  for (const std::string& folder : {Out(), Out() + "/", Out() + "//", PathOf("") + "/out///"}) {
    // Each spelling starts from an absent folder, and with no handler set the first extraction
    // writes without asking.
    std::filesystem::remove_all(Out());
    std::string seen;
    reader_.OnReplaceFile = nullptr;
    // The lower-case lookup still finds AUTO.FFS, and the file on disk takes the member's own
    // spelling, not the spelling of the lookup.
    reader_.ExtractFile(folder, "auto.ffs");
    EXPECT_EQ(FilesBelow(Out()), std::vector<std::string>{"AUTO.FFS"}) << folder;
    // The name handed to the replace handler is the target with exactly one
    // separator before the member name.
    reader_.OnReplaceFile = [&seen](const std::string& file, bool&) { seen = file; };
    // The file now exists, so this second extraction goes through the replace handler and shows
    // the exact target string.
    reader_.ExtractFile(folder, "AUTO.FFS");
    EXPECT_EQ(seen, Out() + "/AUTO.FFS") << folder;
  }
}

TEST_F(ZlbExtractTest, MissingFoldersAreCreated) {
  FixtureArchive fixture;
  fixture.members = {{.name = "INFO.TXT", .data = "300\r\n5\r\n"}};
  Open(fixture);
  reader_.ExtractAll(PathOf("a/b/c/"));
  EXPECT_EQ(ReadFile(PathOf("a/b/c/INFO.TXT")), "300\r\n5\r\n");
}

// The lookup fails before any folder is made, so the destination never appears.
TEST_F(ZlbExtractTest, UnknownNameCreatesNothing) {
  FixtureArchive fixture;
  fixture.members = {{.name = "AUTO.FFS", .data = "x"}};
  Open(fixture);
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(Out(), "LEVEL.BMP"); }), "File not found in archive");
  EXPECT_FALSE(std::filesystem::exists(Out()));
}

TEST_F(ZlbExtractTest, TwoMembersOfOneNameFirstWinsLookupLaterWinsExtractAll) {
  FixtureArchive fixture;
  // The second member differs only in case and is stored, so a lookup that matched the wrong one
  // would give "second".
  fixture.members = {{.name = "SAME.TXT", .data = "first"}, {.name = "same.txt", .data = "second", .stored = true}};
  Open(fixture);
  // The lookup ignores case, and the first matching member in table order wins.
  reader_.ExtractFile(Out(), "SAME.TXT");
  EXPECT_EQ(ReadFile(Out() + "/SAME.TXT"), "first");

  std::filesystem::remove_all(Out());
  std::vector<std::string> asked;
  reader_.OnReplaceFile = [&asked](const std::string& file, bool& replace) {
    asked.push_back(file);
    replace = true;  // what the game's handler does
  };
  reader_.ExtractAll(Out());
  // On a case-sensitive file system the two spellings are two files, so
  // neither write finds one to replace.
  EXPECT_EQ(asked, std::vector<std::string>{});
  EXPECT_EQ(ReadFile(Out() + "/SAME.TXT"), "first");
  EXPECT_EQ(ReadFile(Out() + "/same.txt"), "second");
}

// The first member's data is longer, so the check on the final content also shows that the
// replaced file is cut to the new length.
TEST_F(ZlbExtractTest, LaterMemberOfIdenticalNameOverwritesTheEarlier) {
  FixtureArchive fixture;
  fixture.members = {{.name = "SAME.TXT", .data = "first and longer"}, {.name = "SAME.TXT", .data = "second"}};
  Open(fixture);
  std::vector<std::string> asked;
  reader_.OnReplaceFile = [&asked](const std::string& file, bool& replace) {
    asked.push_back(file);
    replace = true;
  };
  reader_.ExtractAll(Out());
  // Only the second write finds an existing file, so the handler is asked exactly once.
  EXPECT_EQ(asked, std::vector<std::string>{Out() + "/SAME.TXT"});
  EXPECT_EQ(ReadFile(Out() + "/SAME.TXT"), "second");
}

TEST_F(ZlbExtractTest, ReplaceHandlerDecidesAboutExistingFilesOnly) {
  FixtureArchive fixture;
  fixture.members = {{.name = "OLD.TXT", .data = "new content"}, {.name = "FRESH.TXT", .data = "fresh"}};
  Open(fixture);
  // Only OLD.TXT exists beforehand, so FRESH.TXT is written without a handler call.
  WriteFile("out/OLD.TXT", "old");

  struct Call {
    std::string file;
    bool startedAs;
  };
  std::vector<Call> calls;
  reader_.OnReplaceFile = [&calls](const std::string& file, bool& replace) {
    calls.push_back({file, replace});
    replace = false;
  };
  reader_.ExtractAll(Out());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, Out() + "/OLD.TXT");
  // The handler always receives replace set to false, so a handler that leaves it alone keeps the
  // old file.
  EXPECT_FALSE(calls[0].startedAs);
  EXPECT_EQ(ReadFile(Out() + "/OLD.TXT"), "old");
  EXPECT_EQ(ReadFile(Out() + "/FRESH.TXT"), "fresh");

  // The same handler still refuses, and ExtractFile keeps the file just as ExtractAll did.
  reader_.ExtractFile(Out(), "OLD.TXT");
  EXPECT_EQ(ReadFile(Out() + "/OLD.TXT"), "old");

  // Once the handler agrees, the longer new content replaces "old".
  reader_.OnReplaceFile = [](const std::string&, bool& replace) { replace = true; };
  reader_.ExtractFile(Out(), "OLD.TXT");
  EXPECT_EQ(ReadFile(Out() + "/OLD.TXT"), "new content");
}

TEST_F(ZlbExtractTest, ExtractAllReportsEachFileItWroteOnceItIsWritten) {
  FixtureArchive fixture;
  fixture.members = {{.name = "KEPT.TXT", .data = "new"}, {.name = "A.TXT", .data = "a"},
                     {.name = "B.TXT", .data = "bb"}};
  Open(fixture);
  WriteFile("out/KEPT.TXT", "old");
  reader_.OnReplaceFile = [](const std::string&, bool& replace) { replace = false; };
  std::vector<std::string> reported;
  // The callback reads the file itself. The expected contents show the bytes are already written
  // out when it runs, not still sitting in a buffer.
  reader_.OnFileExtracted = [&](const std::string& file) {
    reported.push_back(file + "=" + ReadFile(file));
  };
  reader_.ExtractAll(Out());
  EXPECT_EQ(reported, (std::vector<std::string>{Out() + "/A.TXT=a", Out() + "/B.TXT=bb"}))
      << "a file left in place is not reported";
}

TEST_F(ZlbExtractTest, WithoutReplaceHandlerExistingFilesAreOverwritten) {
  FixtureArchive fixture;
  fixture.members = {{.name = "OLD.TXT", .data = "new"}};
  Open(fixture);
  // The old content is longer than the new, so the result also proves the file is truncated, not
  // patched in place.
  WriteFile("out/OLD.TXT", "old and much longer");
  reader_.ExtractAll(Out());
  EXPECT_EQ(ReadFile(Out() + "/OLD.TXT"), "new");
}

// A stored member's claimed size is cut to the bytes the file really has after its offset; no
// error is raised. A compressed member past the end is a different case, reported as corrupt
// below.
TEST_F(ZlbExtractTest, StoredMemberCutOffByEndOfFileExtractsShort) {
  FixtureArchive fixture;
  fixture.compressed_table = false;  // keeps the file size when fields change
  fixture.members = {{.name = "CUT.BIN", .data = Pattern(50), .stored = true}};
  // With 50 data bytes, one 532-byte entry and the 36-byte trailer, the file is 618 bytes long, so
  // the new offset is 578.
  const std::string whole = fixture.Build();
  // Point the member at the last 40 bytes of the file (end of the table and
  // the trailer) and claim 5000.
  fixture.members[0].offset = static_cast<std::uint32_t>(whole.size() - 40);
  fixture.members[0].size = 5000;
  const std::string bytes = fixture.Build();
  // The table is fixed-width and uncompressed, so the edited fields leave every position
  // unchanged. The last 40 bytes of this build are what the reader finds at that offset.
  ASSERT_EQ(bytes.size(), whole.size());
  const std::string tail = bytes.substr(bytes.size() - 40);
  Open(fixture);
  std::ostringstream stream;
  // ExtractToStream returns true even though only 40 of the claimed 5000 bytes exist.
  EXPECT_TRUE(reader_.ExtractToStream(0, stream));
  EXPECT_EQ(stream.str(), tail);
  reader_.ExtractAll(Out());
  EXPECT_EQ(ReadFile(Out() + "/CUT.BIN"), tail);

  // No byte lies at or after this offset, so the member yields an empty file. With no handler set,
  // it overwrites the 40-byte file from before.
  fixture.members[0].offset = 0xFFFFFFF0u;  // wholly past the end
  Open(fixture);
  reader_.ExtractAll(Out());
  EXPECT_EQ(ReadFile(Out() + "/CUT.BIN"), "");
}

// Damaged zlib members, each placed at index 2 so the number in the
// message is checked too.
TEST_F(ZlbExtractTest, DamagedZlibMemberIsReportedWithItsIndex) {
  const std::string data = Pattern(20000);
  const std::string stream = ZlibStream(data);
  struct Case {
    const char* what;
    FixtureMember member;
  };
  // Each case damages member index 2 in a different way: a truncated stream, a Size one byte more
  // than the stream decodes to, deflate data without the zlib wrapper, plain bytes, an absurd
  // Size, and an offset beyond the file.
  const Case cases[] = {
      {"stream cut in half", {.name = "BAD.BIN", .data = data, .area = stream.substr(0, stream.size() / 2)}},
      {"stream ends before Size", {.name = "BAD.BIN", .data = data, .size = static_cast<std::int32_t>(data.size() + 1)}},
      {"raw deflate without header", {.name = "BAD.BIN", .data = data, .area = testing::RawDeflate(data)}},
      {"not compressed at all", {.name = "BAD.BIN", .data = data, .area = data}},
      {"Size far beyond what the stream can hold", {.name = "BAD.BIN", .data = data, .size = INT32_MAX}},
      {"offset past the end", {.name = "BAD.BIN", .data = data, .offset = 0xFFFFFFF0u}},
  };
  for (const Case& c : cases) {
    FixtureArchive fixture;
    // Good members on both sides show that the index in the message is the damaged member's
    // position and that the members after it are never reached.
    fixture.members = {{.name = "ONE.TXT", .data = "1"}, {.name = "TWO.TXT", .data = "2"}, c.member,
                       {.name = "FOUR.TXT", .data = "4"}};
    Open(fixture);
    // The folder is cleared each round, so the FOUR.TXT check sees only this round's run.
    std::filesystem::remove_all(Out());
    std::ostringstream out;
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractToStream(2, out); }), "File (2) is corrupt") << c.what;
    // The lower-case lookup still resolves to index 2, and the error carries that table index.
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(Out(), "bad.bin"); }), "File (2) is corrupt") << c.what;
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(Out()); }), "File (2) is corrupt") << c.what;
    // The run stops at the damaged member; earlier files stay.
    EXPECT_EQ(ReadFile(Out() + "/TWO.TXT"), "2") << c.what;
    EXPECT_FALSE(std::filesystem::exists(Out() + "/FOUR.TXT")) << c.what;
    // Memory and disk stay bounded: nothing near the claimed size appears.
    EXPECT_LE(std::filesystem::file_size(Out() + "/BAD.BIN"), data.size()) << c.what;
  }
}

TEST_F(ZlbExtractTest, CrcMismatchIsReportedOnlyWhenChecking) {
  FixtureArchive fixture;
  // Flipping the lowest bit makes the stored CRC wrong while the data stays intact.
  fixture.members = {{.name = "A.TXT", .data = "a"},
                     {.name = "WRONG.TXT", .data = "payload", .crc = BitwiseCrc32("payload") ^ 1u}};
  for (const bool stored : {false, true}) {
    fixture.members[1].stored = stored;
    Open(fixture);
    // Without the check, the data is written as it is, whatever the stored CRC says.
    reader_.CheckCRC = false;
    reader_.ExtractAll(Out());
    EXPECT_EQ(ReadFile(Out() + "/WRONG.TXT"), "payload");

    reader_.CheckCRC = true;
    std::ostringstream out;
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractToStream(1, out); }), "File (1) failed CRC check");
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(Out(), "WRONG.TXT"); }), "File (1) failed CRC check");
    // A whole-archive run names the same fault differently.
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(Out()); }), "File (1) is corrupt");
    // A member with a correct CRC still extracts while the check is on, so the check is made per
    // member.
    EXPECT_NO_THROW(reader_.ExtractFile(Out(), "A.TXT"));
  }
}

// An output that refuses bytes (a full disk) must not pass for success.
TEST_F(ZlbExtractTest, OutputThatRefusesBytesIsReported) {
  // The buffer accepts no bytes: xsputn reports 0 written and overflow reports eof, so any write
  // through the ostream fails.
  class RefusingBuffer : public std::streambuf {
   protected:
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    int_type overflow(int_type) override { return traits_type::eof(); }
  };
  FixtureArchive fixture;
  // B is stored and 9000 bytes long, more than two 4096-byte blocks, so the failure is met on a
  // multi-block write.
  fixture.members = {{.name = "A.TXT", .data = "a"}, {.name = "B.TXT", .data = Pattern(9000), .stored = true}};
  Open(fixture);
  RefusingBuffer refusing;
  std::ostream out(&refusing);
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractToStream(1, out); }), "Unable to write file (1)");
}

// A full disk takes the buffered bytes and fails when they are flushed;
// /dev/full behaves so for every write, and /dev/null is a disk that never
// fills.  A small member fails only at the close, a large one while it is
// written.
TEST_F(ZlbExtractTest, FileThatCannotBeWrittenOutIsReported) {
  if (!std::filesystem::is_character_file("/dev/full") || !std::filesystem::is_character_file("/dev/null")) {
    GTEST_SKIP() << "needs /dev/full and /dev/null";
  }
  struct Case {
    std::size_t size;
    bool stored;
  };
  // Sizes 1 and 100 are the small members that fail only at close, and 200000 fails during the
  // writes, each in both kinds.
  const Case cases[] = {{1, false}, {100, true}, {200000, false}, {200000, true}};
  for (const Case& c : cases) {
    FixtureArchive fixture;
    // The member names become device names under /dev. Both devices already exist, and with no
    // handler set they are opened for writing without asking.
    fixture.members = {{.name = "null", .data = Pattern(c.size), .stored = c.stored},
                       {.name = "full", .data = Pattern(c.size), .stored = c.stored}};
    Open(fixture);
    // Writing to /dev/null succeeds, which shows the later error comes from the device refusing
    // bytes, not from the destination path.
    EXPECT_NO_THROW(reader_.ExtractFile("/dev", "null")) << c.size;
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile("/dev", "full"); }), "Unable to write file (1)") << c.size;
    // ExtractAll writes index 0 to /dev/null first, then fails on index 1.
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll("/dev"); }), "Unable to write file (1)") << c.size;
  }
}

// Four members sharing one data area: whatever the members claim, one open
// archive writes no more than ExtractLimit to files.  The member that would
// pass it is refused before any of its bytes are written.
TEST_F(ZlbExtractTest, MembersSharingOneDataAreaStopAtTheExtractLimit) {
  const std::string data = Pattern(4000);
  FixtureArchive fixture;
  fixture.members = {{.name = "A.BIN", .data = data}};
  for (const char* name : {"B.BIN", "C.BIN", "D.BIN"}) {
    // An empty area and offset 0 make B, C and D point at A's compressed stream, so every member
    // decodes the same 4000 bytes.
    fixture.members.push_back({.name = name, .data = data, .area = "", .offset = 0});
  }
  struct Case {
    std::uint64_t limit;
    int refused;  // index of the first member refused, 4 for none
  };
  // The limit is inclusive. For example, 4000 lets A's 4000 bytes through, but B would bring the
  // total to 8000, so index 1 is refused. A limit of 15999 lets three members through (12000
  // bytes) and refuses D, while 16000 lets all four through.
  const Case cases[] = {{0, 0}, {3999, 0}, {4000, 1}, {7999, 1}, {8000, 2}, {15999, 3}, {16000, 4}};
  const char* names[] = {"A.BIN", "B.BIN", "C.BIN", "D.BIN"};
  for (const Case& c : cases) {
    std::filesystem::remove_all(Out());
    // Reopening starts a new count, so each case measures from zero.
    Open(fixture);
    reader_.ExtractLimit = c.limit;
    const std::string expected =
        c.refused < 4 ? "File (" + std::to_string(c.refused) + ") is corrupt" : "<no error>";
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(Out()); }), expected) << c.limit;
    for (int i = 0; i < 4; ++i) {
      const std::string file = Out() + "/" + names[i];
      if (i < c.refused) {
        EXPECT_EQ(ReadFile(file), data) << c.limit << " " << names[i];
      } else if (i == c.refused) {
        // The refused member's file holds no bytes, and the members after it are never attempted.
        EXPECT_EQ(ReadFile(file), "") << c.limit << " " << names[i];
      } else {
        EXPECT_FALSE(std::filesystem::exists(file)) << c.limit << " " << names[i];
      }
    }
  }
}

TEST_F(ZlbExtractTest, ExtractLimitCountsOverCallsUntilTheArchiveIsOpenedAgain) {
  const std::string data = Pattern(4000);
  FixtureArchive fixture;
  fixture.members = {{.name = "A.BIN", .data = data}, {.name = "B.BIN", .data = data, .area = "", .offset = 0}};
  Open(fixture);
  // With a limit of 10000, A and B take the total to 8000. A third extraction of 4000 would reach
  // 12000, so A is refused, and ExtractAll is refused at index 0 as soon as it starts.
  reader_.ExtractLimit = 10000;
  reader_.ExtractFile(Out(), "A.BIN");
  reader_.ExtractFile(Out(), "B.BIN");
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(Out(), "A.BIN"); }), "File (0) is corrupt");
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(Out()); }), "File (0) is corrupt");

  // Opening again resets the running total, so B extracts in full.
  Open(fixture);
  EXPECT_NO_THROW(reader_.ExtractFile(Out(), "B.BIN"));
  EXPECT_EQ(ReadFile(Out() + "/B.BIN"), data);
}

TEST_F(ZlbExtractTest, ArchiveFileGoneAfterOpenCannotBeExtracted) {
  FixtureArchive fixture;
  fixture.members = {{.name = "A.TXT", .data = "a"}};
  const std::string file = Open(fixture);
  // Every extraction call afterwards fails to open the archive by its path, and the message names
  // that path.
  std::filesystem::remove(file);
  const std::string message = "Unable to open file (" + file + ")";
  std::ostringstream out;
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractToStream(0, out); }), message);
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(Out()); }), message);
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(Out(), "A.TXT"); }), message);
}

TEST_F(ZlbExtractTest, FolderThatCannotBeCreatedIsReported) {
  FixtureArchive fixture;
  fixture.members = {{.name = "A.TXT", .data = "a"}};
  Open(fixture);
  // A plain file stands where a folder would be needed, both as a parent of the destination and as
  // the destination itself.
  const std::string blocker = WriteFile("blocker", "a file where a folder should go");
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(blocker + "/sub"); }), kCreatePath);
  EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(blocker, "A.TXT"); }), kCreatePath);
  // The refusal leaves the blocking file's content untouched.
  EXPECT_EQ(ReadFile(blocker), "a file where a folder should go");
}

// Member names and paths come from outside; none may place a file outside
// the destination folder, and a refused member writes nothing at all.
TEST_F(ZlbExtractTest, NamesThatWouldLeaveTheFolderAreRefused) {
  const std::string escapeTarget = PathOf("escaped");
  // The names try both separators for the parent folder, an absolute path, an absolute path into
  // the test folder itself, nested names with either separator, the dot names, and an empty name.
  const std::string names[] = {"../escaped", "..\\escaped", "/abs", escapeTarget, "a/b", "sub\\x", "..", ".", ""};
  for (const std::string& name : names) {
    FixtureArchive fixture;
    fixture.members = {{.name = name, .data = "evil"}};
    Open(fixture);
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(Out()); }), kCreatePath) << name;
    // ExtractFile is not called with the empty name; ExtractAll alone covers it.
    if (!name.empty()) {
      EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(Out(), name); }), kCreatePath) << name;
    }
    // After each refusal the test folder holds only the archive, so no partial file or folder was
    // left anywhere below it.
    EXPECT_EQ(FilesBelow(PathOf("")), std::vector<std::string>{"a.DAT"}) << name;
  }
  EXPECT_FALSE(std::filesystem::exists("/abs"));
}

TEST_F(ZlbExtractTest, NulInsideNameEndsIt) {
  FixtureArchive fixture;
  // The length byte is raised to 20, and byte 9 becomes NUL followed by "/../../bad". The reader
  // must stop at the NUL and keep GOOD.TXT, not use the full length the byte claims.
  std::string field = FixtureArchive::NameField("GOOD.TXT");
  field[0] = 20;
  field.replace(9, 11, std::string("\0/../../bad", 11));
  fixture.members = {{.name = "", .data = "ok", .raw_name_field = field}};
  Open(fixture);
  reader_.ExtractAll(Out());
  EXPECT_EQ(FilesBelow(Out()), std::vector<std::string>{"GOOD.TXT"});
}

TEST_F(ZlbExtractTest, PathIsIgnoredUnlessExtractingWithPaths) {
  FixtureArchive fixture;
  // ExtractWithPath is left false here, so the escaping path is never consulted.
  fixture.members = {{.name = "x.txt", .data = "deep", .path = "..\\..\\"}};
  Open(fixture);
  reader_.ExtractAll(Out());
  EXPECT_EQ(FilesBelow(PathOf("")), (std::vector<std::string>{"a.DAT", "out/x.txt"}));
}

TEST_F(ZlbExtractTest, ExtractWithPathPlacesMembersBelowTheirPath) {
  FixtureArchive fixture;
  // One path uses backslashes with a trailing separator and one uses forward slashes without one,
  // and z.txt has no path. Both separator styles must give the same nested layout.
  fixture.members = {{.name = "x.txt", .data = "deep", .path = "maps\\one\\"},
                     {.name = "y.txt", .data = "slash", .path = "maps/two"},
                     {.name = "z.txt", .data = "top"}};
  Open(fixture);
  reader_.ExtractWithPath = true;
  // The trailing separator on the destination must not double up with the member path.
  reader_.ExtractAll(Out() + "/");
  EXPECT_EQ(FilesBelow(Out()), (std::vector<std::string>{"maps/one/x.txt", "maps/two/y.txt", "z.txt"}));
  EXPECT_EQ(ReadFile(Out() + "/maps/one/x.txt"), "deep");
  std::filesystem::remove_all(Out());
  // With paths on, the lookup matches path plus name, ignores case and accepts backslashes. The
  // file keeps the member's stored spelling.
  reader_.ExtractFile(Out(), "MAPS\\ONE\\X.TXT");
  EXPECT_EQ(FilesBelow(Out()), std::vector<std::string>{"maps/one/x.txt"});
}

TEST_F(ZlbExtractTest, PathsThatWouldLeaveTheFolderAreRefused) {
  // The paths try parent steps with either separator, parent steps after a real folder, absolute
  // roots, a drive prefix, a bare parent step, and a folder that cancels itself.
  const std::string paths[] = {"..\\", "../", "maps\\..\\..\\", "a/../../", "\\abs\\", "/abs/", "C:\\", "..", "x/.."};
  for (const std::string& path : paths) {
    FixtureArchive fixture;
    fixture.members = {{.name = "x.txt", .data = "evil", .path = path}};
    Open(fixture);
    reader_.ExtractWithPath = true;
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractAll(Out()); }), kCreatePath) << path;
    // The lookup key is the member's path followed by its name, the same key ExtractFile used
    // above.
    EXPECT_EQ(ArchiveErrorOf([&] { reader_.ExtractFile(Out(), path + "x.txt"); }), kCreatePath) << path;
    EXPECT_EQ(FilesBelow(PathOf("")), std::vector<std::string>{"a.DAT"}) << path;
  }
}

}  // namespace
}  // namespace vantorix
