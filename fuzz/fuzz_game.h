#pragma once
// What both fuzz targets share: a private folder tree for the game's files,
// a headless main window on the fake platform, and the checks that the
// game touched nothing but its extraction folder.

#include <cstdint>
#include <memory>
#include <string>

#include "shell/form.h"
#include "support/fake_platform.h"

namespace vantorix::fuzzing {

// ROOT/program/ (the program folder), ROOT/temp/ (the extraction folder)
// and ROOT/work/, made once per process under $TMPDIR or /tmp and removed
// at exit.  A few files outside temp/ stand for everything the game must
// leave alone.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // All with a trailing separator.
  std::string Root, Program, Temp, Work;

  // Empties the extraction folder (subfolders too).
  void ClearTemp() const;
  // Writes a file and returns its path.
  static std::string Write(const std::string& path, const std::string& bytes);
  static std::string Read(const std::string& path);

  // Every file and folder below Root but outside temp/, with its size and
  // modification time, one per line; `except` (a path) is left out.
  std::string OutsideTempListing(const std::string& except = "") const;
};

// Aborts with `what` when `listing` differs from the sandbox's listing now.
void RequireUnchangedOutsideTemp(const Sandbox& sandbox, const std::string& listing,
                                 const std::string& except, const char* what);

// A main window as the game makes it, on fakes: no display, sound or
// music, settings in memory, the debug log off.  Every image item but the
// two level pictures holds a small patterned picture of its pattern size,
// so that sprites made by a level have a size and something to draw.
// The fakes are made once per process and put back into their first state
// for every window (fresh surfaces each time would make the fuzzer spend
// its time on page faults).
struct HeadlessGame {
  explicit HeadlessGame(const Sandbox& sandbox);
  testing::FakePlatform& Fake;
  std::unique_ptr<TForm1> Form;
};

// Sets the archive checksum in the trailer of `bytes` (if it has one) to
// the checksum of the bytes before it, so that the fuzzer reaches the file
// table and the members instead of stopping at the checksum test.
void FixArchiveChecksum(std::string& bytes);

}  // namespace vantorix::fuzzing
