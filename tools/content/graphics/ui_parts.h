#pragma once
// Pieces of the game's interface look shared by the head-up display and
// the menu pictures: riveted metal plates, sunken slots and lettering.

#include "raster.h"

#include <string_view>

namespace vantorix::content {

inline constexpr Rgb kPlateFace{62, 70, 66};
inline constexpr Rgb kSlotFace{22, 30, 26};
inline constexpr Rgb kLabelGreen{120, 236, 96};
inline constexpr Rgb kLabelAmber{246, 196, 80};

// A bevelled metal plate with brushed texture and corner rivets.
void Plate(Raster& r, int x, int y, int w, int h, Rgb face = kPlateFace);
// A sunken slot for numbers or text.
void Slot(Raster& r, int x, int y, int w, int h);
// Text in the game's pixel font with a dark drop shadow.
void Label(Raster& r, std::string_view text, int x, int y, int scale, Rgb colour);
// Large smooth lettering (letters `height` pixels tall) with a vertical
// metal gradient, outline and shadow.
void MetalTitle(Raster& r, std::string_view text, int x, int y, int height, Rgb top, Rgb bottom);
int MetalTitleWidth(std::string_view text, int height);

}  // namespace vantorix::content
