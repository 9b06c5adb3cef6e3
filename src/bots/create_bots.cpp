// Creating computer tanks: the bots of a match, the test bot of a path
// recording, and their random choice of direction once a second.

#include <fstream>

#include "bots/bot_paths.h"
#include "bots/force_bot.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"
#include "shell/text_fields.h"

namespace vantorix {

std::shared_ptr<TForceBot> TForm1::CreateBot(int number, const std::string& pathFile) {
  auto bot = DXSpriteEngine.Create<TForceBot>(*this);
  bot->Image = kImgColi3;
  bot->PathFile = pathFile;
  bot->SpawnBot();
  // Line `number` of the roster names the bot and its tank; empty fields
  // are filled at random.
  const std::string line =
      number >= 0 && number < static_cast<int>(BotDefinitions.size()) ? BotDefinitions[number] : "";
  const std::string name = GetField(line, ',', 1);
  bot->PlayerName = name.empty() ? RandomPlayerName() : name;
  std::string tank = GetField(line, ',', 2);
  if (tank.empty() && !Options.tankbox.Items.empty())
    tank = Options.tankbox.Items[Random.Below(static_cast<int>(Options.tankbox.Items.size()))];
  bot->SetTankDescriptor(GetTankImgIndex(tank));
  return bot;
}

void TForm1::CreateBots() {
  std::shared_ptr<TForceBot> last;
  for (int i = 0; i < Match.BotCount; ++i) last = CreateBot(i, FindBotPathFile(ProgramDir, LevelName, i + 1));
  if (last) Match.CameraTarget = last;
}

void TForm1::TurnBotsAtRandom() {
  const auto& sprites = DXSpriteEngine.Sprites();
  for (size_t i = sprites.size(); i-- > 0;) {
    if (auto* bot = dynamic_cast<TForceBot*>(sprites[i].get())) bot->TurnLeft = Random.Below(1000) < 500;
  }
}

void TForm1::SaveBotRecording() {
  ++BotSaveCount;
  const std::string name = LevelName + "_" + std::to_string(BotSaveCount) + ".bot";
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  for (const std::string& line : Match.RecordedPath) file << line << "\r\n";
  file.close();
  if (!file) {
    WriteLog("ERROR -> Could not write " + name);
    ShowInfo("COULD NOT SAVE " + name);
    return;
  }
  WriteLog("Bot saved as " + name);
  ShowInfo("BOT SAVED");
}

void TForm1::StartTestBot() {
  const std::string name = LevelName + "_" + std::to_string(BotSaveCount) + ".bot";
  WriteLog("Test bot on " + name);
  CreateBot(0, name);
}

}  // namespace vantorix
