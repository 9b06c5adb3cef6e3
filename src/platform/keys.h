#pragma once
// Key codes handed to the window's key events.  They follow the classic
// PC virtual-key numbering the game's key table is written in (Up arrow is
// 38, F1 is 112), so the rules read the same as the tables.

namespace vantorix::keys {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int PrintScreen = 44;
constexpr int Delete = 46;
constexpr int Digit0 = 48;    // '0'..'9' are 48..57
constexpr int LetterA = 65;   // 'A'..'Z' are 65..90
constexpr int Numpad0 = 96;   // numeric keypad 0..9 are 96..105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int F1 = 112;       // F1..F12 are 112..123
constexpr int F2 = 113;
constexpr int F5 = 116;
constexpr int F6 = 117;
constexpr int F7 = 118;
constexpr int F8 = 119;
constexpr int F10 = 121;
constexpr int F11 = 122;
constexpr int F12 = 123;

constexpr int Letter(char upper) { return upper; }
constexpr int Numpad(int digit) { return Numpad0 + digit; }

}  // namespace vantorix::keys
