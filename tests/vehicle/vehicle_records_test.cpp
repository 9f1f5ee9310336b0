// A vehicle's saved record and state snapshot: written, read and written
// again to the same bytes with every part and link, the older files' counts
// and fields, and hostile records refused whole with nothing made or changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "battle/UnitIdentity.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BoxVehicleModel.h"
#include "support/RecordBytes.h"
#include "turns/BattleObjectLists.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

using Bytes = RecordBytes;

// Crew and riders are two teams of side 0, so a test can move command from one to the other and
// see it restored; the enemy soldier and the other vehicle on side 1 serve as targets and
// remembered threats. All of them stay in the battle when a tank is removed, so the ids in its
// record can still be resolved.
struct VehicleRecordsTest : BattleTest {
    Team* crew = nullptr;
    Team* riders = nullptr;
    Soldier* gunner = nullptr;
    Soldier* driver = nullptr;
    Soldier* enemy = nullptr;
    Weapon* mainGun = nullptr;
    Weapon* cargoRifle = nullptr;
    Vehicle* other = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // A vehicle read back stamps its motion samples with the current game time, so the first
        // test expects 60000 there.
        environment.SetGameTime(60000);
        crew = AddActiveTeam(0);
        riders = AddActiveTeam(0);
        gunner = AddActiveSoldier(0, Vector3(50.0f, 50.0f, 0.0f), crew);
        driver = AddActiveSoldier(0, Vector3(50.0f, 50.0f, 0.0f), crew);
        enemy = AddActiveSoldier(1, Vector3(150.0f, 50.0f, 0.0f));
        mainGun = NewWeapon();
        cargoRifle = NewWeapon();
        other = AddBattleVehicle(*battle, 1, Vector3(200.0f, 80.0f, 0.0f));
        other->BuildParts(2);
    }
    void TearDown() override {
        BattleTest::TearDown();
    }

    Weapon* NewWeapon() {
        auto* weapon = new Weapon;
        // Once filed with the battle the weapon outlasts a removed tank, and the tank read back
        // finds it again by its id.
        battle->AddItem(weapon);
        return weapon;
    }

    // A tank with every part of its record set away from its defaults.
    Vehicle* RichTank() {
        Vehicle* v = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 1.5f));
        // Must come before the indexed writes below, since it sizes the lists. Row 1 gives 4
        // positions, 11 mounts and 13 components, so the largest valid indices are 3, 10 and 12.
        v->BuildParts(1);
        v->identity.nation = 2;
        v->identity.aiGroup = 3;
        v->hideMark = 1;
        v->spottedLevel = 2;
        v->nearestThreat = 80.0f;
        v->value = 11418;
        v->customName = "Bravo six";
        v->orientation = AxisAngleQuaternion(Vector3(0.0f, 0.0f, 1.0f), 0.7f);
        v->velocity = Vector3(1.0f, 2.0f, 0.0f);
        v->cosmeticSeed = 0xdeadbeef;
        v->secondSeed = 77;
        v->knockedOut = false;
        v->moving = true;
        v->crewShort = true;
        // Status 1 and motion state 0 are chosen so that the record holds both optional fields,
        // the status timer and the bog accumulator.
        v->status = 1;
        v->statusTimer.Start(4000);
        v->motionState = 0;
        v->bogAccumulator = 0.25f;
        v->initialCondition = 3;
        v->loadState = 2;
        v->commandFlag = true;
        v->commandingUnit = crew;
        v->crewTeam = crew;
        v->targetLocation = 321;
        v->blockedTime = 45000;
        v->endFacing = 1.25f;
        v->speedFactor = 0.75f;
        v->steering = -0.5f;
        v->exhaustAccumulator = 0.125f;
        v->dustAccumulator = 3.0f;
        v->mountStates[1].azimuth = 0.5f;
        v->mountStates[1].elevation = -0.1f;
        v->mountStates[1].remainingYaw = 0.2f;
        // Names positions[2], the gunner's seat. Reading checks this index against the number of
        // positions.
        v->mountStates[1].controllingPosition = 2;
        v->mountStates[2].remainingPitch = 0.05f;
        v->mountStates[2].recoilFlag = true;
        VehiclePosition& gunnerSeat = v->positions[2];
        gunnerSeat.occupant = gunner;
        gunnerSeat.exposure = 1;
        gunnerSeat.lastPose = 44;
        gunnerSeat.state = 22;
        gunnerSeat.figureHeading = 0.3f;
        gunnerSeat.figureHeadingTarget = 0.4f;
        gunnerSeat.moveProgress = 0.5f;
        gunnerSeat.timer->Start(900);
        gunnerSeat.hasTask = true;
        // A weapon task: weaponComponent counts components here, and component 0 holds the main
        // gun.
        gunnerSeat.task.kind = 3;
        gunnerSeat.task.weaponComponent = 0;
        gunnerSeat.task.mount = 6;
        gunnerSeat.task.score = 0.91f;
        gunnerSeat.task.crewSlot = 1;
        gunnerSeat.task.requestedExposure = 2;
        gunnerSeat.task.ammoRow = 100;
        gunnerSeat.task.target.kind = TargetRef::kVehicle;
        gunnerSeat.task.target.object = other;
        VehiclePosition& driverSeat = v->positions[0];
        driverSeat.occupant = driver;
        driverSeat.hasTask = true;
        driverSeat.task.kind = 0;
        // In a task of kind 0, a turning task, this field counts mounts instead of components, so
        // its limit is 11 and not 13.
        driverSeat.task.weaponComponent = 1;
        driverSeat.task.bearing = 2.5f;
        v->components[0].item = mainGun;
        v->components[0].damage = 0.4f;
        v->components[0].boundWeaponId = 9;
        v->components[4].charges = 6;
        // The last number is the hatch's kind. Reading takes it from the type, so it has to match
        // what row 1 gives this hatch.
        v->hatches[0] = VehicleHatch{VehicleHatch::kOpening, 59000, 0.5f, 5};
        v->hatches[2] = VehicleHatch{VehicleHatch::kOpen, 30000, 2.0f, 12};
        v->locationRoute = {4, 8, 15};
        v->routePoints = {Vector3(60.0f, 50.0f, 1.0f), Vector3(70.0f, 55.0f, 1.0f)};
        v->lostEraBlocks = {"12", "3"};
        ThreatEntry seen;
        seen.bearing = 1.0f;
        seen.level = 3;
        seen.effectiveness = 2;
        seen.known = true;
        seen.position = Vector3(150.0f, 50.0f, 0.0f);
        seen.combatant = enemy;
        seen.combatantKind = Combatant::kSoldierKind;
        seen.time = 58000;
        // A threat with no combatant behind it, which must come back as null. With the soldier
        // before it and the vehicle after it, the list holds the three sorts of link an entry can
        // have here.
        ThreatEntry vague;
        vague.bearing = 4.0f;
        vague.time = 12000;
        // Copied from the soldier's entry, so just the combatant and its kind differ.
        ThreatEntry tank = seen;
        tank.combatant = other;
        tank.combatantKind = Combatant::kVehicleKind;
        v->threatMemory = {seen, vague, tank};
        v->cargoItems = {cargoRifle};
        v->readyAmmo.Add(100, 18);
        v->readyAmmo.Add(9, 11400);
        v->stowedAmmo.Add(52, 3);
        v->cargoAmmo.Add(19, 200);
        v->carriedCharges = {{9, 12}};
        v->fixedCharges = true;
        v->protectionTime = 51000;
        return v;
    }

    Bytes SavedBytes(const Vehicle& v) { return WrittenBytes(v); }
    Bytes SnapshotBytes(const Vehicle& v) {
        MemoryStream stream;
        v.WriteSnapshot(stream);
        return ContentOf(stream);
    }
    // Takes the vehicle out of the battle (and its id out of the registry).
    void Remove(Vehicle* v) {
        // Taken off the list before it is deleted, or the list would keep a dangling pointer.
        battle->lists.vehicles.Remove(v);
        delete v;
    }

    Vehicle* Read(const Bytes& bytes, std::int32_t version = 52) {
        // The stream holds exactly these bytes, so a record cut short meets the end of the stream
        // and not stray data.
        auto stream = ExactStream(bytes);
        return Vehicle::ReadSaved(*stream, version);
    }
};

