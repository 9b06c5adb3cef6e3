#pragma once
// The state of a running match kept by the main window: the frag limit,
// timers of the once-per-second upkeep, traffic counters, the selected
// weapon, the head-up display's message and player list.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantorix {

class TTank;

// Observes a match frame from outside (the benchmark splits simulation
// from drawing with it).
class FrameProbe {
 public:
  virtual ~FrameProbe() = default;
  virtual void DrawBegins() = 0;
  virtual void DrawEnds() = 0;
};

inline constexpr int kPlayerListColorCount = 32;
inline constexpr uint8_t kNoOwnListLine = 255;

struct MatchState {
  // Frags that end the match; 0 is no limit.
  int32_t FragLimit = 0;
  int32_t BotCount = 0;
  bool NetGame = false;
  // This instance created the network session: it tells newcomers the
  // frag limit.  Unlike Hosting() it stays with the creator.
  bool HostGame = false;
  int32_t GoodiesTimer = 0;
  int32_t StatusTimer = 0;
  double BytesReceived = 0;
  double BytesSent = 0;
  double ReceivedRate = 0;
  double SentRate = 0;
  uint8_t SelectedWeapon = 0;
  int32_t NextFlameFrame = 0;
  uint32_t LastPositionSend = 0;
  // The demo's camera follows this computer tank.
  std::weak_ptr<TTank> CameraTarget;
  // Path recording of the local tank for computer tanks.
  bool RecordingBot = false;
  std::vector<std::string> RecordedPath;

  // Head-up display.
  int32_t InfoAge = 0;
  double PointerPhase = 0;
  std::vector<std::string> PlayerList;
  std::array<uint8_t, kPlayerListColorCount> PlayerListColors{};
  uint8_t OwnListLine = kNoOwnListLine;
  uint8_t ChatAge = 0;

  FrameProbe* Probe = nullptr;
};

}  // namespace vantorix
