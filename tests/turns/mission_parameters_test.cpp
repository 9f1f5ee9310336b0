// The mission record in its file layouts, the refusal of hostile missions,
// the objective check and the objective labels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "turns/EventPosting.h"
#include "turns/MissionParameters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Serialises through the mission's own Write into a fresh stream and copies out only the bytes
// stored. Tests use the result both as input for ReadFrom and as a fingerprint, since two missions
// with equal bytes agree in every field the record carries.
Bytes Written(const MissionParameters& m) {
    MemoryStream s;
    m.Write(s);
    return Bytes(s.Data(), s.Data() + s.Size());
}

// Reads from an exact-size heap copy, so that a read past the end shows.
bool ReadFrom(const Bytes& bytes, MissionParameters& m, std::int32_t version, bool scenario = false) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    // An empty vector's data() may be null, so the write is left out for the zero-length cut.
    if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing left the position at the end; without the rewind Read would start past the data.
    s.Seek(0, 0);
    const bool read = m.Read(s, version, scenario);
    if (read) {
        // A successful read must also use up the whole record. A reader that skips a trailing
        // field, or takes a layout one byte too short, fails here even though Read returned true.
        // After a refusal the position is not checked.
        EXPECT_EQ(s.Remaining(), 0u);
    }
    return read;
}

// A mission that uses every field, with objectives of every shape.
MissionParameters FullMission() {
    MissionParameters m;
    m.month = 5;
    m.year = 2008;
    m.day = 17;
    m.startTime = 1200;
    m.gameLength = 45;
    m.extraTime = 5;
    m.weather = 16;
    m.windStrength = -3;
    m.windDirection = 7;
    m.temperature = 6;
    m.groundCondition = 7;
    m.civilianDensity = 99;
    m.intelSide = 1;
    m.intelValue = -40;
    m.computerSide = 3;
    m.sideDirection[0] = 7;
    m.sideDirection[1] = 2;
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < 7; ++i) {
            // Makes nearly every table entry distinct, so swapped sides or rows show: side 1, row
            // 6 gives -100 * 7 - 1 = -701, the value the round-trip test looks for.
            m.parameterThresholds[s][i] = -100 * (i + 1) - s;
            m.parameterPoints[s][i] = 300 + i + s;
            m.unitObjectives[s][i].kind = i;
            m.unitObjectives[s][i].value = -i;
            m.unitObjectives[s][i].points = -5 * i;
            // Row 2 has an empty name, so a zero-length string is carried in the middle of the
            // table, where a misread length would shift the rows after it.
            m.unitObjectives[s][i].name = i == 2 ? "" : "unit goal";
        }
    }
    TerrainObjective& reach = m.terrainObjectives[0][0];
    reach.kind = 3;
    reach.value = 1;
    reach.kindValue = 77;
    reach.name = "the bridge";
    reach.area = {{10, 10}, {11, 10}, {40, 3}};
    reach.reached = 1;
    m.terrainObjectives[0][1].kind = 3;  // empty area: no reached byte
    m.terrainObjectives[1][7].kind = 0;
    m.terrainObjectives[1][7].area = {{-4, 2}};
    m.terrainObjectives[1][7].points = 250;
    return m;
}

