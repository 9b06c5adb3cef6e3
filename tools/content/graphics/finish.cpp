/*
 * Makes a painted picture fit a 256-colour GIF, with extra care for the key colour when the format
 * uses one, and writes it out.
 */
#include "finish.h"

#include "gif_writer.h"
#include "key_colour.h"
#include "quantise.h"

namespace vantorix::content {

bool UsesKey(const ImageFormat& format) { return format.transparent || format.key == kFuchsia; }

Raster FinishPicture(Raster picture, const ImageFormat& format) {
  if (UsesKey(format)) {
    SeparateFromKey(picture, format.key);
    LimitColours(picture, 256, &format.key);
    // Palette averages may land next to the key again.
    SeparateFromKey(picture, format.key);
  } else {
    LimitColours(picture, 256);
  }
  return picture;
}

void WriteImageGif(const std::string& path, const Raster& finished, const ImageFormat& format) {
  // Only transparent formats mark the key as see-through, so an opaque fuchsia-keyed picture is
  // written with no transparent colour.
  WriteGif(path, finished, format.transparent ? std::optional<Rgb>(format.key) : std::nullopt);
}

}  // namespace vantorix::content