TEST_F(VehicleRecordsTest, ASavedVehicleComesBackWithEveryPartAndLinkAndWritesTheSameBytes) {
    Vehicle* tank = RichTank();
    const std::int32_t id = tank->Id();
    const Bytes first = SavedBytes(*tank);
    // The record carries the tank's id, and reading refuses an id that is still held, so the
    // original has to go first.
    Remove(tank);

    Vehicle* read = Read(first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Id(), id);
    EXPECT_TRUE(battle->lists.vehicles.Contains(read)) << "it files itself";
    EXPECT_EQ(read->TypeRow(), 1);
    // Until this call the links are bare ids. The order matters for every pointer compared below.
    read->ResolveIds();
    EXPECT_EQ(read->commandingUnit, crew);
    EXPECT_EQ(read->crewTeam, crew);
    EXPECT_EQ(read->positions[2].occupant, gunner);
    EXPECT_EQ(read->positions[2].state, 22);
    EXPECT_EQ(read->positions[2].task.target.object, other);
    EXPECT_EQ(read->positions[2].task.ammoRow, 100);
    // This seat was left empty, and an empty seat must not pick up an occupant.
    EXPECT_EQ(read->positions[1].occupant, nullptr);
    EXPECT_EQ(read->components[0].item, mainGun);
    EXPECT_EQ(read->components[0].boundWeaponId, 9);
    EXPECT_EQ(read->cargoItems, std::vector<Weapon*>{cargoRifle});
    ASSERT_EQ(read->threatMemory.size(), 3u);
    EXPECT_EQ(read->threatMemory[0].combatant, enemy);
    EXPECT_EQ(read->threatMemory[1].combatant, nullptr);
    EXPECT_EQ(read->threatMemory[2].combatant, other);
    EXPECT_EQ(read->hatches[0].kind, 5) << "the kind comes from the type";
    EXPECT_EQ(read->customName, "Bravo six");
    EXPECT_EQ(read->carriedCharges.at(9), 12);
    EXPECT_EQ(read->lostEraBlocks.count("12"), 1u);
    EXPECT_EQ(read->earlierSample.time, 60000u);
    EXPECT_EQ(read->laterSample.position.x, 50.0f);
    // Comparing the bytes also covers the fields that have no check of their own, as far as
    // RichTank set them away from their defaults.
    EXPECT_EQ(SavedBytes(*read), first);
}