// The record as files of older versions laid it out: a month offset before
// version 46, the reached byte of every reach objective up to version 40.
Bytes WrittenAsVersion(const MissionParameters& m, std::int32_t version) {
    MemoryStream s;
    // From version 46 the date takes four bytes here: month, year and region. Before that it is a
    // single 16-bit offset and neither year nor region is stored, so the reader has to supply
    // them.
    if (version >= 46) {
        s.WriteI8(static_cast<std::int8_t>(m.month));
        s.WriteI16(static_cast<std::int16_t>(m.year));
        s.WriteI8(static_cast<std::int8_t>(m.region));
    } else {
        // Offset 1 stands for month 5 and offset 2 for month 6.
        s.WriteI16(static_cast<std::int16_t>(m.month - 4));
    }
    s.WriteI8(static_cast<std::int8_t>(m.day));
    for (const std::int32_t v : {m.startTime, m.gameLength, m.extraTime}) s.WriteI16(static_cast<std::int16_t>(v));
    // Nine single bytes in file order. The list order is the layout, so reordering it breaks the
    // comparison with Write.
    for (const std::int32_t v : {m.weather, m.windStrength, m.windDirection, m.temperature, m.groundCondition,
                                 m.civilianDensity, m.intelSide, m.intelValue, m.computerSide}) {
        s.WriteI8(static_cast<std::int8_t>(v));
    }
    s.WriteZeros(50);
    // Thresholds for both sides come first, then points for both sides: 2 tables x 2 sides x 7
    // rows x 2 bytes = 56 bytes.
    for (const auto* table : {&m.parameterThresholds, &m.parameterPoints}) {
        for (const auto& side : *table) {
            for (const std::int32_t v : side) s.WriteI16(static_cast<std::int16_t>(v));
        }
    }
    for (const auto& side : m.terrainObjectives) {
        for (const TerrainObjective& o : side) {
            // The qualified call writes just the part shared with unit objectives; the terrain
            // fields follow it by hand.
            o.UnitObjective::Write(s);
            s.WriteI32(o.kindValue);
            WriteIntPairSet(s, o.area);
            // From version 41 on, a reach objective with an empty area has no reached byte; up to
            // version 40 it has one. Objectives of other kinds have none in either layout.
            if (o.kind == 3 && (!o.area.empty() || version <= 40)) s.WriteU8(o.reached);
        }
    }
    for (const auto& side : m.unitObjectives) {
        for (const UnitObjective& o : side) o.Write(s);
    }
    s.WriteI8(static_cast<std::int8_t>(m.sideDirection[0]));
    s.WriteI8(static_cast<std::int8_t>(m.sideDirection[1]));
    return Bytes(s.Data(), s.Data() + s.Size());
}

class MissionParametersTest : public ::testing::Test {
protected:
    // Runs after every test of the fixture, even one ended early by a failed ASSERT, so a changed
    // global mission or random seed doesn't leak into the next test.
    ~MissionParametersTest() override {
        gMissionParameters = MissionParameters();
        ResetRandom();
    }
};

TEST_F(MissionParametersTest, ARecordReadBackWritesTheSameBytes) {
    const Bytes first = Written(FullMission());
    MissionParameters read;
    ASSERT_TRUE(ReadFrom(first, read, 52));
    EXPECT_EQ(Written(read), first);
    EXPECT_EQ(read.terrainObjectives[0][0].area, (IntPairSet{{10, 10}, {11, 10}, {40, 3}}));
    EXPECT_EQ(read.terrainObjectives[0][0].reached, 1);
    EXPECT_EQ(read.terrainObjectives[1][7].area, (IntPairSet{{-4, 2}}));
    EXPECT_EQ(read.intelValue, -40);
    EXPECT_EQ(read.windStrength, -3);
    EXPECT_EQ(read.parameterThresholds[1][6], -701);
    EXPECT_EQ(read.unitObjectives[1][3].value, -3);
    EXPECT_EQ(read.extraTime, 5);  // a saved battle keeps its drawn extra time
    // The current layout is the version 46 one.
    EXPECT_EQ(WrittenAsVersion(FullMission(), 52), first);
}

TEST_F(MissionParametersTest, OlderFilesReadInTheirOwnLayouts) {
    const MissionParameters m = FullMission();
    // The versions sit on both sides of the two layout changes: 40 and 41 around the reached byte,
    // 45 and 46 around the date.
    for (const std::int32_t version : {40, 41, 45, 46}) {
        SCOPED_TRACE(version);
        MissionParameters read;
        read.region = 0;
        ASSERT_TRUE(ReadFrom(WrittenAsVersion(m, version), read, version));
        // The month offset of older files: 2008, region 0.
        EXPECT_EQ(read.month, 5);
        EXPECT_EQ(read.year, 2008);
        // What follows the reach objective with an empty area lines up.
        EXPECT_EQ(read.terrainObjectives[1][7].points, 250);
        EXPECT_EQ(read.sideDirection[0], 7);
        EXPECT_EQ(read.sideDirection[1], 2);
    }
    // A version 40 file stores the empty reach objective's byte: read as
    // version 41 the rest is out of step and no longer holds.
    MissionParameters read;
    // The surplus byte shifts all that follows it, so either outcome is accepted: Read refuses the
    // file, or it succeeds but the points are no longer 250. The points are looked at only after a
    // successful read.
    EXPECT_FALSE(ReadFrom(WrittenAsVersion(m, 40), read, 41) && read.terrainObjectives[1][7].points == 250);

    // A month offset of 2 is month 6.
    MissionParameters june = m;
    june.month = 6;
    ASSERT_TRUE(ReadFrom(WrittenAsVersion(june, 45), read, 45));
    EXPECT_EQ(read.month, 6);
}

