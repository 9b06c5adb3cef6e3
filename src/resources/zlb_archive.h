#pragma once
// The reader of the game's packed data.  It opens an archive, checks its
// CRC-32, keeps the file table in memory and extracts members as files into
// a folder; the archive file itself is only open during OpenArchive and
// during each extraction.  Every failure is a ZLBArchiveError whose text is
// one of the messages listed below.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "resources/zlb_format.h"

namespace vantorix {

class ZlbSourceFile;

class ZLBArchiveError : public GameError {
 public:
  using GameError::GameError;
};

namespace zlb_messages {
inline constexpr const char* kArchiveNotFound = "Archive file not found";
inline constexpr const char* kUnableToOpenFile = "Unable to open file (%s)";
inline constexpr const char* kCorrupted = "The archive file appears to be corrupted";
inline constexpr const char* kUnableToReadList = "Unable to read archive file list";
inline constexpr const char* kNoArchiveOpen = "No archive is currently open";
inline constexpr const char* kIndexOutOfBounds = "Index out of bounds";
inline constexpr const char* kFileNotFound = "File not found in archive";
inline constexpr const char* kUnableToCreatePath = "Unable to create destination path";
inline constexpr const char* kFileCorrupt = "File (%d) is corrupt";
inline constexpr const char* kFailedCrc = "File (%d) failed CRC check";
inline constexpr const char* kUnableToWrite = "Unable to write file (%d)";
}  // namespace zlb_messages

// Level and tank archives are passed between players, so what one may make
// the reader do is bounded.  The shipped archives hold at most 92 members
// and extract to at most 13 MB; both limits leave room for far larger
// levels and packs.
//
// The entry count sizes the table the reader allocates and inflates (532
// bytes an entry, so 35 MB at this limit); a larger count is refused
// before anything is read.
inline constexpr std::int32_t kMaxArchiveEntries = 65536;
// Members may point at the same data, so a small archive could otherwise
// write any amount to the extraction folder.  This is the most one open
// archive writes to files, over all ExtractFile and ExtractAll calls.
inline constexpr std::uint64_t kMaxExtractedBytes = std::uint64_t{256} * 1024 * 1024;

class TZLBArchive {
 public:
  // Asked before an existing file is overwritten; Replace starts false.
  using TReplaceFileEvent = std::function<void(const std::string& FileName, bool& Replace)>;

  TZLBArchive() = default;
  ~TZLBArchive();
  TZLBArchive(const TZLBArchive&) = delete;
  TZLBArchive& operator=(const TZLBArchive&) = delete;

  // Closes any open archive, then opens, checks and loads the named one.
  // False only for an empty name; every other failure throws.
  bool OpenArchive(const std::string& FileName);
  void CloseArchive();

  int FileCount() const;
  FileEntry GetFileEntry(int Index) const;
  // Index of the first member whose Path+Name matches (ASCII letters
  // without regard to case), or -1.
  int FindFile(const std::string& Name) const;

  // Writes the member's bytes to Output; true on success.
  bool ExtractToStream(int Index, std::ostream& Output);
  void ExtractFile(const std::string& Folder, const std::string& Name);
  void ExtractAll(const std::string& Folder);

  const std::string& ArchiveFileName() const { return archive_file_name_; }
  const ArchiveTrailer& Trailer() const { return trailer_; }

  bool ExtractWithPath = false;  // place members below Folder + their Path
  bool CheckCRC = false;         // compare each extracted member with its Crc
  bool SavePaths = false;        // FindFile drops the drive part of the name
  // Bytes one open archive may write to files; a member that would pass it
  // is refused as corrupt.  Counted afresh by each OpenArchive.
  std::uint64_t ExtractLimit = kMaxExtractedBytes;
  TReplaceFileEvent OnReplaceFile;
  // Called by ExtractAll after each member it wrote, so a long extraction
  // can let a caller do what must not wait (keep a network session alive).
  std::function<void(const std::string& FileName)> OnFileExtracted;

 private:
  struct Target {
    std::string file;
    bool replace = true;
  };

  void RequireOpen() const;
  void LoadTable(ZlbSourceFile& file);
  Target PrepareTarget(const FileEntry& entry, const std::string& Folder);
  // Copies or inflates one member from the already opened archive file,
  // adding every byte written to `written`.  Returns the CRC-32 of the
  // bytes written.
  std::uint32_t CopyMember(ZlbSourceFile& file, int Index, std::ostream& Output, std::uint64_t& written);
  // Writes one member to its target file and checks that the file was
  // really written, including the last buffered bytes.  Returns the CRC-32.
  std::uint32_t WriteMemberFile(ZlbSourceFile& file, int Index, const std::string& target,
                                std::vector<char>& buffer);
  // Refuses a member whose size would take this archive's files past
  // ExtractLimit.
  void CheckExtractLimit(int Index) const;

  std::string archive_file_name_;
  ArchiveTrailer trailer_{};
  std::vector<FileEntry> entries_;
  std::uint64_t extracted_bytes_ = 0;  // written to files since OpenArchive
};

}  // namespace vantorix
