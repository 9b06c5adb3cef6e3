/*
 * Gives the fuzz targets a private sandbox folder and a headless game that runs on a fake platform
 * inside it. Sandbox makes a new temporary root with program, temp and work folders and a few
 * files already in place. OutsideTempListing records every entry outside temp, with its
 * modification time and, for files, mode and size. RequireUnchangedOutsideTemp compares a later
 * listing with an earlier one and aborts on any difference. HeadlessGame builds a form whose
 * folders point into the sandbox, on one reused fake platform reset to fixed values, with
 * synthetic pictures made once; FixArchiveChecksum makes an archive's stored CRC match its bytes,
 * and TellGuardAboutArtifacts passes libFuzzer's artifact flags to the file guard.
 */
#include "fuzz_game.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "file_guard.h"
#include "platform/image_catalogue.h"
#include "platform/temp_folder.h"
#include "resources/zlb_format.h"

namespace vantorix::fuzzing {
namespace {

// Aborts on any failure, also when the folder exists, so every sandbox folder is new.
void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}

// folder must end in a slash, as paths are built by appending names; sorting makes the listing
// independent of readdir order.
void ListBelow(const std::string& folder, const std::string& skipFolder, const std::string& except,
               std::vector<std::string>& lines) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = folder + name;
    // skipFolder carries a trailing slash, as Temp does, so the test adds one before comparing.
    if (path == except || path + "/" == skipFolder) continue;
    struct stat st {};
    // lstat lists a symbolic link itself, not its target; an entry gone between readdir and here
    // is left out.
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // A folder's line holds only its modification time, which changes when entries in it are
      // added, removed or renamed.
      lines.push_back(path + "/ " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
      ListBelow(path + "/", skipFolder, except, lines);
    } else {
      lines.push_back(path + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
    }
  }
}

// The patterned pictures, made once: two patterns side by side where the
// item declares a small pattern size, one where it declares a large one,
// 40 x 40 otherwise; every fourth diagonal band in the item's key colour.
const std::vector<Bitmap565>& SyntheticPictures() {
  static const std::vector<Bitmap565> pictures = [] {
    std::vector<Bitmap565> made;
    for (int i = 0; i < kImageCount; ++i) {
      const ImageCatalogueEntry& entry = kImageCatalogue[static_cast<size_t>(i)];
      // The two level pictures stay empty, and HeadlessGame skips them.
      if (i == kImgBg || i == kImgBgColi) {
        made.emplace_back();
        continue;
      }
      const bool declared = entry.PatternWidth > 0 && entry.PatternHeight > 0;
      // A 32 x 32 pattern (1024 pixels, not over 4096) gives two across, 64 x 32; 64 x 64 still
      // gives 128 x 64; 100 x 100 gives one, 100 x 100.
      const int across = declared && entry.PatternWidth * entry.PatternHeight <= 64 * 64 ? 2 : 1;
      const int width = declared ? across * entry.PatternWidth : 40;
      const int height = declared ? entry.PatternHeight : 40;
      const uint16_t key = Rgb565(entry.KeyColour.R, entry.KeyColour.G, entry.KeyColour.B);
      // When the item's body colour equals its key, another colour is used, so the body is never
      // key.
      const uint16_t colour = static_cast<uint16_t>(0x8410 + 97 * i) == key ? 0x7BEF
                                                                           : static_cast<uint16_t>(0x8410 + 97 * i);
      Bitmap565 picture(width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Row(y)[x] = ((x + y) / 4) % 4 == 0 ? key : colour;
      made.push_back(std::move(picture));
    }
    return made;
  }();
  return pictures;
}

testing::FakePlatform& ReusedPlatform() {
  // One fake is shared by every HeadlessGame; each call resets it to fixed values, so a run does
  // not depend on what earlier inputs left behind.
  static testing::FakePlatform fake;
  fake.Clock->Ms = 0;
  fake.Clock->Second = 0;
  testing::FakeDisplay& screen = *fake.Screen;
  screen.FailInit = false;
  screen.IsFullscreen = false;
  screen.Width = 640;
  screen.Height = 480;
  screen.Flips = 0;
  screen.Inits = 0;
  screen.CursorVisible = true;
  screen.Screenshots.clear();
  screen.InitializeSurface();
  fake.Loop->IdleInstalled = false;
  fake.Loop->CloseRequested = false;
  fake.Input->Next = InputStates{};
  fake.Input->Current = InputStates{};
  fake.Input->Updates = 0;
  fake.Sound->FailInit = false;
  fake.Sound->Loaded.clear();
  fake.Sound->Played.clear();
  fake.Music->Calls.clear();
  fake.Music->Playing.clear();
  fake.Music->Volume = 128;
  fake.Music->Songs.clear();
  fake.Boxes->Messages.clear();
  fake.Boxes->BlockingErrors.clear();
  return fake;
}

}  // namespace

