#pragma once
// The pictures the generator has painted so far, by image name.

#include "raster.h"

#include <map>
#include <string>

namespace vantorix::content {

using ImageBook = std::map<std::string, Raster>;

// Each painter adds its group of images to the book.
void PaintTankImages(ImageBook& book);
void PaintEffectImages(ImageBook& book);
void PaintPickupImages(ImageBook& book);
void PaintSceneryImages(ImageBook& book);
void PaintHudImages(ImageBook& book);
void PaintFontImages(ImageBook& book);
void PaintScreenImages(ImageBook& book);
void PaintSmallImages(ImageBook& book);

}  // namespace vantorix::content
