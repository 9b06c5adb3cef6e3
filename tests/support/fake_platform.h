/*
 * Bundles one fake for each platform service so the window's routines can run in a test without a
 * display, sound hardware or a settings file. Each fake keeps what it was asked in public vectors
 * and counters, and some take switches such as FailInit or FailScreenshots that make them throw or
 * report failure. FakePlatform builds one of each, keeps typed raw pointers for the test, and
 * moves ownership into a Platform bundle. The display is wired to the control panels, so each Flip
 * closes one frame of declared controls.
 */
#pragma once
// A platform made of fakes: an in-memory surface, a manual clock, sound and
// music that only record what they were asked.  Lets the window's routines
// run in a test exactly as in the game, without a display.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "support/fake_control_panels.h"

namespace vantorix::testing {

// Its public fields serve both as switches the test sets beforehand and as counters it reads
// afterwards.
class FakeDisplay : public Display {
 public:
  bool Initialized = false;
  bool FailInit = false;
  bool IsFullscreen = false;
  int Width = 640, Height = 480;
  int Flips = 0;
  int Inits = 0;
  bool CursorVisible = true;
  bool FailScreenshots = false;     // SaveScreenshot reports that nothing was written
  std::vector<std::string> Screenshots;  // every path asked for
  Bitmap565 Surface{640, 480};
  // Told of every flip, so it knows which controls were on screen.
  FakeControlPanels* Panels = nullptr;

