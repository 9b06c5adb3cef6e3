// The bot roster "bots.txt": line i names bot number i of a match and its
// tank; whatever a line leaves out is chosen at random.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "bots/bot_fixture.h"

namespace vantorix {
namespace {

using testing::LevelHarness;

// "Player " and a number from 0 to 98 written plainly.
bool IsRandomName(const std::string& name, int* number = nullptr) {
  if (name.rfind("Player ", 0) != 0) return false;
  const std::string digits = name.substr(7);
  if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  if (number) *number = std::stoi(digits);
  return true;
}

// A program folder with an optional roster, three tanks in the tank box
// and a level to play on.
class Roster : public LevelHarness {
 public:
  explicit Roster(const char* botsTxt) {
    WriteLevel("Levels/ARENA.LEV", "ADDSP 100,100,0\nADDSP 600,450,0\n");
    Program.Write("game/LEVELS/ARENA.LEV", "");  // for the level catalogue
    if (botsTxt) Program.Write("game/bots.txt", botsTxt);
    Form->LoadVariables();
    Form->Options.tankbox.Items = {"Alpha", "Beta", "Gamma"};
    Form->Options.tankbox.Select(0);
  }
  bool InTankBox(const std::string& tank) const {
    const auto& items = Form->Options.tankbox.Items;
    return std::find(items.begin(), items.end(), tank) != items.end();
  }
};

TEST(BotRoster, EachLineNamesItsBotAndItsTankAndGapsAreFilledAtRandom) {
  Roster h("Hunter,Pirate\r\nLoner\r\n,Enforcer\r\nFull,Enforcer,extra field\r\n");
  EXPECT_EQ(h.Form->BotDefinitions.size(), 4u + 31u);
  h.Form->Match.BotCount = 6;
  h.Start("ARENA");
  const auto bots = h.Form->DXSpriteEngine.Sprites();
  std::vector<const TForceBot*> made;
  for (const auto& sprite : bots)
    if (auto* bot = dynamic_cast<const TForceBot*>(sprite.get())) made.push_back(bot);
  ASSERT_EQ(made.size(), 6u);
  EXPECT_EQ(made[0]->PlayerName, "Hunter");
  EXPECT_EQ(made[1]->PlayerName, "Loner");
  EXPECT_TRUE(IsRandomName(made[2]->PlayerName)) << made[2]->PlayerName;
  EXPECT_EQ(made[3]->PlayerName, "Full");
  EXPECT_TRUE(IsRandomName(made[4]->PlayerName)) << made[4]->PlayerName;
  EXPECT_TRUE(IsRandomName(made[5]->PlayerName)) << made[5]->PlayerName;

  // The tank slots in the order the tanks were asked for: the local
  // tank's first, then one per bot.
  const auto& slots = h.Form->TankSlots;
  EXPECT_EQ(slots[0].Name, "Alpha");
  EXPECT_EQ(slots[1].Name, "Pirate");
  EXPECT_TRUE(h.InTankBox(slots[2].Name)) << slots[2].Name;
  EXPECT_EQ(slots[3].Name, "Enforcer");
  EXPECT_EQ(slots[4].Name, "Enforcer");
  EXPECT_TRUE(h.InTankBox(slots[5].Name)) << slots[5].Name;
  EXPECT_TRUE(h.InTankBox(slots[6].Name)) << slots[6].Name;
}

TEST(BotRoster, WithoutARosterNamesAndTanksAreDrawnEvenly) {
  Roster h(nullptr);
  EXPECT_EQ(h.Form->BotDefinitions, std::vector<std::string>(31, ""));
  h.Start("ARENA");
  std::map<std::string, int> tanks;
  std::set<int> numbers;
  for (int i = 0; i < 300; ++i) {
    h.Form->FreeTankSlots();
    // Numbers past the roster's end have no line: all at random too.
    auto bot = h.Form->CreateBot(i % 40, "");
    int number = -1;
    EXPECT_TRUE(IsRandomName(bot->PlayerName, &number)) << bot->PlayerName;
    numbers.insert(number);
    ++tanks[h.Form->TankSlots[0].Name];
  }
  EXPECT_EQ(tanks.size(), 3u);
  for (const auto& [tank, count] : tanks) {
    EXPECT_TRUE(h.InTankBox(tank)) << tank;
    EXPECT_GT(count, 60) << tank;  // 100 expected of each
  }
  EXPECT_GT(numbers.size(), 80u) << "names spread over 0..98";
  EXPECT_LE(*numbers.rbegin(), 98);
  EXPECT_GE(*numbers.rbegin(), 95);
}

}  // namespace
}  // namespace vantorix
