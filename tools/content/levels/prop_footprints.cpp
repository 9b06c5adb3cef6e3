/*
 * Turns each solid foreground object's picture into kProp ground in the material map, then checks
 * that solid ground and pictures agree. MaskFor chooses the mask, and StampPropFootprints writes
 * the shrunk mask onto open ground. CheckPropFootprints measures each solid prop against its full
 * mask and reports prop ground that no picture explains.
 */
#include "prop_footprints.h"


namespace vantorix::levels {

const PropMask& MaskFor(const LevelDesign& design, const ForegroundObject& prop, PropMaskLibrary& masks) {
  for (const CustomPicture& c : design.custom_pictures) {
    // A custom picture for the prop's item replaces the library mask. It is added under the level
    // name plus the file name, so levels that give the same item their own pictures keep separate
    // masks.
    if (c.item == prop.image) {
      const std::string own = design.name + "/" + c.file_name;
      masks.Add(own, MaskOfPicture(c.picture, c.key));
      return masks.Get(own);
    }
  }
  return masks.Get(prop.image);
}

void StampPropFootprints(LevelDesign& design, PropMaskLibrary& masks) {
  for (const ForegroundObject& prop : design.foreground) {
    if (!prop.solid) continue;
    const PropMask footprint = Shrunk(MaskFor(design, prop, masks), prop.edge_shrink);
    for (int y = 0; y < footprint.Height(); ++y) {
      for (int x = 0; x < footprint.Width(); ++x) {
        const int lx = prop.x + x;
        const int ly = prop.y + y;
        // Only open ground becomes kProp; walls, water and earlier prop ground keep their
        // material, and pixels off the map are dropped.
        if (footprint.At(x, y) && design.materials.Contains(lx, ly) && !design.materials.SolidAt(lx, ly)) {
          design.materials.Set(lx, ly, Material::kProp);
        }
      }
    }
  }
}

double FootprintAgreement::Agreement() const {
  // Covered pixels over drawn pixels plus prop ground beside the picture: 100 drawn, 90 covered
  // and 10 beside give 90 / 110 = 0.82. An empty mask with nothing beside gives 0.
  const int union_pixels = mask_pixels + outside_mask;
  return union_pixels > 0 ? static_cast<double>(covered) / union_pixels : 0.0;
}

FootprintAgreement MeasureFootprint(const LevelDesign& design, const ForegroundObject& prop, const PropMask& mask) {
  FootprintAgreement a;
  const MaterialMap& m = design.materials;
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      const int lx = prop.x + x;
      const int ly = prop.y + y;
      const bool solid = m.Contains(lx, ly) && m.SolidAt(lx, ly);
      // Any solid material under a drawn pixel counts as covered, but only kProp beside the
      // picture counts against it.
      if (mask.At(x, y)) {
        ++a.mask_pixels;
        if (solid) ++a.covered;
      } else if (m.Contains(lx, ly) && m.At(lx, ly) == Material::kProp) {
        ++a.outside_mask;
      }
    }
  }
  return a;
}

std::vector<std::string> CheckPropFootprints(const LevelDesign& design, PropMaskLibrary& masks) {
  std::vector<std::string> problems;
  const MaterialMap& m = design.materials;
  std::vector<uint8_t> explained(static_cast<std::size_t>(m.Width()) * m.Height(), 0);
  for (const ForegroundObject& prop : design.foreground) {
    if (!prop.solid) continue;
    const PropMask& mask = MaskFor(design, prop, masks);
    const FootprintAgreement a = MeasureFootprint(design, prop, mask);
    // The check uses the full mask rather than the shrunk one that was stamped.
    if (a.mask_pixels == 0 || a.Agreement() < kMinFootprintAgreement) {
      problems.push_back(design.name + ": footprint of " + prop.image + " at " + std::to_string(prop.x) + "," +
                         std::to_string(prop.y) + " covers " + std::to_string(a.covered) + " of its picture's " +
                         std::to_string(a.mask_pixels) + " pixels and " + std::to_string(a.outside_mask) +
                         " beside it");
    }
    for (int y = 0; y < mask.Height(); ++y) {
      for (int x = 0; x < mask.Width(); ++x) {
        if (mask.At(x, y) && m.Contains(prop.x + x, prop.y + y)) {
          explained[static_cast<std::size_t>(prop.y + y) * m.Width() + prop.x + x] = 1;
        }
      }
    }
  }
  // Only the first kProp pixel outside every solid prop's picture is reported before returning, so
  // one stray patch yields a single line.
  for (int y = 0; y < m.Height(); ++y) {
    for (int x = 0; x < m.Width(); ++x) {
      if (m.At(x, y) == Material::kProp && !explained[static_cast<std::size_t>(y) * m.Width() + x]) {
        problems.push_back(design.name + ": prop ground at " + std::to_string(x) + "," + std::to_string(y) +
                           " under no solid prop's picture");
        return problems;
      }
    }
  }
  return problems;
}

}  // namespace vantorix::levels
