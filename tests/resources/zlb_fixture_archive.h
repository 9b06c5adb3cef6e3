#pragma once
// A tiny archive writer for the reader's tests.  It lays every field out by
// its byte position and computes CRC-32 with its own bitwise loop, so it
// shares neither the reader's record structs nor its checksum call: a
// mistake in one shows up as a disagreement with the other.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "resources/zlb_archive.h"

namespace vantorix::testing {

inline std::uint32_t BitwiseCrc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string ZlibStream(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  const int status = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                               reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 6);
  EXPECT_EQ(status, Z_OK);
  out.resize(size);
  return out;
}

// Deflate data without the two-byte zlib header and the Adler-32 trailer.
inline std::string RawDeflate(const std::string& data) {
  const std::string wrapped = ZlibStream(data);
  return wrapped.substr(2, wrapped.size() - 6);
}

inline void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint32_t GetLe32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])) << (8 * i);
  return value;
}

struct FixtureMember {
  std::string name{};
  std::string data{};
  bool stored = false;
  std::string path{};
  // Overrides for damaged archives.
  std::optional<std::string> area{};      // data area bytes instead of the encoded data
  std::optional<std::int32_t> size{};     // Size field instead of data.size()
  std::optional<std::uint32_t> crc{};     // Crc field instead of the data's CRC
  std::optional<std::uint32_t> offset{};  // Offset field instead of the area's position
  std::optional<std::string> raw_name_field{};  // all 256 bytes of the Name field
};

struct FixtureArchive {
  std::vector<FixtureMember> members;
  bool compressed_table = true;
  std::optional<std::int32_t> entry_count;
  std::optional<std::uint32_t> table_offset;
  std::optional<std::string> table_bytes;  // the stored table instead of the encoded one

  static std::string NameField(const std::string& text) {
    std::string field(256, '\0');
    field[0] = static_cast<char>(text.size());
    field.replace(1, text.size(), text);
    return field;
  }

  std::string Build() const {
    std::string bytes;
    std::string table;
    for (const FixtureMember& m : members) {
      const std::size_t position = bytes.size();
      bytes += m.area ? *m.area : (m.stored ? m.data : ZlibStream(m.data));
      std::string entry(532, '\0');
      entry.replace(0, 256, m.raw_name_field ? *m.raw_name_field : NameField(m.name));
      entry.replace(256, 256, NameField(m.path));
      PutLe32(entry, 512, static_cast<std::uint32_t>(m.size ? *m.size : static_cast<std::int32_t>(m.data.size())));
      PutLe32(entry, 520, m.offset ? *m.offset : static_cast<std::uint32_t>(position));
      PutLe32(entry, 524, m.crc ? *m.crc : BitwiseCrc32(m.data));
      entry[528] = m.stored ? 1 : 0;
      table += entry;
    }
    const std::size_t table_position = bytes.size();
    bytes += table_bytes ? *table_bytes : (compressed_table ? ZlibStream(table) : table);
    std::string trailer(36, '\0');
    PutLe32(trailer, 0, BitwiseCrc32(bytes));
    PutLe32(trailer, 4, static_cast<std::uint32_t>(entry_count ? *entry_count : static_cast<std::int32_t>(members.size())));
    PutLe32(trailer, 16, table_offset ? *table_offset : static_cast<std::uint32_t>(table_position));
    trailer[20] = compressed_table ? 1 : 0;
    return bytes + trailer;
  }
};

// After editing bytes before the trailer, makes the archive CRC fit again so
// that only the edited field is wrong.
inline void RefreshArchiveCrc(std::string& archive) {
  PutLe32(archive, archive.size() - 36, BitwiseCrc32(archive.substr(0, archive.size() - 36)));
}

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vxzlb_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::string PathOf(const std::string& name) const { return (root_ / name).string(); }

  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    const std::string path = PathOf(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Every file below a folder, as paths relative to it.
  static std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, ignored)) {
      if (item.is_regular_file()) found.push_back(std::filesystem::relative(item.path(), folder).string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  std::filesystem::path root_;
};

}  // namespace vantorix::testing

namespace vantorix::testing {

// The message of the archive error that `action` raises, or "<no error>".
template <class Action>
std::string ArchiveErrorOf(Action&& action) {
  try {
    action();
  } catch (const ZLBArchiveError& error) {
    return error.what();
  }
  return "<no error>";
}

}  // namespace vantorix::testing