TEST_F(MissionParametersTest, AScenariosExtraTimeIsDrawnAndASavedBattleKeepsIt) {
    MissionParameters m;
    m.extraTime = 5;
    const Bytes bytes = Written(m);
    std::set<std::int32_t> seen;
    // Two hundred seeds are enough for each of the six values 0 to 5 to turn up, which shows that
    // both ends of the range can be drawn.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SeedRandom(seed);
        MissionParameters read;
        ASSERT_TRUE(ReadFrom(bytes, read, 52, true));
        EXPECT_GE(read.extraTime, 0);
        EXPECT_LE(read.extraTime, 5);
        seen.insert(read.extraTime);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5}));
    // The same seed draws the same time.
    SeedRandom(7);
    MissionParameters a, b;
    ASSERT_TRUE(ReadFrom(bytes, a, 52, true));
    SeedRandom(7);
    ASSERT_TRUE(ReadFrom(bytes, b, 52, true));
    EXPECT_EQ(a.extraTime, b.extraTime);
    // No extra time draws nothing.
    m.extraTime = 0;
    SeedRandom(9);
    ASSERT_TRUE(ReadFrom(Written(m), a, 52, true));
    // The generator's state is still the seed, so a scenario without extra time doesn't shift
    // later random results.
    EXPECT_EQ(RandomState(), 9u);
}

TEST_F(MissionParametersTest, GameLengthAndExtraTimeAreHeldToWhatEventTimesCarry) {
    const struct {
        std::int32_t length, extra, heldLength, heldExtra;
    } cases[] = {
        {30, 10, 30, 10}, {270, 9, 270, 9}, {270, 20, 270, 9}, {300, 5, 279, 0}, {32767, 32767, 279, 0},
        {-5, -5, 0, 0},
    };
    for (const auto& c : cases) {
        MissionParameters m;
        m.gameLength = c.length;
        m.extraTime = c.extra;
        MissionParameters read;
        ASSERT_TRUE(ReadFrom(Written(m), read, 52));
        EXPECT_EQ(read.gameLength, c.heldLength) << c.length;
        EXPECT_EQ(read.extraTime, c.heldExtra) << c.length << " " << c.extra;
        // In milliseconds 279 minutes are 16,740,000, under 2^24 = 16,777,216; 280 minutes would
        // be 16,800,000 and over it.
        EXPECT_LE((read.gameLength + read.extraTime) * 60000, 1 << 24);
    }
}

