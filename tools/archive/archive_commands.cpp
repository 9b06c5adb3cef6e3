/*
 * Runs the four vxarchive sub-commands on top of the archive writer and the TZLBArchive reader.
 * Each one turns any std::exception into a stderr line and exit code 1, so main can return the
 * result directly. Create hands everything to WriteArchive, while list, extract and verify each
 * open the archive with their own reader. Extract and verify set CheckCRC before calling
 * OpenArchive.
 */
#include "archive_commands.h"

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <streambuf>

#include "resources/zlb_archive.h"

namespace vantorix::tools {
namespace {

// Swallows everything; verify only needs the reader's CRC check.
class DiscardBuffer : public std::streambuf {
 protected:
  // Reports success for every character and every block, so writes through the stream never set
  // badbit and the sink itself is never why an extraction fails.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Prefixes the message with the tool name and the archive or output path, and returns 1 so callers
// can write return Fail(...).
int Fail(const std::string& what, const std::string& message) {
  std::cerr << "vxarchive: " << what << ": " << message << '\n';
  return 1;
}

}  // namespace

int CreateCommand(const std::string& output, const std::vector<std::string>& files,
                  const ArchiveWriteOptions& options) {
  try {
    WriteArchive(output, files, options);
  } catch (const std::exception& error) {
    return Fail(output, error.what());
  }
  return 0;
}

int ListCommand(const std::string& archive, std::ostream& out) {
  try {
    TZLBArchive reader;
    reader.OpenArchive(archive);
    out << std::left << std::setw(32) << "NAME" << ' ' << std::right << std::setw(10) << "SIZE" << ' '
        << std::left << std::setw(6) << "METHOD" << ' ' << "CRC" << '\n';
    for (int i = 0; i < reader.FileCount(); ++i) {
      const FileEntry entry = reader.GetFileEntry(i);
      // std::hex and the '0' fill are reset after the CRC so the next row's size is again decimal
      // and space-padded; a CRC of 0x1a2b prints as 00001a2b.
      out << std::left << std::setw(32) << (EntryPath(entry) + EntryName(entry)) << ' ' << std::right
          << std::setw(10) << entry.Size << ' ' << std::left << std::setw(6)
          << (entry.Stored ? "stored" : "zlib") << ' ' << std::hex << std::setw(8) << std::setfill('0')
          << std::right << entry.Crc << std::dec << std::setfill(' ') << '\n';
    }
  } catch (const std::exception& error) {
    return Fail(archive, error.what());
  }
  return 0;
}

int ExtractCommand(const std::string& archive, const std::string& folder) {
  try {
    TZLBArchive reader;
    reader.CheckCRC = true;
    reader.OpenArchive(archive);
    reader.ExtractAll(folder);
  } catch (const std::exception& error) {
    return Fail(archive, error.what());
  }
  return 0;
}

int VerifyCommand(const std::string& archive, std::ostream& out) {
  TZLBArchive reader;
  reader.CheckCRC = true;
  try {
    reader.OpenArchive(archive);
  } catch (const std::exception& error) {
    return Fail(archive, error.what());
  }
  int failures = 0;
  // A bad member does not stop the loop: each failing member gets its own message, and the OK line
  // appears only when no member threw.
  for (int i = 0; i < reader.FileCount(); ++i) {
    DiscardBuffer discard;
    std::ostream sink(&discard);
    try {
      reader.ExtractToStream(i, sink);
    } catch (const std::exception& error) {
      ++failures;
      Fail(archive, EntryName(reader.GetFileEntry(i)) + ": " + error.what());
    }
  }
  if (failures > 0) return 1;
  out << archive << ": " << reader.FileCount() << " members OK\n";
  return 0;
}

}  // namespace vantorix::tools
