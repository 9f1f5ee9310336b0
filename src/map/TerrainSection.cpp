// The terrain section: the terrain's whole persistent state, the first part
// of a saved battle's map. Layout, in order:
//   u8 layerCount, i32 blocksX, i32 blocksY, i32 borderBlocks, f32 cell,
//   f32 lodFactor; the height grid (i16 width, i16 height, f32 outside, the
//   samples row-major); f32 repeats per layer; one tint byte per sample (the
//   first third of the tint array); the layer names (u32 count, strings);
//   the cloud image name, f32 cloud scale, f32 cloud strength; per patch in
//   index order its layer list (u32 count, u32 indices) and its decal
//   records (u32 count, DecalRecord.h); with two or more layers the blend
//   planes, (layerCount - 1) x samples bytes.
//
// The reader reads the whole section into a record of its own, checking each
// count against the bytes left before it allocates, and touches the terrain
// only once everything was read (TerrainSection.h lists what it refuses).
#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "map/HeightGrid.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Stream.h"
#include "platform/TimeCompare.h"

namespace {

constexpr std::int32_t kSide = Terrain::kCellsPerBlock;
// The grid's sizes are i16 in the section, so no stored map is wider.
constexpr std::int32_t kMostBlocksAlong = (32767 - 1) / kSide;
// A record superseded longer ago than this cannot be shown by a replay of
// the current turn.
constexpr std::int32_t kKeptSupersededMs = 60000;

std::uint64_t SamplesAlong(std::int32_t blocks) { return static_cast<std::uint64_t>(blocks) * kSide + 1; }

}  // namespace

TerrainSectionResult Terrain::ReadSection(Stream& stream, std::int32_t version, std::uint64_t mostSamples,
                                          TerrainSectionRecord& r) {
    std::uint8_t layers = 0;
    if (!stream.ReadU8(layers) || !stream.ReadI32(r.blocksX) || !stream.ReadI32(r.blocksY) ||
        !stream.ReadI32(r.borderBlocks) || !stream.ReadFloat(r.cell) || !stream.ReadFloat(r.lodFactor)) {
        return TerrainSectionResult::kShort;
    }
    r.layerCount = layers;
    if (r.blocksX < 1 || r.blocksY < 1 || r.borderBlocks < 0 || r.blocksX > kMostBlocksAlong ||
        r.blocksY > kMostBlocksAlong || r.borderBlocks > kMostBlocksAlong) {
        return TerrainSectionResult::kBadSizes;
    }
    if (!std::isfinite(r.cell) || r.cell < Terrain::kSmallestCell) return TerrainSectionResult::kBadSizes;
    const std::uint64_t samplesX = SamplesAlong(r.blocksX);
    const std::uint64_t samplesY = SamplesAlong(r.blocksY);
    const std::uint64_t withBorder =
        SamplesAlong(r.blocksX + 2 * r.borderBlocks) * SamplesAlong(r.blocksY + 2 * r.borderBlocks);
    if (withBorder > mostSamples) return TerrainSectionResult::kBadSizes;
    const std::uint64_t samples = samplesX * samplesY;

    // The grid's header first: its size must be the blocks' before the
    // samples are allocated.
    const std::uint32_t gridStart = stream.Remaining();
    std::int16_t gridWidth = 0;
    std::int16_t gridHeight = 0;
    if (!stream.ReadI16(gridWidth) || !stream.ReadI16(gridHeight)) return TerrainSectionResult::kShort;
    if (static_cast<std::uint64_t>(std::max<std::int16_t>(gridWidth, 0)) != samplesX ||
        static_cast<std::uint64_t>(std::max<std::int16_t>(gridHeight, 0)) != samplesY) {
        return TerrainSectionResult::kBadSizes;
    }
    stream.Seek(-4, 1);
    if (stream.Remaining() != gridStart) return TerrainSectionResult::kShort;
    if (!r.grid.Read(stream, samples)) return TerrainSectionResult::kShort;

    if (stream.Remaining() < 4ull * static_cast<std::uint64_t>(r.layerCount) + samples) {
        return TerrainSectionResult::kShort;
    }
    r.layerRepeat.resize(static_cast<std::size_t>(r.layerCount));
    for (float& repeat : r.layerRepeat) stream.ReadFloat(repeat);
    r.tint.resize(static_cast<std::size_t>(samples));
    if (!stream.ReadExact(r.tint.data(), static_cast<std::uint32_t>(samples))) return TerrainSectionResult::kShort;

    const std::uint32_t beforeNames = stream.Remaining();
    if (!stream.ReadStringList(r.layerNames)) {
        // A count the bytes cannot hold leaves the position after the count.
        return beforeNames - stream.Remaining() == 4 ? TerrainSectionResult::kBadCount
                                                     : TerrainSectionResult::kShort;
    }
    if (!stream.ReadString(r.cloudImage) || !stream.ReadFloat(r.cloudScale) || !stream.ReadFloat(r.cloudStrength)) {
        return TerrainSectionResult::kShort;
    }

    // Every patch record takes at least its two counts.
    const std::uint64_t patchCount = static_cast<std::uint64_t>(r.blocksX) * static_cast<std::uint64_t>(r.blocksY);
    if (patchCount * 8 > stream.Remaining()) return TerrainSectionResult::kBadCount;
    r.patches.resize(static_cast<std::size_t>(patchCount));
    for (StoredPatch& p : r.patches) {
        const TerrainSectionResult read = TerrainPatch::ReadDecals(stream, version, r.layerCount, p);
        if (read != TerrainSectionResult::kRead) return read;
    }

    if (r.layerCount > 1) {
        const std::uint64_t planeBytes = static_cast<std::uint64_t>(r.layerCount - 1) * samples;
        if (planeBytes > stream.Remaining()) return TerrainSectionResult::kShort;
        r.blend.resize(static_cast<std::size_t>(planeBytes));
        if (!stream.ReadExact(r.blend.data(), static_cast<std::uint32_t>(planeBytes))) {
            return TerrainSectionResult::kShort;
        }
    }
    return TerrainSectionResult::kRead;
}

