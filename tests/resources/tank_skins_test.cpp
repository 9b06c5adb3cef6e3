// Tank skins: slots, the packed descriptor, where tank archives are found.

#include "combat/player_tank.h"
#include "resources/tank_descriptor.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "resources/form_harness.h"

namespace vantorix {
namespace {

using testing::FormHarness;
using testing::RgbTriple;
using testing::SolidGif;
using testing::WriteTestArchive;

// This descriptor is set on the local tank. Every fallback in these tests must return exactly this
// value.
constexpr uint32_t kLocalLook = PackTankDescriptor(7, ttPirate, 99);

// The program folder is a subfolder of the scratch folder, so a name with
// ".." can be shown to find nothing outside it.
class TankSkinsTest : public ::testing::Test {
 protected:
  // Passing "game/" makes ProgramDir one level below the scratch folder, so Program / "Viper.TK"
  // lies just outside the program folder.
  TankSkinsTest() : h("game/") { h.Form->PlayerSprite->SetTankDescriptor(kLocalLook); }

  // A tank archive holds INFO.TXT, a hull picture "T<name>.GIF" and a turret picture
  // "U<name>.GIF". The hull width varies the pattern count: 128 gives 2 patterns and 192 gives 3,
  // 64 pixels each.
  void WriteTank(const std::string& path, const std::string& name, const std::string& info,
                 int hull_width = 128) {
    WriteTestArchive(path, {{"INFO.TXT", info},
                            {"T" + name + ".GIF", SolidGif(hull_width, 64, RgbTriple{10, 20, 30})},
                            {"U" + name + ".GIF", SolidGif(64, 128, RgbTriple{30, 20, 10})}});
  }
  // Writes a placeholder file so the TANKS folder exists, then returns the path inside it.
  std::string InTanks(const std::string& file) {
    h.Program.Write("game/TANKS/.keep", "");
    return h.ProgramDir + "TANKS/" + file;
  }

