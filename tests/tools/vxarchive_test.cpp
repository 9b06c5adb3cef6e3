// The archive tool, run as the build made it: what it packs must come back
// byte for byte through the game's reader, and verify must notice damage.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "resources/zlb_archive.h"
#include "resources/zlb_fixture_archive.h"

#ifndef VXARCHIVE_PATH
// Unless the build passes a path, the tool is expected in the archive folder under the build tree.
#define VXARCHIVE_PATH VANTORIX_BINARY_DIR "/tools/archive/vxarchive"
#endif

namespace vantorix {
namespace {

using testing::BitwiseCrc32;
using testing::GetLe32;
using testing::RefreshArchiveCrc;

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Wraps the text in single quotes for the shell, and each embedded quote closes, escapes and
// reopens: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Deterministic for a given seed, so archives built from these inputs can be compared byte for
// byte. Even indices cycle through bytes, and odd indices take the top byte of a linear
// congruential state.
std::string Contents(const std::string& bytes, std::size_t size, unsigned seed) {
  std::string data(size, '\0');
  unsigned state = seed;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    // Half text-like, half noise, so both compress differently.
    data[i] = i % 2 ? static_cast<char>(state >> 24) : bytes[i % bytes.size()];
  }
  return data;
}

class VxarchiveTest : public testing::TempFolderTest {
 protected:
  // Order matters: tests use inputs_[0] for the playlist, [2] for the empty file and [3] for
  // AUTO.FFS, and the archive's members follow this argument order. AUTO.FFS sits in a subfolder,
  // but only its file name is archived.
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(VXARCHIVE_PATH)) << "build the vxarchive target first";
    inputs_ = {
        WriteFile("in/playlist.txt", "menu.mod,Menu\r\nm1.mod,First\r\n"),
        WriteFile("in/LEVEL.BMP", Contents("BM level ", 70000, 3)),
        WriteFile("in/empty.txt", ""),
        WriteFile("in/sub/AUTO.FFS", Contents("SETSTART 1,2\r\n", 5000, 4)),
    };
  }

  // Output goes to the same two files on every call, so each result holds only this run; a run
  // ended by a signal gets exit code -1.
  RunResult Run(const std::string& arguments) const {
    const std::string out = PathOf("stdout.txt");
    const std::string err = PathOf("stderr.txt");
    const std::string command =
        Quoted(VXARCHIVE_PATH) + " " + arguments + " >" + Quoted(out) + " 2>" + Quoted(err);
    const int status = std::system(command.c_str());
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
  }

  // Each path comes with its own leading space, so the list appends directly after the archive
  // argument.
  std::string InputList() const {
    std::string list;
    for (const std::string& input : inputs_) list += " " + Quoted(input);
    return list;
  }

  std::vector<std::string> inputs_;
};

TEST_F(VxarchiveTest, EveryCreateModeRoundTripsThroughTheReader) {
  struct Mode {
    const char* flags;
    bool stored;
    bool compressedTable;
  };
  // All four combinations of the two flags; each round overwrites pack.DAT but extracts into its
  // own folder, for example "outzc" for the default mode.
  const Mode modes[] = {{"", false, true}, {"--store", true, true}, {"--plain-table", false, false},
                        {"--store --plain-table", true, false}};
  for (const Mode& mode : modes) {
    const std::string archive = PathOf("pack.DAT");
    const RunResult created = Run(std::string("create ") + mode.flags + " " + Quoted(archive) + InputList());
    ASSERT_EQ(created.exit_code, 0) << mode.flags << created.err;

    TZLBArchive reader;
    reader.CheckCRC = true;
    ASSERT_TRUE(reader.OpenArchive(archive)) << mode.flags;
    EXPECT_EQ(reader.Trailer().TableCompressed != 0, mode.compressedTable) << mode.flags;
    ASSERT_EQ(reader.FileCount(), static_cast<int>(inputs_.size())) << mode.flags;
    for (int i = 0; i < reader.FileCount(); ++i) {
      const std::string& input = inputs_[static_cast<std::size_t>(i)];
      const FileEntry entry = reader.GetFileEntry(i);
      EXPECT_EQ(EntryName(entry), std::filesystem::path(input).filename().string());
      // Members keep no folder, including the one from in/sub.
      EXPECT_EQ(EntryPath(entry), "");
      EXPECT_EQ(entry.Stored != 0, mode.stored) << mode.flags;
      // The stored CRC must match a plain bitwise CRC-32 of the original bytes, in every mode.
      EXPECT_EQ(entry.Crc, BitwiseCrc32(ReadFile(input)));
    }
    const std::string out = PathOf(std::string("out") + (mode.stored ? "s" : "z") + (mode.compressedTable ? "c" : "p"));
    reader.ExtractAll(out);
    for (const std::string& input : inputs_) {
      EXPECT_EQ(ReadFile(out + "/" + std::filesystem::path(input).filename().string()), ReadFile(input))
          << mode.flags << " " << input;
    }
  }
}

