// The effect sprite events: each kind's record and the smoke puff's older
// layouts, its packed values as the coding gives them back, the hostile
// records refused, the windows and the side gate of the muzzle sprites, the
// sprites an applied event makes, and the posters of the sprites' makers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/EffectSpriteEvents.h"
#include "combat/SmokeColumn.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/EventRecords.h"
#include "support/SlopedMapEventsTest.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/EventPosting.h"

namespace {

using namespace event_records;

// Nearly every field gets its own value, so a field dropped or swapped in the coding shows up in
// the comparisons. The height is absolute here; tests that send the puff through its packed record
// set z again relative to Ground.
SmokeEffectValues Puff() {
    SmokeEffectValues v;
    v.position = Vector3{20.0f, 10.0f, 12.0f};
    v.velocity = Vector3{1.0f, -0.5f, 0.25f};
    v.opacityScale = 0.5f;
    v.visibleSide = 1;
    v.textureKind = 5;
    v.lifeMs = 12000;
    v.growth = 9.0f;
    v.driftKind = 3;
    v.delayMs = 400;
    v.obscuresSight = true;
    v.sightKind = 1;
    return v;
}

// The bit group of a 68 from its opacity scale on, as every packed version
// has it.
void WriteSmokeTail(Stream& w) {
    // The widths add up to 7 + 9 + 17 + 17 + 11 + 24 = 85 bits. With a head of 51 bits, as
    // versions 20 and 30 have below, that makes 136 bits, or 17 whole bytes.
    w.WriteQuantized(0.5f, 0.0f, 1.0f, 7);
    // Growth travels as its square root: 3 of at most 12 stands for a growth of 9. This keeps
    // finer steps for small puffs and caps growth at 12 * 12 = 144.
    w.WriteQuantized(3.0f, 0.0f, 12.0f, 9);
    w.WriteQuantized(20.0f, -1.0f, 4000.0f, 17);
    w.WriteQuantized(10.0f, -1.0f, 4000.0f, 17);
    // The height is stored above the ground at the puff's x and y, not as a world z, and is
    // limited to -1 to 30 m. A reader therefore needs the same map to get the position back.
    w.WriteQuantized(2.0f, -1.0f, 30.0f, 11);
    for (int i = 0; i < 3; ++i) w.WriteQuantized(0.0f, -15.0f, 15.0f, 8);
}

class EffectSpriteEventsTest : public SlopedMapEventsTest<&RegisterEffectSpriteEventKinds> {
protected:
    // Muzzle stars, blasts and light flashes land in the particle list, while columns and puffs
    // land in the smoke list. The tests compare counts, so a sprite put in the wrong list is
    // noticed.
    std::size_t Sprites() const { return battle->lists.particleEffects.Size(); }
    std::size_t Smoke() const { return battle->lists.smokeEffects.Size(); }
};

TEST_F(EffectSpriteEventsTest, EachKindWritesItsLayoutAndReadsBackToTheSameBytes) {
    const Vector3 p{10.0f, 12.0f, 3.0f};
    const Vector3 d{0.0f, 1.0f, 0.0f};
    SmokeEffectValues puff = Puff();
    // Placed 2 m above the ground so that the packed height, which ends at 30 m, does not clamp
    // it.
    puff.position.z = Ground(20.0f) + 2.0f;
    const struct {
        const char* name;
        GameEvent* event;
        std::size_t fieldBytes;
    } cases[] = {
        {"64", NewPooledEvent<MuzzleStarEvent>(kTime, 0.45f, p, d, 3, 1), 30},
        {"65", NewPooledEvent<MuzzleBlastEvent>(kTime, 0.55f, p, d, 2, 2), 30},
        {"66", new LightFlashEvent(kTime, 4, 2.5f, p, 300, 50), 25},
        {"67", new SmokeColumnEvent(kTime, p, d, 0.9f), 28},
        {"68", new SmokeEffectEvent(kTime, puff), 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds raw pointers, some from the pool and some from plain new; each event
        // gets its owner here, when its turn comes.
        EventPtr owned(c.event);
        const Bytes bytes = RecordOf(*c.event);
        // The 4 is the record's header. A star, for example, has 1 byte of texture, seven floats
        // and 1 byte of side: 1 + 28 + 1 = 30.
        EXPECT_EQ(bytes.size(), 4 + c.fieldBytes);
        // Starts at a value that cannot pass, so the check for 0 also fails if the reader never
        // sets it.
        std::uint32_t left = 99;
        EventPtr back = ReadRecord(bytes, 52, &left);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(left, 0u);
        // Comparing bytes instead of fields avoids tolerances: the values that come back may be
        // rounded, but writing them again must give the same record.
        EXPECT_EQ(RecordOf(*back), bytes);
    }
    // The flash's order: texture, life, delay, size, position.
    LightFlashEvent flash(kTime, 4, 2.5f, p, 300, 50);
    // A round trip alone would still pass if writer and reader swapped the same two fields.
    // Spelling out the bytes pins the order itself.
    EXPECT_EQ(RecordOf(flash), Record(66, Cat({{4}, U32(300), U32(50), F32(2.5f), F32(p.x), F32(p.y), F32(p.z)})));
}

TEST_F(EffectSpriteEventsTest, ASmokePuffComesBackAsItsCodingAllows) {
    const struct {
        const char* name;
        float growth;
        float above;
        float growthBack;
        float aboveBack;
    } cases[] = {
        {"growth capped", 200.0f, 2.0f, 144.0f, 2.0f},
        {"small growth", 2.25f, 2.0f, 2.2588f, 2.0f},
        {"40 m up", 9.0f, 40.0f, 9.035f, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmokeEffectValues v = Puff();
        v.growth = c.growth;
        v.position.z = Ground(v.position.x) + c.above;
        EventPtr back = ReadRecord(RecordOf(*std::make_unique<SmokeEffectEvent>(kTime, v)));
        ASSERT_NE(back, nullptr);
        const SmokeEffectValues& r = static_cast<SmokeEffectEvent&>(*back).values;
        // Worked for 2.25: the root 1.5 is 63.875 of 511 steps over 0 to 12, rounded to 64, which
        // reads back as 1.50294 and squares to 2.2588. In the same way 9 comes back as 9.035.
        EXPECT_NEAR(r.growth, c.growthBack, 0.01f);
        // The ground is taken at the x that came back, because rounding shifts x slightly and the
        // map slopes. Using the original x would mix that shift into the height.
        EXPECT_NEAR(r.position.z - Ground(r.position.x), c.aboveBack, 0.02f);
        EXPECT_NEAR(r.position.x, 20.0f, 0.05f);
        // The tolerances follow the step sizes. Velocity has 8 bits over 30, a step of 0.118 and
        // so an error of up to 0.059; opacity has 7 bits over 1, an error of up to 0.004.
        EXPECT_NEAR(r.velocity.x, 1.0f, 0.07f);
        EXPECT_NEAR(r.opacityScale, 0.5f, 0.005f);
        EXPECT_EQ(r.visibleSide, 1);
        EXPECT_EQ(r.textureKind, 5);
        EXPECT_EQ(r.driftKind, 3);
        EXPECT_EQ(r.lifeMs, 12000);
        EXPECT_EQ(r.delayMs, 400);
        EXPECT_TRUE(r.obscuresSight);
        EXPECT_EQ(r.sightKind, 1);
    }
}

TEST_F(EffectSpriteEventsTest, OlderSmokeLayoutsDecodeForBothSides) {
    const struct {
        const char* name;
        std::int32_t version;
        Bytes bytes;
        bool obscures;
    } cases[] = {
        {"versions 23 to 37", 30, PackedRecord(68, [](Stream& w) {
             w.WriteBits(0, 1);  // obscures
             w.WriteBits(1, 1);  // sight kind
             w.WriteBits(5, 5);
             w.WriteBits(3, 4);
             w.WriteBits(12000, 22);
             w.WriteBits(400, 18);
             WriteSmokeTail(w);
         }), false},
        {"versions 17 to 22", 20, PackedRecord(68, [](Stream& w) {
             w.WriteBits(1, 1);  // sight kind
             w.WriteBits(5, 5);
             w.WriteBits(3, 4);
             w.WriteBits(12000, 22);
             // The delay is one bit wider than in version 30, which makes up for the absent
             // obscuring flag, so both heads take 51 bits. A puff without that flag reads back as
             // obscuring sight.
             w.WriteBits(400, 19);
             WriteSmokeTail(w);
         }), true},
        {"below 17", 16, Record(68, Cat({{5, 3, 1}, U32(12000), U32(400), F32(0.5f), F32(9.0f), F32(20.0f),
                                          F32(10.0f), F32(Ground(20.0f) + 2.0f), F32(0.0f), F32(0.0f), F32(0.0f)})),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t left = 99;
        EventPtr event = ReadRecord(c.bytes, c.version, &left);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(left, 0u);
        const SmokeEffectValues& r = static_cast<SmokeEffectEvent&>(*event).values;
        // None of these layouts stores a side, so the reader has to fill in 2, the value for both
        // sides.
        EXPECT_EQ(r.visibleSide, 2);
        EXPECT_EQ(r.obscuresSight, c.obscures);
        EXPECT_EQ(r.sightKind, 1);
        EXPECT_EQ(r.textureKind, 5);
        EXPECT_EQ(r.driftKind, 3);
        EXPECT_EQ(r.lifeMs, 12000);
        EXPECT_EQ(r.delayMs, 400);
        EXPECT_NEAR(r.growth, 9.0f, 0.05f);
        EXPECT_NEAR(r.position.z - Ground(r.position.x), 2.0f, 0.02f);
    }
    // The muzzle sprites below version 38 carry no side: both see them.
    const Bytes star = Record(64, Cat({{3}, F32(0.4f), F32(1.0f), F32(2.0f), F32(3.0f), F32(1.0f), F32(0.0f), F32(0.0f)}));
    EventPtr old = ReadRecord(star, 37);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(static_cast<MuzzleStarEvent&>(*old).side, 2);
}

TEST_F(EffectSpriteEventsTest, HostileRecordsAreRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    // Size, position and direction, 28 bytes shared by star and blast. The infinite size case
    // replaces the first 4 bytes and keeps the rest.
    const Bytes sprite = Cat({F32(0.4f), F32(1.0f), F32(2.0f), F32(3.0f), F32(1.0f), F32(0.0f), F32(0.0f)});
    const struct {
        const char* name;
        Bytes bytes;
        std::int32_t version;
    } cases[] = {
        {"star texture 10", Record(64, Cat({{10}, sprite, {2}})), 52},
        {"blast side 3", Record(65, Cat({{2}, sprite, {3}})), 52},
        {"star size infinite", Record(64, Cat({{2}, F32(inf), Bytes(sprite.begin() + 4, sprite.end()), {2}})), 52},
        {"flash texture 200", Record(66, Cat({{200}, U32(100), U32(0), F32(1.0f), F32(1.0f), F32(1.0f), F32(1.0f)})), 52},
        {"column cut short", Record(67, Cat({F32(1.0f), F32(1.0f)})), 52},
        {"smoke side 3", PackedRecord(68, [](Stream& w) { w.WriteBits(0, 2); w.WriteBits(3, 2); w.WriteBits(0, 4); w.WriteBits(0, 128); }), 52},
        {"smoke texture 12", PackedRecord(68, [](Stream& w) { w.WriteBits(0, 4); w.WriteBits(12, 4); w.WriteBits(0, 128); }), 52},
        {"smoke cut short", Record(68, Bytes(16, 0)), 52},
        {"old smoke texture -1", Record(68, Cat({{0xff, 0, 0}, U32(100), U32(0), Bytes(32, 0)})), 16},
        {"old smoke negative life", Record(68, Cat({{1, 0, 0}, U32(0xffffff00u), U32(0), Bytes(32, 0)})), 16},
    };
    // The two bad smoke values are padded to 8 + 128 = 136 bits, the full 17 bytes, so it is the
    // value and not the length that must cause the refusal. The cut record is one byte short of
    // that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRecord(c.bytes, c.version), nullptr);
    }
}

TEST_F(EffectSpriteEventsTest, MuzzleSpritesShowWhileRecentToTheirSideAndSmokeWhateverItsAge) {
    const Vector3 p{10.0f, 10.0f, 2.0f};
    const Vector3 d{1.0f, 0.0f, 0.0f};
    const struct {
        const char* name;
        std::int32_t side;
        std::int32_t localSide;
        std::uint32_t age;
        bool shown;
    } cases[] = {
        {"side 1 for side 1", 1, 1, 0, true},
        {"side 1 not for side 0", 1, 0, 0, false},
        {"both sides", 2, 0, 999, true},
        {"stale by 1.2 s", 2, 0, 1200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.localSide = c.localSide;
        // Age is made by moving the playback target ahead while the event keeps its time stamp.
        // The cases put the end of the muzzle window between 999 and 1200 ms.
        gPlaybackTargetTime = kTime + c.age;
        const std::size_t before = Sprites();
        MuzzleStarEvent(kTime, 0.4f, p, d, 3, c.side).Apply();
        MuzzleBlastEvent(kTime, 0.5f, p, d, 2, c.side).Apply();
        // Earlier cases leave their sprites in the list, so only the increase counts: one star and
        // one blast, or neither.
        EXPECT_EQ(Sprites() - before, c.shown ? 2u : 0u);
    }

    // 1.2 s late: the flash is still within its 1.5 s, the column and the
    // puff are made whatever their age.
    gPlaybackTargetTime = kTime + 1200;
    const std::size_t sprites = Sprites();
    LightFlashEvent(kTime, 4, 2.0f, p, 300, 0).Apply();
    EXPECT_EQ(Sprites(), sprites + 1);
    gPlaybackTargetTime = kTime + 60000;
    SmokeColumnEvent(kTime, p, Vector3{0.0f, 0.0f, 1.0f}, 0.9f).Apply();
    SmokeEffectEvent(kTime, Puff()).Apply();
    ASSERT_EQ(Smoke(), 2u);
    // The smoke list holds columns and puffs alike in the order they were made, so index 1 is the
    // puff and the cast checks its type.
    const auto* puff = dynamic_cast<const SmokeEffect*>(battle->lists.smokeEffects[1]);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->visibleSide, 1);
    EXPECT_FLOAT_EQ(puff->growth, 9.0f);
    EXPECT_EQ(puff->driftKind, 3);
    EXPECT_TRUE(puff->obscuresSight);
    EXPECT_EQ(puff->lifeEnd - puff->lifeStart, 12000);
    EXPECT_NE(dynamic_cast<const SmokeColumn*>(battle->lists.smokeEffects[0]), nullptr);
}

TEST_F(EffectSpriteEventsTest, SpriteMakersPostTheirValuesAndAnAppliedEventPostsNothing) {
    battle->SetPhaseRow(Battle::kTurnFileComputePhase);
    host.playMode = PhasePlayMode::kTurnFiles;
    // Checked before anything is posted, so that a wrong phase or play mode is not mistaken for a
    // maker that fails to post.
    ASSERT_TRUE(Battle::RecordsEvents());
    const Vector3 p{10.0f, 10.0f, 2.0f};
    PostMuzzleStar(0.45f, p, Vector3{1.0f, 0.0f, 0.0f}, 3, 1, kTime);
    PostMuzzleBlast(0.55f, p, Vector3{1.0f, 0.0f, 0.0f}, 2, 1, kTime);
    // Nothing keeps the pointer: the constructor itself enters the object in the battle's smoke
    // list and posts its event.
    new SmokeColumn(p, nullptr, 0.9f);
    new SmokeEffect(p, 4, 5000, 6.0f, 2, nullptr, 0.7f, true, 0, 100);
    ASSERT_EQ(gEventLog.Size(), 4u);
    EXPECT_TRUE(EventPoolHoldsKind<MuzzleStarEvent>() && EventPoolHoldsKind<MuzzleBlastEvent>());
    const auto* star = dynamic_cast<const MuzzleStarEvent*>(gEventLog[0]);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->side, 1);
    EXPECT_FLOAT_EQ(star->size, 0.45f);
    EXPECT_NE(dynamic_cast<const MuzzleBlastEvent*>(gEventLog[1]), nullptr);
    const auto* column = dynamic_cast<const SmokeColumnEvent*>(gEventLog[2]);
    ASSERT_NE(column, nullptr);
    EXPECT_FLOAT_EQ(column->velocity.z, 1.0f);  // none given: straight up
    EXPECT_FLOAT_EQ(column->opacityScale, 0.9f);
    const auto* smoke = dynamic_cast<const SmokeEffectEvent*>(gEventLog[3]);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->values.lifeMs, 5000);
    EXPECT_EQ(smoke->values.delayMs, 100);
    EXPECT_FLOAT_EQ(smoke->values.growth, 6.0f);

    gEventLog[3]->Apply();
    gEventLog[2]->Apply();
    EXPECT_EQ(gEventLog.Size(), 4u);
    // Two objects from the makers above and two from the applied events. The phase still records
    // at this point, so the log staying at 4 shows that applying does not post again, which would
    // otherwise duplicate events.
    EXPECT_EQ(Smoke(), 4u);
}

TEST_F(EffectSpriteEventsTest, ASmokeColumnGrowsFadesAndRisesFasterAsItGrows) {
    EXPECT_NEAR(SmokeColumn::SizeAt(0.0f), 0.15f, 1e-6f);
    EXPECT_NEAR(SmokeColumn::SizeAt(10000.0f), 2.06f, 0.01f);
    EXPECT_NEAR(SmokeColumn::SizeAt(30000.0f), 12.05f, 0.01f);
    EXPECT_NEAR(SmokeColumn::IntensityAt(0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(SmokeColumn::IntensityAt(30000.0f), 0.0f, 0.01f);
    auto* column = new SmokeColumn(Vector3{10.0f, 10.0f, 2.0f}, nullptr, 0.5f);
    // The clock moves 10 s while the step passed below is only 50 ms, so the expected values show
    // that size, speed and opacity follow the column's age and not the sum of its steps.
    environment.SetGameTime(kTime + 10000);
    column->OnAdvance(50);
    EXPECT_NEAR(column->halfWidth, 0.5f * SmokeColumn::SizeAt(10000.0f), 1e-3f);
    // At 10 s the size is about 2.06, giving a half width near 1.03 and a speed near 1.24. Speed
    // is tied to size, so the column rises faster as it widens.
    EXPECT_NEAR(column->velocity.Length(), 0.6f * SmokeColumn::SizeAt(10000.0f), 1e-3f);
    EXPECT_NEAR(column->opacityFactor, 0.5f * SmokeColumn::IntensityAt(10000.0f), 1e-4f);
}

}  // namespace
