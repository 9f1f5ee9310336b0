// Rounds and charges in flight and the smoke and dust effects of saved
// battles: the battle's lists written, read into a fresh battle (the rounds
// and charges into slots of its pools) and written again to the same bytes;
// the stored ids back to soldiers and map locations at the fix-up; a round
// that keeps flying after the load; the older files' forms; the effects in
// the start-of-turn snapshot; and damaged records refused with nothing made,
// registered or drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePools.h"
#include "battle/IdRegistry.h"
#include "combat/EffectPuff.h"
#include "combat/ExhaustEmitter.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "combat/SmokeColumn.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "model/WorldObject.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/CombatRecordsTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/TargetRef.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/ExplosiveTypes.h"

namespace {

using namespace combat_records;

constexpr std::int32_t kVersion = 52;

// Rows of the ammunition table: a guided missile (its record carries the
// guidance fields) and the 7.62 mm rifle round.
constexpr std::int32_t kMissileRow = 235;
constexpr std::int32_t kRifleRow = 9;

// The rows of the explosive table the tests use: a fragmentation grenade
// and a smoke grenade.
constexpr std::int32_t kGrenadeRow = 1;
constexpr std::int32_t kSmokeGrenadeRow = 7;

void WriteFloatAt(Bytes& bytes, std::size_t at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void WriteI32At(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

struct EffectRecordsTest : CombatRecordsFixture {
    void SetUp() override {
        CombatRecordsFixture::SetUp();
        environment.SetGameTime(20000);
        AttachMap();
        shooter = AddActiveSoldier(0, Vector3{4.0f, 4.0f, 0.0f});
        aimedAt = AddActiveSoldier(1, Vector3{40.0f, 4.0f, 0.0f});
    }
    void TearDown() override {
        CombatRecordsFixture::TearDown();
    }
    // A map of 2 x 2 blocks with its tile locations.
    void AttachMap() {
        auto* map = new BattleMap(2, 2, nullptr);
        map->AttachToBattle(false);
        map->BuildTileLocations({});
        map->FinishLocations({}, false);
        ASSERT_GT(map->locationGrid.locations.size(), 6u);
    }
    MapLocation* LocationAt(std::size_t index) { return &battle->map->locationGrid.locations[index]; }

    // A round in the battle's pool, flying along +x, as a weapon leaves it.
    Projectile* AddRound(std::int32_t row) {
        auto* p = new (battle->projectilePool->TakeSlot()) Projectile();
        battle->projectiles.Append(p);
        p->ammunition = row;
        p->position = Vector3{10.0f, 12.0f, 3.0f};
        p->previousPosition = Vector3{9.0f, 12.0f, 3.0f};
        p->velocity = Vector3{850.0f, 0.0f, -2.0f};
        p->axis = Vector3{0.25f, 0.0f, 0.0f};
        p->origin = Vector3{4.0f, 12.0f, 1.5f};
        p->targetPoint = Vector3{40.0f, 4.0f, 1.0f};
        p->armingDistance = 2.5f;
        return p;
    }
    // A round of every optional field: owner, target soldier, both
    // locations, burst height, the flags, a missile's guidance and a fuse
    // time.
    Projectile* AddMissile() {
        Projectile* p = AddRound(kMissileRow);
        p->owner = shooter;
        p->target = TargetRef::ForCombatant(aimedAt, TargetRef::kSoldier);
        p->targetLocation = LocationAt(3);
        p->shooterLocation = LocationAt(5);
        p->burstHeight = 4.0f;
        p->mortarRound = true;
        p->inert = true;
        p->attackProfile = 1;
        p->guidancePhase = -127;
        p->launchElevation = 0.3f;
        p->fuseTime = 24000;
        return p;
    }
    ExplosiveCharge* AddCharge(std::int32_t row) {
        auto* c = new (battle->chargePool->TakeSlot()) ExplosiveCharge();
        battle->charges.Append(c);
        c->Place(shooter, Vector3{6.0f, 7.0f, 2.0f}, Vector3{3.0f, 0.0f, 4.0f}, row);
        return c;
    }
    // A smoke column and a delayed smoke effect seen by side 1 only, each
    // advanced as the step leaves them.
    void AddPuffs() {
        const Vector3 rise{0.0f, 0.5f, 1.0f};
        auto* column = new SmokeColumn(Vector3{20.0f, 21.0f, 2.0f}, &rise, 0.8f);
        column->Advance(0);
        const Vector3 drift{1.0f, -0.5f, 0.25f};
        auto* cloud = new SmokeEffect(Vector3{22.0f, 23.0f, 1.0f}, Battle::kGreySmokeTexture, 9000, 6.0f, 3, &drift,
                                      0.7f, false, 1, 1500);
        cloud->visibleSide = 1;
    }
    void ReAddSoldiers() {
        shooter = AddActiveSoldier(0, Vector3{4.0f, 4.0f, 0.0f});
        aimedAt = AddActiveSoldier(1, Vector3{40.0f, 4.0f, 0.0f});
    }
    // Read into a fresh battle with its map and its soldiers under the same
    // ids, then fixed up.
    bool ReadAndFixUp(const Bytes& bytes, std::int32_t version = kVersion) {
        if (!ReadInto(bytes, version, [&] {
                AttachMap();
                ReAddSoldiers();
            })) {
            return false;
        }
        FixUpBattleObjectLists(*battle);
        return true;
    }

    // The record of the i-th puff of the smoke and dust list.
    Bytes PuffRecord(std::size_t i) {
        MemoryStream s;
        static_cast<EffectPuff*>(battle->lists.smokeEffects[i])->WriteRecord(s);
        return Content(s);
    }
    // The battle without its rounds, charges and puffs, every id free again.
    void EmptyFlightsAndPuffs() {
        battle->lists.smokeEffects.DeleteAll();
        battle->projectiles.Clear();
        battle->charges.Clear();
        battle->projectilePool->Reset();
        battle->chargePool->Reset();
        ClearIdRegistries();
    }

    template <class T>
    static Bytes RecordOf(const T& object) {
        MemoryStream s;
        object.Write(s);
        return Content(s);
    }
    static std::size_t StateBytes(const WorldObject& object) {
        MemoryStream s;
        object.WriteState(s);
        return s.Size();
    }

    Soldier* shooter = nullptr;
    Soldier* aimedAt = nullptr;
};

TEST_F(EffectRecordsTest, RoundsChargesAndPuffsComeBackInAFreshBattleAndWriteTheSameBytes) {
    AddRound(kRifleRow);
    AddMissile();
    ExplosiveCharge* grenade = AddCharge(kGrenadeRow);
    grenade->fuseDue = 21700;
    grenade->inBuildingThrow = true;
    AddCharge(kSmokeGrenadeRow);
    AddPuffs();
    const Bytes first = Lists();

    void* firstSlot = nullptr;
    ASSERT_TRUE(ReadInto(first, kVersion, [&] {
        AttachMap();
        ReAddSoldiers();
        firstSlot = battle->projectilePool->FreeHead();
    }));
    // Each round is in a slot of the new battle's pool, the first where the
    // pool handed out its first free slot.
    ASSERT_EQ(battle->projectiles.Size(), 2u);
    EXPECT_EQ(static_cast<void*>(battle->projectiles[0]), firstSlot);
    FixUpBattleObjectLists(*battle);

    const Projectile& round = *battle->projectiles[0];
    EXPECT_EQ(round.Id(), 1);
    EXPECT_EQ(round.ammunition, kRifleRow);
    EXPECT_EQ(round.state, Projectile::kFlying);
    EXPECT_EQ(round.owner, nullptr);
    EXPECT_EQ(round.target.kind, TargetRef::kNone);
    EXPECT_EQ(round.targetLocation, nullptr);
    EXPECT_EQ(round.velocity, (Vector3{850.0f, 0.0f, -2.0f}));
    EXPECT_EQ(round.previousPosition, (Vector3{9.0f, 12.0f, 3.0f}));
    EXPECT_EQ(round.axis, (Vector3{0.25f, 0.0f, 0.0f}));
    // The tracer's width from the calibre and the speed: 7.62^0.6763 x 0.02.
    EXPECT_NEAR(round.halfWidth, 0.0395f, 5e-5f);

    const Projectile& missile = *battle->projectiles[1];
    EXPECT_EQ(missile.owner, shooter);
    EXPECT_EQ(missile.target.object, aimedAt);
    EXPECT_EQ(missile.targetSoldierId, aimedAt->Id());
    EXPECT_EQ(missile.targetLocation, LocationAt(3));
    EXPECT_EQ(missile.shooterLocation, LocationAt(5));
    EXPECT_EQ(missile.burstHeight, 4.0f);
    EXPECT_TRUE(missile.mortarRound);
    EXPECT_TRUE(missile.inert);
    EXPECT_FALSE(missile.awaitingOwner);
    EXPECT_FALSE(missile.offMapRound);
    EXPECT_EQ(missile.attackProfile, 1);
    EXPECT_EQ(missile.guidancePhase, -127);
    EXPECT_EQ(missile.launchElevation, 0.3f);
    EXPECT_EQ(missile.fuseTime, 24000u);
    EXPECT_EQ(missile.armingDistance, 2.5f);
    EXPECT_EQ(missile.origin, (Vector3{4.0f, 12.0f, 1.5f}));

    ASSERT_EQ(battle->charges.Size(), 2u);
    const ExplosiveCharge& thrown = *battle->charges[0];
    EXPECT_EQ(gExplosiveChargeRegistry.Find(1), &thrown);
    EXPECT_EQ(thrown.type, kGrenadeRow);
    EXPECT_EQ(thrown.owner, shooter);
    EXPECT_TRUE(thrown.ownerFit);
    EXPECT_TRUE(thrown.inBuildingThrow);
    EXPECT_EQ(thrown.fuseDue, 21700u);
    EXPECT_FALSE(thrown.goOff);
    EXPECT_EQ(battle->charges[1]->type, kSmokeGrenadeRow);
    EXPECT_EQ(battle->charges[1]->fuseDue, 0u);

    // The type byte chose each puff's class.
    ASSERT_EQ(battle->lists.smokeEffects.Size(), 2u);
    EXPECT_NE(dynamic_cast<SmokeColumn*>(battle->lists.smokeEffects[0]), nullptr);
    const auto* cloud = dynamic_cast<SmokeEffect*>(battle->lists.smokeEffects[1]);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->visibleSide, 1);
    EXPECT_EQ(cloud->driftKind, 3);
    EXPECT_EQ(cloud->lifeStart, 21500);
    EXPECT_EQ(cloud->lifeEnd, 30500);
    EXPECT_FALSE(cloud->obscuresSight);
    // Drift kind 3 starts at a tenth of its growth.
    EXPECT_NEAR(cloud->halfWidth, 0.5f * 6.0f * 0.1f, 1e-5f);

    EXPECT_TRUE(SameBytes(Lists(), first));
    // And once more, through a second save and load.
    ASSERT_TRUE(ReadAndFixUp(first));
    EXPECT_TRUE(SameBytes(Lists(), first));
}

TEST_F(EffectRecordsTest, ARoundReadFromASavedBattleKeepsFlyingInTheStep) {
    Projectile* p = AddRound(kRifleRow);
    p->previousPosition = p->position;
    const Bytes first = Lists();
    // Nobody stands in its way.
    ASSERT_TRUE(ReadInto(first, kVersion, [&] { AttachMap(); }));
    FixUpBattleObjectLists(*battle);
    ASSERT_EQ(battle->projectiles.Size(), 1u);
    Projectile* read = battle->projectiles[0];
    const Vector3 from = read->position;
    clock.Advance(50);
    environment.AdvanceFrameClock();
    battle->SimulationStep(50);
    ASSERT_EQ(battle->projectiles.Size(), 1u);
    EXPECT_EQ(battle->projectiles[0], read);
    EXPECT_FALSE(read->finished);
    // Slowed by its drag over the step (none while the table's drag factors
    // are not filled).
    Vector3 flown{850.0f, 0.0f, -2.0f};
    const AmmoType& row = AmmoTypeAt(kRifleRow);
    ApplyDrag(row.ballisticCoefficient, row.dragClass, row.dragAdjustment, 50, flown);
    EXPECT_NEAR(read->position.x, from.x + flown.x * 0.05f, 0.01f);
    EXPECT_EQ(read->previousPosition, from);
}

TEST_F(EffectRecordsTest, StoredIdsThatNameNothingAtTheFixUpLeaveNoneBehind) {
    Projectile* aimed = AddMissile();
    // Location 0 is written with its flag and reads back as none.
    aimed->targetLocation = LocationAt(0);
    aimed->shooterLocation = nullptr;
    AddCharge(kGrenadeRow);
    const Bytes first = Lists();
    // Read without the soldiers.
    ASSERT_TRUE(ReadInto(first, kVersion, [&] { AttachMap(); }));
    FixUpBattleObjectLists(*battle);
    const Projectile& read = *battle->projectiles[0];
    EXPECT_EQ(read.owner, nullptr);
    EXPECT_EQ(read.target.object, nullptr);
    EXPECT_EQ(read.targetSoldierId, 0);
    EXPECT_EQ(read.targetLocation, nullptr);
    EXPECT_EQ(read.shooterLocation, nullptr);
    const ExplosiveCharge& charge = *battle->charges[0];
    EXPECT_EQ(charge.owner, nullptr);
    EXPECT_FALSE(charge.ownerFit);
}

// The round class decides what a record carries and what a read round gets:
// the guidance fields only where the class's effect row has flag byte 4, a
// model where the row names one, an exhaust emitter only for a class with a
// motor.
TEST_F(EffectRecordsTest, TheRoundClassDecidesTheGuidanceFieldsModelAndEmitter) {
    struct Case {
        const char* what;
        std::int32_t row;
        bool guidanceFields;
        bool model;
        bool emitter;
    };
    const Case cases[] = {
        {"a rifle round", kRifleRow, false, false, false},
        {"a rocket of class 1 (effect row 0)", 52, false, true, true},
        {"a wire-guided missile of class 5", 237, true, true, true},
        {"a homing missile of class 4 without a motor", 263, true, true, false},
        {"a top-attack missile of class 13", kMissileRow, true, true, true},
    };
    const std::size_t plain = RecordOf(*AddRound(kRifleRow)).size();
    EmptyFlightsAndPuffs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Projectile* round = AddRound(c.row);
        round->createdTime = 19000;
        round->attackProfile = 2;
        round->guidancePhase = 3;
        round->launchElevation = 0.25f;
        const Bytes record = RecordOf(*round);
        EXPECT_EQ(record.size(), plain + (c.guidanceFields ? 6u : 0u));
        EmptyFlightsAndPuffs();
        Projectile* read = Projectile::ReadInSlot(battle->projectilePool->TakeSlot(), *ExactCopy(record), kVersion);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->model != nullptr, c.model);
        EXPECT_EQ(read->exhaust != nullptr, c.emitter);
        EXPECT_EQ(read->attackProfile, c.guidanceFields ? 2 : 0);
        EXPECT_EQ(read->guidancePhase, c.guidanceFields ? 3 : 0);
        EXPECT_EQ(RecordOf(*read), record);
        battle->projectilePool->DestroyAndReturn(read);
        EmptyFlightsAndPuffs();
    }
}

