// The terrain section: written, read and written again to the same bytes for
// terrains without layers, with one and with three, all with decals; the
// first third of the tint kept; records of old files; the minute of game
// time for which superseded decals are kept; and every damaged section
// refused without touching the terrain. A GL context and an Environment
// stand behind the layer textures, blend textures and the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "map/DecalRecord.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Version passed to the readers unless a test gives another. It is above 30, so decal records are
// read in the newer layout, which has both times and no extra byte.
constexpr std::int32_t kVersion = 52;

// Writes into a growing stream, then cuts it so that Size() is the number of bytes written. The
// bytes are copied out because the stream ends with this call. Comparing two results therefore
// compares two whole sections, length included.
Bytes Written(const Terrain& t) {
    MemoryStream s;
    t.Write(s);
    s.CutAndRewind();
    return Bytes(s.Data(), s.Data() + s.Size());
}

// Loads the bytes into a stream of exactly their size, so a shortened section really ends where it
// was cut. Writing leaves the position at the end, hence the Seek before reading. Only the test of
// the sample cap passes mostSamples.
TerrainSectionResult ReadInto(Terrain& t, const Bytes& bytes, std::int32_t version = kVersion,
                              std::uint64_t mostSamples = Terrain::kMostSamples) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
    return t.ReadFromStream(s, version, mostSamples);
}

// These three overwrite bytes in place and never grow the section, so the offset plus the value's
// size must lie within it. They copy with memcpy because section offsets such as 1, 5 and 13 are
// not aligned for a 4-byte store.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }
void PutFloat(Bytes& b, std::size_t at, float v) { std::memcpy(&b[at], &v, 4); }
void Put16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); }

// Fixture that starts each test from the same random sequence and the same game time, and builds
// the terrain that the section tests write out.
class TerrainSectionGl : public SceneGlTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the clock below is reached through environment.
        SceneGlTest::SetUp();
        ResetRandom();
        // The clock stays here from Build to the read in the round-trip test, so a record
        // superseded in Build is far younger than a minute and is not dropped.
        environment->SetGameTime(10000);
    }

    // A 2 x 2 block terrain with hills, a tint, layers (none, one or three
    // with painted planes), two craters and a road, one of the craters
    // superseded by a rebuild.
    static void Build(Terrain& t, std::int32_t layers) {
        for (std::int32_t j = 0; j < t.samplesY; ++j) {
            for (std::int32_t i = 0; i < t.samplesX; ++i) {
                t.grid.Set(i, j, std::sin(static_cast<float>(i) * 0.2f) * 3.0f + static_cast<float>(j) * 0.1f);
            }
        }
        // The samples were set directly in the grid, which does not update what the patches
        // derived from it. This has to come before the decals, because their records are held by
        // the patches.
        t.BuildPatches();
        // The product wraps at 256, for example k = 37 gives 259 and is stored as 3. With 1089
        // samples, a byte of the second third differs from its counterpart in the first by 7623
        // mod 256 = 199, so mixing up the thirds would show.
        for (std::size_t k = 0; k < t.tint.size(); ++k) t.tint[k] = static_cast<std::uint8_t>(k * 7);
        // Only this variant names a cloud image; the three-layer one passes an empty name, and the
        // round trip expects a cloud shadow for one layer alone.
        if (layers == 1) t.SetLayers({"grass"}, {8.0f}, "alpha clouds2", 1400.0f, 0.22f);
        if (layers == 3) {
            t.SetLayers({"grass", "dirt", "sand"}, {8.0f, 16.0f, 32.0f}, "", 0.0f, 0.0f);
            // The first plane is painted in columns 0 to 11, the second, which starts sampleCount
            // bytes later, in rows 21 to 32. The four blocks thus get every combination: (0, 0)
            // the first plane, (1, 1) the second, (0, 1) both and (1, 0) neither.
            for (std::int32_t i = 0; i < t.samplesX; ++i) {
                for (std::int32_t j = 0; j < t.samplesY; ++j) {
                    const std::size_t at = static_cast<std::size_t>(i + j * t.samplesX);
                    t.blend[at] = i < 12 ? 200 : 0;
                    t.blend[static_cast<std::size_t>(t.sampleCount) + at] = j > 20 ? 150 : 0;
                }
            }
        }
        // Runs after the painting, so that the patches' layers and blend textures are prepared
        // from the finished planes.
        if (layers > 0) t.PrepareLayers(false);
        const Vector3 north(0, 1, 0);
        t.AddDecal(1, 0, 0, 1, Vector3(11.5f, 11.5f, 0), 8, 8, 0, &north, "road", 0);
        // Point (16, 16) is the corner shared by all four blocks, so this crater touches each of
        // them. Patch 0 ends up with two records, the road and this one, which the test of damaged
        // sections relies on.
        t.AddDecal(0, 0, 1, 1, Vector3(16, 16, 0), 3, 3, 1, nullptr, "crater", 1);
        t.AddDecal(0, 0, 1, 1, Vector3(6, 26, 0), 2, 2, 1, nullptr, "crater", 1);
        // The rectangle from (2, 22) to (10, 30) is centred on the crater at (6, 26) and does not
        // reach the one at (16, 16).
        t.RebuildArea(2, 22, 10, 30, true, true, true);
    }
};

