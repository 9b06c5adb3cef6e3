/*
 * Turns an SDL key event into the game's virtual-key number, or 0 when the key has none.
 * VirtualKeyFromSdl tries three lookups in a fixed order. It asks the digit row by scancode first,
 * then the keycode table, and lastly the letter keys by scancode position. The first nonzero
 * answer wins. The helpers share no state, so each call depends only on its two arguments.
 */
#include "platform/sdl/key_map.h"

#include "platform/keys.h"

namespace vantorix {

namespace {

// Virtual keys that platform/keys.h has no name for, because the game never
// asks for them; the window still reports them faithfully.
constexpr int kAlt = 18;
constexpr int kPause = 19;
constexpr int kCapsLock = 20;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kInsert = 45;
constexpr int kLeftWindows = 91;
constexpr int kRightWindows = 92;
constexpr int kApplications = 93;
constexpr int kDecimal = 110;
constexpr int kDivide = 111;
constexpr int kNumLock = 144;
constexpr int kScrollLock = 145;
constexpr int kSemicolon = 186;
constexpr int kEquals = 187;
constexpr int kComma = 188;
constexpr int kMinus = 189;
constexpr int kPeriod = 190;
constexpr int kSlash = 191;
constexpr int kBackquote = 192;
constexpr int kLeftBracket = 219;
constexpr int kBackslash = 220;
constexpr int kRightBracket = 221;
constexpr int kQuote = 222;

// Contiguous SDL ranges map by offset from their first member. SDLK_c, two past SDLK_a, gives
// keys::LetterA + 2. SDLK_F13 gives keys::F1 + 12, so F13..F24 follow straight after F12. Keys
// outside the ranges and the switch give 0, which VirtualKeyFromSdl treats as "try the position
// next".
int FromKeycode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return keys::LetterA + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return keys::Digit0 + (key - SDLK_0);
  // Keypad 1..9 go through keys::Numpad, so SDLK_KP_3 gives Numpad(3). Keypad 0 is not in this
  // range and is handled in the switch.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return keys::Numpad(1 + (key - SDLK_KP_1));
  if (key >= SDLK_F1 && key <= SDLK_F12) return keys::F1 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F24) return keys::F1 + 12 + (key - SDLK_F13);
  switch (key) {
    case SDLK_KP_0: return keys::Numpad0;
    case SDLK_KP_MULTIPLY: return keys::Multiply;
    case SDLK_KP_PLUS: return keys::Add;
    case SDLK_KP_MINUS: return keys::Subtract;
    case SDLK_KP_PERIOD: return kDecimal;
    case SDLK_KP_DIVIDE: return kDivide;
    // Keypad Enter and the main Return key give the same code, so the game cannot tell them apart.
    case SDLK_KP_ENTER: return keys::Return;
    case SDLK_RETURN: return keys::Return;
    case SDLK_ESCAPE: return keys::Escape;
    case SDLK_SPACE: return keys::Space;
    case SDLK_BACKSPACE: return keys::Backspace;
    case SDLK_TAB: return keys::Tab;
    case SDLK_LEFT: return keys::Left;
    case SDLK_UP: return keys::Up;
    case SDLK_RIGHT: return keys::Right;
    case SDLK_DOWN: return keys::Down;
    case SDLK_PRINTSCREEN: return keys::PrintScreen;
    case SDLK_DELETE: return keys::Delete;
    case SDLK_INSERT: return kInsert;
    case SDLK_HOME: return kHome;
    case SDLK_END: return kEnd;
    case SDLK_PAGEUP: return kPageUp;
    case SDLK_PAGEDOWN: return kPageDown;
    case SDLK_PAUSE: return kPause;
    case SDLK_CAPSLOCK: return kCapsLock;
    case SDLK_NUMLOCKCLEAR: return kNumLock;
    case SDLK_SCROLLLOCK: return kScrollLock;
    // Left and right Shift, Control and Alt each collapse to one code, while the two GUI keys keep
    // separate codes.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return keys::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return keys::Control;
    case SDLK_LALT:
    case SDLK_RALT: return kAlt;
    case SDLK_LGUI: return kLeftWindows;
    case SDLK_RGUI: return kRightWindows;
    case SDLK_APPLICATION: return kApplications;
    case SDLK_SEMICOLON: return kSemicolon;
    case SDLK_EQUALS: return kEquals;
    case SDLK_COMMA: return kComma;
    case SDLK_MINUS: return kMinus;
    case SDLK_PERIOD: return kPeriod;
    case SDLK_SLASH: return kSlash;
    case SDLK_BACKQUOTE: return kBackquote;
    case SDLK_LEFTBRACKET: return kLeftBracket;
    case SDLK_BACKSLASH: return kBackslash;
    case SDLK_RIGHTBRACKET: return kRightBracket;
    case SDLK_QUOTE: return kQuote;
    default: return 0;
  }
}

// Scancodes name physical keys, so this ignores the layout: SDL_SCANCODE_3 gives keys::Digit0 + 3.
// SDL_SCANCODE_0 is tested apart because it is not below SDL_SCANCODE_1 in SDL's order.
int DigitRowKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return keys::Digit0 + 1 + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return keys::Digit0;
  return 0;
}

// Reached only when the keycode mapped to nothing, for example a layout whose key carries a
// non-Latin letter. The key's position then picks the Latin letter.
int LetterKeyByPosition(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return keys::LetterA + (scancode - SDL_SCANCODE_A);
  return 0;
}

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
  // The digit row always reports digits, whatever it prints on this layout.
  if (const int digit = DigitRowKey(scancode)) return digit;
  // A Latin keycode wins over position, so letters follow the active layout. The position fallback
  // below only fills the gaps.
  if (const int fromKey = FromKeycode(key)) return fromKey;
  return LetterKeyByPosition(scancode);
}

}  // namespace vantorix