// A missile saved in flight burns on from its launch: the smoke its motor let
// out before the save is not made again after the load, the rest still is.
TEST_F(EffectRecordsTest, AReadMissilesEmitterKeepsTheLaunchsTime) {
    // The class-13 missile's smoke falls due 1, 10 and 400 ms after launch.
    struct Case {
        std::int32_t age;
        std::uint8_t released[3];
    };
    const Case cases[] = {{1000, {1, 1, 1}}, {200, {1, 1, 0}}, {0, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        Projectile* round = AddRound(kMissileRow);
        round->createdTime = 20000 - c.age;
        const Bytes record = RecordOf(*round);
        EmptyFlightsAndPuffs();
        Projectile* read = Projectile::ReadInSlot(battle->projectilePool->TakeSlot(), *ExactCopy(record), kVersion);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->exhaust, nullptr);
        EXPECT_EQ(read->exhaust->createdTime, 20000 - c.age);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(read->exhaust->released[k], c.released[k]) << k;
        battle->projectilePool->DestroyAndReturn(read);
        EmptyFlightsAndPuffs();
    }
}

// Save, load and fly on equals flying on: a rifle round and a missile saved
// in flight write the same records after five more steps as the ones that
// were never saved.
TEST_F(EffectRecordsTest, RoundsSavedInFlightFlyOnAsThoughNeverSaved) {
    auto launch = [&] {
        for (const std::int32_t row : {kRifleRow, kMissileRow}) {
            Projectile* p = AddRound(row);
            p->TakeAmmunitionFacts();
            p->createdTime = 19900;
            p->velocity = Vector3{20.0f, 0.0f, 1.0f};
            p->previousPosition = p->position;
            // Its tracer as wide as its speed makes it, as a read round's is.
            Vector3 point = p->position;
            Vector3 tail;
            p->halfWidth = 0.5f * TracerWidth(false, p->velocity, p->calibreMm, point, tail);
            CreateProjectileVisuals(row, p->model, p->exhaust);
            if (p->exhaust != nullptr) p->exhaust->TimeFromLaunch(p->createdTime);
        }
    };
    auto flyOn = [&] {
        for (int i = 0; i < 5; ++i) {
            clock.Advance(50);
            environment.AdvanceFrameClock();
            battle->SimulationStep(50);
        }
        std::vector<Bytes> records;
        for (const Projectile* p : battle->projectiles) records.push_back(RecordOf(*p));
        return records;
    };
    launch();
    const Bytes saved = Lists();
    const std::vector<Bytes> flown = flyOn();
    ASSERT_EQ(flown.size(), 2u);

    ASSERT_TRUE(ReadInto(saved, kVersion, [&] {
        AttachMap();
        ReAddSoldiers();
        environment.SetGameTime(20000);
    }));
    FixUpBattleObjectLists(*battle);
    const std::vector<Bytes> flownAfterLoad = flyOn();
    ASSERT_EQ(flownAfterLoad.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(SameBytes(flownAfterLoad[i], flown[i])) << i;
}

// Files of older versions lack fields: the record cut where the field was,
// read as that version.
TEST_F(EffectRecordsTest, OlderFilesReadWithoutTheFieldsTheyLacked) {
    Projectile* round = AddRound(kRifleRow);
    round->fuseTime = 5000;
    ExplosiveCharge* grenade = AddCharge(kGrenadeRow);
    grenade->fuseDue = 21700;
    grenade->inBuildingThrow = true;
    AddPuffs();
    const Bytes roundRecord = RecordOf(*round);
    const std::size_t roundTargetKind = 4 + StateBytes(*round) + 47;
    const Bytes chargeRecord = RecordOf(*grenade);
    const Bytes column = PuffRecord(0);
    const Bytes cloud = PuffRecord(1);
    EmptyFlightsAndPuffs();

    {
        // No fuse time before version 37 (whose files numbered "no target"
        // two lower).
        Bytes old = Prefix(roundRecord, roundRecord.size() - 4);
        old[roundTargetKind] = TargetRef::kNone - 2;
        Projectile* p = Projectile::ReadInSlot(battle->projectilePool->TakeSlot(), *ExactCopy(old), 36);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->fuseTime, 0u);
        battle->projectilePool->DestroyAndReturn(p);
    }
    struct ChargeCase {
        std::int32_t version;
        Bytes record;
        bool inBuilding;
        std::uint32_t fuseDue;
    };
    const Bytes noFuse = Prefix(chargeRecord, chargeRecord.size() - 4);
    const ChargeCase charges[] = {
        {42, chargeRecord, true, 21700},
        {41, noFuse, true, 0},
        {27, Prefix(noFuse, noFuse.size() - 1), false, 0},
    };
    for (const ChargeCase& c : charges) {
        SCOPED_TRACE(c.version);
        std::unique_ptr<MemoryStream> s = ExactCopy(c.record);
        ExplosiveCharge* read = ExplosiveCharge::ReadInSlot(battle->chargePool->TakeSlot(), *s, c.version);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(s->Remaining(), 0u);
        EXPECT_EQ(read->inBuildingThrow, c.inBuilding);
        EXPECT_EQ(read->fuseDue, c.fuseDue);
        battle->chargePool->DestroyAndReturn(read);
    }
    // Before version 38 a smoke effect is seen by both sides; before 23 it
    // has no obscures byte and obscures.
    struct PuffCase {
        std::int32_t version;
        Bytes record;
        bool obscures;
        std::int32_t visibleSide;
    };
    Bytes bothSides = Prefix(cloud, cloud.size() - 1);
    Bytes noFlag = bothSides;
    noFlag.erase(noFlag.end() - 6);  // the obscures byte, before growth and drift
    const PuffCase puffs[] = {
        {38, cloud, false, 1},
        {37, bothSides, false, SmokeEffect::kBothSides},
        {22, noFlag, true, SmokeEffect::kBothSides},
    };
    for (const PuffCase& c : puffs) {
        SCOPED_TRACE(c.version);
        std::unique_ptr<MemoryStream> s = ExactCopy(c.record);
        std::unique_ptr<EffectPuff> read(ReadEffectPuff(*s, c.version));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(s->Remaining(), 0u);
        const auto* smoke = dynamic_cast<const SmokeEffect*>(read.get());
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->obscuresSight, c.obscures);
        EXPECT_EQ(smoke->visibleSide, c.visibleSide);
    }
    std::unique_ptr<EffectPuff> oldColumn(ReadEffectPuff(*ExactCopy(Prefix(column, column.size() - 1)), 22));
    ASSERT_NE(dynamic_cast<SmokeColumn*>(oldColumn.get()), nullptr);
    EXPECT_TRUE(oldColumn->obscuresSight);
    // Read puffs are in no list until their reader files them.
    EXPECT_TRUE(battle->lists.smokeEffects.Empty());
}