TEST_F(VehicleRecordsTest, OptionalFieldsFollowStatusMotionAndIds) {
    Vehicle* v = AddBattleVehicle(*battle, 1, Vector3(10.0f, 10.0f, 0.0f));
    ASSERT_TRUE(v->BuildParts(25));
    // The size with status 0 and motion state 0, the base for both differences below.
    const std::size_t plain = SavedBytes(*v).size();
    v->status = 2;
    EXPECT_EQ(SavedBytes(*v).size(), plain + 8) << "a status timer for status 1 and 2";
    // Back to 0 so that the next size shows the effect of the motion state alone: one float of 4
    // bytes less.
    v->status = 0;
    v->motionState = 2;
    EXPECT_EQ(SavedBytes(*v).size(), plain - 4) << "no bog accumulator once immobilised";
    // A position record of an empty position is one byte; a vehicle whose
    // commanding unit is gone writes 0.
    v->commandingUnit = nullptr;
    const Bytes immobile = SavedBytes(*v);
    Remove(v);
    Vehicle* read = Read(immobile);
    ASSERT_NE(read, nullptr);
    read->ResolveIds();
    EXPECT_EQ(read->motionState, 2);
    EXPECT_EQ(read->commandingUnit, nullptr);
    EXPECT_EQ(SavedBytes(*read), immobile);
}

TEST_F(VehicleRecordsTest, AVehicleWithoutIdIsWrittenAsIdZeroAndReadUnregistered) {
    auto* v = new Vehicle;
    // Gives up the id before the vehicle is filed, so the battle holds a vehicle that cannot be
    // found by id.
    v->Unregister();
    battle->AddVehicle(v);
    v->BuildParts(25);
    const Bytes bytes = SavedBytes(*v);
    // The first vehicle may stay, as it holds no id to clash with. The 0 in the record becomes -1,
    // meaning none.
    Vehicle* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Id(), -1);
    EXPECT_EQ(SavedBytes(*read), bytes);
}

