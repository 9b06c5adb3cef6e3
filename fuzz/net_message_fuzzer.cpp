// Fuzz target: records from other players.  A match runs headless with
// the local tank, two remote players and a pickup; the input is cut into
// steps, each a record handed to DXPlayMessage from one of the players (or
// from a stranger), a player joining or leaving, or a match frame.  Every
// record is handed over in a buffer of exactly its size, so reading past
// its end is caught.  Nothing may crash, and nothing may be written outside
// the extraction folder (remote tank names reach the tank loader).

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "combat/player_tank.h"
#include "file_guard.h"
#include "fuzz_game.h"
#include "net/net_match_messages.h"
#include "platform/picture_codec_writers.h"
#include "resources/zlb_format.h"

using namespace vantorix;
using namespace vantorix::fuzzing;

namespace {

constexpr uint32_t kOwnId = 10;
constexpr uint32_t kPlayerIds[] = {kOwnId, 20, 30, 40};  // 40 never joins at first
constexpr size_t kLongestStep = 300;                      // longer than any record

// A session that swallows what is sent.
class DiscardLink : public SessionLink {
 public:
  bool SessionOpen() const override { return true; }
  uint32_t OwnPlayerId() const override { return kOwnId; }
  bool Hosting() const override { return true; }
  void Send(uint32_t, const void*, size_t, bool) override { ++Sent; }
  long Sent = 0;
};

// A tank archive with stored members, so a makeplayer can load a real look.
std::string TankArchive() {
  testing::GifPicture picture;
  picture.Width = 128;
  picture.Height = 64;
  picture.Palette = {{0, 0, 0}, {200, 40, 10}};
  picture.Indices.assign(128 * 64, 1);
  const std::vector<uint8_t> gif_bytes = testing::EncodeGif(picture);
  const std::string gif(gif_bytes.begin(), gif_bytes.end());
  const std::pair<std::string, std::string> members[] = {
      {"INFO.TXT", "7\r\n1\r\n"}, {"TViper.GIF", gif}, {"UViper.GIF", gif}};
  std::string data;
  std::vector<FileEntry> entries;
  for (const auto& [name, bytes] : members) {
    FileEntry entry{};
    SetNameField(entry.Name, name);
    entry.Size = static_cast<int32_t>(bytes.size());
    entry.Offset = static_cast<uint32_t>(data.size());
    entry.Crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    entry.Stored = 1;
    entries.push_back(entry);
    data += bytes;
  }
  ArchiveTrailer trailer{};
  trailer.EntryCount = static_cast<int32_t>(entries.size());
  trailer.TableOffset = static_cast<uint32_t>(data.size());
  for (const FileEntry& entry : entries) data.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  data.append(reinterpret_cast<const char*>(&trailer), sizeof trailer);
  FixArchiveChecksum(data);
  return data;
}

void Frame(HeadlessGame& game) {
  game.Fake.Clock->Advance(16);
  game.Form->GameFrame(16);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TellGuardAboutArtifacts(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Sandbox sandbox;
  static const bool tank_written = [] {
    ::mkdir((sandbox.Program + "TANKS").c_str(), 0700);
    Sandbox::Write(sandbox.Program + "TANKS/Viper.TK", TankArchive());
    return true;
  }();
  static const std::string outside = sandbox.OutsideTempListing();
  (void)tank_written;
  sandbox.ClearTemp();

  HeadlessGame game(sandbox);
  TForm1& form = *game.Form;
  DiscardLink link;
  form.Net = std::make_unique<NetMatchMessages>(form, link);
  form.Level.PictureWidth = 800;
  form.Level.PictureHeight = 600;
  form.Level.StartPositions = {"400,300,0", "200,150,64"};
  form.Options.tankbox.Items = {"Viper"};
  form.Options.tankbox.Select(0);
  form.Match.NetGame = true;
  form.Match.HostGame = true;
  form.Screen = scGame;
  form.ChatLines.assign(9, "");
  form.PlayerSprite->Image = kImgColi3;
  form.PlayerSprite->PlayerName = "Me";
  form.PlayerSprite->SpawnTank();
  form.MakeDecore("repair", 300, 300, 0);
  {
    FileGuard guard(sandbox.Temp, GuardMode::Writes);
    form.DXPlayAddPlayer(SessionPlayer{kOwnId, "Me"});
    form.DXPlayAddPlayer(SessionPlayer{20, "Bob"});
    form.DXPlayAddPlayer(SessionPlayer{30, "Carol"});

    // Steps: an operation byte, two length bytes, then that many bytes.
    size_t at = 0;
    while (size - at >= 3) {
      const uint8_t op = data[at];
      const size_t wanted = (data[at + 1] | (data[at + 2] << 8)) % (kLongestStep + 1);
      at += 3;
      const size_t length = std::min(wanted, size - at);
      switch (op % 8) {
        case 5: form.DXPlayDeletePlayer(SessionPlayer{kPlayerIds[1 + wanted % 3], "Gone"}); break;
        case 6: form.DXPlayAddPlayer(SessionPlayer{kPlayerIds[1 + wanted % 3], "Back"}); break;
        case 7: Frame(game); break;
        default: {
          // Exactly the record's bytes, so ASan sees any read past them.
          std::vector<uint8_t> record(data + at, data + at + length);
          const uint32_t from = kPlayerIds[op % 8 == 4 ? 1 : op % 8];
          form.DXPlayMessage(SessionPlayer{from, "Sender"}, record.data(), record.size());
          at += length;
          break;
        }
      }
    }
    for (int i = 0; i < 3; ++i) Frame(game);
  }
  form.Net = std::make_unique<MatchMessages>();
  RequireUnchangedOutsideTemp(sandbox, outside, "", "a network record");
  return 0;
}