TEST_F(EffectRecordsTest, AChargeReadWhileTheBattleRecordsLogsItsAppearanceWithTheStoredThrower) {
    RegisterProjectileEventKinds();
    const Bytes record = RecordOf(*AddCharge(kGrenadeRow));
    EmptyFlightsAndPuffs();
    battle->SetPhaseRow(FindActionRow());
    ClearEventLog();
    ExplosiveCharge* read = ExplosiveCharge::ReadInSlot(battle->chargePool->TakeSlot(), *ExactCopy(record), kVersion);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(gEventLog.Size(), 1u);
    const auto* appear = dynamic_cast<const ChargeAppearEvent*>(gEventLog[0]);
    ASSERT_NE(appear, nullptr);
    EXPECT_EQ(appear->id, read->Id());
    EXPECT_EQ(appear->type, kGrenadeRow);
    EXPECT_EQ(appear->thrower, shooter->Id());
    EXPECT_EQ(read->owner, nullptr);  // until the fix-up
    ClearEventLog();
    battle->chargePool->DestroyAndReturn(read);
}

TEST_F(EffectRecordsTest, AnyTypeByteButZeroReadsAsASmokeEffect) {
    AddPuffs();
    Bytes record = PuffRecord(1);
    record[0] = 7;
    std::unique_ptr<EffectPuff> read(ReadEffectPuff(*ExactCopy(record), kVersion));
    EXPECT_NE(dynamic_cast<SmokeEffect*>(read.get()), nullptr);
}