TEST_F(VehicleRecordsTest, OlderFilesStoreNoCountsAndTheTypesCorrectionsApply) {
    struct Case {
        std::int32_t row;
        std::int32_t version;
        std::int32_t hatches, components, positions, mounts;  // less than the type has
    };
    // Most rows come in pairs around the version where a part was added. Row 16 has two components
    // fewer than its type in version 44 and all of them in 45; row 5 in version 4 lacks a
    // component and a mount.
    const Case cases[] = {
        {16, 44, 0, 2, 0, 0}, {17, 44, 0, 2, 0, 0}, {19, 44, 0, 1, 0, 0}, {20, 44, 0, 1, 0, 0},
        {16, 45, 0, 0, 0, 0}, {19, 45, 0, 0, 0, 0}, {5, 11, 0, 1, 0, 0},  {5, 12, 0, 0, 0, 0},
        {5, 4, 0, 1, 0, 1},   {8, 25, 0, 1, 0, 0},  {8, 26, 0, 0, 0, 0},  {26, 36, 0, 0, 1, 0},
        {26, 37, 0, 0, 0, 0}, {1, 49, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Most of these rows are summaries that cannot be built yet: the
        // vehicle gets the type and the lists the summary counts.
        const VehicleType& t = kVehicleTypes[static_cast<std::size_t>(c.row)];
        Vehicle v;
        v.type = &t;
        v.mountStates.resize(static_cast<std::size_t>(t.mountCount));
        v.positions.resize(static_cast<std::size_t>(t.positionCount));
        v.components.resize(static_cast<std::size_t>(t.componentCount));
        v.hatches.resize(static_cast<std::size_t>(t.hatchCount));
        // Empty, since before version 50 the counts follow from type and version. A count method
        // that tried to read would find nothing here.
        MemoryStream none;
        const std::string at = "row " + std::to_string(c.row) + " version " + std::to_string(c.version);
        EXPECT_EQ(v.StoredHatchCount(none, c.version), t.hatchCount - c.hatches) << at;
        EXPECT_EQ(v.StoredComponentCount(none, c.version), t.componentCount - c.components) << at;
        EXPECT_EQ(v.StoredPositionCount(none, c.version), t.positionCount - c.positions) << at;
        EXPECT_EQ(v.StoredMountCount(none, c.version), t.mountCount - c.mounts) << at;
        EXPECT_EQ(none.Position(), 0u) << "nothing read before version 50: " << at;
    }
    // From version 50 the stored byte, never more than the list holds.
    Vehicle v;
    v.BuildParts(1);
    // Row 1 has 11 mounts: 3 and 11 are accepted as stored, 12 is one too many and gives -1.
    for (const auto& [stored, answer] : {std::pair{3, 3}, std::pair{11, 11}, std::pair{12, -1}}) {
        const auto stream = ExactStream(Bytes{static_cast<std::uint8_t>(stored)});
        EXPECT_EQ(v.StoredMountCount(*stream, 50), answer) << stored;
    }
    // A missing byte also gives -1, so it cannot be mistaken for a stored count of 0.
    EXPECT_EQ(v.StoredMountCount(*ExactStream({}), 50), -1) << "cut short";
}

// A snapshot of a file of version 28 in a single-machine mode, as that
// version wrote it: no counts, no stocks, no cargo and no motion word.
TEST_F(VehicleRecordsTest, AVersion28SnapshotReadsNoStocksNoCargoNoMotionThenThePositions) {
    Vehicle* tank = RichTank();
    MemoryStream old;
    old.WriteU16(static_cast<std::uint16_t>(tank->Id()));
    old.WriteU8(0x40);  // knocked out, status 0, not burning
    old.WriteU16(static_cast<std::uint16_t>(riders->Id()));
    // The third of these nine is the x of the position, which is why 70 is expected below.
    for (float f : {0.5f, 0.25f, 70.0f, 60.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f}) old.WriteFloat(f);
    // The loops take their lengths from the tank itself, because version 28 stores no counts and
    // the reader relies on the type's lists.
    for (std::size_t i = 0; i < tank->hatches.size(); ++i) VehicleHatch{VehicleHatch::kClosed, 7, 0.0f}.Write(old);
    for (std::size_t i = 0; i < tank->components.size(); ++i) {
        old.WriteFloat(0.125f);
        old.WriteU8(2);
    }
    for (std::size_t i = 0; i < tank->mountStates.size(); ++i) {
        old.WriteFloat(0.1f);
        old.WriteFloat(0.2f);
    }
    for (std::size_t i = 0; i < tank->positions.size(); ++i) old.WriteU8(0);  // all empty
    const Bytes bytes = ContentOf(old);
    // Copied before reading, to show afterwards that the stock was left alone.
    const AmmoStock ready = tank->readyAmmo;

    auto stream = ExactStream(bytes);
    ASSERT_TRUE(Vehicle::ReadSnapshotMessage(*stream, true, 28, 2));
    // Nothing left over means the reader took exactly the fields laid out above, neither more nor
    // fewer.
    EXPECT_EQ(stream->Remaining(), 0u);
    EXPECT_TRUE(tank->knockedOut);
    EXPECT_EQ(tank->commandingUnit, riders);
    EXPECT_EQ(tank->position.x, 70.0f);
    EXPECT_EQ(tank->hatches[2].state, VehicleHatch::kClosed);
    EXPECT_EQ(tank->components[12].damage, 0.125f);
    EXPECT_EQ(tank->mountStates[10].elevation, 0.2f);
    EXPECT_EQ(tank->positions[2].occupant, nullptr);
    EXPECT_EQ(tank->readyAmmo, ready) << "no stocks in version 28";
    EXPECT_EQ(tank->cargoItems.size(), 1u);
    // In turn-file play version 28 carries the stocks already.
    EXPECT_FALSE(Vehicle::ReadSnapshotMessage(*ExactStream(bytes), false, 28, 3)) << "the stocks it expects are missing";
}

TEST_F(VehicleRecordsTest, ASnapshotTakenBackRestoresTheStateInBothForms) {
    // The play mode selects the form written, so each form has to be read back with the mode it
    // was taken in.
    for (std::int32_t mode : {2, 4}) {
        host.playMode = mode;
        Vehicle* tank = RichTank();
        const Bytes taken = SnapshotBytes(*tank);
        // From here one or more values change in each group of the state, so that a group the
        // reader skipped would still show its altered value afterwards.
        tank->position = Vector3(90.0f, 90.0f, 0.0f);
        tank->commandingUnit = riders;
        tank->hatches[0].state = VehicleHatch::kClosed;
        tank->components[3].damage = 1.0f;
        tank->mountStates[1].azimuth = 3.0f;
        tank->positions[2].occupant = nullptr;
        tank->readyAmmo.Clear();
        tank->cargoItems.clear();
        tank->motionState = 1;
        tank->carriedCharges.clear();

        // With false the message is read through and judged but not applied.
        auto check = ExactStream(taken);
        ASSERT_TRUE(Vehicle::ReadSnapshotMessage(*check, false, 52, mode)) << mode;
        EXPECT_EQ(tank->position.x, 90.0f) << "a check changes nothing";
        // The check has used up its stream, so applying the message needs a new one.
        auto stream = ExactStream(taken);
        ASSERT_TRUE(Vehicle::ReadSnapshotMessage(*stream, true, 52, mode)) << mode;
        EXPECT_EQ(stream->Remaining(), 0u);
        EXPECT_EQ(tank->commandingUnit, crew);
        EXPECT_EQ(tank->positions[2].occupant, gunner);
        // Unlike a saved record, a snapshot needs no separate ResolveIds call: its links are
        // pointers as soon as it has been read.
        EXPECT_EQ(tank->positions[2].task.target.object, other) << "resolved at once";
        EXPECT_EQ(tank->cargoItems, std::vector<Weapon*>{cargoRifle});
        EXPECT_EQ(tank->laterSample.position.x, 50.0f);
        EXPECT_EQ(SnapshotBytes(*tank), taken) << mode;
        // The next pass builds another tank around the same crew and weapons.
        Remove(tank);
    }
}

TEST_F(VehicleRecordsTest, ASnapshotLightsOrPutsOutTheFires) {
    Vehicle* tank = RichTank();
    // A box for a model: its hull is a crew compartment the fires sit on.
    GiveBoxModel(*tank);
    const Bytes cold = SnapshotBytes(*tank);
    // Lit after the cold snapshot was taken, so applying that one must put the fire out and
    // applying the second must light it again.
    tank->SetOnFire(5);
    ASSERT_TRUE(tank->IsBurning());
    const Bytes burning = SnapshotBytes(*tank);
    ASSERT_TRUE(Vehicle::ReadSnapshotMessage(*ExactStream(cold), true, 52, 2));
    EXPECT_FALSE(tank->IsBurning());
    ASSERT_TRUE(Vehicle::ReadSnapshotMessage(*ExactStream(burning), true, 52, 2));
    EXPECT_TRUE(tank->IsBurning());
}

TEST_F(VehicleRecordsTest, ASnapshotNamingNoVehicleReadsNothingFurther) {
    Vehicle* tank = RichTank();
    Bytes bytes = SnapshotBytes(*tank);
    // The id comes first, low byte first: 0x3f7f is 16255, which no vehicle here has.
    bytes[0] = 0x7f;
    bytes[1] = 0x3f;
    auto stream = ExactStream(bytes);
    EXPECT_FALSE(Vehicle::ReadSnapshotMessage(*stream, true, 52, 2));
    // Just the two bytes of the id are used up. Without a vehicle the reader cannot know how long
    // the rest of the message is, so it must not go on.
    EXPECT_EQ(stream->Position(), 2u);
}

TEST_F(VehicleRecordsTest, ACutOrMisfittingSnapshotChangesNothing) {
    Vehicle* tank = RichTank();
    const Bytes good = SnapshotBytes(*tank);
    Vehicle* small = AddBattleVehicle(*battle, 0, Vector3(30.0f, 30.0f, 0.0f));
    ASSERT_TRUE(small->BuildParts(25));
    // Tries every length short of the whole message, from no bytes to all but the last, so a cut
    // falls inside each field once.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes part = Prefix(good, cut);
        ASSERT_FALSE(Vehicle::ReadSnapshotMessage(*ExactStream(part), true, 52, 2)) << cut;
    }
    // Although apply was true each time, no early field may have been written before the missing
    // end was noticed.
    EXPECT_EQ(SnapshotBytes(*tank), good);
    // The tank's lists are longer than the small car's.
    Bytes misfit = good;
    // Puts the small car's id in front of the tank's data. A single byte suffices as ids in this
    // test are small; the high byte is cleared next.
    misfit[0] = static_cast<std::uint8_t>(small->Id());
    misfit[1] = 0;
    const Bytes before = SnapshotBytes(*small);
    EXPECT_FALSE(Vehicle::ReadSnapshotMessage(*ExactStream(misfit), true, 52, 2));
    EXPECT_EQ(SnapshotBytes(*small), before);
}

