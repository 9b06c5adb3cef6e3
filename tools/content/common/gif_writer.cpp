/*
 * Writes a Raster as a single-frame GIF through giflib, with an exact global colour table of the
 * picture's distinct colours plus the transparent colour if one is given. The table is padded with
 * black to a power of two, and pixels become indices through a map of packed colours. Any giflib
 * failure after the file is opened frees the map, closes the file and throws with giflib's
 * message.
 */
#include "gif_writer.h"

#include "quantise.h"

#include <gif_lib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

namespace vantorix::content {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  const char* text = GifErrorString(error);
  throw std::runtime_error("cannot write GIF " + path + ": " + (text ? text : "unknown error"));
}

}  // namespace

void WriteGif(const std::string& path, const Raster& picture, std::optional<Rgb> transparent) {
  // Empty pictures are rejected before any file is created.
  if (picture.Width() <= 0 || picture.Height() <= 0) throw std::runtime_error("cannot write empty GIF " + path);
  std::vector<Rgb> colours = DistinctColours(picture);
  if (transparent && std::find(colours.begin(), colours.end(), *transparent) == colours.end()) {
    colours.push_back(*transparent);
  }
  if (colours.size() > 256) {
    throw std::runtime_error("GIF " + path + " has " + std::to_string(colours.size()) + " colours (at most 256)");
  }
  int table_size = 2;
  int bits = 1;
  // A GIF colour table holds 2^bits entries, with at least 1 bit. For example 5 colours give
  // table_size 8 and bits 3, and a single colour still gets a 2-entry table.
  while (table_size < static_cast<int>(colours.size())) {
    table_size *= 2;
    ++bits;
  }
  std::map<uint32_t, GifPixelType> index;
  std::vector<GifColorType> entries(static_cast<size_t>(table_size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < colours.size(); ++i) {
    entries[i] = GifColorType{colours[i].r, colours[i].g, colours[i].b};
    index[PackRgb(colours[i])] = static_cast<GifPixelType>(i);
  }

  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) Fail(path, error);
  ColorMapObject* map = GifMakeMapObject(table_size, entries.data());
  // Reads the error code before EGifCloseFile releases the handle. Fail throws, so this lambda
  // never returns to its caller.
  auto abort = [&](void) {
    int code = gif->Error;
    GifFreeMapObject(map);
    int ignored = 0;
    EGifCloseFile(gif, &ignored);
    Fail(path, code);
  };
  if (!map) abort();
  // GIF89 is selected only when a Graphics Control Extension will be written.
  EGifSetGifVersion(gif, transparent.has_value());
  if (EGifPutScreenDesc(gif, picture.Width(), picture.Height(), bits, 0, map) == GIF_ERROR) abort();
  if (transparent) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    // The transparent colour always has an index, because it was added to the colours above even
    // if no pixel uses it.
    gcb.TransparentColor = index[PackRgb(*transparent)];
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&gcb, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR) abort();
  }
  // No local colour map is given, so the image uses the screen's global table.
  if (EGifPutImageDesc(gif, 0, 0, picture.Width(), picture.Height(), false, nullptr) == GIF_ERROR) abort();
  std::vector<GifPixelType> line(static_cast<size_t>(picture.Width()));
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) line[static_cast<size_t>(x)] = index[PackRgb(picture.Get(x, y))];
    // Lines go out top to bottom, because the image is not interlaced.
    if (EGifPutLine(gif, line.data(), picture.Width()) == GIF_ERROR) abort();
  }
  GifFreeMapObject(map);
  // Closing writes the rest of the file and can itself fail, so its result is checked separately.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) Fail(path, error);
  // giflib creates files readable by the owner only; content is for everyone.
  std::filesystem::permissions(path,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

}  // namespace vantorix::content