// The archive must depend only on the content and order of the inputs, never on timestamps or on
// where the inputs live.
TEST_F(VxarchiveTest, SameInputsGiveIdenticalBytes) {
  ASSERT_EQ(Run("create " + Quoted(PathOf("one.DAT")) + InputList()).exit_code, 0);
  // A later modification time and another copy of the inputs change nothing.
  std::filesystem::last_write_time(inputs_[0], std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  std::filesystem::copy(PathOf("in"), PathOf("copy"), std::filesystem::copy_options::recursive);
  std::string copies;
  for (const std::string& input : inputs_) {
    copies += " " + Quoted(PathOf("copy/" + std::filesystem::relative(input, PathOf("in")).string()));
  }
  ASSERT_EQ(Run("create " + Quoted(PathOf("two.DAT")) + copies).exit_code, 0);
  const std::string one = ReadFile(PathOf("one.DAT"));
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(one, ReadFile(PathOf("two.DAT")));
}

TEST_F(VxarchiveTest, BytesTheReaderIgnoresAreZero) {
  ASSERT_EQ(Run("create --plain-table " + Quoted(PathOf("p.DAT")) + InputList()).exit_code, 0);
  const std::string bytes = ReadFile(PathOf("p.DAT"));
  // The trailer is the archive's last 36 bytes; its first four hold the CRC-32 of everything
  // before it.
  const std::size_t trailer = bytes.size() - 36;
  EXPECT_EQ(GetLe32(bytes, trailer), BitwiseCrc32(bytes.substr(0, trailer)));
  for (std::size_t i : {8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(bytes[trailer + i], 0) << "trailer byte " << i;
  for (std::size_t i = 21; i < 36; ++i) EXPECT_EQ(bytes[trailer + i], 0) << "trailer byte " << i;

  // Offset 16 of the trailer holds where the table starts; with a plain table the 532-byte entries
  // sit directly before the trailer, so four inputs put it 2128 bytes earlier.
  const std::size_t table = GetLe32(bytes, trailer + 16);
  ASSERT_EQ(table + inputs_.size() * 532, trailer);
  for (std::size_t e = 0; e < inputs_.size(); ++e) {
    const std::size_t entry = table + e * 532;
    const auto nameLength = static_cast<unsigned char>(bytes[entry]);
    // Entry byte 0 is the name length and the name follows; the rest of the first 256 bytes must
    // be zero, and so must the 256-byte path.
    for (std::size_t i = 1 + nameLength; i < 256; ++i) ASSERT_EQ(bytes[entry + i], 0) << "name padding " << i;
    for (std::size_t i = 256; i < 512; ++i) ASSERT_EQ(bytes[entry + i], 0) << "empty path " << i;
    for (std::size_t i : {516, 517, 518, 519, 529, 530, 531}) EXPECT_EQ(bytes[entry + i], 0) << "entry byte " << i;
  }
}

TEST_F(VxarchiveTest, VerifyPassesIntactArchivesAndCatchesFlippedBytes) {
  const std::string archive = PathOf("v.DAT");
  ASSERT_EQ(Run("create --store " + Quoted(archive) + InputList()).exit_code, 0);
  const RunResult intact = Run("verify " + Quoted(archive));
  EXPECT_EQ(intact.exit_code, 0) << intact.err;
  EXPECT_EQ(intact.err, "");

  std::string bytes = ReadFile(archive);
  // Inside the second member (LEVEL.BMP, stored after the short playlist).
  bytes[200] = static_cast<char>(bytes[200] ^ 0x01);
  WriteFile("flipped.DAT", bytes);
  const RunResult flipped = Run("verify " + Quoted(PathOf("flipped.DAT")));
  EXPECT_EQ(flipped.exit_code, 1);
  EXPECT_NE(flipped.err.find("The archive file appears to be corrupted"), std::string::npos) << flipped.err;

  // With the archive checksum mended, only the member's own CRC is wrong.
  RefreshArchiveCrc(bytes);
  WriteFile("mended.DAT", bytes);
  const RunResult mended = Run("verify " + Quoted(PathOf("mended.DAT")));
  EXPECT_EQ(mended.exit_code, 1);
  EXPECT_NE(mended.err.find("LEVEL.BMP"), std::string::npos) << mended.err;
  // Members are counted from 0, so LEVEL.BMP is file 1, and the intact playlist must not be named.
  EXPECT_NE(mended.err.find("File (1) failed CRC check"), std::string::npos) << mended.err;
  EXPECT_EQ(mended.err.find("playlist.txt"), std::string::npos) << mended.err;
}

TEST_F(VxarchiveTest, ListShowsEveryMember) {
  const std::string archive = PathOf("l.DAT");
  ASSERT_EQ(Run("create " + Quoted(archive) + " " + Quoted(inputs_[0]) + " " + Quoted(inputs_[2])).exit_code, 0);
  const RunResult listed = Run("list " + Quoted(archive));
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  // The listed CRC is eight lowercase hex digits padded with zeros.
  std::ostringstream crc;
  crc << std::hex;
  crc.width(8);
  crc.fill('0');
  crc << BitwiseCrc32(ReadFile(inputs_[0]));
  std::istringstream lines(listed.out);
  std::string header, first, second;
  // The first line is a header, and then each member gets one line in archive order, with name,
  // size, method and CRC separated by whitespace.
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  std::istringstream fields(first);
  std::string name, size, method, shownCrc;
  fields >> name >> size >> method >> shownCrc;
  EXPECT_EQ(name, "playlist.txt");
  EXPECT_EQ(size, std::to_string(ReadFile(inputs_[0]).size()));
  EXPECT_EQ(method, "zlib");
  EXPECT_EQ(shownCrc, crc.str());
  EXPECT_EQ(second.substr(0, 9), "empty.txt");
}

TEST_F(VxarchiveTest, ExtractWritesEveryMember) {
  const std::string archive = PathOf("x.DAT");
  ASSERT_EQ(Run("create " + Quoted(archive) + InputList()).exit_code, 0);
  ASSERT_EQ(Run("extract " + Quoted(archive) + " " + Quoted(PathOf("x"))).exit_code, 0);
  // Extraction flattens sub/AUTO.FFS into the target folder; the expected list is in byte order,
  // capitals first.
  EXPECT_EQ(FilesBelow(PathOf("x")), (std::vector<std::string>{"AUTO.FFS", "LEVEL.BMP", "empty.txt", "playlist.txt"}));
  EXPECT_EQ(ReadFile(PathOf("x/AUTO.FFS")), ReadFile(inputs_[3]));
}

TEST_F(VxarchiveTest, ExitCodesTellUsageFromFailure) {
  struct Case {
    std::string arguments;
    int exit_code;
  };
  const std::string out = Quoted(PathOf("out.DAT"));
  // Exit code 2 marks a refused command line, 1 a failure while working, and 0 help. A folder or
  // the same file named twice counts as a failure.
  const Case cases[] = {
      {"", 2},
      {"frobnicate", 2},
      {"create " + out, 2},
      {"create --squash " + out + InputList(), 2},
      {"list", 2},
      {"verify a b", 2},
      {"extract only-one", 2},
      {"--help", 0},
      {"create " + out + " " + Quoted(PathOf("no-such-file")), 1},
      {"create " + out + " " + Quoted(PathOf("in")), 1},
      {"create " + out + " " + Quoted(inputs_[0]) + " " + Quoted(inputs_[0]), 1},
      {"verify " + Quoted(PathOf("no-such.DAT")), 1},
      {"list " + Quoted(PathOf("no-such.DAT")), 1},
      {"extract " + Quoted(PathOf("no-such.DAT")) + " " + Quoted(PathOf("x")), 1},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments;
    if (c.exit_code != 0) {
      // Every refusal or failure must explain itself on stderr.
      EXPECT_NE(result.err, "") << c.arguments;
    }
    // A failed or refused create leaves no archive behind.
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.DAT"))) << c.arguments;
  }
}

}  // namespace
}  // namespace vantorix
