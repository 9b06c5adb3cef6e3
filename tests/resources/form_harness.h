#pragma once
// A headless main window for the resource and intro tests, with scratch
// program, extraction and working folders, plus small writers for the
// files the game reads: archives, GIF pictures and WAVE samples.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/image_catalogue.h"
#include "platform/picture_codec_writers.h"
#include "resources/zlb_format.h"
#include "shell/form.h"
#include "support/fake_platform.h"
#include "support/scratch_folder.h"

namespace vantorix::testing {

using ArchiveMember = std::pair<std::string, std::string>;  // name, bytes

// Writes an archive of stored members with a plain file table: the
// simplest form the reader accepts, so a test controls every member.
inline void WriteTestArchive(const std::string& path, const std::vector<ArchiveMember>& members) {
  std::string data;
  std::vector<FileEntry> entries;
  for (const auto& [name, bytes] : members) {
    FileEntry entry{};
    if (!SetNameField(entry.Name, name)) throw std::runtime_error("member name too long");
    entry.Size = static_cast<int32_t>(bytes.size());
    entry.Offset = static_cast<uint32_t>(data.size());
    entry.Crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    entry.Stored = 1;
    entries.push_back(entry);
    data += bytes;
  }
  ArchiveTrailer trailer{};
  trailer.EntryCount = static_cast<int32_t>(entries.size());
  trailer.TableOffset = static_cast<uint32_t>(data.size());
  trailer.TableCompressed = 0;
  for (const FileEntry& entry : entries) data.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  trailer.ArchiveCrc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  data.append(reinterpret_cast<const char*>(&trailer), sizeof trailer);
  std::ofstream(path, std::ios::binary) << data;
}

// A one-colour GIF picture of the given size.
inline std::string SolidGif(int width, int height, RgbTriple colour) {
  GifPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Palette = {colour, RgbTriple{0, 0, 0}};
  picture.Indices.assign(static_cast<size_t>(width) * height, 0);
  const std::vector<uint8_t> bytes = EncodeGif(picture);
  return std::string(bytes.begin(), bytes.end());
}

// A short silent RIFF WAVE file (8-bit mono); the fake sound device only
// records paths, the real one would play it.
inline std::string SilentWave() {
  std::string body = "WAVEfmt ";
  const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  body += u32(16) + u16(1) + u16(1) + u32(11025) + u32(11025) + u16(1) + u16(8);
  body += "data" + u32(16) + std::string(16, '\x80');
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Runs a test body in a chosen working folder and returns afterwards.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) {
    char buffer[4096];
    previous_ = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
  }
  ~WorkingFolder() { (void)::chdir(previous_.c_str()); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::string previous_;
};

// The window with debug logging on and its folders set as the first
// activation would set them, without running the activation itself.
class FormHarness {
 public:
  explicit FormHarness(const std::string& program_subfolder = "") {
    FormEnvironment env;
    env.Args = {"DEBUG"};
    ProgramDir = Program.Path() + program_subfolder;
    if (!program_subfolder.empty()) Program.Write(program_subfolder + ".keep", "");
    env.ProgramDir = ProgramDir;
    env.TempDir = Temp.Path();
    env.Settings = std::make_unique<MemorySettings>();
    env.LogPath = Work / "debug.log";
    Form = std::make_unique<TForm1>(Fake.Bundle, std::move(env));
    Form->Log.Enabled = true;
    Form->ProgramDir = ProgramDir;
    Form->TempDir = Temp.Path();
    Fake.Screen->InitializeSurface();
  }

  std::vector<std::string> LogLines() const {
    if (!FileExists(Work / "debug.log")) return {};
    return ReadTextLines(Work / "debug.log");
  }
  std::string LastLogLine() const {
    const auto lines = LogLines();
    return lines.empty() ? std::string() : lines.back();
  }
  // The extraction folder's entries, for checking what was left behind.
  std::vector<std::string> TempEntries() const { return ListFolder(Temp.Path(), ""); }

  Bitmap565& Surface() { return Fake.Screen->Surface; }

  ScratchFolder Program, Temp, Work;
  std::string ProgramDir;
  FakePlatform Fake;
  std::unique_ptr<TForm1> Form;
};

}  // namespace vantorix::testing