  FormHarness h;
};

TEST(TankDescriptor, PacksSlotTypeAndColourIntoTheirBits) {
  constexpr uint32_t d = PackTankDescriptor(11, ttPirate, 200);
  // The slot sits in the low bits, the type starts at bit 16 and the colour at bit 24.
  static_assert(d == (11u | (1u << 16) | (200u << 24)));
  EXPECT_EQ(TankImageOf(d), 11);
  EXPECT_EQ(TankTypeOf(d), ttPirate);
  EXPECT_EQ(ListColorOf(d), 200);
}

TEST_F(TankSkinsTest, FirstTankTakesSlotZeroAndItsTwoImageItems) {
  WriteTank(InTanks("Viper.TK"), "Viper", "300\r\n5\r\n");
  const uint32_t look = h.Form->GetTankImgIndex("Viper");
  EXPECT_EQ(look, PackTankDescriptor(0, ttPirate, 44));
  EXPECT_EQ(h.Form->TankSlots[0].Name, "Viper");
  EXPECT_EQ(h.Form->ImageList.Item(kImgTP1).PatternCount(), 2);
  EXPECT_EQ(h.Form->ImageList.Item(kImgUP1).PatternCount(), 2);
  EXPECT_EQ(h.Form->ImageList.Item(kImgTP1).Picture().Width, 128);
  EXPECT_EQ(h.Form->ImageList.Item(kImgUP1).Picture().Height, 128);
  EXPECT_EQ(h.LogLines(), (std::vector<std::string>{"ENTER -> GetTankImgIndex", "--> New Tank loaded"}));
  // Extracted tank files are removed once their pictures are loaded.
  EXPECT_TRUE(h.TempEntries().empty());
}

TEST_F(TankSkinsTest, TheSameTypeAskedAgainLoadsIntoTheNextSlot) {
  WriteTank(InTanks("Viper.TK"), "Viper", "3\n0\n");
  EXPECT_EQ(h.Form->GetTankImgIndex("Viper"), PackTankDescriptor(0, ttEnforcer, 3));
  EXPECT_EQ(h.Form->GetTankImgIndex("viper"), PackTankDescriptor(1, ttEnforcer, 3));
  EXPECT_FALSE(h.Form->ImageList.Item(kImgTP2).Empty());
  EXPECT_FALSE(h.Form->ImageList.Item(kImgUP2).Empty());
  EXPECT_TRUE(h.Form->ImageList.Item(kImgTP3).Empty());
}

// Filling every slot with the same tank makes the next request fall back to the local tank's
// descriptor, with a log line saying so.
TEST_F(TankSkinsTest, TheThirteenthTankBorrowsTheLocalTanksLook) {
  WriteTank(InTanks("Viper.TK"), "Viper", "1\n1\n");
  for (int i = 0; i < kTankSlotCount; ++i) ASSERT_EQ(TankImageOf(h.Form->GetTankImgIndex("Viper")), i);
  EXPECT_EQ(h.Form->GetTankImgIndex("Viper"), kLocalLook);
  EXPECT_EQ(h.LastLogLine(), "--> Using Playersprite's Tank");
}

// A missing archive still claims slot 0 under its name, so the next real tank lands in slot 1.
TEST_F(TankSkinsTest, AMissingArchiveBorrowsTheLocalLookButUsesUpItsSlot) {
  EXPECT_EQ(h.Form->GetTankImgIndex("Ghost"), kLocalLook);
  EXPECT_EQ(h.LastLogLine(), "--> Using Playersprite's Tank");
  EXPECT_EQ(h.Form->TankSlots[0].Name, "Ghost");
  EXPECT_TRUE(h.TempEntries().empty());
  WriteTank(InTanks("Viper.TK"), "Viper", "1\n0\n");
  EXPECT_EQ(TankImageOf(h.Form->GetTankImgIndex("Viper")), 1);
}

// Both archives exist. Colour 2 and three hull patterns from the 192-pixel picture show that the
// archive beside the program was read rather than the one in TANKS.
TEST_F(TankSkinsTest, TheProgramFoldersArchiveWinsOverTheTanksFolder) {
  WriteTank(InTanks("Viper.TK"), "Viper", "1\n0\n");
  WriteTank(h.ProgramDir + "VIPER.tk", "Viper", "2\n0\n", 192);
  const uint32_t look = h.Form->GetTankImgIndex("Viper");
  EXPECT_EQ(ListColorOf(look), 2);
  EXPECT_EQ(h.Form->ImageList.Item(kImgTP1).PatternCount(), 3);
}

TEST_F(TankSkinsTest, ATankOnlyBesideTheProgramIsFound) {
  WriteTank(h.ProgramDir + "Viper.TK", "Viper", "8\n0\n");
  EXPECT_EQ(h.Form->GetTankImgIndex("Viper"), PackTankDescriptor(0, ttEnforcer, 8));
}

TEST_F(TankSkinsTest, NamesThatAreNotPlainFileNamesAreNeverLookedUp) {
  // A tank archive just outside the program folder and one in TANKS.
  WriteTank(h.Program / "Viper.TK", "Viper", "5\n0\n");
  WriteTank(InTanks("Viper.TK"), "Viper", "5\n0\n");
  // A parent reference, a subfolder, a control character and ".." are each refused before any
  // lookup. FreeTankSlots between attempts gives each name a fresh slot.
  const std::vector<std::string> unsafe = {"../Viper", "TANKS/Viper", "Vi\x01per", ".."};
  for (const std::string& name : unsafe) {
    EXPECT_EQ(h.Form->GetTankImgIndex(name), kLocalLook) << name;
    EXPECT_EQ(h.LastLogLine(), "--> Using Playersprite's Tank") << name;
    h.Form->FreeTankSlots();
  }
  // Archives exist at both places these names could reach, yet no picture was loaded and nothing
  // was extracted.
  EXPECT_TRUE(h.Form->ImageList.Item(kImgTP1).Empty());
  EXPECT_TRUE(h.TempEntries().empty());
}

// A non-numeric colour and a missing type line both raise GameError to the caller. The slot keeps
// the tank's name and the extraction folder is still emptied.
TEST_F(TankSkinsTest, InfoLinesThatAreNotNumbersReachTheCallerAndLeaveNoFilesBehind) {
  WriteTank(InTanks("Viper.TK"), "Viper", "red\n0\n");
  WriteTank(InTanks("Short.TK"), "Short", "5\n");
  EXPECT_THROW(h.Form->GetTankImgIndex("Viper"), GameError);
  EXPECT_THROW(h.Form->GetTankImgIndex("Short"), GameError);
  EXPECT_EQ(h.Form->TankSlots[0].Name, "Viper");
  EXPECT_EQ(h.Form->TankSlots[1].Name, "Short");
  EXPECT_TRUE(h.TempEntries().empty());
}

// An archive missing the "U" turret picture throws, and the files already extracted are still
// removed.
TEST_F(TankSkinsTest, AnArchiveWithoutTheTurretPictureIsAnError) {
  WriteTestArchive(InTanks("Half.TK"), {{"INFO.TXT", "1\n0\n"}, {"THalf.GIF", SolidGif(64, 64, RgbTriple{1, 1, 1})}});
  EXPECT_ANY_THROW(h.Form->GetTankImgIndex("Half"));
  EXPECT_TRUE(h.TempEntries().empty());
}

// ExitGame clears every slot name, so the next tank starts again at slot 0.
TEST_F(TankSkinsTest, LeavingAMatchFreesEverySlot) {
  WriteTank(InTanks("Viper.TK"), "Viper", "1\n0\n");
  h.Form->GetTankImgIndex("Viper");
  h.Form->GetTankImgIndex("Viper");
  h.Form->ExitGame();
  for (const TTankListObject& slot : h.Form->TankSlots) EXPECT_TRUE(slot.Name.empty());
  EXPECT_EQ(TankImageOf(h.Form->GetTankImgIndex("Viper")), 0);
}

}  // namespace
}  // namespace vantorix
