/*
 * Rates map cells as standing places and streams position records, whose field order and widths
 * must stay the same in Read and Write.
 */
#include "map/StandingPosition.h"

#include "map/CoverClasses.h"
#include "map/MapCell.h"
#include "map/TerrainTypes.h"
#include "platform/Stream.h"

namespace {
constexpr std::int32_t kNoStanding = -100;
}  // namespace

std::int32_t CellStandingValue(const MapCell& cell) {
    const bool standable = cell.terrain < kTerrainTypeCount && kTerrainTypes[cell.terrain].openGround != 0;
    const std::int32_t cover = cell.CoverClass();
    // The range test comes first, so an unknown class counts as blocking and never indexes the
    // table.
    const bool blocking = !IsCoverClass(cover) || kCoverClasses[cover].blocking != 0;
    if (!standable || blocking) return kNoStanding;
    const std::int32_t e = cell.ObstacleDistance();
    if (e == 0) return 26;
    if (e <= 2) return 2 * e;
    // Distance 8 gives 26, equal to distance 0; 9 gives 28 and beats it.
    return 2 * e + 10;
}

bool StandingPosition::Read(Stream& stream) {
    // Locals hold the fields until the last read, the optional slot, has succeeded.
    std::int16_t rx = 0, ry = 0, rOccupant = 0;
    std::int32_t rScore = 0;
    std::uint8_t rSlot = 0;
    if (!stream.ReadI16(rx) || !stream.ReadI16(ry) || !stream.ReadI32(rScore) || !stream.ReadI16(rOccupant)) {
        return false;
    }
    if (rOccupant >= 0 && !stream.ReadU8(rSlot)) return false;
    x = rx;
    y = ry;
    score = rScore;
    occupant = rOccupant;
    slot = rOccupant >= 0 ? rSlot : 0;
    occupantReference = -1;
    return true;
}

void StandingPosition::Write(Stream& stream) const {
    // To read back unchanged, x, y and occupant must fit 16 signed bits.
    stream.WriteI16(static_cast<std::int16_t>(x));
    stream.WriteI16(static_cast<std::int16_t>(y));
    stream.WriteI32(score);
    stream.WriteI16(static_cast<std::int16_t>(occupant));
    if (occupant >= 0) stream.WriteU8(static_cast<std::uint8_t>(slot));
}
