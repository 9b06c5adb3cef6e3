// Two instances of the game in one process, joined by an in-memory
// session that hands each one's records to the other between frames: a
// join, a fight in which one tank destroys the other, and the frag seen
// on both screens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/combat_fixture.h"
#include "levels/level_fixture.h"
#include "net/net_match_messages.h"
#include "net/net_player.h"
#include "shell/time_of_day.h"

namespace vantorix {
namespace {

using testing::ContainsInOrder;
using testing::FormHarness;

// One side of the in-memory session: what the instance sent, kept until
// the next delivery.
class MemoryLink : public SessionLink {
 public:
  struct Packet {
    uint32_t To;
    std::string Bytes;
  };
  explicit MemoryLink(uint32_t own) : Own(own) {}
  bool SessionOpen() const override { return true; }
  uint32_t OwnPlayerId() const override { return Own; }
  bool Hosting() const override { return Host; }
  void Send(uint32_t toId, const void* data, size_t size, bool) override {
    Outbox.push_back({toId, std::string(static_cast<const char*>(data), size)});
  }
  uint32_t Own;
  bool Host = false;
  std::vector<Packet> Outbox;
};

struct Instance {
  Instance(uint32_t id, const std::string& name, const std::string& tank) : Link(id), Player{id, name} {
    TForm1& f = *h.Form;
    f.Net = std::make_unique<NetMatchMessages>(f, Link);
    f.Random.Seed(static_cast<uint32_t>(id));
    f.MusicPlaying = true;
    f.IntroState = isDone;
    f.Screen = scGame;
    f.ChatLines.assign(6, "");
    testing::LoadCombatPictures(f.ImageList);
    f.Level.PictureWidth = testing::kLevelWidth;
    f.Level.PictureHeight = testing::kLevelHeight;
    f.Level.StartPositions = {"400,150,0", "600,450,128"};
    f.Level.StartIndex = -1;
    f.Options.tankbox.Items = {tank};
    f.Options.tankbox.Select(0);
    f.PlayerSprite->Image = kImgColi3;
    f.PlayerSprite->PlayerName = name;
    f.Match.NetGame = true;
    f.LastClockText = TimeOfDayText(h.Fake.Clock->Second);
  }
  ~Instance() { h.Form->Net = std::make_unique<MatchMessages>(); }

  TForm1& Form() { return *h.Form; }
  TPlayerSprite& Tank() { return *h.Form->PlayerSprite; }
  void Frame(bool new_second) {
    if (new_second) ++h.Fake.Clock->Second;
    h.Fake.Clock->Advance(16);
    Form().GameFrame(16);
  }
  std::shared_ptr<TNetPlayer> RemoteOf(uint32_t id) {
    for (const auto& sprite : Form().DXSpriteEngine.Sprites())
      if (auto tank = std::dynamic_pointer_cast<TNetPlayer>(sprite); tank && tank->PlayerId == id) return tank;
    return nullptr;
  }

  FormHarness h;
  MemoryLink Link;
  SessionPlayer Player;
};

class TwoInstancesTest : public ::testing::Test {
 protected:
  TwoInstancesTest() {
    // Alice creates the session; her own arrival comes first.
    Alice.Link.Host = true;
    Alice.Form().Match.HostGame = true;
    Alice.Form().Match.FragLimit = 5;
    Alice.Tank().SpawnTank();
    Alice.Form().DXPlayAddPlayer(Alice.Player);
    // Bob joins: he announces his tank, sees his own arrival, and Alice
    // sees him arrive.
    Bob.Tank().SpawnTank();
    Bob.Form().Net->SendTankInfo(Bob.Tank().TankType, "Viper");
    Bob.Form().DXPlayAddPlayer(Bob.Player);
    Alice.Form().DXPlayAddPlayer(Bob.Player);
    Exchange();
  }

  // Hands each instance's records to the other, as the session does
  // between frames.
  void Deliver(Instance& from, Instance& to) {
    std::vector<MemoryLink::Packet> packets;
    packets.swap(from.Link.Outbox);
    for (const auto& packet : packets)
      if (packet.To == 0 || packet.To == to.Player.Id)
        to.Form().DXPlayMessage(from.Player, packet.Bytes.data(), packet.Bytes.size());
  }
  void Exchange() {
    Deliver(Alice, Bob);
    Deliver(Bob, Alice);
  }
  void Frames(int count, bool new_seconds = false) {
    for (int i = 0; i < count; ++i) {
      Alice.Frame(new_seconds);
      Bob.Frame(new_seconds);
      Exchange();
    }
  }