TEST_F(MissionParametersTest, HostileMissionsAreRefusedAndChangeNothing) {
    // Each case spoils one field of an otherwise valid mission, so a refusal can only come from
    // that field. For weather, temperature, ground and side direction the upper case is one past
    // the value FullMission uses, which the round-trip test shows to be accepted.
    const struct {
        const char* what;
        void (*spoil)(MissionParameters&);
    } cases[] = {
        {"weather past the table", [](MissionParameters& m) { m.weather = 17; }},
        {"negative weather", [](MissionParameters& m) { m.weather = -1; }},
        {"temperature", [](MissionParameters& m) { m.temperature = 7; }},
        {"ground", [](MissionParameters& m) { m.groundCondition = 8; }},
        {"negative ground", [](MissionParameters& m) { m.groundCondition = -128; }},
        {"region", [](MissionParameters& m) { m.region = 1; }},
        {"intel side", [](MissionParameters& m) { m.intelSide = 3; }},
        {"negative intel side", [](MissionParameters& m) { m.intelSide = -1; }},
        {"side direction", [](MissionParameters& m) { m.sideDirection[1] = 8; }},
        {"negative side direction", [](MissionParameters& m) { m.sideDirection[0] = -1; }},
    };
    MissionParameters kept = FullMission();
    const Bytes keptBytes = Written(kept);
    for (const auto& c : cases) {
        MissionParameters spoilt = FullMission();
        c.spoil(spoilt);
        // Reads into a mission that already holds data, not a fresh one. A reader that assigned
        // fields before finding the bad one would leave kept partly overwritten, and the byte
        // comparison below would show it.
        EXPECT_FALSE(ReadFrom(Written(spoilt), kept, 52)) << c.what;
        EXPECT_EQ(Written(kept), keptBytes) << c.what;
    }

    // A cell count past the bytes left is refused before anything is made.
    Bytes bytes = keptBytes;
    // Dates and times, the bytes, the reserve, the objective tables, then the
    // first terrain objective up to its kind value.
    const std::size_t countAt = 11 + 9 + 50 + 56 + 1 + 1 + 2 + 2 + std::strlen("the bridge") + 4;
    // Guards the hand-counted offset: the first objective has three cells. If the layout moves,
    // the test stops here instead of spoiling some other byte.
    ASSERT_EQ(bytes[countAt], 3);
    // Sets the count's high byte, turning 3 into 0x40000003 cells, far more than the record holds.
    bytes[countAt + 3] = 0x40;
    EXPECT_FALSE(ReadFrom(bytes, kept, 52));
    EXPECT_EQ(Written(kept), keptBytes);

    // Every cut is refused.
    for (std::size_t n = 0; n < keptBytes.size(); ++n) {
        EXPECT_FALSE(ReadFrom(Bytes(keptBytes.begin(), keptBytes.begin() + n), kept, 52)) << n;
    }
    EXPECT_EQ(Written(kept), keptBytes);

    // Wind, civilians and the objectives' kinds and knowledge only choose
    // lines: kept as read.
    MissionParameters odd;
    odd.windDirection = -9;
    odd.civilianDensity = 120;
    odd.terrainObjectives[0][2].kind = 9;
    odd.terrainObjectives[0][2].value = -2;
    MissionParameters read;
    ASSERT_TRUE(ReadFrom(Written(odd), read, 52));
    EXPECT_EQ(read.windDirection, -9);
    EXPECT_EQ(read.terrainObjectives[0][2].kind, 9);
}

TEST_F(MissionParametersTest, TheTablesAnswerByRow) {
    MissionParameters m;
    m.weather = 6;
    // Starts at a value neither row gives, so the zero expected below proves that the call wrote
    // it.
    std::int32_t variant = -1;
    EXPECT_FLOAT_EQ(m.CloudCover(&variant), 1.0f);
    EXPECT_EQ(variant, 0);
    EXPECT_FLOAT_EQ(m.LightFactor(), 0.3f);
    EXPECT_FLOAT_EQ(m.VisibilityRange(), 900.0f);
    m.weather = 2;
    EXPECT_FLOAT_EQ(m.CloudCover(&variant), 0.5f);
    EXPECT_EQ(variant, 2);

    // The ground shift never goes below type 0.
    const struct {
        // Grounds 2 and 4 lower the type by 1 and by 2. With ground 4, type 1 would come to -1 and
        // is held at 0.
        std::int32_t ground, type, shifted;
    } shifts[] = {{0, 5, 5}, {2, 5, 4}, {4, 5, 3}, {4, 1, 0}, {7, 0, 0}, {6, 2, 0}};
    for (const auto& c : shifts) {
        m.groundCondition = c.ground;
        EXPECT_EQ(m.ShiftGroundType(c.type), c.shifted) << c.ground << " " << c.type;
    }
}

TEST_F(MissionParametersTest, OffsettingObjectivesWrapsAtTheEndsOfTheRange) {
    MissionParameters m;
    // INT32_MIN + 1 - 3 falls two below the range and comes round to INT32_MAX - 1. Signed
    // overflow is undefined in C++, so the wrap has to be made explicitly and not left to a plain
    // addition.
    m.terrainObjectives[1][3].area = {{INT32_MIN + 1, 5}, {10, 20}};
    m.OffsetObjectives(-3, 4);
    EXPECT_EQ(m.terrainObjectives[1][3].area, (IntPairSet{{INT32_MAX - 1, 9}, {7, 24}}));
}

