/*
 * Implements the archive reader declared in zlb_archive.h. OpenArchive checksums every byte before
 * the 36-byte trailer, then LoadTable copies the FileEntry table into entries_; the file handle is
 * local to each call and closed when it returns. ExtractFile and ExtractAll reopen the archive by
 * archive_file_name_, get a checked destination from PrepareTarget, then WriteMemberFile applies
 * CheckExtractLimit and streams the member through CopyMember. Table and member sizes are checked
 * against what the file's remaining bytes could yield before anything is reserved or written, and
 * extracted_bytes_ keeps the running total for the open archive.
 */
#include "resources/zlb_archive.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "resources/zlb_inflater.h"
#include "resources/zlb_paths.h"
#include "resources/zlb_source_file.h"

namespace vantorix {
namespace {

// Block sizes for checksumming the archive and for copying or inflating members and a compressed
// table.
constexpr std::size_t kCrcBlock = 10240;
constexpr std::size_t kCopyBlock = 4096;
// Deflate cannot expand a byte of input into more than 1032 bytes of output,
// so a stream of n bytes never yields more than about 1032 * n.  Claims
// beyond that are refused before anything is allocated or written for them.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Puts the number in place of the first "%d"; only the messages that contain one are passed here.
std::string WithNumber(const char* message, int number) {
  std::string text = message;
  text.replace(text.find("%d"), 2, std::to_string(number));
  return text;
}

std::string WithText(const char* message, const std::string& value) {
  std::string text = message;
  text.replace(text.find("%s"), 2, value);
  return text;
}

// Upper bound on what n compressed bytes can inflate to, e.g. 100 bytes give 101 * 1032 = 104232;
// with n = 0 the bound is still 1032.
std::uint64_t MaxInflated(std::uint64_t compressedBytes) {
  return (compressedBytes + 1) * kMaxInflateRatio;
}

// Extracted files are written through a buffer of this size, so that the
// 4096-byte blocks do not each become a system call.
constexpr std::size_t kFileBuffer = 64 * 1024;

// The stream writes through buffer, so the caller keeps it alive until the stream is closed; it is
// set before open, while the stream has done no I/O. A file that cannot be created or truncated is
// reported as a path failure.
void OpenTargetFile(std::ofstream& output, std::vector<char>& buffer, const std::string& file) {
  output.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  output.open(file, std::ios::binary | std::ios::trunc);
  if (!output) throw ZLBArchiveError(zlb_messages::kUnableToCreatePath);
}

// A read failure anywhere while the table is loaded ends in one message.
struct TableUnreadable {};

}  // namespace

TZLBArchive::~TZLBArchive() { CloseArchive(); }

bool TZLBArchive::OpenArchive(const std::string& FileName) {
  // Clearing first means a failure in the checks below leaves no archive open, and it resets
  // extracted_bytes_.
  CloseArchive();
  if (FileName.empty()) return false;
  if (!ZlbRegularFileExists(FileName)) throw ZLBArchiveError(zlb_messages::kArchiveNotFound);

  ZlbSourceFile file;
  if (!file.Open(FileName)) throw ZLBArchiveError(WithText(zlb_messages::kUnableToOpenFile, FileName));
  if (file.Size() < kTrailerSize) throw ZLBArchiveError(zlb_messages::kCorrupted);

  const std::uint64_t covered = file.Size() - kTrailerSize;
  std::array<std::uint8_t, kCrcBlock> block{};
  uLong crc = crc32(0L, Z_NULL, 0);
  // A short read means the file ended or failed while being read, which counts as corruption; e.g.
  // a 25000-byte file covers 24964 bytes, read as two full blocks and then 4484.
  for (std::uint64_t done = 0; done < covered;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kCrcBlock, covered - done));
    const std::size_t got = file.Read(block.data(), want);
    if (got != want) throw ZLBArchiveError(zlb_messages::kCorrupted);
    crc = crc32(crc, block.data(), static_cast<uInt>(got));
    done += got;
  }

  // The sequential reads leave the position right at the trailer, so it is read without a seek.
  std::array<std::uint8_t, kTrailerSize> raw{};
  if (file.Read(raw.data(), raw.size()) != raw.size()) throw ZLBArchiveError(zlb_messages::kCorrupted);
  ArchiveTrailer trailer{};
  std::memcpy(&trailer, raw.data(), sizeof trailer);
  if (trailer.ArchiveCrc != static_cast<std::uint32_t>(crc)) throw ZLBArchiveError(zlb_messages::kCorrupted);

  // LoadTable reads trailer_, so it is stored first; on a table failure CloseArchive clears it
  // again and the caller sees the single kUnableToReadList message.
  archive_file_name_ = FileName;
  trailer_ = trailer;
  try {
    LoadTable(file);
  } catch (const TableUnreadable&) {
    CloseArchive();
    throw ZLBArchiveError(zlb_messages::kUnableToReadList);
  }
  return true;
}

