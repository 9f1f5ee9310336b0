#pragma once
// One ground decal of the terrain as its patches keep it: an oriented box
// around the mark with its texture, and the game-time window in which it
// shows. Every patch the box touches holds its own copy and cuts it into its
// triangles once per level of detail (TerrainPatch::ApplyDecal).
//
// Stored form (inside the terrain section): u8 textureKind, u8 priority,
// up to version 30 one more byte (dropped), f32 uMin, vMin, uMax, vMax, the
// texture name (u16 length and bytes), the box's six face planes (d, nx, ny,
// nz each, in the order +x, -x, +y, -y, +z, -z of its frame) and its three
// sides, the enclosing axis box (xmin, xmax, ymin, ymax, zmin, zmax), and
// from version 31 on i32 createdAt and supersededAt (older records read 0,
// shown always).
//
// The records come from saved battles, turn files and the network offer, so
// a reader takes a record only when it is whole and Finite: the cut clips the
// patch's triangles against these planes and maps the rectangle onto them.
#include <cstdint>
#include <string>

#include "gfx/AxisBox.h"
#include "gfx/OrientedBox.h"

class Stream;

struct DecalRecord {
    // The last format version whose records carry the extra byte and no
    // times.
    static constexpr std::int32_t kLastUntimedVersion = 30;

    OrientedBox box{};
    AxisBox bounds{};
    std::string texture;
    // The texture rectangle mapped across the box; (0, 0, 1, 1) keeps the
    // coordinates the cut made.
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 1.0f;
    float vMax = 1.0f;
    // How the texture is loaded (1 craters, 0 roads); a byte in files.
    std::int32_t textureKind = 0;
    // 0 or 1: a decal of priority 1 is drawn over one of priority 0.
    std::uint8_t priority = 0;
    // Game time (ms) from which the decal shows, and from which it no longer
    // does (0 while it is current).
    std::int32_t createdAt = 0;
    std::int32_t supersededAt = 0;

    // Whether it shows at game time now: from createdAt on and before
    // supersededAt unless that is 0 (unsigned comparison, as the decals
    // cut from it test their window).
    bool ShownAt(std::uint32_t now) const;

    void Write(Stream& stream) const;
    // The record of a file of the given version; false (this record left
    // as it was) when the stream ends inside it.
    bool Read(Stream& stream, std::int32_t version);
    // Whether every number of the rectangle, the box and the bounds is
    // finite (a reader refuses a record that is not).
    bool Finite() const;
    // The fewest bytes a stored record of the version takes (an empty
    // texture name).
    static std::uint32_t SmallestStoredSize(std::int32_t version);
};
