// The battle's effect events: each kind's record and its older layouts, the
// packed values as their codings give them back, the hostile records
// refused, the recency windows and side gates of the presentation kinds,
// and the posters that log them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/BattleEffectEvents.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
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

using BattleEffectEventsTest = SlopedMapEventsTest<&RegisterBattleEffectEventKinds>;

TEST_F(BattleEffectEventsTest, SoundCueDelaysTakeUnitsOf25MsOrWholeSecondsFromThe1024thUnit) {
    const struct {
        std::int32_t delay;
        bool coarse;
        std::int32_t readBack;
    } cases[] = {
        {25587, false, 25575}, {25588, true, 26000}, {37, false, 25}, {38, false, 50}, {0, false, 0}, {-5, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        EXPECT_EQ(EncodeSoundCueDelay(c.delay).coarse, c.coarse);
        EXPECT_EQ(DecodeSoundCueDelay(EncodeSoundCueDelay(c.delay)), c.readBack);
        // The same delay also goes through a whole record, so the event's writer and reader have
        // to agree with the two coding functions called directly above.
        SoundCueEvent event(kTime, 12, Vector3{10.0f, 10.0f, Ground(10.0f)}, c.delay, false, 2);
        EventPtr back = ReadRecord(RecordOf(event));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(static_cast<SoundCueEvent&>(*back).delayMs, c.readBack);
    }
}

TEST_F(BattleEffectEventsTest, EachKindWritesItsLayoutAndReadsBackToTheSameBytes) {
    const Vector3 p{10.0f, 12.0f, 3.0f};
    const Vector3 v{1.0f, -2.0f, 0.5f};
    const Vector3 f{0.0f, 1.0f, 0.0f};
    const CasingFlight flight{3, p, v, f};
    const struct {
        const char* name;
        std::unique_ptr<GameEvent> event;
        // Bytes after the 4-byte head that starts each record. For kind 99 this is one side byte
        // plus the 40 bytes of a casing flight (a 32-bit type and nine floats), hence 41 against
        // the 40 of kind 77.
        std::size_t fieldBytes;
    } cases[] = {
        {"73", std::make_unique<IedSpentEvent>(kTime, 7), 2},
        {"74", std::make_unique<IedTriggeredEvent>(kTime, -1), 2},
        {"75", std::make_unique<ExplosionEvent>(kTime, p, 4.0f, 1.5f, 2.0f, 6), 25},
        {"76", std::make_unique<BlastShakeEvent>(kTime, p, 2.0f, false, true), 5},
        {"77", std::make_unique<LegacyCasingEvent>(kTime, flight), 40},
        {"78", std::make_unique<MinefieldStateEvent>(kTime, 9, true, 2), 4},
        {"80", std::make_unique<SoundCueEvent>(kTime, 400, p, 300, true, 1), 7},
        {"96", std::make_unique<MuzzleDustEvent>(kTime, 800.0f, p, f, 1), 29},
        {"99", std::make_unique<CasingEvent>(kTime, 0, flight), 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = RecordOf(*c.event);
        EXPECT_EQ(bytes.size(), 4 + c.fieldBytes);
        // Starts at a value no case should end with, so the check for 0 fails if the reader never
        // reports how many bytes it left.
        std::uint32_t left = 99;
        EventPtr back = ReadRecord(bytes, 52, &left);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(back->time, kTime);
        // Bytes are compared instead of fields because the packed kinds lose precision on the
        // first write. What must hold is that a decoded value encodes to the same codes again, so
        // that repeated saving does not make it drift.
        EXPECT_EQ(RecordOf(*back), bytes);
    }
    // Hand-made: the minefield's flag, state and id; the IED's id.
    EXPECT_EQ(RecordOf(*cases[5].event), Record(78, {1, 2, 9, 0}));
    // The event was made with id -1, which is written as 0 and not as 0xffff.
    EXPECT_EQ(RecordOf(*cases[1].event), Record(74, {0, 0}));
}

TEST_F(BattleEffectEventsTest, PackedValuesComeBackAsTheirCodingsAllow) {
    // A blast power beyond the cap of the root (23) reads as 529.
    BlastShakeEvent shake(kTime, Vector3{20.0f, 10.0f, Ground(20.0f) + 4.0f}, 600.0f, true, false);
    EventPtr back = ReadRecord(RecordOf(shake));
    ASSERT_NE(back, nullptr);
    auto& s = static_cast<BlastShakeEvent&>(*back);
    // The power is stored as its square root: the root of 600 is about 24.5, which is held at 23,
    // and 23 squared is 529.
    EXPECT_NEAR(s.power, 529.0f, 0.01f);
    // The position is coarse, to about a metre, and the ground slopes along x. The height is
    // therefore measured from the ground at the x read back; the ground at the x written would add
    // the position's error to the height's.
    EXPECT_NEAR(s.centre.x, 20.0f, 1.0f);
    // 2 m as the root of the height: within one 0.37 m step of the root.
    EXPECT_NEAR(s.centre.z - Ground(s.centre.x), 4.0f, 1.0f);
    EXPECT_TRUE(s.seenBySide0);
    EXPECT_FALSE(s.seenBySide1);

    // Below the map's edge and below the ground: written as 0.
    BlastShakeEvent under(kTime, Vector3{-50.0f, -3.0f, -10.0f}, 1.0f, true, true);
    back = ReadRecord(RecordOf(under));
    ASSERT_NE(back, nullptr);
    auto& u = static_cast<BlastShakeEvent&>(*back);
    EXPECT_NEAR(u.centre.x, 0.0f, 1.0f);
    // The tolerance is far tighter than for x: a height of 0 above the ground has to come back
    // exactly, or a burst at ground level would float or sink after a load.
    EXPECT_NEAR(u.centre.z, Ground(u.centre.x), 1e-4f);

    // A cue 5 m above the sloping ground comes back about as high.
    SoundCueEvent cue(kTime, 33, Vector3{16.0f, 10.0f, Ground(16.0f) + 5.0f}, 0, false, 0);
    back = ReadRecord(RecordOf(cue));
    ASSERT_NE(back, nullptr);
    auto& c = static_cast<SoundCueEvent&>(*back);
    EXPECT_EQ(c.cue, 33);
    EXPECT_EQ(c.excludedSide, 0);
    EXPECT_NEAR(c.position.x, 16.0f, 1.5f);
    EXPECT_NEAR(c.position.z - Ground(c.position.x), 5.0f, 0.5f);
}

TEST_F(BattleEffectEventsTest, OlderLayoutsDecode) {
    // 76 below version 17: f32 power and centre, seen by both.
    EventPtr shake = ReadRecord(Record(76, Cat({F32(2.0f), F32(5.0f), F32(6.0f), F32(7.0f)})), 16);
    ASSERT_NE(shake, nullptr);
    auto& s16 = static_cast<BlastShakeEvent&>(*shake);
    EXPECT_FLOAT_EQ(s16.power, 2.0f);
    // In this layout z is absolute, so 7 comes back as it stands, without the ground's height
    // added as the packed layouts need.
    EXPECT_FLOAT_EQ(s16.centre.z, 7.0f);
    EXPECT_TRUE(s16.seenBySide0 && s16.seenBySide1);

    // 76 of versions 17 to 38: an 11-bit power, a plain 5-bit height.
    const Bytes packed = PackedRecord(76, [](Stream& w) {
        // The value written is the root, so 3 reads back as a power of 9. The four fields take 11
        // + 12 + 12 + 5 = 40 bits, the same 5 bytes as the current record, so the length cannot
        // tell the two layouts apart and only the version passed to the reader can.
        w.WriteQuantized(3.0f, 0.00001f, 23.0f, 11);
        w.WriteQuantized(20.0f, -1.0f, 4000.0f, 12);
        w.WriteQuantized(10.0f, -1.0f, 4000.0f, 12);
        // Five bits over the 31 m from -1 to 30 give steps of about 1 m, which is why the height
        // is checked to 0.6 m.
        w.WriteQuantized(9.0f, -1.0f, 30.0f, 5);
    });
    shake = ReadRecord(packed, 30);
    ASSERT_NE(shake, nullptr);
    auto& s30 = static_cast<BlastShakeEvent&>(*shake);
    EXPECT_NEAR(s30.power, 9.0f, 0.1f);
    EXPECT_NEAR(s30.centre.z - Ground(s30.centre.x), 9.0f, 0.6f);
    EXPECT_TRUE(s30.seenBySide0 && s30.seenBySide1);

    // 80: version 35 with every field, 21 without the flags, 15 without
    // the delay.
    const Bytes v35 = Record(80, Cat({U16(7), F32(1.0f), F32(2.0f), F32(3.0f), U16(300), {1, 0}}));
    // Each shorter record is the full one cut after an earlier field. What is lacking takes a
    // default: no delay, noTravel false, and 2 for the excluded side, which is neither side 0 nor
    // side 1.
    const struct {
        std::int32_t version;
        Bytes bytes;
        std::int32_t delay;
        bool noTravel;
        std::int32_t excluded;
    } cues[] = {
        {35, v35, 300, true, 0},
        {21, Record(80, Cat({U16(7), F32(1.0f), F32(2.0f), F32(3.0f), U16(300)})), 300, false, 2},
        {15, Record(80, Cat({U16(7), F32(1.0f), F32(2.0f), F32(3.0f)})), 0, false, 2},
    };
    for (const auto& c : cues) {
        SCOPED_TRACE(c.version);
        std::uint32_t left = 99;
        EventPtr event = ReadRecord(c.bytes, c.version, &left);
        ASSERT_NE(event, nullptr);
        // Nothing may be left over: a reader that picked the wrong layout for the version could
        // still produce plausible leading fields.
        EXPECT_EQ(left, 0u);
        auto& cue = static_cast<SoundCueEvent&>(*event);
        EXPECT_EQ(cue.cue, 7);
        EXPECT_FLOAT_EQ(cue.position.z, 3.0f);
        EXPECT_EQ(cue.delayMs, c.delay);
        EXPECT_EQ(cue.noTravel, c.noTravel);
        EXPECT_EQ(cue.excludedSide, c.excluded);
    }

    // 96 of version 37 has no side byte: both sides see it.
    const Bytes dust = Record(96, Cat({F32(900.0f), F32(1.0f), F32(2.0f), F32(3.0f), F32(1.0f), F32(0.0f), F32(0.0f)}));
    EventPtr old = ReadRecord(dust, 37);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(static_cast<MuzzleDustEvent&>(*old).side, 2);
    EXPECT_EQ(ReadRecord(dust, 38), nullptr);  // cut short where the side belongs
}

TEST_F(BattleEffectEventsTest, HostileRecordsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A complete flight of 40 bytes. The case with side 3 is therefore wrong only in its side
    // byte, and the cut case lacks just its last byte.
    const Bytes flight = Cat({U32(3), F32(1.0f), F32(2.0f), F32(3.0f), F32(0.0f), F32(0.0f), F32(0.0f), F32(0.0f),
                              F32(1.0f), F32(0.0f)});
    // The packed cue records are filled up to their full 56 bits, so they are refused for their
    // value and not for their length. Twelve bits can hold cues up to 4095 and two bits can hold
    // side 3, so the reader has to check both ranges itself; cue 400 is still accepted in the
    // layout test.
    const struct {
        const char* name;
        Bytes bytes;
        std::int32_t version;
    } cases[] = {
        {"cue beyond the table", PackedRecord(80, [](Stream& w) { w.WriteBits(401, 12); w.WriteBits(0, 32); w.WriteBits(0, 12); }), 52},
        {"excluded side 3", PackedRecord(80, [](Stream& w) { w.WriteBits(5, 12); w.WriteBits(0, 11); w.WriteBits(3, 2); w.WriteBits(0, 31); }), 52},
        {"old negative cue", Record(80, Cat({U16(0xffff), F32(1.0f), F32(2.0f), F32(3.0f), U16(0), {0, 2}})), 30},
        {"old excluded side -1", Record(80, Cat({U16(4), F32(1.0f), F32(2.0f), F32(3.0f), U16(0), {0, 0xff}})), 30},
        {"cue cut short", Record(80, {0, 0, 0, 0, 0, 0}), 52},
        {"casing side 3", Record(99, Cat({{3}, flight})), 52},
        {"dust side 3", Record(96, Cat({F32(1.0f), F32(1.0f), F32(2.0f), F32(3.0f), F32(1.0f), F32(0.0f), F32(0.0f), {3}})), 52},
        {"minefield state 3", Record(78, {0, 3, 1, 0}), 52},
        {"explosion not a number", Record(75, Cat({{1}, F32(nan), F32(1.0f), F32(1.0f), F32(1.0f), F32(1.0f), F32(1.0f)})), 52},
        {"casing flight cut short", Record(77, Bytes(flight.begin(), flight.end() - 1)), 52},
        {"shake cut short", Record(76, {0, 0, 0, 0}), 52},
        {"IED id cut short", Record(73, {1}), 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRecord(c.bytes, c.version), nullptr);
    }
}

TEST_F(BattleEffectEventsTest, AForwardSeekSkipsOldExplosionsButAppliesIedAndMinefieldChanges) {
    // The events below carry only ids, so they can find these two objects only if construction
    // alone makes them known under their ids.
    auto* ied = new Ied(true);
    auto* minefield = new Minefield;
    const Vector3 at{16.0f, 16.0f, Ground(16.0f)};
    // The seek's target is 20 s; the explosion of 5 s is over by then, the
    // one of 15 s is not.
    gPlaybackTargetTime = 20000;
    ExplosionEvent(5000, at, 5.0f, 1.0f, 2.0f, 1).Apply();
    EXPECT_EQ(battle->lists.particleEffects.Size(), 0u);
    // The age here is 20000 - 12500 = 7500 ms, and an age equal to the window already counts as
    // over. The next explosion is 5000 ms old and still makes its particles.
    ExplosionEvent(12500, at, 5.0f, 1.0f, 2.0f, 1).Apply();  // exactly at its window's end
    EXPECT_EQ(battle->lists.particleEffects.Size(), 0u);
    ExplosionEvent(15000, at, 5.0f, 1.0f, 2.0f, 1).Apply();
    EXPECT_GT(battle->lists.particleEffects.Size(), 0u);

    // These changes are 19 s older than the target, far past the explosion's window, yet they must
    // apply: they alter lasting state, and skipping them would leave the battle wrong after the
    // seek.
    IedSpentEvent(1000, ied->Id()).Apply();
    EXPECT_TRUE(battle->lists.spentIeds.Contains(ied));
    EXPECT_FALSE(battle->lists.armedIeds.Contains(ied));
    IedTriggeredEvent(1000, ied->Id()).Apply();
    EXPECT_EQ(ied->triggered, 1);
    MinefieldStateEvent(1000, minefield->Id(), true, Minefield::kMarked).Apply();
    EXPECT_TRUE(minefield->known);
    EXPECT_EQ(minefield->state, Minefield::kMarked);
    // Ids that name nothing do nothing.
    IedSpentEvent(1000, 999).Apply();
    MinefieldStateEvent(1000, 999, false, 0).Apply();
    EXPECT_EQ(minefield->state, Minefield::kMarked);
}

TEST_F(BattleEffectEventsTest, AShakeReachesOnlyThePlayerWhoseSideSawItsSourceWhileRecent) {
    const struct {
        const char* name;
        std::int32_t localSide;
        std::uint32_t target;
        bool shakes;
    } cases[] = {
        {"side 1, recent", 1, kTime, true},
        {"side 0, recent", 0, kTime, false},
        {"side 1, stale", 1, kTime + 4000, false},
        {"side 0, stale", 0, kTime + 4000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case does shake, so without a fresh CameraShake its amplitude would carry over
        // and the cases that expect none would fail.
        battle->cameraShake = CameraShake();
        host.localSide = c.localSide;
        gPlaybackTargetTime = c.target;
        // The last two arguments are the sides that saw the source, here side 1 only. Both
        // conditions must hold: side 1 gets no shake once the event is 4000 ms old, and side 0
        // gets none even while it is fresh.
        BlastShakeEvent(kTime, Vector3{10.0f, 10.0f, 5.0f}, 1.0f, false, true).Apply();
        EXPECT_EQ(battle->cameraShake.amplitude > 0.0f, c.shakes);
    }
}

TEST_F(BattleEffectEventsTest, ThePostersLogTheKindsWithTheirValuesAndAnAppliedEventLogsNothing) {
    // The phase row and the play mode together put the battle into a state that records events.
    // They are set before any poster runs, and the assertion stops the test here if recording is
    // off.
    battle->SetPhaseRow(Battle::kTurnFileComputePhase);
    host.playMode = PhasePlayMode::kTurnFiles;
    ASSERT_TRUE(Battle::RecordsEvents());
    auto* ied = new Ied(true);
    auto* minefield = new Minefield;
    minefield->known = true;
    minefield->state = Minefield::kCleared;
    const Vector3 p{8.0f, 8.0f, 1.0f};

    PostIedWentOff(ied->Id(), kTime);
    // Only the id and the time are passed, so the poster takes the flag and the state from the
    // minefield itself. Both had to be set beforehand, and the checks on revealed and kCleared
    // below depend on it.
    PostMinefieldStateEvent(minefield->Id(), kTime);
    PostExplosion(p, 3.0f, 1.0f, 0.5f, 2, kTime);
    PostBlastShake(p, 0.5f, true, false, kTime);
    PostSoundCue(40, p, 100, true, 1, kTime);
    PostMuzzleDust(700.0f, p, Vector3{1.0f, 0.0f, 0.0f}, 0, kTime);
    PostCasing(1, 2, p, Vector3{0.0f, 1.0f, 0.0f}, Vector3{1.0f, 0.0f, 0.0f}, kTime);
    // This has to be an assertion, because the code below indexes the log up to entry 6.
    ASSERT_EQ(gEventLog.Size(), 7u);
    std::vector<std::int32_t> types;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
        MemoryStream s;
        gEventLog[i]->Write(s);
        // The first byte of a written record is its kind number.
        types.push_back(s.Data()[0]);
    }
    EXPECT_EQ(types, (std::vector<std::int32_t>{73, 78, 75, 76, 80, 96, 99}));
    // The casts from here on rely on the order of the posts above: entry 1 is the minefield, 4 the
    // sound cue and 6 the casing.
    const auto* mine = static_cast<const MinefieldStateEvent*>(gEventLog[1]);
    EXPECT_TRUE(mine->revealed);
    EXPECT_EQ(mine->state, Minefield::kCleared);
    const auto* cue = static_cast<const SoundCueEvent*>(gEventLog[4]);
    EXPECT_EQ(cue->cue, 40);
    EXPECT_EQ(cue->excludedSide, 1);
    EXPECT_TRUE(cue->noTravel);
    EXPECT_TRUE(EventPoolHoldsKind<SoundCueEvent>());
    const auto* casing = static_cast<const CasingEvent*>(gEventLog[6]);
    EXPECT_EQ(casing->side, 1);
    EXPECT_EQ(casing->flight.casingType, 2);

    // The casing applied in a row that records ejects it and logs nothing.
    gPlaybackTargetTime = kTime;
    // The playback target equals the event's time, so the casing is 0 ms old and cannot be dropped
    // as stale.
    const std::size_t casings = battle->casings.Size();
    gEventLog[6]->Apply();
    EXPECT_EQ(battle->casings.Size(), casings + 1);
    // The battle still records at this point, so an Apply that went through the poster would log
    // an eighth event, and playing events back would multiply them.
    EXPECT_EQ(gEventLog.Size(), 7u);
}

}  // namespace
