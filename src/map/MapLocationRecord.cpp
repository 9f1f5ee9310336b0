// The saved location record, inside the map layers of saved battles, turn
// files and the network offer. Those come from another player, so the
// reader checks every count and index against the graph being read before
// it changes anything:
//   4-byte bit group: has partner (1), is storey (1), 0 (1), block x (12),
//     block y (12), link count (5; 4 up to format version 9);
//   own index; u8 type; the partner's index when it has one;
//   a storey: u16 building index + 1; else a 1-byte group of the point's
//     place in its tile, x (4) and y (4);
//   per link: the target's index and its three cost bytes.
// An index is a u16 in graphs below 65,536 locations, a 3-byte 24-bit group
// from there.
#include <algorithm>

#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/Stream.h"

namespace {

constexpr std::uint32_t kMostLocations = 1u << 24;

void WriteIndex(Stream& stream, std::uint32_t value, std::uint32_t count) {
    if (count < MapLocation::kWideIndexCount) {
        stream.WriteU16(static_cast<std::uint16_t>(value));
    } else {
        stream.WriteBits(value & 0xffffffu, 24);
        stream.FlushBits();
    }
}

bool ReadIndex(Stream& stream, std::uint32_t count, std::uint32_t& value) {
    if (count < MapLocation::kWideIndexCount) {
        std::uint16_t v = 0;
        if (!stream.ReadU16(v)) return false;
        value = v;
    } else {
        if (!stream.LoadBits(3)) return false;
        value = stream.ReadBits(24);
    }
    return value < count;
}

}  // namespace

void MapLocation::Write(Stream& stream, std::uint32_t locationCount) const {
    const std::int32_t buildingValue = building != nullptr ? building->index + 1 : storedBuilding;
    const bool storey = IsStorey() && buildingValue > 0;
    const bool hasPartner = partner >= 0 && !IsStorey();
    const std::int32_t count = std::min<std::int32_t>(linkCount, kMostLinks);
    stream.WriteBits(hasPartner ? 1u : 0u, 1);
    stream.WriteBits(storey ? 1u : 0u, 1);
    stream.WriteBits(0u, 1);
    stream.WriteBits(blockX & 0xfffu, 12);
    stream.WriteBits(blockY & 0xfffu, 12);
    stream.WriteBits(static_cast<std::uint32_t>(count), 5);
    stream.FlushBits();
    WriteIndex(stream, index, locationCount);
    stream.WriteU8(type);
    if (hasPartner) WriteIndex(stream, static_cast<std::uint32_t>(partner), locationCount);
    if (storey) {
        stream.WriteU16(static_cast<std::uint16_t>(buildingValue));
    } else {
        stream.WriteBits(static_cast<std::uint32_t>(pointX - blockX * 8) & 15u, 4);
        stream.WriteBits(static_cast<std::uint32_t>(pointY - blockY * 8) & 15u, 4);
        stream.FlushBits();
    }
    for (std::int32_t i = 0; i < count; ++i) {
        WriteIndex(stream, links[i].target, locationCount);
        for (std::uint8_t c : links[i].cost) stream.WriteU8(c);
    }
}

bool MapLocation::Read(Stream& stream, std::int32_t version, std::uint32_t locationCount) {
    if (!stream.LoadBits(4)) return false;
    const bool hasPartner = stream.ReadBits(1) != 0;
    const bool storey = stream.ReadBits(1) != 0;
    stream.ReadBits(1);
    MapLocation l;
    l.blockX = static_cast<std::uint16_t>(stream.ReadBits(12));
    l.blockY = static_cast<std::uint16_t>(stream.ReadBits(12));
    const std::uint32_t linksRead = stream.ReadBits(version <= kLastNarrowLinkVersion ? 4 : 5);
    // The count bits allow more links than a location has slots for.
    if (linksRead > static_cast<std::uint32_t>(kMostLinks)) return false;

    if (!ReadIndex(stream, locationCount, l.index)) return false;
    if (!stream.ReadU8(l.type)) return false;
    if (storey && l.type != kStoreyTerrainType) return false;
    if (hasPartner) {
        if (l.type == kStoreyTerrainType) return false;
        std::uint32_t partnerIndex = 0;
        if (!ReadIndex(stream, locationCount, partnerIndex)) return false;
        l.partner = static_cast<std::int32_t>(partnerIndex);
    }
    if (storey) {
        std::uint16_t value = 0;
        if (!stream.ReadU16(value) || value == 0) return false;
        l.storedBuilding = value;
        l.pointX = l.blockX * 8;
        l.pointY = l.blockY * 8;
    } else {
        if (!stream.LoadBits(1)) return false;
        const std::uint32_t x = stream.ReadBits(4);
        const std::uint32_t y = stream.ReadBits(4);
        if (x >= 8 || y >= 8) return false;  // outside its own tile
        l.pointX = l.blockX * 8 + static_cast<std::int32_t>(x);
        l.pointY = l.blockY * 8 + static_cast<std::int32_t>(y);
    }
    for (std::uint32_t i = 0; i < linksRead; ++i) {
        LocationLink& link = l.links[i];
        if (!ReadIndex(stream, locationCount, link.target)) return false;
        for (std::uint8_t& c : link.cost) {
            if (!stream.ReadU8(c)) return false;
        }
    }
    l.linkCount = static_cast<std::uint8_t>(linksRead);
    *this = l;
    return true;
}

bool ReadLocations(Stream& stream, std::int32_t version, std::vector<MapLocation>& out) {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return false;
    if (count > kMostLocations || std::uint64_t(count) * MapLocation::kSmallestRecordBytes > stream.Remaining()) {
        return false;
    }
    std::vector<MapLocation> read(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!read[i].Read(stream, version, count) || read[i].index != i) return false;
    }
    out.swap(read);
    return true;
}

void WriteLocations(Stream& stream, const std::vector<MapLocation>& locations) {
    const auto count = static_cast<std::uint32_t>(locations.size());
    stream.WriteU32(count);
    for (const MapLocation& l : locations) l.Write(stream, count);
}
