// The level script: one command per line, fields split at single spaces,
// the keyword in any letter case.  Script files come out of level archives,
// which players pass around, so every file a script names must be a file
// directly inside the extraction folder.

#include "levels/console_command.h"

#include "levels/scenery.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "shell/form.h"
#include "shell/text_fields.h"

namespace vantorix {
namespace {

// Every numeric script field goes through this, so a malformed number stops the whole script with
// an error that names the field.
int RequireInteger(const std::string& field) {
  const std::optional<int> value = ParseInteger(field);
  if (!value) throw GameError("Script: '" + field + "' is not a whole number");
  return *value;
}

}  // namespace

// The temp_dir prefix is stripped only when the name is longer than it, before the plain-name
// check. So "OPEN " + TempDir + "AUTO.FFS" resolves, for example, as the plain name "AUTO.FFS".
std::string ResolveLevelFile(const std::string& temp_dir, const std::string& name) {
  std::string plain = name;
  if (!temp_dir.empty() && name.size() > temp_dir.size() &&
      name.compare(0, temp_dir.size(), temp_dir) == 0) {
    plain = name.substr(temp_dir.size());
  }
  if (!IsPlainFileName(plain)) throw GameError("Script: '" + name + "' is not a level file");
  const std::string path = FindPath(temp_dir, plain);
  // An empty result from FindPath means that no matching file exists.
  if (path.empty()) throw GameError("Script: file '" + name + "' not found");
  return path;
}

void TForm1::ConsoleCommand(const std::string& Line) {
  if (!Line.empty()) WriteLog("ENTER -> Console command " + Line);
  // This runs for every line, blank ones too, so a long script keeps the session going.
  KeepSessionAlive();
  // F[0] stays unused, so F[i] is field i; anything past the eighth field is ignored.
  std::string F[9];
  for (int i = 1; i <= 8; ++i) F[i] = GetField(Line, ' ', i);
  const std::string keyword = AsciiUpper(F[1]);
  // Blank lines and "//" comment lines do nothing; unknown keywords also fall through without
  // effect.
  if (keyword.empty() || keyword == "//") return;

  if (keyword == "ADDSP") {
    // The start position is stored as raw text; a malformed one only throws when NextStartPosition
    // hands it out.
    Level.StartPositions.push_back(F[2]);
  } else if (keyword == "MAKEFGOBJECT") {
    MakeFGObject(RequireInteger(F[2]), RequireInteger(F[3]), F[4]);
  } else if (keyword == "ADDCUSTOMPICTURE") {
    const int index = ImageList.IndexOf(F[2]);
    if (index < 0) throw GameError("Script: no image named '" + F[2] + "'");
    // The image name is checked before the file, and the file is deleted once loaded.
    const std::string path = ResolveLevelFile(TempDir, F[3]);
    ImageList.LoadPicture(index, path);
    DeleteFileIfExists(path);
  } else if (keyword == "OPEN") {
    // The raw name is passed on; RunScriptFile resolves it and limits the depth.
    RunScriptFile(F[2]);
  } else if (keyword == "SAY") {
    // The whole line is shown, keyword included.
    ShowInfo(Line);
  } else if (keyword == "MAKEDECORE") {
    const int x = RequireInteger(F[3]);
    const int y = RequireInteger(F[4]);
    const int number = RequireInteger(F[5]);
    MakeDecore(F[2], x, y, number);
  } else if (keyword == "BORDER0") {
    Level.BorderMode = false;
  } else if (keyword == "BORDER1") {
    Level.BorderMode = true;
  }
}

void TForm1::RunScriptFile(const std::string& name) {
  // The depth is checked before it rises, so at most kMaxScriptDepth (8) files are open at once.
  if (Level.ScriptDepth >= kMaxScriptDepth) throw GameError("Script: files open each other too deep");
  const std::string path = ResolveLevelFile(TempDir, name);
  Level.ScriptLines = ReadTextLines(path);
  // The outer script goes on after an inner OPEN with its own lines.
  const std::vector<std::string> lines = Level.ScriptLines;
  ++Level.ScriptDepth;
  // The depth is restored on any error before it is rethrown, so a failed script leaves
  // ScriptDepth as it found it.
  try {
    for (const std::string& line : lines) ConsoleCommand(line);
  } catch (...) {
    --Level.ScriptDepth;
    throw;
  }
  --Level.ScriptDepth;
}

// The fourth argument, parsed from the MAKEDECORE line, is ignored.
void TForm1::MakeDecore(const std::string& Name, int X, int Y, int) {
  const int index = ImageList.IndexOf(Name);
  if (index < 0) throw GameError("MakeDecore: no image named '" + Name + "'");
  auto pickup = DXSpriteEngine.Create<TDecore>();
  pickup->Image = index;
  // The pickup's kind is its image index, so two pickups with the same picture give the same
  // thing.
  pickup->PickupKind = index;
  pickup->IsPickup = true;
  pickup->Width = ImageList.Item(index).PatternWidth();
  pickup->Height = ImageList.Item(index).PatternHeight();
  pickup->X = X;
  pickup->Y = Y;
  pickup->SetZ(kPickupLayer);
}

void TForm1::MakeFGObject(int X, int Y, const std::string& Name) {
  WriteLog("ENTER -> MakeFGObject");
  const int index = ImageList.IndexOf(Name);
  if (index < 0) throw GameError("MakeFGObject: no image named '" + Name + "'");
  auto object = DXSpriteEngine.Create<TDecore>();
  object->Image = index;
  object->IsPickup = false;
  object->Width = ImageList.Item(index).PatternWidth();
  object->Height = ImageList.Item(index).PatternHeight();
  object->X = X;
  object->Y = Y;
  object->SetZ(kForegroundLayer);
}

// For a 1000 x 800 level with no start positions, the result is (500, 400) at angle 0.
void TForm1::NextStartPosition(double& X, double& Y, double& Angle) {
  if (Level.StartPositions.empty()) {
    // A level without start positions still plays: everybody starts in
    // the middle.
    X = Level.Width() / 2;
    Y = Level.Height() / 2;
    Angle = 0;
    WriteLog("ERROR -> No start positions, using the centre of the level");
    return;
  }
  // The index advances before use. With three positions and StartIndex 0 the sequence is 1, 2, 0,
  // 1; a negative index also wraps to 0.
  ++Level.StartIndex;
  if (Level.StartIndex > static_cast<int32_t>(Level.StartPositions.size()) - 1 || Level.StartIndex < 0)
    Level.StartIndex = 0;
  const std::string& line = Level.StartPositions[Level.StartIndex];
  const std::optional<int> x = ParseInteger(GetField(line, ',', 1));
  const std::optional<int> y = ParseInteger(GetField(line, ',', 2));
  const std::optional<int> angle = ParseInteger(GetField(line, ',', 3));
  // All three fields must parse; otherwise the start position throws.
  if (!x || !y || !angle) throw GameError("Start position '" + line + "' is not x,y,angle");
  X = *x;
  Y = *y;
  Angle = *angle;
}

}  // namespace vantorix
