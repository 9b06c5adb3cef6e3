// Keys as the game's virtual-key codes, typed text as 8-bit characters, and
// held driving keys and joystick directions.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/keys.h"
#include "platform/sdl/held_input.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_event_loop.h"

namespace vantorix {
namespace {

// VirtualKeyFromSdl takes both the keycode and the physical scancode. Letters give their uppercase
// ASCII (SDLK_a gives 65, 'A') and top-row digits their ASCII. Numpad 0 to 9 run from 96 upward
// and F1 to F12 from 112 upward. Both Enter keys give 13, both Shifts 16 and both Ctrls 17, so the
// side of the key is not kept.
TEST(KeyMapTest, KeysGetTheirClassicVirtualCodes) {
  struct Case {
    SDL_Keycode Key;
    SDL_Scancode Scancode;
    int Expected;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 65},          {SDLK_k, SDL_SCANCODE_K, 75},
      {SDLK_z, SDL_SCANCODE_Z, 90},          {SDLK_0, SDL_SCANCODE_0, 48},
      {SDLK_1, SDL_SCANCODE_1, 49},          {SDLK_9, SDL_SCANCODE_9, 57},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},    {SDLK_KP_1, SDL_SCANCODE_KP_1, 97},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, 104},   {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
      {SDLK_F1, SDL_SCANCODE_F1, 112},       {SDLK_F2, SDL_SCANCODE_F2, 113},
      {SDLK_F10, SDL_SCANCODE_F10, 121},     {SDLK_F11, SDL_SCANCODE_F11, 122},
      {SDLK_F12, SDL_SCANCODE_F12, 123},     {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_UP, SDL_SCANCODE_UP, 38},        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8}, {SDLK_TAB, SDL_SCANCODE_TAB, 9},
      {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 44},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46}, {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107}, {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16}, {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},  {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
      {SDLK_HOME, SDL_SCANCODE_HOME, 36},    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
  };
  // The key name is streamed so that a failing case names its key instead of only two numbers.
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyFromSdl(c.Key, c.Scancode), c.Expected) << SDL_GetKeyName(c.Key);
  // The names the game's key table uses agree with the table above.
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_F1, SDL_SCANCODE_F1), keys::F1);
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_UP, SDL_SCANCODE_UP), keys::Up);
  // Tying the named constants to the mapping keeps the game's key table and the SDL mapping from
  // drifting apart.
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_KP_4, SDL_SCANCODE_KP_4), keys::Numpad(4));
}

// Keycode and scancode disagree in each case. A keycode that is not a digit on a top-row digit key
// gives the digit by position. A keycode that is a Latin letter wins over the key's position. The
// position is used only when the keycode is not a Latin letter.
TEST(KeyMapTest, OtherLayoutsFollowTheClassicRules) {
  // French top row: the key left of '2' prints '&' but is the digit 1.
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_AMPERSAND, SDL_SCANCODE_1), '1');
  // German layout: the key in the Y position types 'z' and is Z.
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_z, SDL_SCANCODE_Y), 'Z');
  // A Cyrillic layout: no Latin letter on the key, so its position counts.
  EXPECT_EQ(VirtualKeyFromSdl(0x0439, SDL_SCANCODE_Q), 'Q');
}

// Zero marks a key with no virtual code, both for keys outside the mapping and for SDLK_UNKNOWN.
TEST(KeyMapTest, UnknownKeysGiveZero) {
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY), 0);
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0);
}

// Each code point is kept only if it fits in one byte and is printable. ASCII passes unchanged and
// U+00E9 becomes the single byte 0xE9. Anything above 0xFF is dropped, as are C0 controls, DEL and
// the C1 range. A malformed byte is skipped without losing the text after it. A null pointer gives
// an empty string.
TEST(TypedCharactersTest, Utf8BecomesLatin1AndTheRestIsDropped) {
  EXPECT_EQ(TypedCharacters("abc 123*+-"), "abc 123*+-");
  EXPECT_EQ(TypedCharacters("\xC3\xA9"), "\xE9");                // e acute
  EXPECT_EQ(TypedCharacters("a\xE2\x82\xAC" "b"), "ab");         // the euro sign has no 8-bit code
  EXPECT_EQ(TypedCharacters("\xF0\x9F\x98\x80!"), "!");          // emoji
  EXPECT_EQ(TypedCharacters("\x01\x7F" "x"), "x");               // control characters
  EXPECT_EQ(TypedCharacters("\xC2\x85" "y"), "y");               // C1 control characters
  EXPECT_EQ(TypedCharacters("\xC3"), "");                        // cut-off sequence
  EXPECT_EQ(TypedCharacters("\x80" "z"), "z");                   // stray continuation byte
  EXPECT_EQ(TypedCharacters(nullptr), "");
}

// The left and right SDL modifier bits fold into one flag each. Lock bits such as KMOD_NUM set
// none of the flags.
TEST(ShiftStateTest, EitherSideOfAModifierCounts) {
  const ShiftState none = ShiftStateFromSdl(KMOD_NONE);
  EXPECT_FALSE(none.Shift || none.Ctrl || none.Alt);
  const ShiftState right = ShiftStateFromSdl(KMOD_RSHIFT | KMOD_RCTRL);
  EXPECT_TRUE(right.Shift);
  EXPECT_TRUE(right.Ctrl);
  EXPECT_FALSE(right.Alt);
  const ShiftState alt = ShiftStateFromSdl(KMOD_LALT | KMOD_NUM);
  EXPECT_FALSE(alt.Shift);
  EXPECT_TRUE(alt.Alt);
}