  // Inits is counted before the failure check, so failed attempts count too; a failed attempt
  // leaves Initialized false, and CanDraw stays false.
  void InitializeSurface() override {
    ++Inits;
    if (FailInit) throw GameError("no display");
    Surface.Resize(Width, Height);
    Initialized = true;
  }
  bool CanDraw() const override { return Initialized; }
  void SetFullscreen(bool on) override { IsFullscreen = on; }
  bool Fullscreen() const override { return IsFullscreen; }
  // Before initialization the size is only remembered, and InitializeSurface applies it later;
  // afterwards the surface is resized only when a dimension really changes.
  void SetSurfaceSize(int w, int h) override {
    Width = w;
    Height = h;
    if (Initialized && (Surface.Width != w || Surface.Height != h)) Surface.Resize(w, h);
  }
  Bitmap565& BackSurface() override { return Surface; }
  // Everything declared since the previous flip becomes the panels' Shown frame, so FindShown and
  // ShownLabel see exactly what this frame declared.
  void Flip() override {
    ++Flips;
    if (Panels != nullptr) Panels->FrameShown();
  }
  void SetCursorVisible(bool visible) override { CursorVisible = visible; }
  // The path is recorded even when FailScreenshots is set; nothing is ever written to disk.
  bool SaveScreenshot(const std::string& path) override {
    Screenshots.push_back(path);
    return !FailScreenshots;
  }
};

class FakeEventLoop final : public EventLoop {
 public:
  bool IdleInstalled = false;
  bool CloseRequested = false;
  // Nothing loops here: one activation and one close query, then Run returns, as if the user
  // closed the window at once.
  void Run(WindowEvents& events) override {
    events.OnActivate();
    events.OnCloseQuery();
  }
  void SetIdleHandlerInstalled(bool installed) override { IdleInstalled = installed; }
  void Close() override { CloseRequested = true; }
};

class FakeInput final : public InputDevice {
 public:
  InputStates Next;
  InputStates Current;
  int Updates = 0;
  // A test sets Next, and States shows it only after the following Update, just as a real device
  // is sampled once per tick.
  void Update() override {
    ++Updates;
    Current = Next;
  }
  InputStates States() const override { return Current; }
};

class FakeSound final : public SoundDevice {
 public:
  bool FailInit = false;
  std::vector<std::string> Loaded;  // by handle
  std::vector<std::string> Played;  // paths, in play order
  void Initialize() override {
    if (FailInit) throw GameError("no sound");
  }
  // Handles are indices into Loaded starting at 0; loading a path twice gives two handles, and
  // Free removes nothing, so every handle stays valid.
  SampleHandle LoadWave(const std::string& path) override {
    Loaded.push_back(path);
    return static_cast<SampleHandle>(Loaded.size() - 1);
  }
  void Play(SampleHandle sample) override {
    if (sample >= 0 && sample < static_cast<int>(Loaded.size())) Played.push_back(Loaded[sample]);
  }
  void Free(SampleHandle) override {}
};

class FakeMusic final : public MusicPlayer {
 public:
  std::vector<std::string> Calls;  // "init", "close", "load <path>", "play", "free"
  std::string Playing;
  int Volume = 128;
  std::vector<std::string> Songs;
  void Initialize() override { Calls.push_back("init"); }
  void Close() override { Calls.push_back("close"); }
  // Song handles are indices into Songs; PlaySong with an unknown handle still logs "play" but
  // returns false and leaves Playing unchanged.
  SongHandle LoadSong(const std::string& path) override {
    Calls.push_back("load " + path);
    Songs.push_back(path);
    return static_cast<SongHandle>(Songs.size() - 1);
  }
  bool PlaySong(SongHandle song) override {
    Calls.push_back("play");
    if (song < 0 || song >= static_cast<int>(Songs.size())) return false;
    Playing = Songs[song];
    return true;
  }
  // Stops whatever is playing, whichever handle is freed.
  void FreeSong(SongHandle) override {
    Calls.push_back("free");
    Playing.clear();
  }
  // One volume is shared by all handles.
  int GetMasterVolume(SongHandle) override { return Volume; }
  void SetMasterVolume(SongHandle, int volume) override { Volume = volume; }
};

class FakeDialogs final : public Dialogs {
 public:
  std::vector<std::string> Messages;
  std::vector<std::string> BlockingErrors;
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  // Stays true once any message has been shown, because Messages only grows.
  bool MessageOpen() const override { return !Messages.empty(); }
  void ShowBlockingError(const std::string& text) override { BlockingErrors.push_back(text); }
};

class MemorySettings final : public SettingsStore {
 public:
  std::map<std::string, std::string> Values;
  std::vector<std::pair<std::string, std::string>> LastWrite;
  std::map<std::string, std::string> ReadAll() override { return Values; }
  // The store is replaced as a whole, so names missing from this write are gone; with a duplicate
  // name the later value wins in Values, while LastWrite keeps both.
  void WriteAll(const std::vector<std::pair<std::string, std::string>>& values) override {
    LastWrite = values;
    Values.clear();
    for (const auto& [name, value] : values) Values[name] = value;
  }
};

// The fakes, bundled, with typed access for the test.
struct FakePlatform {
  Platform Bundle;
  ManualClock* Clock;
  FakeDisplay* Screen;
  FakeEventLoop* Loop;
  FakeInput* Input;
  FakeSound* Sound;
  FakeMusic* Music;
  FakeDialogs* Boxes;
  FakeControlPanels* Panels;

  // The raw pointers are taken before the unique_ptrs move into Bundle; moving a unique_ptr does
  // not move its object, so the pointers stay valid for as long as Bundle lives.
  FakePlatform() {
    auto clock = std::make_unique<ManualClock>();
    auto display = std::make_unique<FakeDisplay>();
    auto loop = std::make_unique<FakeEventLoop>();
    auto input = std::make_unique<FakeInput>();
    auto sound = std::make_unique<FakeSound>();
    auto music = std::make_unique<FakeMusic>();
    auto dialogs = std::make_unique<FakeDialogs>();
    auto panels = std::make_unique<FakeControlPanels>();
    display->Panels = panels.get();
    Clock = clock.get();
    Screen = display.get();
    Loop = loop.get();
    Input = input.get();
    Sound = sound.get();
    Music = music.get();
    Boxes = dialogs.get();
    Panels = panels.get();
    Bundle.clock = std::move(clock);
    Bundle.display = std::move(display);
    Bundle.loop = std::move(loop);
    Bundle.input = std::move(input);
    Bundle.sound = std::move(sound);
    Bundle.music = std::move(music);
    Bundle.dialogs = std::move(dialogs);
    Bundle.panels = std::move(panels);
  }
};

}  // namespace vantorix::testing
