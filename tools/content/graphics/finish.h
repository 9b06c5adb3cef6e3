#pragma once
// The last step before a picture is written: keep painted colours clear of
// the item's key colour in 16 bits and bring it within the GIF palette.

#include "image_table.h"
#include "raster.h"

#include <string>

namespace vantorix::content {

// Transparent items and opaque items whose key matters to the pixel test
// keep exact key pixels as background and move every other colour that
// would collapse onto the key.
bool UsesKey(const ImageFormat& format);
Raster FinishPicture(Raster picture, const ImageFormat& format);
void WriteImageGif(const std::string& path, const Raster& finished, const ImageFormat& format);

}  // namespace vantorix::content
