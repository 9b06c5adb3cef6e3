/*
 * Holds the 92 image formats as one compile-time array in the game's index order and answers
 * lookups into it. The short helpers fix the pair of transparency flag and key colour for each
 * group of entries, and their width and height default to 0, meaning one pattern for the whole
 * picture. ImageTable returns the whole array for walking in order, and FindImage picks one entry
 * by name.
 */
#include "image_table.h"

#include "key_colour.h"

#include <stdexcept>
#include <string>

namespace vantorix::content {

namespace {
constexpr ImageFormat Fu(std::string_view n, int w = 0, int h = 0) { return {n, w, h, true, kFuchsia}; }
constexpr ImageFormat Bl(std::string_view n, int w = 0, int h = 0) { return {n, w, h, true, kBlack}; }
constexpr ImageFormat Wh(std::string_view n) { return {n, 0, 0, true, kWhite}; }
// Opaque and OpaqueFu differ only in the key they store, since both set transparent to false.
constexpr ImageFormat Opaque(std::string_view n, int w = 0, int h = 0) { return {n, w, h, false, kBlack}; }
constexpr ImageFormat OpaqueFu(std::string_view n) { return {n, 0, 0, false, kFuchsia}; }

// Position in this list is the image's index, so moving an entry changes which index every later
// name gets. g_flame is written out in full because no helper supplies kFlameKey.
constexpr std::array<ImageFormat, kImageCount> kTable{{
    Fu("TP1", 64, 64), Fu("TP2", 64, 64), Fu("TP3", 64, 64), Fu("TP4", 64, 64),
    Fu("TP5", 64, 64), Fu("TP6", 64, 64), Fu("TP7", 64, 64), Fu("TP8", 64, 64),
    Fu("TP9", 64, 64), Fu("TP10", 64, 64), Fu("TP11", 64, 64), Fu("TP12", 64, 64),
    Fu("Ball"), Bl("bigexplode", 100, 100), OpaqueFu("coli2"), OpaqueFu("coli3"),
    Bl("explode", 100, 100), Bl("explode3", 140, 140), Bl("flame", 24, 24), Bl("flamme", 25, 25),
    Fu("fragskull"), {"g_flame", 32, 32, true, kFlameKey}, Fu("g_granate", 32, 32), Bl("g_megahealth", 64, 64),
    Fu("g_mine", 32, 32), Fu("g_rocket", 32, 32), Bl("granate"), Fu("health"),
    Fu("info_f"), Bl("info_g"), Bl("info_m"), Bl("info_r"),
    Bl("info_s"), Opaque("intro640"), Opaque("intrologo"), Opaque("menu_multi", 90, 90),
    Opaque("menu_options", 90, 90), Opaque("menu_single", 90, 90), Opaque("menu_start"), Fu("mine", 16, 16),
    Opaque("newmenu"), Bl("TShadow_Pirate", 64, 64), Bl("repair", 32, 32), Fu("rocket", 32, 32),
    Opaque("quelmlogo"), Bl("intro"), Bl("bg"), Bl("bgcoli"),
    Bl("UShadow_Pirate", 64, 64), Bl("zeiger2", 32, 32), Bl("shot"), Fu("mgunexplode", 13, 13),
    Fu("FL_1"), Fu("FL_2"), Fu("FL_3"), Fu("FL_4"), Fu("FL_5"), Fu("FL_6"),
    Wh("C1"), Wh("C2"), Wh("C3"), Wh("C4"), Wh("C5"), Wh("C6"), Wh("C7"), Wh("C8"), Wh("C9"), Wh("C10"),
    Wh("busch"), Bl("Type_Enforcer"), Bl("Type_Pirate"), Bl("font_blue", 5, 6), Bl("font_red", 5, 6),
    Fu("UP1", 64, 64), Fu("UP2", 64, 64), Fu("UP3", 64, 64), Fu("UP4", 64, 64),
    Fu("UP5", 64, 64), Fu("UP6", 64, 64), Fu("UP7", 64, 64), Fu("UP8", 64, 64),
    Fu("UP9", 64, 64), Fu("UP10", 64, 64), Fu("UP11", 64, 64), Fu("UP12", 64, 64),
    Bl("TShadow_Enforcer", 64, 64), Bl("UShadow_Enforcer", 64, 64), Fu("rocketflame", 52, 52), Opaque("fragend"),
    Bl("font", 5, 6), Bl("fontX2", 10, 12), Fu("FL", 32, 16),
}};
}  // namespace

const std::array<ImageFormat, kImageCount>& ImageTable() { return kTable; }

// Linear scan in which the first entry with an equal name wins. An unknown name throws instead of
// returning a default, so a misspelt name makes the generator exit with an error.
const ImageFormat& FindImage(std::string_view name) {
  for (const ImageFormat& format : kTable)
    if (format.name == name) return format;
  throw std::runtime_error("unknown image " + std::string(name));
}

}  // namespace vantorix::content