void TZLBArchive::LoadTable(ZlbSourceFile& file) {
  // A count of 0 or less opens an archive with no members, so FileCount returns 0.
  if (trailer_.EntryCount <= 0) return;
  if (trailer_.EntryCount > kMaxArchiveEntries) throw TableUnreadable{};
  const std::uint64_t tableBytes = static_cast<std::uint64_t>(trailer_.EntryCount) * kEntrySize;
  if (trailer_.TableOffset > file.Size()) throw TableUnreadable{};
  const std::uint64_t available = file.Size() - trailer_.TableOffset;
  // A stored table must fit in the bytes from TableOffset to the end of the file, a compressed one
  // in what those bytes can inflate to; e.g. 2 entries need 1064 bytes, so a stored table 500
  // bytes before the end is refused.
  const std::uint64_t limit = trailer_.TableCompressed ? MaxInflated(available) : available;
  if (tableBytes > limit || !file.Seek(trailer_.TableOffset)) throw TableUnreadable{};

  std::vector<std::uint8_t> table;
  if (trailer_.TableCompressed) {
    ZlbInflater inflater(file);
    std::array<std::uint8_t, kCopyBlock> block{};
    // Inflated in blocks of at most 4096 up to exactly tableBytes; a short block means the stream
    // is damaged or ended early.
    while (table.size() < tableBytes) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, tableBytes - table.size()));
      if (inflater.Read(block.data(), want) != want) throw TableUnreadable{};
      table.insert(table.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(want));
    }
  } else {
    table.resize(static_cast<std::size_t>(tableBytes));
    if (file.Read(table.data(), table.size()) != table.size()) throw TableUnreadable{};
  }

  // Each 532-byte record is copied over one FileEntry; its names are decoded later by EntryName
  // and EntryPath.
  entries_.resize(static_cast<std::size_t>(trailer_.EntryCount));
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::memcpy(&entries_[i], table.data() + i * kEntrySize, kEntrySize);
  }
}

// Returns every field to the state of a new reader; an empty archive_file_name_ is what
// RequireOpen treats as closed.
void TZLBArchive::CloseArchive() {
  while (!entries_.empty()) entries_.pop_back();
  entries_.shrink_to_fit();
  trailer_ = ArchiveTrailer{};
  archive_file_name_.clear();
  extracted_bytes_ = 0;
}

void TZLBArchive::RequireOpen() const {
  if (archive_file_name_.empty()) throw ZLBArchiveError(zlb_messages::kNoArchiveOpen);
}

int TZLBArchive::FileCount() const {
  RequireOpen();
  return static_cast<int>(entries_.size());
}

// With no archive open entries_ is empty, so every index ends in kIndexOutOfBounds without a
// RequireOpen call.
FileEntry TZLBArchive::GetFileEntry(int Index) const {
  if (Index < 0 || static_cast<std::size_t>(Index) >= entries_.size()) {
    throw ZLBArchiveError(zlb_messages::kIndexOutOfBounds);
  }
  return entries_[static_cast<std::size_t>(Index)];
}

int TZLBArchive::FindFile(const std::string& Name) const {
  RequireOpen();
  // With SavePaths the drive part is dropped, e.g. "C:\LEV\A.GIF" becomes "\LEV\A.GIF", which must
  // equal a member's Path+Name with ASCII letters lowercased on both sides.
  const std::string key = AsciiLower(ZlbLookupKey(Name, SavePaths));
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (AsciiLower(EntryPath(entries_[i]) + EntryName(entries_[i])) == key) return static_cast<int>(i);
  }
  return -1;
}