TEST_F(TerrainSectionGl, ASectionReadBackWritesTheSameBytes) {
    for (std::int32_t layers : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << layers << " layers");
        Terrain original(2, 2, 0, 1.0f, nullptr);
        Build(original, layers);
        const Bytes once = Written(original);

        // Differs from the original in size, layers and decals, so whatever matches afterwards
        // must have come from the section.
        Terrain copy(1, 1, 0, 1.0f, nullptr);
        ASSERT_EQ(ReadInto(copy, once), TerrainSectionResult::kRead);
        EXPECT_EQ(Written(copy), once);

        // Equal bytes prove only what is stored. The checks from here on also cover what the
        // terrain holds beside it, such as normals, textures and the decals of each level.
        EXPECT_EQ(copy.blocksX, 2);
        EXPECT_EQ(copy.layerCount, layers);
        EXPECT_EQ(copy.grid.samples, original.grid.samples);
        EXPECT_EQ(copy.normals, original.normals);
        EXPECT_EQ(copy.layerNames, original.layerNames);
        EXPECT_EQ(copy.layerTextures.size(), static_cast<std::size_t>(layers));
        EXPECT_EQ(copy.cloudShadow != nullptr, layers == 1);
        EXPECT_EQ(copy.blend, original.blend);
        for (std::size_t p = 0; p < copy.patches.size(); ++p) {
            SCOPED_TRACE(p);
            const TerrainPatch& a = *original.patches[p];
            const TerrainPatch& b = *copy.patches[p];
            EXPECT_EQ(b.layers, a.layers);
            EXPECT_EQ(b.blendTextures.size(), a.blendTextures.size());
            EXPECT_EQ(b.decalRecords.size(), a.decalRecords.size());
            EXPECT_EQ(b.decalLevel, a.decalLevel);
            for (std::int32_t level = 0; level < 5; ++level) {
                EXPECT_EQ(b.DecalsAt(level).size(), a.DecalsAt(level).size());
            }
        }
        // Only one byte of tint per sample is stored: the first third.
        const auto samples = static_cast<std::size_t>(copy.sampleCount);
        EXPECT_TRUE(std::equal(copy.tint.begin(), copy.tint.begin() + samples, original.tint.begin()));
        // The other two thirds are filled with 255 on reading. As they are not stored, the two
        // sections can be equal although the tints are not.
        EXPECT_TRUE(std::all_of(copy.tint.begin() + samples, copy.tint.end(), [](std::uint8_t v) { return v == 255; }));
    }
}

