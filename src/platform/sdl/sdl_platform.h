#pragma once
// The platform for the real program: SDL2 for the window, drawing, input
// and events, SDL2_mixer for samples and music, ImGui for the in-window
// message box.

#include <memory>

#include "platform/platform.h"

namespace vantorix {

// Starts SDL's video, audio, joystick and game-controller parts.  Nothing
// is shown yet: Display::InitializeSurface makes the window (hidden) and
// EventLoop::Run shows it.  A part that failed to start is reported by the
// calls that need it (InitializeSurface and SoundDevice::Initialize throw
// GameError).  With the environment variable VANTORIX_UNPACED=1, flips
// neither wait for the refresh nor pace to 60 a second (benchmarks).
std::unique_ptr<Platform> CreateSdlPlatform();

}  // namespace vantorix