std::uint32_t TZLBArchive::CopyMember(ZlbSourceFile& file, int Index, std::ostream& Output,
                                      std::uint64_t& written) {
  const FileEntry entry = GetFileEntry(Index);
  const auto corrupt = [Index] { return ZLBArchiveError(WithNumber(zlb_messages::kFileCorrupt, Index)); };
  if (!file.Seek(entry.Offset)) throw corrupt();
  const std::uint64_t available = entry.Offset <= file.Size() ? file.Size() - entry.Offset : 0;
  // A zlib member may not claim more than the bytes from Offset to the end of the file could
  // inflate to, so a huge Size is refused before anything is written.
  if (!entry.Stored && entry.Size > 0 && static_cast<std::uint64_t>(entry.Size) > MaxInflated(available)) {
    throw corrupt();
  }

  // Blocks are at most 4096 bytes: a Size of 10000 gives 4096, 4096 and 1808. A Size of 0 or less
  // writes nothing and returns the CRC of no bytes, 0.
  std::array<std::uint8_t, kCopyBlock> block{};
  uLong crc = crc32(0L, Z_NULL, 0);
  std::optional<ZlbInflater> inflater;
  if (!entry.Stored) inflater.emplace(file);
  for (std::int64_t remaining = entry.Size; remaining > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(remaining, kCopyBlock));
    std::size_t got = 0;
    if (entry.Stored) {
      // A stored member cut off by the end of the file yields what is there.
      got = file.Read(block.data(), want);
      if (file.Failed()) throw corrupt();
    } else {
      got = inflater->Read(block.data(), want);
      if (got != want) throw corrupt();
    }
    // A cut-off stored member adds only its shorter bytes to written and the CRC, so a CheckCRC
    // comparison sees exactly what was written.
    if (got > 0) {
      Output.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(got));
      if (!Output) throw ZLBArchiveError(WithNumber(zlb_messages::kUnableToWrite, Index));
      written += got;
      crc = crc32(crc, block.data(), static_cast<uInt>(got));
    }
    if (got < want) break;  // only a stored member gets here: the file has ended
    remaining -= static_cast<std::int64_t>(want);
  }
  return static_cast<std::uint32_t>(crc);
}

// Bytes go to a local counter, so streamed members do not count toward ExtractLimit.
bool TZLBArchive::ExtractToStream(int Index, std::ostream& Output) {
  const FileEntry entry = GetFileEntry(Index);
  ZlbSourceFile file;
  if (!file.Open(archive_file_name_)) {
    throw ZLBArchiveError(WithText(zlb_messages::kUnableToOpenFile, archive_file_name_));
  }
  std::uint64_t written = 0;
  const std::uint32_t crc = CopyMember(file, Index, Output, written);
  if (CheckCRC && crc != entry.Crc) throw ZLBArchiveError(WithNumber(zlb_messages::kFailedCrc, Index));
  return true;
}

void TZLBArchive::CheckExtractLimit(int Index) const {
  const FileEntry& entry = entries_[static_cast<std::size_t>(Index)];
  const std::uint64_t claimed = entry.Size > 0 ? static_cast<std::uint64_t>(entry.Size) : 0;
  // extracted_bytes_ never passes ExtractLimit: a member writes at most its
  // Size, and only members that fit are started.
  const std::uint64_t left = ExtractLimit - std::min(extracted_bytes_, ExtractLimit);
  // With the 256 MiB limit and 200 MiB already written, 56 MiB are left and a 60 MiB member is
  // refused as corrupt; a negative Size claims nothing.
  if (claimed > left) throw ZLBArchiveError(WithNumber(zlb_messages::kFileCorrupt, Index));
}