TEST_F(VehicleRecordsTest, HostileSavedRecordsAreRefusedWhole) {
    Vehicle* tank = RichTank();
    const std::int32_t id = tank->Id();
    const Bytes good = SavedBytes(*tank);
    const std::size_t vehicles = battle->lists.vehicles.Size();

    // The id is held by the tank itself.
    EXPECT_EQ(Read(good), nullptr) << "an id another vehicle holds";
    EXPECT_EQ(battle->lists.vehicles.Size(), vehicles);
    Remove(tank);
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes part = Prefix(good, cut);
        ASSERT_EQ(Read(part), nullptr) << "cut at " << cut;
        // A vehicle may already have taken its id when the data runs out. Had it kept it, the next
        // attempt would be refused for the wrong reason.
        ASSERT_EQ(FindVehicleById(id), nullptr) << cut;
    }
    // One fewer for the removed tank, and none added by the refused records.
    EXPECT_EQ(battle->lists.vehicles.Size(), vehicles - 1);

    // Values written by a damaged vehicle, refused on reading.
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*spoil)(Vehicle& v);
    };
    // The index cases use the first value out of range: 4 with 4 positions, 13 with 13 components,
    // 11 with 11 mounts, 3 with three crew slots.
    const Case cases[] = {
        {"controlling position past the positions", [](Vehicle& v) { v.mountStates[0].controllingPosition = 4; }},
        {"task component past the components", [](Vehicle& v) { v.positions[2].task.weaponComponent = 13; }},
        {"turning task past the mounts", [](Vehicle& v) { v.positions[0].task.weaponComponent = 11; }},
        {"task mount past the mounts", [](Vehicle& v) { v.positions[2].task.mount = 11; }},
        {"task kind past the kinds", [](Vehicle& v) { v.positions[2].task.kind = 12; }},
        {"crew slot past the three", [](Vehicle& v) { v.positions[2].task.crewSlot = 3; }},
        {"load state past the table", [](Vehicle& v) { v.loadState = 9; }},
        {"motion word 3", [](Vehicle& v) { v.motionState = 3; }},
        {"speed factor not a number", [](Vehicle& v) { v.speedFactor = std::numeric_limits<float>::quiet_NaN(); }},
        {"route point not finite", [](Vehicle& v) { v.routePoints[1].y = std::numeric_limits<float>::infinity(); }},
        {"hatch angle not a number", [](Vehicle& v) { v.hatches[1].angle = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        Vehicle* v = RichTank();
        // Writing does not judge the values, so a spoilt vehicle yields a record of the right
        // shape with one bad field.
        c.spoil(*v);
        // Taken now, as Remove deletes the vehicle.
        const std::int32_t spoiltId = v->Id();
        const Bytes bytes = SavedBytes(*v);
        Remove(v);
        EXPECT_EQ(Read(bytes), nullptr) << c.name;
        EXPECT_EQ(FindVehicleById(spoiltId), nullptr) << c.name;
    }
}

// A vehicle with the shortest tail: empty route, points, spent elements,
// threats, cargo, stocks and charges, so that the tail's counts lie at fixed
// distances from the end.
TEST_F(VehicleRecordsTest, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsMade) {
    Vehicle* car = AddBattleVehicle(*battle, 0, Vector3(10.0f, 10.0f, 0.0f));
    ASSERT_TRUE(car->BuildParts(25));
    const Bytes good = SavedBytes(*car);
    // Frees the id, so that the reads below are refused for their counts and not for a clash.
    Remove(car);
    const std::size_t end = good.size();
    struct Case {
        const char* name;
        // Distance from the end of the record to the first byte of the count. For the charges that
        // is 95 + 4 + 1 + 1 = 101; the cargo stock's 2 bytes lie before it at 103, and the ready
        // and stowed stocks and the cargo weapons bring it to 109.
        std::size_t fromEnd;
        std::size_t width;
    };
    // reserve 95, time 4, flag 1, charges 1, three stocks 2 each, cargo 2,
    // threats 4, spent elements 4, points 4, route 2.
    const Case cases[] = {
        {"charges", 101, 1}, {"cargo stock", 103, 2}, {"cargo weapons", 109, 2}, {"threats", 113, 4},
        {"spent elements", 117, 4}, {"route points", 121, 4}, {"location route", 123, 2},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        // Guards the distances: if the layout of the tail changes, this is likely to meet a byte
        // other than 0 and stop before the wrong field is overwritten.
        for (std::size_t i = 0; i < c.width; ++i) ASSERT_EQ(bytes[end - c.fromEnd + i], 0) << c.name << " is empty";
        // Sets all bits of the count, 255 in one byte or 65535 in two, far more entries than the
        // bytes left can hold.
        std::memset(bytes.data() + (end - c.fromEnd), 0xff, c.width);
        EXPECT_EQ(Read(bytes), nullptr) << c.name;
    }
    // Has to come last: a successful read takes the id, and each read after it would be refused
    // for that alone.
    ASSERT_NE(Read(good), nullptr) << "the untouched record reads";
}

// Where a vehicle's saved record holds its type id: after the job byte,
// combatant part, identity, name, world state and the u16 id.
std::size_t TypeIdOffset(const Vehicle& v) {
    MemoryStream prefix;
    // Writes the leading parts in the order of the saved record and measures them, so a variable
    // length such as the name's is accounted for. The qualified calls write one base part each. A
    // change to the order of the record must be repeated here.
    v.ScheduledJob::Write(prefix);
    v.Combatant::Write(prefix);
    v.ForceElement::Write(prefix);
    WriteCustomName(prefix, v.customName);
    v.WriteState(prefix);
    return prefix.Size() + 2;
}

TEST_F(VehicleRecordsTest, ATypeThatHasFewerPartsThanTheRecordRefusesIt) {
    Vehicle* tank = RichTank();
    Bytes bytes = SavedBytes(*tank);
    // Measured while the tank still exists, since the offset depends on its own name and state.
    const std::size_t typeAt = TypeIdOffset(*tank);
    Remove(tank);
    // Confirms that the offset hits the type id before that byte is overwritten.
    ASSERT_EQ(bytes[typeAt], 37) << "the tank's stored id";
    bytes[typeAt] = static_cast<std::uint8_t>(kVehicleTypes[2].storedId);
    // The counts in the record still fit the tank, which has more parts than row 2.
    EXPECT_EQ(Read(bytes), nullptr);
    // An id no row has reads as row 1: the tank's own parts.
    bytes[typeAt] = 250;
    // Works only because the refused attempt before it left the id free.
    Vehicle* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TypeRow(), 1);
}