TEST_F(EffectRecordsTest, TheSnapshotCarriesTheSmokeAndDustEffects) {
    AddPuffs();
    Bytes before;
    {
        MemoryStream s;
        for (PuffSprite* puff : battle->lists.smokeEffects) static_cast<EffectPuff*>(puff)->WriteRecord(s);
        before = Content(s);
    }
    battle->WriteSnapshot();
    // Checking applies nothing.
    ASSERT_TRUE(battle->CheckSnapshot(battle->snapshotStream));
    EXPECT_EQ(battle->lists.smokeEffects.Size(), 2u);
    battle->ClearEffectLists();
    ASSERT_TRUE(battle->RestoreSnapshot());
    ASSERT_EQ(battle->lists.smokeEffects.Size(), 2u);
    MemoryStream s;
    for (PuffSprite* puff : battle->lists.smokeEffects) static_cast<EffectPuff*>(puff)->WriteRecord(s);
    EXPECT_EQ(Content(s), before);
}

TEST_F(EffectRecordsTest, ASavedBattleCarriesThemAndItsSnapshotReadsAgainstThem) {
    // The soldiers have no records here: nobody fires or throws.
    Projectile* missile = AddMissile();
    missile->owner = nullptr;
    missile->target = TargetRef{};
    AddCharge(kGrenadeRow)->owner = nullptr;
    AddPuffs();
    battle->WriteSnapshot();
    MemoryStream section;
    battle->WriteSection(section);
    const Bytes first = Content(section);
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    ASSERT_TRUE(battle->ReadSection(*ExactCopy(first), kVersion));
    EXPECT_EQ(battle->projectiles.Size(), 1u);
    EXPECT_EQ(battle->charges.Size(), 1u);
    EXPECT_EQ(battle->lists.smokeEffects.Size(), 2u);
    MemoryStream again;
    battle->WriteSection(again);
    EXPECT_TRUE(SameBytes(Content(again), first));
}

