#pragma once
// The main window object.  It owns every platform service and all game
// state; its routines live in the source file of the subsystem they belong
// to (shell/, frontend/, resources/ ...).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/match_state.h"
#include "frontend/menu_buttons.h"
#include "frontend/option_controls.h"
#include "levels/level_state.h"
#include "net/match_messages.h"
#include "net/session_link.h"
#include "platform/event_loop.h"
#include "platform/input.h"
#include "platform/image_list.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "platform/sprite_engine.h"
#include "platform/wave_list.h"
#include "resources/tank_descriptor.h"
#include "resources/zlb_archive.h"
#include "shell/command_line.h"
#include "shell/debug_log.h"
#include "shell/frame_clock.h"
#include "shell/random.h"

namespace vantorix {

class TPlayerSprite;
class TTank;
class TExplode;
class TForceBot;
class AutopilotInput;

enum ScreenKind : uint8_t { scGame = 0, scIntro = 1, scMenu = 2 };

// A match frame runs at most this often.  Shots move by whole pixels, and
// with fewer milliseconds per frame the slow ones would stall.
inline constexpr uint32_t kMinMatchFrameMs = 4;
// Which page the intro screen shows.
enum IntroStateKind : uint8_t { isCredits = 0, isTitle = 1, isMatchEnd = 2, isDone = 3 };

// Where the window finds its files.  The real program passes the
// executable's folder, the per-user settings file and a private temporary
// folder; tests pass scratch folders.
struct FormEnvironment {
  std::vector<std::string> Args;  // command-line parameters, without the program name
  std::string ProgramDir;         // with a trailing separator
  std::string TempDir;            // with a trailing separator
  std::unique_ptr<SettingsStore> Settings;
  // The debug log and the screenshots go to one folder, chosen by
  // ChooseOutputFolder; empty means the working folder.
  std::string LogPath = "debug.log";
  std::string ScreenshotDir;  // empty or with a trailing separator
};

class TForm1 : public WindowEvents {
 public:
  TForm1(Platform& platform, FormEnvironment environment);
  ~TForm1() override;