// ---- objectives in the battle ----

struct RecordingProbe : EventPostingProbe {
    // Keeps type, object and time as one row of integers, so the whole sequence of posts can be
    // compared in a single check.
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t time) override {
        posts.push_back({type, objectId, static_cast<std::int32_t>(time)});
    }
    std::vector<std::vector<std::int32_t>> posts;
};

ObjectiveSeeker Seeker(std::int32_t side, float x, float y, std::int32_t id) {
    ObjectiveSeeker s;
    s.side = side;
    s.position = Vector3{x, y, 0.0f};
    s.unitCanMove = true;
    s.soldierId = id;
    return s;
}

TEST_F(MissionParametersTest, AReachObjectiveIsReachedOnceAndByItsOwnSideOnly) {
    OsFakeBackend fake;
    fake.desktop = {1024, 768, 32, 60};
    Environment environment(nullptr);
    FakeBattleHost host;
    Battle battle(Battle::kNewGamePhase);
    environment.SetGameTime(4242);
    // A phase that computes a turn records events.
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].isActionPhase != 0) {
            battle.SetPhaseRow(i);
            break;
        }
    }
    // Stops here if the chosen phase records nothing, since the post checks below would then fail
    // for the wrong reason.
    ASSERT_TRUE(Battle::RecordsEvents());
    RecordingProbe probe;
    // The probe is a local reached through a global pointer, so it has to be unset before the test
    // returns.
    SetEventPostingProbe(&probe);

    MissionParameters m;
    TerrainObjective& hidden = m.terrainObjectives[0][2];
    hidden.kind = 3;
    hidden.value = 3;
    hidden.area = {{5, 5}};
    TerrainObjective& enemyKnown = m.terrainObjectives[1][0];
    enemyKnown.kind = 3;
    enemyKnown.value = 1;
    enemyKnown.area = {{5, 5}};
    TerrainObjective& hold = m.terrainObjectives[0][3];  // only reach objectives are checked
    hold.kind = 0;
    hold.area = {{5, 5}};

    // Cells are 8 m wide: 40 / 8 and 41 / 8 both give 5. This soldier stands in the cell that both
    // sides' reach objectives share, yet may only reach side 1's.
    std::vector<ObjectiveSeeker> soldiers = {Seeker(1, 40.0f, 41.0f, 11)};
    soldiers.push_back(Seeker(0, 40.5f, 47.9f, 12));
    // In the right cell (47.9 / 8 still gives 5) and of the right side, but a casualty doesn't
    // count; nor does the next soldier, whose unit can't move.
    soldiers.back().casualty = true;
    soldiers.push_back(Seeker(0, 44.0f, 44.0f, 13));
    soldiers.back().unitCanMove = false;
    // Not in the area (cell 6, 5).
    soldiers.push_back(Seeker(0, 48.0f, 44.0f, 14));

    // Cleared first, so that finding it set afterwards shows the check asked for a redraw.
    battle.viewDirty = false;
    // The result numbers objectives as side x 8 + index: side 1, index 0 gives 8, and side 0,
    // index 2 gives 2 in the second check.
    EXPECT_EQ(m.CheckTerrainObjectives(soldiers), (std::vector<std::int32_t>{8}));
    EXPECT_EQ(hidden.reached, 0);
    EXPECT_EQ(enemyKnown.reached, 1);
    EXPECT_EQ(enemyKnown.value, 2);  // now known to both
    EXPECT_TRUE(battle.viewDirty);
    EXPECT_EQ(hold.reached, 0);

    soldiers.push_back(Seeker(0, 47.9f, 40.0f, 15));
    // Two soldiers now qualify at once. The one earlier in the list, 15, is credited, and there is
    // no second post for 16.
    soldiers.push_back(Seeker(0, 47.0f, 40.0f, 16));
    EXPECT_EQ(m.CheckTerrainObjectives(soldiers), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(hidden.reached, 1);
    EXPECT_EQ(hidden.value, 0);  // its own side sees it now
    // Reached once: nothing more.
    EXPECT_TRUE(m.CheckTerrainObjectives(soldiers).empty());
    EXPECT_EQ(probe.posts, (std::vector<std::vector<std::int32_t>>{{27, 11, 4242}, {27, 15, 4242}}));
    SetEventPostingProbe(nullptr);
}

