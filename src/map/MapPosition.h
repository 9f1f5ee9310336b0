#pragma once
// Packed map positions (u32), shared by route searches, waypoints and
// soldiers' spots: open ground is (x << 15) | y in whole metres; an interior
// position has bit 31 set and bit 30 clear, the building's index in bits 18
// to 29, the cell column in bits 12 to 17, the row in bits 6 to 11 and the
// storey in bits 0 to 5 (Building::PackedInteriorPosition makes them).
#include <cstdint>

#include "platform/Vector3.h"

constexpr bool IsInteriorPosition(std::uint32_t packed) { return (packed >> 30) == 2u; }
// The fields of an interior position (of any key, read as one).
constexpr std::int32_t InteriorBuildingIndex(std::uint32_t packed) { return std::int32_t((packed >> 18) & 0xfffu); }
constexpr std::int32_t InteriorColumn(std::uint32_t packed) { return std::int32_t((packed >> 12) & 0x3fu); }
constexpr std::int32_t InteriorRow(std::uint32_t packed) { return std::int32_t((packed >> 6) & 0x3fu); }
constexpr std::int32_t InteriorStorey(std::uint32_t packed) { return std::int32_t(packed & 0x3fu); }
// The interior position of a cell; each field is cut to its bits.
constexpr std::uint32_t PackInteriorPosition(std::int32_t building, std::int32_t column, std::int32_t row,
                                             std::int32_t storey) {
    return 0x80000000u | ((std::uint32_t(building) & 0xfffu) << 18) | ((std::uint32_t(column) & 0x3fu) << 12) |
           ((std::uint32_t(row) & 0x3fu) << 6) | (std::uint32_t(storey) & 0x3fu);
}

// An interior position becomes its world point with its height (true);
// anything else sets x and y from the open-ground fields, leaves z, and
// answers false.
bool UnpackMapPosition(std::uint32_t packed, Vector3& out);
// The world point of an interior position: the cell centre on its storey
// floor in the battle's building of that index. False (out untouched) when
// the battle has no such building.
bool DecodeInteriorPosition(std::uint32_t packed, Vector3& out);
