/*
 * Converts tiles to and from their stored bits, checks the table rows they name and answers what
 * the map build asks of them. Read accepts any bit pattern, so NamesKnownRows must be asked before
 * the rows are relied on. The terrain queries fall back to type 0 for unknown rows, which keeps
 * their table lookups in range.
 */
#include "map/MapTile.h"

#include <algorithm>

#include "map/GroundTypes.h"
#include "map/LinearFeatures.h"
#include "map/TerrainTypes.h"
#include "platform/Stream.h"

namespace {

constexpr std::int32_t kOldLastPiece = 36;
constexpr std::int32_t kRenumberShift = 9;

std::int32_t KnownTerrainType(std::int32_t t) { return IsTerrainType(t) ? t : 0; }

std::int32_t GroundTerrainType(std::int32_t groundType) {
    return IsGroundType(groundType) ? KnownTerrainType(kGroundTypes[groundType].terrainType) : 0;
}

}  // namespace

bool MapTile::Read(Stream& stream, std::int32_t version) {
    if (!stream.LoadBits(kBitBytes)) return false;
    // A fresh tile replaces the old one whole, so a successful read also clears the recorded
    // pieces, column and row.
    MapTile t;
    t.hasText = stream.ReadBits(1) != 0;
    t.mirrored = stream.ReadBits(1) != 0;
    t.groundType = static_cast<std::int32_t>(stream.ReadBits(6));
    t.featurePiece = static_cast<std::int32_t>(stream.ReadBits(8));
    t.terrainVariant = static_cast<std::int32_t>(stream.ReadBits(3));
    t.treeGroup = static_cast<std::int32_t>(stream.ReadBits(7));
    t.craterSet = static_cast<std::int32_t>(stream.ReadBits(4));
    t.rotation = static_cast<std::int32_t>(stream.ReadBits(2));
    t.zone = static_cast<std::int32_t>(stream.ReadBits(3));
    // Old piece 37 becomes 46, while 36 and below keep their numbers.
    if (version < kFirstRenumberedVersion && t.featurePiece > kOldLastPiece) t.featurePiece += kRenumberShift;
    if (t.hasText && !stream.ReadString(t.text)) return false;
    *this = std::move(t);
    return true;
}

void MapTile::Write(Stream& stream) const {
    // Widths and order must match Read; the fields take 35 bits, and the five zeros fill the fifth
    // byte.
    stream.WriteBits(hasText ? 1 : 0, 1);
    stream.WriteBits(mirrored ? 1 : 0, 1);
    stream.WriteBits(static_cast<std::uint32_t>(groundType), 6);
    stream.WriteBits(static_cast<std::uint32_t>(featurePiece), 8);
    stream.WriteBits(static_cast<std::uint32_t>(terrainVariant), 3);
    stream.WriteBits(static_cast<std::uint32_t>(treeGroup), 7);
    stream.WriteBits(static_cast<std::uint32_t>(craterSet), 4);
    stream.WriteBits(static_cast<std::uint32_t>(rotation), 2);
    stream.WriteBits(static_cast<std::uint32_t>(zone), 3);
    stream.WriteBits(0, 5);
    stream.FlushBits();
    // Text held without the flag is not stored.
    if (hasText) stream.WriteString(text);
}

bool MapTile::NamesKnownRows() const {
    return IsGroundType(groundType) && IsLinearFeature(featurePiece) && treeGroup >= 0 &&
           treeGroup < kTreeGroupCount && craterSet >= 0 && craterSet < kCraterSetCount;
}

std::int32_t MapTile::TerrainType() const {
    const std::int32_t own = GroundTerrainType(groundType);
    if (terrainVariant <= 0 || terrainVariant > 7) return own;
    // Variant 3 reads variants[2]; 0 has no entry, as it means the ground's own type.
    return KnownTerrainType(kTerrainTypes[own].variants[terrainVariant - 1]);
}

bool MapTile::HasTerrainVariants() const {
    const std::int32_t own = GroundTerrainType(groundType);
    return own != kTerrainTypes[own].variants[0];
}

bool MapTile::HasDestroyedPiece() const {
    // Clamped so that a count outside 0 to 4 cannot lead past the array.
    const std::int32_t count = std::clamp(recordedPieceCount, 0, kMostRecordedPieces);
    for (std::int32_t i = count - 1; i >= 0; --i) {
        if (recordedPieces[i].destroyed) return true;
    }
    return false;
}

// Without flipRows the mirror acts on the column before the turn; with it the row is flipped first
// and the mirror acts on x after the turn. For n 8, cell (2, 1) and one quarter turn the result is
// (6, 2), mirrored (6, 5), with flipRows (1, 2), and with both (6, 2).
void MapTile::PieceCell(std::int32_t n, std::int32_t c, std::int32_t r, bool flipRows, std::int32_t& x,
                        std::int32_t& y) const {
    const std::int32_t m = n - 1;
    if (flipRows) {
        r = m - r;
    } else if (mirrored) {
        c = m - c;
    }
    // The mask keeps any rotation within the four quarter turns.
    switch (rotation & 3) {
    case 0: x = c; y = r; break;
    case 1: x = m - r; y = c; break;
    case 2: x = m - c; y = m - r; break;
    default: x = r; y = m - c; break;
    }
    if (flipRows && mirrored) x = m - x;
}