std::uint32_t TZLBArchive::WriteMemberFile(ZlbSourceFile& file, int Index, const std::string& target,
                                           std::vector<char>& buffer) {
  std::ofstream output;
  OpenTargetFile(output, buffer, target);
  CheckExtractLimit(Index);
  const std::uint32_t crc = CopyMember(file, Index, output, extracted_bytes_);
  // The last block may still sit in the buffer; a full disk shows only when
  // it is flushed by closing.
  output.close();
  // A failed flush on close sets the stream's failbit, which this test reads.
  if (!output) throw ZLBArchiveError(WithNumber(zlb_messages::kUnableToWrite, Index));
  return crc;
}

TZLBArchive::Target TZLBArchive::PrepareTarget(const FileEntry& entry, const std::string& Folder) {
  const std::string name = EntryName(entry);
  std::string folder = Folder;
  // Path is accepted only as a relative folder without ".." segments or drive letters, and goes
  // below Folder.
  if (ExtractWithPath) {
    const std::optional<std::string> relative = ZlbSafeRelativeFolder(EntryPath(entry));
    if (!relative) throw ZLBArchiveError(zlb_messages::kUnableToCreatePath);
    if (!relative->empty()) folder += "/" + *relative;
  }
  if (!ZlbIsSafeMemberName(name)) throw ZLBArchiveError(zlb_messages::kUnableToCreatePath);

  // Doubled slashes and a trailing slash go: Folder "tmp/" with Path "lev\a\" gives "tmp//lev/a/"
  // and then "tmp/lev/a".
  folder = ZlbCollapseFolder(folder);
  std::error_code error;
  // The error code is ignored; what counts is that the folder is a directory afterwards, which
  // also holds when it already existed.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) throw ZLBArchiveError(zlb_messages::kUnableToCreatePath);

  Target target;
  target.file = folder + (folder.back() == '/' ? "" : "/") + name;
  // The handler is asked only about files that exist; with no handler, replace stays true and
  // existing files are overwritten.
  if (OnReplaceFile && std::filesystem::exists(target.file, error)) {
    target.replace = false;
    OnReplaceFile(target.file, target.replace);
  }
  return target;
}

void TZLBArchive::ExtractFile(const std::string& Folder, const std::string& Name) {
  RequireOpen();
  // Unlike FindFile there is no lookup key: the lowercased name must equal Path+Name as stored,
  // and the first match wins.
  const std::string wanted = AsciiLower(Name);
  const auto match = std::find_if(entries_.begin(), entries_.end(), [&wanted](const FileEntry& entry) {
    return AsciiLower(EntryPath(entry) + EntryName(entry)) == wanted;
  });
  if (match == entries_.end()) throw ZLBArchiveError(zlb_messages::kFileNotFound);
  const int index = static_cast<int>(match - entries_.begin());

  const Target target = PrepareTarget(*match, Folder);
  if (!target.replace) return;
  ZlbSourceFile file;
  if (!file.Open(archive_file_name_)) {
    throw ZLBArchiveError(WithText(zlb_messages::kUnableToOpenFile, archive_file_name_));
  }
  std::vector<char> buffer(kFileBuffer);
  const std::uint32_t crc = WriteMemberFile(file, index, target.file, buffer);
  // A mismatch is reported only after the file has been written in full.
  if (CheckCRC && crc != match->Crc) throw ZLBArchiveError(WithNumber(zlb_messages::kFailedCrc, index));
}

void TZLBArchive::ExtractAll(const std::string& Folder) {
  RequireOpen();
  ZlbSourceFile file;
  if (!file.Open(archive_file_name_)) {
    throw ZLBArchiveError(WithText(zlb_messages::kUnableToOpenFile, archive_file_name_));
  }
  // One handle and one buffer serve every member, written in table order.
  std::vector<char> buffer(kFileBuffer);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const int index = static_cast<int>(i);
    // A member failing any check throws and ends the run; members written before it stay in the
    // folder.
    const Target target = PrepareTarget(entries_[i], Folder);
    if (!target.replace) continue;
    const std::uint32_t crc = WriteMemberFile(file, index, target.file, buffer);
    // Unlike a single extraction, a whole-archive run reports a CRC mismatch
    // as a damaged member.
    if (CheckCRC && crc != entries_[i].Crc) throw ZLBArchiveError(WithNumber(zlb_messages::kFileCorrupt, index));
    if (OnFileExtracted) OnFileExtracted(target.file);
  }
}

}  // namespace vantorix
