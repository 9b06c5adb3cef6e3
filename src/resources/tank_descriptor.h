#pragma once
// The look of a tank packed into one 32-bit value, as every tank keeps it
// and as remote players announce it: hull image slot, tank type (which
// shadow pictures) and the colour of its line in the player list.

#include <array>
#include <cstdint>
#include <string>

namespace vantorix {

// Hull pictures live in image items 0..11, turrets 73 items further on.
inline constexpr int kTankSlotCount = 12;
inline constexpr int kTurretImageOffset = 73;

enum TankTypeKind : uint8_t { ttEnforcer = 0, ttPirate = 1 };

constexpr uint32_t PackTankDescriptor(uint16_t tank_image, uint8_t tank_type, uint8_t list_color) {
  return static_cast<uint32_t>(tank_image) | (static_cast<uint32_t>(tank_type) << 16) |
         (static_cast<uint32_t>(list_color) << 24);
}
constexpr uint16_t TankImageOf(uint32_t descriptor) { return descriptor & 0xFFFFu; }
constexpr uint8_t TankTypeOf(uint32_t descriptor) { return (descriptor >> 16) & 0xFFu; }
constexpr uint8_t ListColorOf(uint32_t descriptor) { return (descriptor >> 24) & 0xFFu; }

// One slot of the tank-skin cache; an empty name marks a free slot.
struct TTankListObject {
  std::string Name;
};

using TankSlotArray = std::array<TTankListObject, kTankSlotCount>;

}  // namespace vantorix
