/*
 * Declares the fixed table of 92 image entries and a named index constant for each position in it.
 * ImageList builds one item per entry in table order, so each constant is also an index into an
 * ImageList. An entry supplies the item's name, its pattern size, whether it is drawn with a key
 * colour, and that key colour.
 */
#pragma once
// The game's fixed list of named images: their order (code addresses most
// of them by index), pattern sizes, transparency and key colours.

#include <array>
#include <cstdint>

namespace vantorix {

// An 8-bit-per-channel colour; ImageItem reduces it to RGB565 for pixel comparisons, so distinct
// Rgb888 values can still match the same key.
struct Rgb888 {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  constexpr bool operator==(const Rgb888&) const = default;
};

struct ImageCatalogueEntry {
  // ImageList::IndexOf matches this name ignoring ASCII case, and the first entry with a given
  // name wins.
  const char* Name;
  // 0 x 0 means the whole picture is one pattern.
  int PatternWidth;
  // Columns and rows are the picture size divided by the pattern size, rounded down: a
  // 100-pixel-wide picture with PatternWidth 32 gives 3 columns and leaves 4 pixels unused.
  int PatternHeight;
  // Selects between the keyed and the opaque blit in ImageItem::Draw.
  bool Transparent;
  // Kept by opaque items too: the pixel collision test always treats it as
  // empty.  Opaque pictures never drawn as sprites carry black.
  Rgb888 KeyColour;
};

// The array's size is tied to this count, and the index constants below run from 0 to kImageCount
// - 1.
inline constexpr int kImageCount = 92;

extern const std::array<ImageCatalogueEntry, kImageCount> kImageCatalogue;

// The index of every item, named after the item.
inline constexpr int kImgTP1 = 0;
// Each constant equals its entry's position in kImageCatalogue, with no gaps or repeats; inserting
// or removing an entry shifts every later index, so the constants after it must be renumbered with
// it.
inline constexpr int kImgTP2 = 1;
inline constexpr int kImgTP3 = 2;
inline constexpr int kImgTP4 = 3;
inline constexpr int kImgTP5 = 4;
inline constexpr int kImgTP6 = 5;
inline constexpr int kImgTP7 = 6;
inline constexpr int kImgTP8 = 7;
inline constexpr int kImgTP9 = 8;
inline constexpr int kImgTP10 = 9;
inline constexpr int kImgTP11 = 10;
inline constexpr int kImgTP12 = 11;
inline constexpr int kImgBall = 12;
inline constexpr int kImgBigExplode = 13;
inline constexpr int kImgColi2 = 14;
inline constexpr int kImgColi3 = 15;
inline constexpr int kImgExplode = 16;
inline constexpr int kImgExplode3 = 17;
inline constexpr int kImgFlame = 18;
inline constexpr int kImgFlamme = 19;
inline constexpr int kImgFragSkull = 20;
inline constexpr int kImgGFlame = 21;
inline constexpr int kImgGGranate = 22;
inline constexpr int kImgGMegaHealth = 23;
inline constexpr int kImgGMine = 24;
inline constexpr int kImgGRocket = 25;
inline constexpr int kImgGranate = 26;
inline constexpr int kImgHealth = 27;
inline constexpr int kImgInfoF = 28;
inline constexpr int kImgInfoG = 29;
inline constexpr int kImgInfoM = 30;
inline constexpr int kImgInfoR = 31;
inline constexpr int kImgInfoS = 32;
inline constexpr int kImgIntro640 = 33;
inline constexpr int kImgIntroLogo = 34;
inline constexpr int kImgMenuMulti = 35;
inline constexpr int kImgMenuOptions = 36;
inline constexpr int kImgMenuSingle = 37;
inline constexpr int kImgMenuStart = 38;
inline constexpr int kImgMine = 39;
inline constexpr int kImgNewMenu = 40;
inline constexpr int kImgTShadowPirate = 41;
inline constexpr int kImgRepair = 42;
inline constexpr int kImgRocket = 43;
inline constexpr int kImgQuelmLogo = 44;
inline constexpr int kImgIntro = 45;
inline constexpr int kImgBg = 46;
inline constexpr int kImgBgColi = 47;
inline constexpr int kImgUShadowPirate = 48;
inline constexpr int kImgZeiger2 = 49;
inline constexpr int kImgShot = 50;
inline constexpr int kImgMgunExplode = 51;
inline constexpr int kImgFL1 = 52;
inline constexpr int kImgFL2 = 53;
inline constexpr int kImgFL3 = 54;
inline constexpr int kImgFL4 = 55;
inline constexpr int kImgFL5 = 56;
inline constexpr int kImgFL6 = 57;
inline constexpr int kImgC1 = 58;
inline constexpr int kImgC2 = 59;
inline constexpr int kImgC3 = 60;
inline constexpr int kImgC4 = 61;
inline constexpr int kImgC5 = 62;
inline constexpr int kImgC6 = 63;
inline constexpr int kImgC7 = 64;
inline constexpr int kImgC8 = 65;
inline constexpr int kImgC9 = 66;
inline constexpr int kImgC10 = 67;
inline constexpr int kImgBusch = 68;
inline constexpr int kImgTypeEnforcer = 69;
inline constexpr int kImgTypePirate = 70;
inline constexpr int kImgFontBlue = 71;
inline constexpr int kImgFontRed = 72;
// The twelve kImgUP constants sit at 73..84 while the twelve kImgTP constants sit at 0..11, so the
// n-th of one run is 73 places from the n-th of the other.
inline constexpr int kImgUP1 = 73;
inline constexpr int kImgUP2 = 74;
inline constexpr int kImgUP3 = 75;
inline constexpr int kImgUP4 = 76;
inline constexpr int kImgUP5 = 77;
inline constexpr int kImgUP6 = 78;
inline constexpr int kImgUP7 = 79;
inline constexpr int kImgUP8 = 80;
inline constexpr int kImgUP9 = 81;
inline constexpr int kImgUP10 = 82;
inline constexpr int kImgUP11 = 83;
inline constexpr int kImgUP12 = 84;
inline constexpr int kImgTShadowEnforcer = 85;
inline constexpr int kImgUShadowEnforcer = 86;
inline constexpr int kImgRocketFlame = 87;
inline constexpr int kImgFragend = 88;
inline constexpr int kImgFont = 89;
inline constexpr int kImgFontX2 = 90;
inline constexpr int kImgFL = 91;

}  // namespace vantorix