// Other players' files can name any type: one whose definitions are not
// filled in (row 0, the empty row, among them) is refused before any part
// is built, with nothing registered or filed.
TEST_F(VehicleRecordsTest, ASavedVehicleNamingARowThatCannotBeBuiltIsRefused) {
    Vehicle* tank = RichTank();
    const std::int32_t id = tank->Id();
    Bytes bytes = SavedBytes(*tank);
    const std::size_t typeAt = TypeIdOffset(*tank);
    Remove(tank);
    ASSERT_EQ(bytes[typeAt], 37);
    const std::size_t vehicles = battle->lists.vehicles.Size();
    // The bytes are the tank's apart from the type id, so the rest of the record cannot be the
    // cause of a refusal.
    for (std::int32_t row : {0, 3, 10, 26, 29}) {
        bytes[typeAt] = static_cast<std::uint8_t>(kVehicleTypes[static_cast<std::size_t>(row)].storedId);
        EXPECT_EQ(Read(bytes), nullptr) << row;
        EXPECT_EQ(FindVehicleById(id), nullptr) << row;
        EXPECT_EQ(battle->lists.vehicles.Size(), vehicles) << row;
    }
    Vehicle unbuilt;
    // A refused build must leave the vehicle as it was, with no type and no lists partly filled.
    EXPECT_FALSE(unbuilt.BuildParts(10));
    EXPECT_EQ(unbuilt.type, nullptr);
    EXPECT_TRUE(unbuilt.hatches.empty());
}

