#pragma once
// A headless network match: the combat harness with the real record sends
// over a session that records what it was given, and helpers that hand
// records from other players to DXPlayMessage as the session would.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_fixture.h"
#include "levels/level_fixture.h"
#include "net/net_match_messages.h"
#include "net/net_player.h"
#include "net/records.h"
#include "support/fake_session_link.h"

namespace vantorix::testing {

inline constexpr uint32_t kOwnId = 1001;
inline constexpr uint32_t kBobId = 2002;
inline constexpr uint32_t kCarolId = 3003;

template <class R>
std::string Bytes(const R& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Lines of the debug log written by the record handlers.
inline std::vector<std::string> MessageLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.rfind("DXPLAYMESSAGE", 0) == 0 || line.rfind("ENTER -> DXPlay", 0) == 0 ||
        line.rfind("FATALERROR", 0) == 0)
      lines.push_back(line);
  return lines;
}

class NetTest : public CombatTest {
 protected:
  NetTest() {
    Link.OwnId = kOwnId;
    Form().Net = std::make_unique<NetMatchMessages>(Form(), Link);
    CombatTest::Net = nullptr;  // the recording stand-in is gone
    Form().Match.NetGame = true;
    Form().Options.tankbox.Items = {"Enforcer", "Viper"};
    Form().Options.tankbox.Select(1);
    Tank().SpawnTank();  // takes the session id
    Link.Take();
  }
  ~NetTest() override { Form().Net = std::make_unique<MatchMessages>(); }

  void ReceiveBytes(uint32_t from, const std::string& bytes, const std::string& name = "Bob") {
    Form().DXPlayMessage(SessionPlayer{from, name}, bytes.data(), bytes.size());
  }
  template <class R>
  void Receive(uint32_t from, const R& record, const std::string& name = "Bob") {
    ReceiveBytes(from, Bytes(record), name);
  }

  // A player joins after us: the session's add event, then the tank look
  // the joiner announces.
  std::shared_ptr<TNetPlayer> Join(uint32_t id, const std::string& name) {
    Form().DXPlayAddPlayer(SessionPlayer{id, name});
    return RemoteOf(id);
  }
  // The last created live remote tank of `id`, or null.
  std::shared_ptr<TNetPlayer> RemoteOf(uint32_t id) {
    std::shared_ptr<TNetPlayer> found;
    for (const auto& tank : All<TNetPlayer>())
      if (tank->PlayerId == id && !tank->IsDead()) found = tank;
    return found;
  }

  // A tank archive in the program's TANKS folder.
  void WriteTank(const std::string& name, const std::string& info) {
    h.Program.Write("TANKS/.keep", "");
    WriteTestArchive(h.ProgramDir + "TANKS/" + name + ".TK",
                     {{"INFO.TXT", info},
                      {"T" + name + ".GIF", SolidGif(128, 64, RgbTriple{10, 20, 30})},
                      {"U" + name + ".GIF", SolidGif(128, 64, RgbTriple{30, 20, 10})}});
  }

  FakeSessionLink Link;
};

}  // namespace vantorix::testing