TEST_F(TerrainSectionGl, ATerrainWithOneLayerListsTheBaseAloneAndStoresNoPlanes) {
    Terrain t(2, 2, 0, 1.0f, nullptr);
    Build(t, 1);
    for (const TerrainPatch* p : t.patches) EXPECT_EQ(p->layers, std::vector<std::uint32_t>{0});
    Terrain without(2, 2, 0, 1.0f, nullptr);
    // That is 40 bytes in all. The cloud name's 2-byte length is not counted because an empty name
    // has one too; likewise each patch has a layer count even when its list is empty. The decals
    // are the same in both terrains and cancel out.
    Build(without, 0);
    // One repeat and one name ("grass", 2 + 5 bytes) and the cloud image's
    // name ("alpha clouds2", 13) more; a one-entry layer list per patch.
    EXPECT_EQ(Written(t).size(), Written(without).size() + 4 + 7 + 13 + 4 * 4);
}

TEST_F(TerrainSectionGl, SupersededRecordsAreKeptForAMinuteOfGameTime) {
    struct Case {
        std::int32_t ago;
        bool kept;
    };
    // Against a clock of 100000 these give supersededAt values of 100000, 40000, 39999 and 105000.
    // Exactly 60000 is still kept, one more is not, and a time ahead of the clock counts as
    // recent.
    const Case cases[] = {{0, true}, {60000, true}, {60001, false}, {-5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        Terrain t(1, 1, 0, 1.0f, nullptr);
        environment->SetGameTime(1000);
        const Vector3 east(1, 0, 0);
        t.AddDecal(0, 0, 1, 1, Vector3(8, 8, 0), 4, 4, 0, &east, "road", 0);
        ASSERT_EQ(t.PatchAt(0, 0)->decalRecords.size(), 1u);
        // Set by hand to reach exact ages; the assertion above guards the index.
        t.PatchAt(0, 0)->decalRecords[0].supersededAt = 100000 - c.ago;
        const Bytes section = Written(t);

        // The clock moves only after writing, so it is the read that decides which records are
        // dropped.
        environment->SetGameTime(100000);
        Terrain copy(1, 1, 0, 1.0f, nullptr);
        ASSERT_EQ(ReadInto(copy, section), TerrainSectionResult::kRead);
        EXPECT_EQ(copy.PatchAt(0, 0)->decalRecords.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(copy.PatchAt(0, 0)->DecalsAt(4).size(), c.kept ? 1u : 0u);
    }
}

// A record of a file of version 30 or older has one byte more after the
// priority and no times: it reads with times 0 (always shown).
TEST_F(TerrainSectionGl, ARecordOfAnOldFileHasAnExtraByteAndNoTimes) {
    DecalRecord r;
    r.box.Set(Vector3(3, 4, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1), 2, 3, 1000);
    // Box and bounds are stored separately, so the bounds have to be filled in as well.
    r.bounds.EncloseOrientedBox(r.box);
    r.texture = "crater";
    r.uMin = 0.25f;
    r.textureKind = 1;
    r.priority = 1;
    r.createdAt = 5;
    r.supersededAt = 6;
    MemoryStream s;
    r.Write(s);
    s.CutAndRewind();
    Bytes now(s.Data(), s.Data() + s.Size());
    // The smallest size counts an empty name; "crater" adds its 6 characters.
    EXPECT_EQ(now.size(), DecalRecord::SmallestStoredSize(kVersion) + 6);

    // Drops the two 4-byte times at the end of the record.
    Bytes old(now.begin(), now.end() - 8);
    // Index 2 follows the one-byte texture kind and priority. A reader that failed to skip this
    // byte would read every later field one byte off. The old record is 7 bytes shorter than the
    // new one: 8 fewer for the times, 1 more here.
    old.insert(old.begin() + 2, 0xEE);
    EXPECT_EQ(old.size(), DecalRecord::SmallestStoredSize(30) + 6);
    for (const auto& [bytes, version] : {std::pair{now, kVersion}, std::pair{old, 30}}) {
        SCOPED_TRACE(version);
        MemoryStream in(static_cast<std::uint32_t>(bytes.size()));
        in.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        in.Seek(0, 0);
        DecalRecord back;
        ASSERT_TRUE(back.Read(in, version));
        // Nothing may be left over: in a section the next record starts right where this one ends.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(back.texture, "crater");
        EXPECT_EQ(back.uMin, 0.25f);
        EXPECT_EQ(back.textureKind, 1);
        EXPECT_EQ(back.priority, 1);
        EXPECT_EQ(back.box.sides[1], 3.0f);
        EXPECT_EQ(back.bounds.xmax, r.bounds.xmax);
        EXPECT_EQ(back.createdAt, version == 30 ? 0 : 5);
        EXPECT_EQ(back.supersededAt, version == 30 ? 0 : 6);
    }
    // Cut short anywhere, the record is not read and the target keeps its
    // fields.
    for (std::size_t cut = 0; cut < now.size(); cut += 7) {
        MemoryStream in(static_cast<std::uint32_t>(cut + 1));
        in.Write(now.data(), static_cast<std::uint32_t>(cut));
        in.Seek(0, 0);
        DecalRecord back;
        back.texture = "kept";
        EXPECT_FALSE(back.Read(in, kVersion)) << cut;
        EXPECT_EQ(back.texture, "kept");
    }
}

// Every damaged section is refused whole: the terrain read into keeps what it
// had, its decals included.
TEST_F(TerrainSectionGl, DamagedSectionsAreRefusedAndChangeNothing) {
    Terrain source(2, 2, 0, 1.0f, nullptr);
    Build(source, 1);
    const Bytes good = Written(source);

    // Offsets in the section of a 2 x 2 block terrain with one layer.
    const std::size_t samples = 33 * 33;
    // The block counts are at 1 and 5, the border at 9 and the cell size at 13, as the cases below
    // use them. The grid begins with its width and height, 16 bits each.
    const std::size_t gridAt = 21;
    const std::size_t namesAt = gridAt + 8 + 4 * samples + 4 + samples;
    const std::size_t patchesAt = namesAt + 4 + 2 + 5 + 2 + 13 + 8;
    // Patch 0: u32 1, u32 0 (its layer), u32 decal count, the records.
    const std::size_t firstDecalAt = patchesAt + 12;
    // The offsets into the first record hold only if it is the road, whose name takes 4 bytes;
    // another first decal would make the cases damage the wrong fields.
    ASSERT_EQ(source.patches[0]->decalRecords.size(), 2u);
    ASSERT_EQ(source.patches[0]->decalRecords[0].texture, "road");

    // NaN compares false with everything, so a plain check against a lower limit would let it
    // through; infinity passes such a check too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        TerrainSectionResult result;
    };
    // Each case damages one field and names the result expected. The large unsigned values are
    // negative once read as signed: 0xFFFFFFFE is -2, and 0xFFDF in 16 bits is -33, the right
    // height with the wrong sign. The counts are far larger than the remaining bytes could hold.
    const Case cases[] = {
        {"no blocks across", [](Bytes& b) { Put32(b, 1, 0); }, TerrainSectionResult::kBadSizes},
        {"negative blocks up", [](Bytes& b) { Put32(b, 5, 0xFFFFFFFF); }, TerrainSectionResult::kBadSizes},
        {"a huge block count", [](Bytes& b) { Put32(b, 1, 0x7FFFFFFF); }, TerrainSectionResult::kBadSizes},
        {"a negative border", [](Bytes& b) { Put32(b, 9, 0xFFFFFFFE); }, TerrainSectionResult::kBadSizes},
        {"a border past the cap", [](Bytes& b) { Put32(b, 9, 200); }, TerrainSectionResult::kBadSizes},
        {"a cell of NaN", [&](Bytes& b) { PutFloat(b, 13, nan); }, TerrainSectionResult::kBadSizes},
        {"an infinite cell", [&](Bytes& b) { PutFloat(b, 13, inf); }, TerrainSectionResult::kBadSizes},
        {"a cell below a millimetre", [](Bytes& b) { PutFloat(b, 13, 0.0005f); }, TerrainSectionResult::kBadSizes},
        {"a grid one sample wider", [&](Bytes& b) { Put16(b, gridAt, 34); }, TerrainSectionResult::kBadSizes},
        {"a grid one sample lower", [&](Bytes& b) { Put16(b, gridAt + 2, 32); }, TerrainSectionResult::kBadSizes},
        {"a negative grid", [&](Bytes& b) { Put16(b, gridAt + 2, 0xFFDF); }, TerrainSectionResult::kBadSizes},
        {"more layer names than bytes", [&](Bytes& b) { Put32(b, namesAt, 100000); }, TerrainSectionResult::kBadCount},
        {"a patch listing more layers than bytes",
         [&](Bytes& b) { Put32(b, patchesAt, 0x40000000); },
         TerrainSectionResult::kBadCount},
        {"a layer the terrain lacks", [&](Bytes& b) { Put32(b, patchesAt + 4, 1); }, TerrainSectionResult::kBadLayer},
        {"more decals than bytes", [&](Bytes& b) { Put32(b, patchesAt + 8, 5000); }, TerrainSectionResult::kBadCount},
        {"a decal rectangle of NaN", [&](Bytes& b) { PutFloat(b, firstDecalAt + 2, nan); },
         TerrainSectionResult::kBadDecal},
        {"an infinite decal plane",
         [&](Bytes& b) { PutFloat(b, firstDecalAt + 2 + 16 + 2 + 4 + 4 + 4, inf); },
         TerrainSectionResult::kBadDecal},
        {"decal bounds of NaN",
         [&](Bytes& b) { PutFloat(b, firstDecalAt + 2 + 16 + 2 + 4 + 96 + 12, nan); },
         TerrainSectionResult::kBadDecal},
        {"a decal name longer than the section", [&](Bytes& b) { Put16(b, firstDecalAt + 18, 60000); },
         TerrainSectionResult::kShort},
    };

    // The terrain read into: its own size and a crater.
    Terrain target(1, 1, 0, 1.0f, nullptr);
    target.AddDecal(0, 0, 1, 1, Vector3(8, 8, 0), 3, 3, 1, nullptr, "crater", 1);
    const Bytes before = Written(target);
    // Compares the bytes and also the decals built for level 4, which would show a target whose
    // records survived but whose decals were cleared. One target serves all cases, so each must
    // leave it as it was for the next.
    const auto unchanged = [&] {
        EXPECT_EQ(Written(target), before);
        EXPECT_EQ(target.PatchAt(0, 0)->DecalsAt(4).size(), 1u);
        EXPECT_EQ(target.patches.size(), 1u);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy, so damage does not add up from case to case.
        Bytes damaged = good;
        c.damage(damaged);
        EXPECT_EQ(ReadInto(target, damaged), c.result);
        unchanged();
    }
    // The reader's own cap on samples.
    EXPECT_EQ(ReadInto(target, good, kVersion, 33 * 33 - 1), TerrainSectionResult::kBadSizes);
    // The good section has 33 * 33 = 1089 samples, one more than the 1088 allowed in this call.
    unchanged();
    // Cut short anywhere.
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{20}, gridAt + 6, gridAt + 100, namesAt,
                            namesAt + 6, patchesAt - 3, patchesAt + 6, firstDecalAt + 40, good.size() - 1}) {
        SCOPED_TRACE(cut);
        const Bytes shortened(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        // Only the refusal is checked, not its kind, since the cuts fall in different parts of the
        // section.
        EXPECT_NE(ReadInto(target, shortened), TerrainSectionResult::kRead);
        unchanged();
    }
    // And the undamaged section still reads.
    EXPECT_EQ(ReadInto(target, good), TerrainSectionResult::kRead);
    // The target that refused everything before now takes on the whole 2 x 2 terrain, so the
    // refusals left nothing behind that alters a later read.
    EXPECT_EQ(Written(target), good);
}

}  // namespace