Sandbox::Sandbox() {
  const char* base = std::getenv("TMPDIR");
  // TMPDIR is used only when set and not empty.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantorix-fuzz-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  // Root and its subfolders end in a slash, which ListBelow and the path joins rely on.
  Root = std::string(buffer.data()) + "/";
  Program = Root + "program/";
  Temp = Root + "temp/";
  Work = Root + "work/";
  for (const std::string* folder : {&Program, &Temp, &Work}) MakeFolder(*folder);
  // LEVELS must exist before OTHER.LEV is written into it.
  MakeFolder(Program + "LEVELS");
  // Stand-ins for what a player has around the game.
  Write(Root + "NEIGHBOUR.TXT", "left alone\r\n");
  Write(Program + "Graphics.DAT", "not really an archive");
  Write(Program + "LEVELS/OTHER.LEV", "another level");
  Write(Work + "debug.log", "an older session\r\n");
}

Sandbox::~Sandbox() { RemoveFolderTree(Root); }

void Sandbox::ClearTemp() const {
  // Temp is removed and remade, not emptied; Root itself is never in a listing, so the change to
  // its time does not show.
  RemoveFolderTree(Temp);
  MakeFolder(Temp);
}

std::string Sandbox::Write(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

std::string Sandbox::Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string Sandbox::OutsideTempListing(const std::string& except) const {
  std::vector<std::string> lines;
  // Everything below Root except Temp and the path except, one line each.
  ListBelow(Root, Temp, except, lines);
  std::string listing;
  for (const std::string& line : lines) listing += line + "\n";
  return listing;
}

void RequireUnchangedOutsideTemp(const Sandbox& sandbox, const std::string& listing, const std::string& except,
                                 const char* what) {
  const std::string now = sandbox.OutsideTempListing(except);
  if (now == listing) return;
  std::fprintf(stderr, "\n==SANDBOX== %s changed files outside the extraction folder\nbefore:\n%safter:\n%s", what,
               listing.c_str(), now.c_str());
  // Both listings are printed before aborting, so libFuzzer keeps the input.
  std::abort();
}

HeadlessGame::HeadlessGame(const Sandbox& sandbox) : Fake(ReusedPlatform()) {
  FormEnvironment env;
  env.ProgramDir = sandbox.Program;
  env.TempDir = sandbox.Temp;
  env.Settings = std::make_unique<testing::MemorySettings>();
  env.LogPath = sandbox.Work + "debug.log";
  Form = std::make_unique<TForm1>(Fake.Bundle, std::move(env));
  Form->Log.Enabled = false;
  Form->ProgramDir = sandbox.Program;
  Form->TempDir = sandbox.Temp;
  const std::vector<Bitmap565>& pictures = SyntheticPictures();
  for (int i = 0; i < kImageCount; ++i) {
    // Empty pictures, the level ones, are left unset.
    if (!pictures[static_cast<size_t>(i)].Empty()) Form->ImageList.SetPicture(i, pictures[static_cast<size_t>(i)]);
  }
}

void FixArchiveChecksum(std::string& bytes) {
  // Inputs shorter than a trailer are left unchanged.
  if (bytes.size() < kTrailerSize) return;
  // As in the benchmark's archive writer, the CRC covers everything before the trailer; it goes
  // into the trailer's first four bytes in host byte order.
  const size_t covered = bytes.size() - kTrailerSize;
  const uint32_t crc = static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(covered)));
  // Pins ArchiveCrc as the trailer's first field, where the memcpy writes.
  static_assert(offsetof(ArchiveTrailer, ArchiveCrc) == 0);
  std::memcpy(bytes.data() + covered, &crc, sizeof crc);
}

void TellGuardAboutArtifacts(int argc, char** argv) {
  std::string prefix;
  std::string exact;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // rfind from position 0 tests for a prefix; a later flag overrides an earlier one.
    if (arg.rfind("-artifact_prefix=", 0) == 0) prefix = arg.substr(std::strlen("-artifact_prefix="));
    if (arg.rfind("-exact_artifact_path=", 0) == 0) exact = arg.substr(std::strlen("-exact_artifact_path="));
  }
  // An empty prefix means the working folder; an empty exact path becomes null, meaning none.
  vantorix_guard_set_artifacts(prefix.c_str(), exact.empty() ? nullptr : exact.c_str());
}

}  // namespace vantorix::fuzzing
