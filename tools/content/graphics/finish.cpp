#include "finish.h"

#include "gif_writer.h"
#include "key_colour.h"
#include "quantise.h"

namespace vantorix::content {

bool UsesKey(const ImageSpec& spec) { return spec.transparent || spec.key == kFuchsia; }

Raster FinishPicture(Raster picture, const ImageSpec& spec) {
  if (UsesKey(spec)) {
    SeparateFromKey(picture, spec.key);
    LimitColours(picture, 256, &spec.key);
    // Palette averages may land next to the key again.
    SeparateFromKey(picture, spec.key);
  } else {
    LimitColours(picture, 256);
  }
  return picture;
}

void WriteImageGif(const std::string& path, const Raster& finished, const ImageSpec& spec) {
  WriteGif(path, finished, spec.transparent ? std::optional<Rgb>(spec.key) : std::nullopt);
}

}  // namespace vantorix::content
