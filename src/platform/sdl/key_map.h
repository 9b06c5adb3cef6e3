#pragma once
// SDL key events translated to the PC virtual-key numbering of
// platform/keys.h that the game's key table is written in.

#include <SDL2/SDL_keyboard.h>

namespace vantorix {

// The virtual-key code of a key, or 0 for a key the table does not know.
// Letters follow the layout's keycode (falling back to the key's position
// when the layout prints no Latin letter there); the digit row always gives
// digits by position, also where the layout prints other characters on it
// (the top row of a French keyboard), as the classic virtual keys do.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace vantorix