TEST_F(MissionParametersTest, PatchesMoreThanThreeCellsApartGetALabelEach) {
    MissionParameters m;
    // A gap of exactly 3 still joins the cells into one patch; a gap of 4 in the next objective
    // splits them.
    m.terrainObjectives[0][0].area = {{0, 0}, {3, 0}};
    m.terrainObjectives[0][1].area = {{0, 0}, {4, 0}};
    // A chain: each cell within 3 of the one before joins the patch.
    m.terrainObjectives[1][0].area = {{0, 0}, {3, 3}, {6, 6}, {20, 0}};
    // The label x: 8 x (sum of x) / n + 4 in integers (16 / 3 = 5).
    m.terrainObjectives[1][1].area = {{0, 0}, {1, 0}, {1, 1}};
    m.PlaceObjectiveMarkers();
    EXPECT_EQ(m.terrainObjectives[0][0].markers.size(), 1u);
    EXPECT_EQ(m.terrainObjectives[0][1].markers.size(), 2u);
    ASSERT_EQ(m.terrainObjectives[1][0].markers.size(), 2u);
    EXPECT_EQ(m.terrainObjectives[1][0].markers[0].x, 28.0f);
    EXPECT_EQ(m.terrainObjectives[1][0].markers[1].x, 164.0f);
    ASSERT_EQ(m.terrainObjectives[1][1].markers.size(), 1u);
    EXPECT_EQ(m.terrainObjectives[1][1].markers[0].x, 9.0f);
    EXPECT_EQ(m.terrainObjectives[1][1].markers[0].y, 6.0f);
    EXPECT_EQ(m.terrainObjectives[1][1].markers[0].z, 4.0f);  // no map: 4 m over 0
    EXPECT_TRUE(m.terrainObjectives[0][5].markers.empty());
    // Placing again starts afresh.
    m.PlaceObjectiveMarkers();
    // Appending to the earlier markers would give 4 here.
    EXPECT_EQ(m.terrainObjectives[0][1].markers.size(), 2u);
}

TEST_F(MissionParametersTest, TheLocalSideSeesTheLabelsItsKnowledgeAllows) {
    MissionParameters m;
    for (std::int32_t side = 0; side < 2; ++side) {
        for (std::int32_t knowledge = 0; knowledge < 4; ++knowledge) {
            TerrainObjective& o = m.terrainObjectives[side][knowledge];
            // The index doubles as the knowledge value, so the pairs collected below read directly
            // as side and knowledge.
            o.value = knowledge;
            o.name = "objective";
            o.area = {{knowledge, side}};
        }
    }
    m.PlaceObjectiveMarkers();
    for (std::int32_t local = 0; local < 2; ++local) {
        std::set<std::pair<std::int32_t, std::int32_t>> shown;
        for (const ObjectiveLabel& label : m.DrawObjectiveLabels(local, nullptr)) {
            shown.emplace(label.side, label.objective);
            EXPECT_EQ(*label.name, "objective");
        }
        const std::int32_t other = 1 - local;
        // Knowledge 0 shows a label to the owning side, 1 to the opposing side, 2 to both and 3 to
        // neither. This is why a reached objective above went from 3 to 0 and from 1 to 2.
        EXPECT_EQ(shown, (std::set<std::pair<std::int32_t, std::int32_t>>{{local, 0}, {local, 2}, {other, 1},
                                                                          {other, 2}}))
            << local;
    }
}

TEST(YearRangeTest, TheRegionsSpanTheYearsOfTheContent) {
    // Both start outside any real year, so an output left unwritten fails the check.
    std::int32_t first = -1;
    std::int32_t last = -1;
    GetYearRange(first, last);
    EXPECT_EQ(first, 2008);
    EXPECT_EQ(last, 2008);
}

}  // namespace
