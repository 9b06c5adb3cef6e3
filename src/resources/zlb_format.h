#pragma once
// On-disk records of the game's archives (.DAT, .LEV, .TK).  An archive is
// a run of member data areas, a table of FileEntry records and an
// ArchiveTrailer in the last 36 bytes.  All integers are little-endian; the
// records are read by copying the checked bytes into these packed structs.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorix {

static_assert(std::endian::native == std::endian::little,
              "archive records are copied byte for byte; a big-endian build needs explicit decoding");

#pragma pack(push, 1)

struct ArchiveTrailer {
  std::uint32_t ArchiveCrc;       // CRC-32 of every byte before the trailer
  std::int32_t EntryCount;        // 0 or less: no members
  std::uint8_t Reserved8[8];      // not interpreted
  std::uint32_t TableOffset;      // file position of the table
  std::uint8_t TableCompressed;   // nonzero: the table is one zlib stream
  std::uint8_t Reserved21[15];    // not interpreted
};

// A name field is a length byte followed by 255 characters.
constexpr std::size_t kNameFieldSize = 256;

struct FileEntry {
  std::uint8_t Name[kNameFieldSize];
  std::uint8_t Path[kNameFieldSize];  // joined directly in front of Name
  std::int32_t Size;                  // bytes the member yields
  std::uint8_t Reserved516[4];        // not interpreted
  std::uint32_t Offset;               // file position of the data area
  std::uint32_t Crc;                  // CRC-32 of the extracted bytes
  std::uint8_t Stored;                // nonzero: data kept as is; 0: zlib stream
  std::uint8_t Reserved529[3];        // not interpreted
};

#pragma pack(pop)

constexpr std::size_t kTrailerSize = 36;
constexpr std::size_t kEntrySize = 532;

static_assert(sizeof(ArchiveTrailer) == kTrailerSize);
static_assert(offsetof(ArchiveTrailer, ArchiveCrc) == 0);
static_assert(offsetof(ArchiveTrailer, EntryCount) == 4);
static_assert(offsetof(ArchiveTrailer, Reserved8) == 8);
static_assert(offsetof(ArchiveTrailer, TableOffset) == 16);
static_assert(offsetof(ArchiveTrailer, TableCompressed) == 20);
static_assert(offsetof(ArchiveTrailer, Reserved21) == 21);

static_assert(sizeof(FileEntry) == kEntrySize);
static_assert(offsetof(FileEntry, Name) == 0);
static_assert(offsetof(FileEntry, Path) == 256);
static_assert(offsetof(FileEntry, Size) == 512);
static_assert(offsetof(FileEntry, Reserved516) == 516);
static_assert(offsetof(FileEntry, Offset) == 520);
static_assert(offsetof(FileEntry, Crc) == 524);
static_assert(offsetof(FileEntry, Stored) == 528);
static_assert(offsetof(FileEntry, Reserved529) == 529);

// The text of a name field: as many characters as the length byte gives,
// never past the field, and ending early at a NUL byte.
std::string NameFieldText(const std::uint8_t (&field)[kNameFieldSize]);

// Fills a name field from text; false when the text does not fit.
bool SetNameField(std::uint8_t (&field)[kNameFieldSize], const std::string& text);

inline std::string EntryName(const FileEntry& entry) { return NameFieldText(entry.Name); }
inline std::string EntryPath(const FileEntry& entry) { return NameFieldText(entry.Path); }

}  // namespace vantorix
