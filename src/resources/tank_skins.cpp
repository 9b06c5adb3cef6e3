// Loading a tank type's pictures into a free pair of image items.

#include <optional>

#include "platform/errors.h"
#include "platform/files.h"
#include "combat/player_tank.h"
#include "shell/form.h"
#include "shell/text_fields.h"

namespace vantorix {
namespace {

constexpr const char* kUsingLocalTank = "--> Using Playersprite's Tank";

// Removes the files a tank archive left in the extraction folder, also
// when reading them failed half way.
class ExtractedTankFiles {
 public:
  ExtractedTankFiles(const std::string& folder, const std::string& name)
      : folder_(folder), names_{"INFO.TXT", "T" + name + ".GIF", "U" + name + ".GIF"} {}
  ~ExtractedTankFiles() {
    for (const std::string& name : names_) DeleteFileIfExists(FindPath(folder_, name));
  }
  ExtractedTankFiles(const ExtractedTankFiles&) = delete;
  ExtractedTankFiles& operator=(const ExtractedTankFiles&) = delete;

 private:
  std::string folder_;
  std::string names_[3];
};

int RequireInteger(const std::vector<std::string>& lines, size_t index) {
  if (index >= lines.size()) throw GameError("INFO.TXT has too few lines");
  const std::optional<int> value = ParseInteger(lines[index]);
  if (!value) throw GameError("'" + lines[index] + "' is not a valid integer value");
  return *value;
}

}  // namespace

uint32_t TForm1::GetTankImgIndex(const std::string& Name) {
  WriteLog("ENTER -> GetTankImgIndex");
  int slot = -1;
  for (int i = 0; i < kTankSlotCount; ++i) {
    if (TankSlots[static_cast<size_t>(i)].Name.empty()) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    WriteLog(kUsingLocalTank);
    return PlayerSprite->TankDescriptor();
  }
  TankSlots[static_cast<size_t>(slot)].Name = Name;

  // Tank names come from other players and the bot list: a name that is not
  // a plain file name could reach outside the tank folders.
  std::string archive;
  if (IsPlainFileName(Name)) {
    const std::string tanks_folder = FindPath(ProgramDir, "TANKS");
    if (!tanks_folder.empty()) archive = FindPath(tanks_folder, Name + ".TK");
    // The program folder's copy wins, so a player can override a shipped tank.
    const std::string beside_program = FindPath(ProgramDir, Name + ".TK");
    if (FileExists(beside_program)) archive = beside_program;
  }
  if (!FileExists(archive)) {
    WriteLog(kUsingLocalTank);
    return PlayerSprite->TankDescriptor();
  }

  const std::string hull = "T" + Name + ".GIF";
  const std::string turret = "U" + Name + ".GIF";
  ExtractedTankFiles cleanup(TempDir, Name);
  zlib.OpenArchive(archive);
  zlib.ExtractFile(TempDir, "INFO.TXT");
  zlib.ExtractFile(TempDir, hull);
  zlib.ExtractFile(TempDir, turret);
  zlib.CloseArchive();

  const std::vector<std::string> info = ReadTextLines(FindPath(TempDir, "INFO.TXT"));
  const auto list_color = static_cast<uint8_t>(RequireInteger(info, 0) & 0xFF);
  const uint8_t tank_type = RequireInteger(info, 1) != 0 ? ttPirate : ttEnforcer;

  ImageList.LoadPicture(slot, FindPath(TempDir, hull));
  ImageList.LoadPicture(slot + kTurretImageOffset, FindPath(TempDir, turret));

  WriteLog("--> New Tank loaded");
  return PackTankDescriptor(static_cast<uint16_t>(slot), tank_type, list_color);
}

void TForm1::FreeTankSlots() {
  for (TTankListObject& slot : TankSlots) slot.Name.clear();
}

}  // namespace vantorix