TEST_F(VehicleRecordsTest, TheListsCarryVehiclesInPlayAndWaitingAndTheSideStateOnlyTheSendersOwn) {
    // With the vehicle from SetUp this makes two in play; the waiting one below brings the total
    // to 3.
    RichTank();
    auto* waiting = new Vehicle;
    ASSERT_TRUE(waiting->BuildParts(9));
    waiting->identity.reinforcementGroup = 2;
    battle->lists.waitingVehicles.Append(waiting, &DestroyListed<Vehicle>);
    const ObjectRecords<Vehicle>& hooks = ProgramBattleRecords().vehicles;
    MemoryStream written;
    WriteMergedObjectList(written, battle->lists.vehicles, battle->lists.waitingVehicles, hooks);
    const Bytes first = ContentOf(written);
    // Both lists are emptied before reading, because the ids in the record must be free again.
    battle->lists.vehicles.DeleteAll();
    battle->lists.waitingVehicles.DeleteAll();

    auto stream = ExactStream(first);
    ASSERT_TRUE(ReadObjectList(*stream, battle->lists.vehicles, hooks, nullptr, 52));
    // The merged record fills a single list, the waiting vehicle included.
    ASSERT_EQ(battle->lists.vehicles.Size(), 3u);
    // Resolving waits until the whole list is read, so a vehicle can refer to one that comes later
    // in the file.
    FixUpObjectList(battle->lists.vehicles, hooks.resolveIds);
    MemoryStream again;
    WriteObjectList(again, battle->lists.vehicles, hooks);
    // Written from one list the bytes equal those merged from two, so the merged form carries no
    // trace of which list a vehicle came from.
    EXPECT_EQ(ContentOf(again), first);

    // The state records name their vehicle's side.
    for (Vehicle* v : battle->lists.vehicles) {
        MemoryStream state;
        hooks.writeState(state, *v);
        state.Seek(0, 0);
        EXPECT_EQ(hooks.recordSide(state), v->identity.side);
        // The side is looked up ahead of reading, so the position must be put back or readState
        // would start in the middle of the record.
        EXPECT_EQ(state.Position(), 0u) << "left where it was";
        EXPECT_TRUE(hooks.readState(state, false));
    }
}

// The start-of-turn snapshot keeps the vehicles and the mounts through their
// state records, and going back to it restores them.
TEST_F(VehicleRecordsTest, TheTurnsSnapshotRestoresVehiclesAndMounts) {
    Vehicle* tank = RichTank();
    // Built with true, this weapon brings a mount of its own, whose state the battle snapshot must
    // carry as well.
    auto* gun = new Weapon(true);
    battle->AddItem(gun);
    WeaponMount* mount = gun->GetMount();
    mount->Deploy();
    mount->SetActive(true);
    mount->azimuth = 0.75f;
    // Taken just before the battle's snapshot and compared after the restore, so it covers the
    // tank's whole state and not merely the three fields changed below.
    const Bytes tankState = SnapshotBytes(*tank);
    battle->WriteSnapshot();
    tank->position = Vector3(99.0f, 99.0f, 0.0f);
    tank->hatches[1].state = VehicleHatch::kOpening;
    tank->positions[2].occupant = nullptr;
    mount->azimuth = 2.0f;
    Battle* b = battle.get();
    ASSERT_TRUE(b->CheckSnapshot(b->snapshotStream));
    // The check has read through the stream, so it is wound back to the start before the restore.
    b->snapshotStream.Seek(0, 0);
    EXPECT_EQ(tank->position.x, 99.0f) << "a check changes nothing";
    ASSERT_TRUE(b->RestoreSnapshot());
    EXPECT_EQ(SnapshotBytes(*tank), tankState);
    EXPECT_EQ(mount->azimuth, 0.75f);
}

