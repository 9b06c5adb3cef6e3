#pragma once
// Colours of the player list: FL pattern n is list colour n, the number a
// tank type names in line 1 of its INFO.TXT.

#include "raster.h"

#include <array>

namespace vantorix::content {

inline constexpr std::array<Rgb, 16> kListColours{{
    {220, 48, 40},   // 0 red
    {56, 110, 230},  // 1 blue
    {60, 180, 64},   // 2 green
    {236, 210, 50},  // 3 yellow
    {240, 130, 30},  // 4 orange
    {150, 70, 200},  // 5 purple
    {50, 200, 210},  // 6 cyan
    {240, 120, 170}, // 7 pink
    {200, 200, 196}, // 8 silver
    {140, 90, 50},   // 9 brown
    {160, 236, 60},  // 10 lime
    {40, 50, 140},   // 11 navy
    {30, 130, 120},  // 12 teal
    {200, 160, 40},  // 13 gold
    {200, 60, 150},  // 14 magenta
    {110, 120, 50},  // 15 olive
}};

}  // namespace vantorix::content