TEST_F(EffectRecordsTest, DamagedRecordsAreRefusedWithNothingMadeRegisteredOrDrawn) {
    const Bytes missile = RecordOf(*AddMissile());
    const std::size_t roundState = StateBytes(*battle->projectiles[0]);
    const Bytes grenade = RecordOf(*AddCharge(kGrenadeRow));
    const std::size_t chargeState = StateBytes(*battle->charges[0]);
    AddPuffs();
    const Bytes cloud = PuffRecord(1);
    EmptyFlightsAndPuffs();

    // Where the fields are: after the id and the world-object state.
    const std::size_t beam = 4 + roundState;
    const std::size_t ammo = beam + 13;
    const std::size_t origin = beam + 23;
    const std::size_t targetLocation = beam + 48 + 2 + 4;  // after the target's kind and id, and the owner
    const std::size_t profile = targetLocation + 12;       // after both locations and the burst height
    const std::size_t chargeType = 4 + chargeState;
    const auto locations = static_cast<std::int32_t>(battle->map->locationGrid.locations.size());
    // The fields are where the table spoils them.
    ASSERT_EQ(missile[ammo] | (missile[ammo + 1] << 8), AmmoTypeId(kMissileRow));
    ASSERT_EQ(missile[beam + 47], TargetRef::kSoldier);
    ASSERT_EQ(missile[targetLocation], 3);
    ASSERT_EQ(missile[targetLocation + 4], 5);
    ASSERT_EQ(missile[profile], 1);
    ASSERT_EQ(grenade[chargeType], kExplosiveTypes[kGrenadeRow].storedId);
    ASSERT_EQ(cloud[22], Battle::kGreySmokeTexture);
    ASSERT_EQ(cloud.back(), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    enum Kind { kRound, kCharge, kPuff };
    struct Case {
        const char* what;
        Kind kind;
        std::function<void(Bytes&)> spoil;
    };
    const Case cases[] = {
        {"a round id past 24 bits", kRound, [](Bytes& b) { WriteI32At(b, 0, 0x1000000); }},
        {"a negative round id", kRound, [](Bytes& b) { WriteI32At(b, 0, -5); }},
        {"a streak that is not a number", kRound, [&](Bytes& b) { WriteFloatAt(b, beam + 4, nan); }},
        {"an origin that is not a number", kRound, [&](Bytes& b) { WriteFloatAt(b, origin, nan); }},
        {"a negative location index", kRound, [&](Bytes& b) { WriteI32At(b, targetLocation, -1); }},
        {"a target location past the map's", kRound, [&](Bytes& b) { WriteI32At(b, targetLocation, locations); }},
        {"a shooter location past the map's", kRound,
         [&](Bytes& b) { WriteI32At(b, targetLocation + 4, locations + 1000); }},
        {"an attack profile past 2", kRound, [&](Bytes& b) { b[profile] = 3; }},
        {"a target kind past the table", kRound, [&](Bytes& b) { b[beam + 47] = 10; }},
        {"a charge id past 16 bits", kCharge, [](Bytes& b) { WriteI32At(b, 0, 40000); }},
        {"an explosive type id without a row", kCharge, [&](Bytes& b) { b[chargeType] = 12; }},
        {"a texture kind past the effect textures", kPuff, [](Bytes& b) { b[22] = Battle::kEffectTextureCount; }},
        {"a negative life", kPuff, [](Bytes& b) { WriteI32At(b, 1, -1); }},
        {"a life of years", kPuff, [](Bytes& b) { WriteI32At(b, 1, 0x7FFFFFFF); }},
        {"a delay of years", kPuff, [](Bytes& b) { WriteI32At(b, 9, 0x7FFFFFFF); }},
        {"a creation time before the battle", kPuff, [](Bytes& b) { WriteI32At(b, 5, -100); }},
        {"an opacity that is not a number", kPuff, [&](Bytes& b) { WriteFloatAt(b, 23, nan); }},
        {"a visible side past 2", kPuff, [](Bytes& b) { b.back() = 3; }},
        {"a growth that is infinite", kPuff,
         [](Bytes& b) { WriteFloatAt(b, b.size() - 6, std::numeric_limits<float>::infinity()); }},
    };
    auto refused = [&](Kind kind, const Bytes& bytes) {
        const std::uint32_t random = RandomState();
        void* roundHead = battle->projectilePool->FreeHead();
        void* chargeHead = battle->chargePool->FreeHead();
        bool none = false;
        if (kind == kRound) {
            void* slot = battle->projectilePool->TakeSlot();
            none = Projectile::ReadInSlot(slot, *ExactCopy(bytes), kVersion) == nullptr;
            battle->projectilePool->ReturnSlot(slot);
        } else if (kind == kCharge) {
            void* slot = battle->chargePool->TakeSlot();
            none = ExplosiveCharge::ReadInSlot(slot, *ExactCopy(bytes), kVersion) == nullptr;
            battle->chargePool->ReturnSlot(slot);
        } else {
            none = ReadEffectPuff(*ExactCopy(bytes), kVersion) == nullptr;
        }
        EXPECT_EQ(RandomState(), random);
        EXPECT_EQ(battle->projectilePool->FreeHead(), roundHead);
        EXPECT_EQ(battle->chargePool->FreeHead(), chargeHead);
        EXPECT_TRUE(gProjectileRegistry.Empty());
        EXPECT_TRUE(gExplosiveChargeRegistry.Empty());
        EXPECT_TRUE(battle->lists.smokeEffects.Empty());
        return none;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.kind == kRound ? missile : c.kind == kCharge ? grenade : cloud;
        c.spoil(bytes);
        EXPECT_TRUE(refused(c.kind, bytes));
    }
    using Entry = std::pair<Kind, const Bytes*>;
    for (const auto& [kind, record] : {Entry{kRound, &missile}, Entry{kCharge, &grenade}, Entry{kPuff, &cloud}}) {
        for (std::size_t n = 0; n < record->size(); ++n) EXPECT_TRUE(refused(kind, Prefix(*record, n))) << kind << " cut at " << n;
    }

    // A second round or charge under a taken id is refused, the first kept.
    for (const auto& [kind, record] : {Entry{kRound, &missile}, Entry{kCharge, &grenade}}) {
        SCOPED_TRACE(kind);
        Bytes list = {2, 0, 0, 0};
        list.insert(list.end(), record->begin(), record->end());
        list.insert(list.end(), record->begin(), record->end());
        std::unique_ptr<MemoryStream> s = ExactCopy(list);
        const bool read = kind == kRound ? ReadPooledObjectList(*s, *battle->projectilePool, battle->projectiles,
                                                                ProgramBattleRecords().projectiles, kVersion)
                                         : ReadPooledObjectList(*s, *battle->chargePool, battle->charges,
                                                                ProgramBattleRecords().charges, kVersion);
        EXPECT_FALSE(read);
        if (kind == kRound) {
            ASSERT_EQ(battle->projectiles.Size(), 1u);
            EXPECT_EQ(gProjectileRegistry.Find(1), battle->projectiles[0]);
        } else {
            ASSERT_EQ(battle->charges.Size(), 1u);
            EXPECT_EQ(gExplosiveChargeRegistry.Find(1), battle->charges[0]);
        }
    }
}

}  // namespace
