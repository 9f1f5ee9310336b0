#pragma once
// Packed map positions (u32), shared by route searches, waypoints and
// soldiers' spots: open ground is (x << 15) | y in whole metres; an interior
// position has bit 31 set and bit 30 clear, the building's index in bits 18
// to 29, the cell column in bits 12 to 17, the row in bits 6 to 11 and the
// storey in bits 0 to 5 (Building::PackedInteriorPosition makes them).
#include <cstdint>

#include "gfx/Vector3.h"

constexpr bool IsInteriorPosition(std::uint32_t packed) { return (packed >> 30) == 2u; }

// An interior position becomes its world point with its height (true);
// anything else sets x and y from the open-ground fields, leaves z, and
// answers false.
bool UnpackMapPosition(std::uint32_t packed, Vector3& out);
// The world point of an interior position: the cell centre on its storey
// floor in the battle's building of that index. False (out untouched) when
// the battle has no such building.
bool DecodeInteriorPosition(std::uint32_t packed, Vector3& out);