TEST(VehicleSubRecordsTest, SmallRecordsHaveTheirShortestForms) {
    // A task of kind 2 is its bit group, two index bytes and the score.
    MemoryStream task;
    // A default task is of kind 2 and takes 7 bytes in all.
    PositionTask{}.Write(task);
    EXPECT_EQ(task.Size(), 1u + 2u + 4u);
    // A component without damage or item is the bit group and one byte.
    MemoryStream component;
    VehicleComponent{}.Write(component);
    EXPECT_EQ(component.Size(), 2u);
    // An empty position is one byte.
    MemoryStream position;
    VehiclePosition{}.Write(position);
    EXPECT_EQ(position.Size(), 1u);
}

TEST(VehicleSubRecordsTest, ThreatEntriesOfOlderFilesHaveFewerFields) {
    MemoryStream v5;
    v5.WriteFloat(1.0f);
    v5.WriteU8(2);
    v5.WriteU8(1);
    v5.WriteI32(900);
    v5.Seek(0, 0);
    ThreatEntry entry;
    // Version 5 has neither the known flag, the position nor a combatant, so the reader has to
    // supply false and -1 for the fields tested.
    ASSERT_TRUE(entry.Read(v5, 5));
    EXPECT_FALSE(entry.known);
    EXPECT_EQ(entry.combatantKind, -1);
    EXPECT_EQ(entry.time, 900);

    MemoryStream v6;
    v6.WriteFloat(1.0f);
    v6.WriteU8(2);
    v6.WriteU8(1);
    // The flag that version 6 adds, followed by the position's three floats; the time still comes
    // last.
    v6.WriteU8(1);
    for (float f : {3.0f, 4.0f, 5.0f}) v6.WriteFloat(f);
    v6.WriteI32(901);
    v6.Seek(0, 0);
    ASSERT_TRUE(entry.Read(v6, 6));
    EXPECT_TRUE(entry.known);
    EXPECT_EQ(entry.position.y, 4.0f);
    EXPECT_EQ(entry.time, 901);

    // A combatant kind past the three refuses the entry, which stays as it was.
    MemoryStream bad;
    bad.WriteFloat(1.0f);
    bad.WriteU8(2);
    bad.WriteU8(1);
    bad.WriteU8(0);
    // The kind is refused although the fields after it are complete, so it is the value and not a
    // short stream that fails.
    bad.WriteU8(4);
    bad.WriteI32(1);
    bad.WriteI32(902);
    bad.Seek(0, 0);
    EXPECT_FALSE(entry.Read(bad, 52));
    // The entry still holds the time of the version 6 record and not the 902 of the refused one:
    // fields may be stored only once all of them are accepted.
    EXPECT_EQ(entry.time, 901);
}

TEST(VehicleSubRecordsTest, PositionStatesOfVersion36AndOlderAreRenumbered) {
    // In version 36 the stored 12 becomes 22 and 25 becomes 45, while 9 stays 9. From version 37 a
    // stored 12 is taken as it is.
    for (const auto& [version, stored, state] :
         {std::tuple{36, 12, 22}, std::tuple{36, 25, 45}, std::tuple{36, 9, 9}, std::tuple{37, 12, 12}}) {
        MemoryStream record;
        record.WriteU8(0x80);  // occupied, no task, exposure 0
        record.WriteU8(3);
        record.WriteI8(static_cast<std::int8_t>(stored));
        record.WriteU16(5);
        for (int i = 0; i < 3; ++i) record.WriteFloat(0.0f);
        GameTimer timer;
        timer.Write(record);
        record.Seek(0, 0);
        VehiclePosition position;
        ASSERT_TRUE(position.Read(record, version));
        EXPECT_EQ(position.state, state) << version << " " << stored;
        // Just the id is set at this point; the record alone does not find the soldier.
        EXPECT_EQ(position.occupantId, 5);
    }
    // An exposure outside 0 to 2 reads as 0.
    MemoryStream exposed;
    // The occupied bit 0x80 is clear, so the record is complete after this one byte.
    exposed.WriteU8(0x05);
    exposed.Seek(0, 0);
    VehiclePosition position;
    // Set away from 0 first, so that the 0 expected below must come from reading.
    position.exposure = 2;
    ASSERT_TRUE(position.Read(exposed, 52));
    EXPECT_EQ(position.exposure, 0);
}

}  // namespace