  // Window events.
  void OnActivate() override { FormActivate(); }
  void OnCloseQuery() override { FormCloseQuery(); }
  void OnKeyDown(int key, ShiftState shift) override { FormKeyDown(key, shift); }
  void OnKeyUp(int key, ShiftState shift) override { FormKeyUp(key, shift); }
  void OnKeyPress(char ch) override { FormKeyPress(ch); }
  void OnMouseDown(MouseButton button, int x, int y) override;
  void OnMouseUp(MouseButton button, int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnIdle(bool& done) override { AppIdle(done); }
  int IdleWaitMs() override {
    return Activated ? static_cast<int>(Clock.MsUntilDue(P.clock->Milliseconds())) : 0;
  }

  // Start-up, main loop and shutdown.
  void FormCreate();
  void FormActivate();
  void AppIdle(bool& done);
  void SetFrameInterval(int ms) { Clock.SetFrameInterval(ms); }
  void ExitGame();
  void FormCloseQuery();
  // Straight into a single-player match on `level` (the --level option).
  void QuickStart(const std::string& level);
  // Straight into a network match: hosting on level `where` (--host) or
  // joining the game at address `where` (--join).
  void QuickNetworkStart(bool host, const std::string& where);
  // --name, --tank and --autopilot, after the stored settings are loaded.
  void ApplyStartOptions();

  // Debug log and error reports.
  void WriteLog(const std::string& line) { Log.Write(line); }
  void FatalError(const std::string& message);
  void DDMessage(const std::string& message);

  // Display modes.
  void SwitchFullscreen(bool reinit);
  void SwitchWindow(bool reinit);
  void SetSurfaceSize(int width, int height, bool reinit);
  void resboxClick();

  // Settings store.
  void LoadRegistrySettings();
  void SaveRegistrySettings();

  // Option pages and catalogues.
  void LoadVariables();
  void BringPageToFront(PageId page);
  void SendPageToBack(PageId page);
  void FlatTabControl1TabChanged();
  // Declares the pages, back to front, for the coming flip.
  void ShowOptionPages();
  // Declares the chat line when it is shown.
  void ShowChatLine();
  // Moves the typing focus; a spin box losing it takes its typed number.
  void FocusEdit(EditFocus focus);
  // The focused spin box takes the number typed into it so far.
  void TakeSpinText();
  // A typed character for the focused line; false when no line has the focus.
  bool EditKeyPress(char ch);

  // Match start from the menu.
  void InitGame();
  // The session asks the player for the host's address with this.
  void AskForHostAddress();
  // Makes the record sender, the session's events and its address question
  // go through this window.
  void ConnectSession();
  void SelectTcpIpProviders();

  // Network play: the session's events, handled between frames.  Records
  // are outside input; a malformed one is dropped.
  void DXPlayMessage(const SessionPlayer& From, const void* Data, size_t DataSize);
  void DXPlayAddPlayer(const SessionPlayer& Player);
  void DXPlayDeletePlayer(const SessionPlayer& Player);

  // Keyboard commands.
  void FormKeyDown(int key, ShiftState shift);
  void FormKeyUp(int key, ShiftState shift);
  void FormKeyPress(char ch);
  // Return in a match: re-entry, leaving from the exit prompt.
  void MatchReturnKey();

  // Frame routines of the three screens.
  void IntroFrame(int move_count);
  void MenuFrame(int move_count);
  void GameFrame(int move_count);

  // Mouse events of the drawing surface (intro pages, menu, match).
  void DXDrawMouseDown(MouseButton button, int x, int y);
  void DXDrawMouseUp(MouseButton button, int x, int y);
  void DXDrawMouseMove(int x, int y);

  // Main menu: the buttons, made once by LoadVariables, and the demo match
  // the menu starts after 20 idle seconds.
  void CreateMenuButtons() { MenuButtons = MakeMenuButtons(*this); }
  void StartDemo();

  // Levels: loading, the script, start positions, pickups and scenery.
  void StartGame();
  void ConsoleCommand(const std::string& Line);
  void NextStartPosition(double& X, double& Y, double& Angle);
  void MakeDecore(const std::string& Name, int X, int Y, int Number);
  void MakeFGObject(int X, int Y, const std::string& Name);
  // Computer tanks: the match's bots, and the test bot of a recording.
  void CreateBots();
  std::shared_ptr<TForceBot> CreateBot(int number, const std::string& pathFile);
  void SaveBotRecording();
  void StartTestBot();

  // Combat: weapons, explosions, kills and the end of a match.
  void FireGun(int32_t Direction, uint32_t Owner, double x, double y, bool Local);
  void FireGrenade(int32_t Direction, uint32_t Owner, double x, double y, bool Local);
  void FireRocket(int32_t Direction, uint32_t Owner, double x, double y, bool Local);
  void FireMine(int32_t Direction, uint32_t Owner, double x, double y, bool Local);
  void FireFlame(int32_t Direction, uint32_t Owner, double x, double y, bool Local);
  void NextWeapon();
  void AutoSelectWeapon();
  std::shared_ptr<TExplode> CreateExplosion(int image, double x, double y);
  void TakePickup(TTank& tank, TDecore& pickup);
  uint32_t RandomPlayerId();
  std::string RandomPlayerName();
  // The local tank's explosion is over: whoever fired last gets the frag.
  void CreditKillOfLocalTank(uint32_t killer);
  // A tank the local player destroyed has finished exploding.
  void CreditKillToLocalPlayer(const std::string& victim);
  void AnnounceSpree();
  void ReEnter();
  void LocalWin();
  void Fragend();
  // Computer tanks pick a new side to turn to, once a second.
  void TurnBotsAtRandom();

  // Head-up display.
  void ShowInfo(const std::string& text);
  void DrawHudFirstHalf(int moveCount);
  void DrawHudSecondHalf();
  void RebuildPlayerList();
  void SecondUpkeep();
  void DrawExitPrompt();
  std::string DebugLineText() const;
  void DrawEliminationLine();
  void DrawImage(int image, int pattern, int x, int y);

  // Resources: loading, samples, bitmap text, music, tank skins.
  void LoadRessources();
  void PlaySample(const std::string& Name);
  // Only within 300 pixels (strictly, on both axes) of the local tank.
  void PlaySampleNear(const std::string& Name, double X, double Y);
  void DrawText(uint8_t Font, const std::string& Text, uint16_t X, uint16_t Y);
  // Index -1 picks a random match song.
  void PlaySong(int Index);
  void StopMusic();
  void NextSong();
  void ChangeMusicVolume(int Delta);
  uint32_t GetTankImgIndex(const std::string& Name);
  void FreeTankSlots();

  // --- Platform ---
  Platform& P;
  FormEnvironment Env;
  vantorix::ImageList ImageList;
  vantorix::WaveList WaveList;
  // The session component as the record sender sees it; made with the
  // window when the platform has a session, and outliving Net.
  std::unique_ptr<SessionLink> SessionBridge;
  // Record sends of the match; do nothing without a network session.
  std::unique_ptr<MatchMessages> Net = std::make_unique<MatchMessages>();

  // --- Shell state ---
  uint8_t Screen = scGame;
  bool Activated = false;
  FrameClock Clock;
  DebugLog Log;
  CommandLineOptions StartOptions;
  bool DebugMode = false;
  bool IgnoreFatalErrors = true;
  std::string StatusMessage;
  int32_t StatusMessageFrames = 0;
  GameRandom Random;
  int ScreenWidth = 640;
  int ScreenHeight = 480;
  bool Res = false;

  // --- Front end ---
  OptionControls Options;
  std::string ProgramDir;
  std::string TempDir;
  std::vector<std::string> LevelList;
  std::vector<std::string> BotDefinitions;
  std::vector<std::string> ChatLines;
  std::string LevelName;
  bool ChatVisible = false;
  bool ShowPlayerList = false;
  bool ShowDebugInfo = false;
  bool ExitPrompt = false;
  bool Eliminated = false;
  bool DemoMode = false;
  // Intro pages and the match-end picture.
  uint8_t IntroState = isCredits;
  bool AnnouncerPlayed = false;  // never cleared: once per run
  int32_t MatchEndTime = 0;      // move units shown so far
  std::string WinText;
  // Playlist line of the last song chosen with the next-song key.
  int32_t SongIndex = 0;
  // Bot recordings saved in this run (F7).
  int32_t BotSaveCount = 0;
  // The fire button held with the mouse; any release lets go of it.
  bool FireHeld = false;
  std::string InfoText;
  // Main menu.
  uint8_t GameMode = gmSinglePlayer;
  double MenuAnimPhase = 0;  // 0 up to 29; its integer part is the pattern shown
  std::string MenuStatusText;
  int32_t MouseX = 0;  // last pointer position on the surface
  int32_t MouseY = 0;
  // Pressed while the menu was shown; the buttons take it on the next frame.
  bool MouseClicked = false;
  // Wall-clock seconds the menu has counted since the mouse last moved.
  int32_t IdleSeconds = 0;
  std::string LastClockText;  // time of day seen by the last menu or match frame
  bool SecondTick = false;
  // In update order: single player, multiplayer, exit, options, start.
  std::vector<std::unique_ptr<TMenuButton>> MenuButtons;

  // --- Resources ---
  std::vector<std::string> Playlist;
  bool MusicPlaying = false;
  SongHandle MusicModule = kNoSong;
  // The archive reader; an archive stays open until the next one is opened.
  TZLBArchive zlib;
  // Tank-skin cache: slot i owns hull item i and turret item i + 73.
  TankSlotArray TankSlots;

  // The counter value and name of the last screenshot, for unique names.
  std::string LastScreenshotName;
  int ScreenshotsThisSecond = 0;

  // --- Levels and matches ---
  LevelState Level;
  MatchState Match;
  // The held inputs of the last refresh; they stay in force while the
  // chat line has the keyboard focus.
  InputStates HeldInput;
  // False in the benchmark, which draws frames without showing them.
  bool PresentFrames = true;
  // The input device while on autopilot (--autopilot), else none.
  AutopilotInput* Autopilot = nullptr;

  // Declared last so that it is destroyed first: its sprites use the log,
  // the clock and the rest of the state above.
  SpriteEngine DXSpriteEngine;
  // The local tank: the engine's first sprite, kept for the whole run.
  std::shared_ptr<TPlayerSprite> PlayerSprite;

 private:
  void SaveScreenshot();
  SpinBox* FocusedSpinBox();
  // A spin box or drop-down list with its label to its left, on the panel
  // whose left edge is panelX.
  void DeclareSpinBox(const char* id, const char* label, int panelX, SpinBox& box, EditFocus focus,
                      ControlRect rect);
  void DeclareDropDown(const char* id, const char* label, int panelX, ListBox& box, ControlRect rect);
  void DeclareSinglePlayerPage();
  void DeclareMultiplayerPage();
  void DeclareOptionsPage();
  void AnnounceFire(WeaponKind weapon, double x, double y, int direction, bool local);
  void RunScriptFile(const std::string& name);
  std::string FindLevelFile(const std::string& name) const;
  void LoadLevelFiles();
  // Between the long steps of loading a level, so that a network match
  // does not drop this player meanwhile.
  void KeepSessionAlive();
  std::string ResolveExtracted(const std::string& name) const;
};

// The lines of the F1 help box.
extern const char* const kHelpText;

}  // namespace vantorix