  Instance Alice{1111, "Alice", "Enforcer"};
  Instance Bob{2222, "Bob", "Viper"};
};

TEST_F(TwoInstancesTest, JoiningGivesEachTheOthersTankAndTheJoinerTheFragLimit) {
  ASSERT_NE(Alice.RemoteOf(2222), nullptr);
  ASSERT_NE(Bob.RemoteOf(1111), nullptr);
  EXPECT_EQ(Alice.RemoteOf(2222)->PlayerName, "Bob");
  EXPECT_EQ(Bob.RemoteOf(1111)->PlayerName, "Alice");
  EXPECT_EQ(Bob.Form().Match.FragLimit, 5);
  EXPECT_EQ(Alice.Form().TankSlots[0].Name, "Viper");
  EXPECT_EQ(Bob.Form().TankSlots[0].Name, "Enforcer");
  EXPECT_TRUE(ContainsInOrder(Bob.h.LogLines(), {"ENTER -> DXPlayAddPlayer", "DXPLAYMESSAGE -> _msg_makeplayer",
                                                 "DXPLAYMESSAGE -> _msg_setfraglimit 5"}));
  EXPECT_TRUE(ContainsInOrder(Alice.h.LogLines(), {"ENTER -> DXPlayAddPlayer", "ENTER -> DXPlayAddPlayer",
                                                   "DXPLAYMESSAGE -> _msg_tankinfo"}));
  // The first frames report both positions.
  Frames(3);
  EXPECT_EQ(Alice.RemoteOf(2222)->X, static_cast<int>(Bob.Tank().X));
  EXPECT_EQ(Bob.RemoteOf(1111)->Y, static_cast<int>(Alice.Tank().Y));
}

TEST_F(TwoInstancesTest, AliceShootsBobDownAndBothScreensCountHerFrag) {
  // Bob stands below Alice; her turret points down at him.
  Alice.Tank().X = 400;
  Alice.Tank().Y = 150;
  Alice.Tank().TurretAngle = 0;
  Bob.Tank().X = 400;
  Bob.Tank().Y = 260;
  Bob.Tank().StatusChanged = true;
  Alice.h.Fake.Input->Next.Button1 = true;
  int frames = 0;
  while (!Bob.Form().Eliminated && frames < 600) {
    Frames(1);
    ++frames;
    if (Bob.Tank().Dying) Alice.h.Fake.Input->Next.Button1 = false;
  }
  ASSERT_TRUE(Bob.Form().Eliminated) << "Bob's health " << Bob.Tank().Health;
  // Her bullets met Bob's tank on Alice's screen and stopped there, without
  // harming it; on Bob's screen they destroyed him.
  EXPECT_EQ(Alice.RemoteOf(2222)->Health, 0);
  EXPECT_EQ(Bob.Tank().LastHitBy, 1111u);
  EXPECT_EQ(Bob.Tank().KillerName, "Alice");
  Frames(1);
  EXPECT_EQ(Alice.Tank().Frags, 1);
  EXPECT_EQ(Alice.Form().InfoText, "YOU KILLED Bob");
  EXPECT_TRUE(ContainsInOrder(Alice.h.LogLines(), {"DXPLAYMESSAGE -> _msg_explode", "DXPLAYMESSAGE -> _msg_addfrag"}));
  // Alice's next status report carries the frag to Bob's screen; his
  // player list shows it once a second.
  Frames(7, true);
  EXPECT_EQ(Bob.RemoteOf(1111)->Frags, 1);
  EXPECT_TRUE(ContainsInOrder(Bob.Form().Match.PlayerList, {"1 Alice|" + std::to_string(Bob.RemoteOf(1111)->ListColor)}));
  EXPECT_EQ(Bob.Tank().Frags, 0);
  EXPECT_EQ(Alice.RemoteOf(2222)->Frags, 0);
}

TEST_F(TwoInstancesTest, TheWinnersFragEndEndsTheMatchOnBothScreens) {
  Alice.Tank().Frags = 4;
  Bob.Form().Net->SendAddFrag(1111);
  // Alice counts the frag after this frame and wins in the next.
  Frames(2);
  EXPECT_EQ(Alice.Form().Screen, scIntro);
  EXPECT_EQ(Bob.Form().Screen, scIntro);
  EXPECT_EQ(Alice.Form().WinText, "You've won the match with 5 frags");
  EXPECT_EQ(Bob.Form().WinText, "Player Alice has won the match with 5 frags");
}

}  // namespace
}  // namespace vantorix
