// vxarchive: makes, lists, extracts and checks the game's archives.

#include <iostream>
#include <string>
#include <vector>

#include "archive_commands.h"

namespace {

// Kept apart from 1, which every command returns on failure, so a script can tell a bad command
// line from a failed run.
constexpr int kUsageError = 2;

constexpr const char* kUsage = R"(usage:
  vxarchive create [--store] [--plain-table] OUT FILE...
  vxarchive list ARCHIVE
  vxarchive extract ARCHIVE DIR
  vxarchive verify ARCHIVE
  vxarchive --help
)";

constexpr const char* kHelp = R"(
create   packs each FILE under its own base name: zlib streams by default,
         kept as they are with --store; the file table is one zlib stream
         unless --plain-table is given.  Same inputs give identical bytes.
list     shows name, size, method (zlib/stored) and CRC-32 of every member.
extract  writes every member into DIR, checking each member's CRC-32.
verify   checks the archive's CRC-32 and every member's CRC-32.

Archive layout (little-endian): member data areas from position 0, then the
file table (532-byte entries: name 256, path 256, size 4, unused 4, offset 4,
CRC-32 4, stored flag 1, unused 3), then a 36-byte trailer at the end (CRC-32
of every byte before it 4, entry count 4, unused 8, table offset 4, table
compressed flag 1, unused 15).  Names are a length byte and 255 characters.

Exit codes: 0 done, 1 failed (message on stderr), 2 usage error.
)";

int Usage(const std::string& problem) {
  std::cerr << "vxarchive: " << problem << "\n" << kUsage;
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  // Drops argv[0], so args[0] is the command and the counts below include it: list and verify take
  // exactly 2 arguments, extract 3.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage << kHelp;
    return 0;
  }

  if (command == "create") {
    vantorix::tools::ArchiveWriteOptions options;
    std::size_t next = 1;
    // Options are read only up to the first argument not starting with --; that one is OUT and
    // everything after it is a file, so create --store out a --plain-table packs a and
    // --plain-table.
    for (; next < args.size() && args[next].starts_with("--"); ++next) {
      if (args[next] == "--store") {
        options.store = true;
      } else if (args[next] == "--plain-table") {
        options.plain_table = true;
      } else {
        return Usage("unknown option " + args[next]);
      }
    }
    // Reached when only options follow create, as in create --store.
    if (next >= args.size()) return Usage("create needs an output archive");
    const std::string output = args[next];
    const std::vector<std::string> files(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end());
    if (files.empty()) return Usage("create needs at least one file");
    return vantorix::tools::CreateCommand(output, files, options);
  }
  if (command == "list") {
    if (args.size() != 2) return Usage("list takes one archive");
    return vantorix::tools::ListCommand(args[1], std::cout);
  }
  if (command == "extract") {
    if (args.size() != 3) return Usage("extract takes an archive and a folder");
    return vantorix::tools::ExtractCommand(args[1], args[2]);
  }
  if (command == "verify") {
    if (args.size() != 2) return Usage("verify takes one archive");
    return vantorix::tools::VerifyCommand(args[1], std::cout);
  }
  // Any other first argument, including an option given before the command, ends here with exit
  // code 2.
  return Usage("unknown command " + command);
}
