#pragma once
// Writes an archive in the game's format from files on disk.  The output is
// a pure function of the inputs' names and bytes: no timestamps, zeros in
// every byte the reader does not interpret.

#include <string>
#include <vector>

namespace vantorix::tools {

struct ArchiveWriteOptions {
  bool store = false;        // keep members as they are instead of zlib streams
  bool plain_table = false;  // write the file table uncompressed
};

// Packs each file under its own base name.  Throws std::runtime_error with
// a message on any failure; the output file then does not exist.
void WriteArchive(const std::string& output, const std::vector<std::string>& files,
                  const ArchiveWriteOptions& options);

}  // namespace vantorix::tools