// Compares only the five flags these tests set, so the tables below can be checked with a single
// expectation per case.
bool Same(const InputStates& a, const InputStates& b) {
  return a.Up == b.Up && a.Down == b.Down && a.Left == b.Left && a.Right == b.Right &&
         a.Button1 == b.Button1;
}

// Each direction has three keys: K/J/H/L for up/down/left/right, the arrows, and numpad 8/2/4/6. Z
// and Space fire. The braced InputStates values list Up, Down, Left, Right, Button1 in that order.
TEST(HeldInputTest, EachDrivingKeySetsItsState) {
  struct Case {
    SDL_Scancode Key;
    InputStates Expected;
  };
  const Case cases[] = {
      {SDL_SCANCODE_K, {true, false, false, false, false}},
      {SDL_SCANCODE_UP, {true, false, false, false, false}},
      {SDL_SCANCODE_KP_8, {true, false, false, false, false}},
      {SDL_SCANCODE_J, {false, true, false, false, false}},
      {SDL_SCANCODE_DOWN, {false, true, false, false, false}},
      {SDL_SCANCODE_KP_2, {false, true, false, false, false}},
      {SDL_SCANCODE_H, {false, false, true, false, false}},
      {SDL_SCANCODE_LEFT, {false, false, true, false, false}},
      {SDL_SCANCODE_KP_4, {false, false, true, false, false}},
      {SDL_SCANCODE_L, {false, false, false, true, false}},
      {SDL_SCANCODE_RIGHT, {false, false, false, true, false}},
      {SDL_SCANCODE_KP_6, {false, false, false, true, false}},
      {SDL_SCANCODE_Z, {false, false, false, false, true}},
      {SDL_SCANCODE_SPACE, {false, false, false, false, true}},
      // Keys the input reads nothing from.
      {SDL_SCANCODE_X, {}},
      {SDL_SCANCODE_RETURN, {}},
      {SDL_SCANCODE_8, {}},
      {SDL_SCANCODE_W, {}},
  };
  // Each case gets a fresh all-zero array indexed by scancode, so exactly one key is held at a
  // time.
  for (const Case& c : cases) {
    std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
    state[c.Key] = 1;
    EXPECT_TRUE(Same(KeyboardHeldStates(state.data(), SDL_NUM_SCANCODES), c.Expected))
        << SDL_GetScancodeName(c.Key);
  }
}

TEST(HeldInputTest, SeveralKeysAtOnceAndShortStateArrays) {
  std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
  state[SDL_SCANCODE_K] = 1;
  state[SDL_SCANCODE_DOWN] = 1;
  state[SDL_SCANCODE_L] = 1;
  state[SDL_SCANCODE_SPACE] = 1;
  // Opposing keys are both reported, with no cancelling: K (up) and the Down arrow give Up and
  // Down together.
  EXPECT_TRUE(Same(KeyboardHeldStates(state.data(), SDL_NUM_SCANCODES), {true, true, false, true, true}));
  // Keys beyond the array's end are not read.
  EXPECT_TRUE(Same(KeyboardHeldStates(state.data(), SDL_SCANCODE_K), {}));
  // A null array with zero length is accepted and gives all false.
  EXPECT_TRUE(Same(KeyboardHeldStates(nullptr, 0), {}));
}

// AxisDirection turns a raw SDL axis value into -1, 0 or 1. The dead zone edge lies between 5 %
// and 6 % of the 32767 travel: 1638 stays 0, while 1966 counts. The extremes 32767 and -32768
// cover both ends of a signed 16-bit axis.
TEST(HeldInputTest, StickCountsOnlyBeyondTheDeadZone) {
  struct Case {
    int Value;
    int Expected;
  };
  const Case cases[] = {{0, 0},         {1638, 0},       {-1638, 0},  // 5 % of the travel
                        {1966, 1},      {-1966, -1},                  // 6 %
                        {16000, 1},     {-16000, -1},
                        {32767, 1},     {-32768, -1}};
  for (const Case& c : cases) EXPECT_EQ(AxisDirection(c.Value), c.Expected) << c.Value;
}

// AddJoystick sets flags on top of those the keyboard already set and never clears one. In the
// first call, negative X (-30000) adds Left and positive Y (30000) adds Down beside the held Up.
// In the second call both axes are inside the dead zone, so only fire is added and the earlier
// flags remain.
TEST(HeldInputTest, JoystickAddsToTheKeyboard) {
  InputStates states{true, false, false, false, false};  // forward key held
  AddJoystick(states, -30000, 30000, false);
  EXPECT_TRUE(Same(states, {true, true, true, false, false}));
  AddJoystick(states, 500, -500, true);  // inside the dead zone: only the button
  EXPECT_TRUE(Same(states, {true, true, true, false, true}));
  InputStates released;
  AddJoystick(released, 0, 0, false);
  EXPECT_TRUE(Same(released, {}));
}

}  // namespace
}  // namespace vantorix