// ---- patches ----

void TerrainPatch::WriteDecals(Stream& stream) const {
    stream.WriteU32(static_cast<std::uint32_t>(layers.size()));
    for (std::uint32_t layer : layers) stream.WriteU32(layer);
    stream.WriteU32(static_cast<std::uint32_t>(decalRecords.size()));
    for (const DecalRecord& record : decalRecords) record.Write(stream);
}

TerrainSectionResult TerrainPatch::ReadDecals(Stream& stream, std::int32_t version, std::int32_t layerCount,
                                              StoredPatch& out) {
    std::uint32_t n = 0;
    if (!stream.ReadU32(n)) return TerrainSectionResult::kShort;
    if (4ull * n > stream.Remaining()) return TerrainSectionResult::kBadCount;
    // The base layer 0 is every patch's list on a terrain without layers.
    const std::uint32_t layerEnd = static_cast<std::uint32_t>(std::max(layerCount, 1));
    out.layers.resize(n);
    for (std::uint32_t& layer : out.layers) {
        stream.ReadU32(layer);
        if (layer >= layerEnd) return TerrainSectionResult::kBadLayer;
    }
    std::uint32_t m = 0;
    if (!stream.ReadU32(m)) return TerrainSectionResult::kShort;
    if (static_cast<std::uint64_t>(m) * DecalRecord::SmallestStoredSize(version) > stream.Remaining()) {
        return TerrainSectionResult::kBadCount;
    }
    out.decals.resize(m);
    for (DecalRecord& record : out.decals) {
        if (!record.Read(stream, version)) return TerrainSectionResult::kShort;
        if (!record.Finite()) return TerrainSectionResult::kBadDecal;
    }
    return TerrainSectionResult::kRead;
}

void TerrainPatch::RestoreDecals(const StoredPatch& stored, std::uint32_t now) {
    layers = stored.layers;
    for (const DecalRecord& record : stored.decals) {
        const bool recent = record.supersededAt == 0 ||
                            TimeDifference(now, static_cast<std::uint32_t>(record.supersededAt)) <= kKeptSupersededMs;
        if (recent) ApplyDecal(record, -1);
    }
}

// ---- terrain ----

void Terrain::Write(Stream& stream) const {
    stream.WriteU8(static_cast<std::uint8_t>(layerCount));
    stream.WriteI32(blocksX);
    stream.WriteI32(blocksY);
    stream.WriteI32(borderBlocks);
    stream.WriteFloat(cell);
    stream.WriteFloat(lodFactor);
    grid.Write(stream);
    for (std::int32_t k = 0; k < layerCount; ++k) {
        stream.WriteFloat(static_cast<std::size_t>(k) < layerRepeat.size() ? layerRepeat[k] : 1.0f);
    }
    // The first third of the tint: the file keeps one byte per sample.
    const std::size_t tintBytes = std::min(tint.size(), static_cast<std::size_t>(sampleCount));
    stream.Write(tint.data(), static_cast<std::uint32_t>(tintBytes));
    stream.WriteZeros(static_cast<std::uint32_t>(static_cast<std::size_t>(sampleCount) - tintBytes));
    stream.WriteStringList(layerNames);
    stream.WriteString(cloudImage);
    stream.WriteFloat(cloudScale);
    stream.WriteFloat(cloudStrength);
    for (const TerrainPatch* p : patches) p->WriteDecals(stream);
    if (layerCount > 1) {
        const std::size_t planeBytes = static_cast<std::size_t>(BlendPlaneBytes());
        const std::size_t have = std::min(blend.size(), planeBytes);
        stream.Write(blend.data(), static_cast<std::uint32_t>(have));
        stream.WriteZeros(static_cast<std::uint32_t>(planeBytes - have));
    }
}

TerrainSectionResult Terrain::ReadFromStream(Stream& stream, std::int32_t version, std::uint64_t mostSamples) {
    TerrainSectionRecord r;
    const TerrainSectionResult read = ReadSection(stream, version, mostSamples, r);
    if (read == TerrainSectionResult::kRead) ApplySection(std::move(r));
    return read;
}

void Terrain::ApplySection(TerrainSectionRecord&& r) {
    // Sizes as stored; the grid read replaces the old one.
    layerCount = r.layerCount;
    blocksX = r.blocksX;
    blocksY = r.blocksY;
    borderBlocks = r.borderBlocks;
    cell = r.cell;
    lodFactor = r.lodFactor;
    grid = std::move(r.grid);
    SetSizes();
    BuildPatches();

    layerRepeat = std::move(r.layerRepeat);
    std::copy(r.tint.begin(), r.tint.end(), tint.begin());
    layerNames = std::move(r.layerNames);
    LoadLayerTextures();
    cloudImage = std::move(r.cloudImage);
    cloudScale = r.cloudScale;
    cloudStrength = r.cloudStrength;
    CreateCloudShadow();

    const std::uint32_t now = CurrentGameTime();
    for (std::size_t i = 0; i < patches.size(); ++i) patches[i]->RestoreDecals(r.patches[i], now);
    blend = std::move(r.blend);

    // The battle map builds its whole-map picture again.
    if (overviewTexture != 0) glDeleteTextures(1, &overviewTexture);
    overviewTexture = 0;
    overviewWidth = overviewHeight = 0;
    overviewSamplesPerTexelX = overviewSamplesPerTexelY = 0.0f;
    PrepareLayers(true);
}
