// IEDs in play: the kinds' rows, the triggers (a target in reach known to a
// triggerman team and not heading for the device), jammers and duds, the
// orders and what the target lines show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "combat/Ied.h"
#include "combat/IedKinds.h"
#include "gfx/TextureCache.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/RecordingSender.h"
#include "support/SeedForDraw.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kOwner = 1;
constexpr std::int32_t kEnemy = 0;

// Kinds by trigger type: 1 a 100 m command wire (no jammer stops it), 9 a
// 600 m radio trigger, both of size 0 (3 m).
constexpr std::int32_t kWireKind = 1;
constexpr std::int32_t kRadioKind = 9;

// A turn about the vertical axis as a unit quaternion, cosine first, so the angle is halved. The
// minus sign follows the game's sense of rotation. Facing(0) looks along +x, which the approach
// test asserts before relying on it, and Facing(kPi) works out as (0, 0, 0, -1), the opposite way.
Quaternion Facing(float heading) { return Quaternion(std::cos(heading / 2.0f), 0.0f, 0.0f, -std::sin(heading / 2.0f)); }

// Each test starts with one team of the owner's side whose only man carries the trigger, and with
// no device laid. Devices go to the centre, so an offset given to KnownVehicle is also the
// target's distance from the device.
class IedTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        world.battle.SetWorldMode(2);
        triggermen = AddActiveTeam(kOwner);
        // 20 m from the centre is within the wire kind's 100 m and the radio kind's 600 m, yet
        // well outside the 3 m trigger radius. The carrier can therefore fire the device without
        // standing in its reach.
        AddActiveSoldier(kOwner, centre + Vector3{0.0f, 20.0f, 0.0f}, triggermen)->equipment.push_back(
            kTriggerEquipment);
    }
    // The constructor itself files the device in the battle's armed list, and no test here deletes
    // it. It comes back holding, without a target, and with its next check due, so a test gives
    // the order and then calls Update.
    Ied* Device(std::int32_t kind) {
        auto* ied = new Ied(kind, kOwner, 0, 0, -1);
        ied->MoveTo(centre, true);
        MakeDue(*ied);
        return ied;
    }
    // The due time is written after Start because Start schedules the timer by its period. In the
    // other order the device would still be waiting when Update is called.
    void MakeDue(Ied& ied) {
        environment.SetGameTime(environment.GameTime() + 600);
        ied.updateTimer.Start(Ied::kUpdatePeriodMs);
        ied.updateTimer.due = static_cast<std::int32_t>(environment.GameTime());
    }
    // An enemy vehicle standing at the offset, seen by the triggermen.
    Vehicle* KnownVehicle(const Vector3& offset) {
        // Knowledge comes from the team's sighted set alone. Filling it by hand spares the tests a
        // spotting pass, and erasing the vehicle from it makes the vehicle unknown again.
        Vehicle* vehicle = AddBattleVehicle(world.battle, kEnemy, centre + offset);
        triggermen->sighted.insert(vehicle);
        return vehicle;
    }
    // A vehicle of the side 39 m off carrying a working jammer.
    Vehicle* Jammer() {
        // The type lists which components a vehicle has, while the vehicle holds the state of
        // each, so both must have an entry for the jammer to be found.
        jammerType.components[0].ref = {58, 0};
        // 39 m is far outside any trigger radius, and this vehicle is not put in the sighted set,
        // so it can only act as a jammer and never as the target.
        Vehicle* vehicle = AddBattleVehicle(world.battle, kEnemy, centre + Vector3{39.0f, 0.0f, 0.0f});
        vehicle->type = &jammerType;
        // One default component to match the single one set in the type, which leaves the jammer
        // undamaged.
        vehicle->components.assign(1, VehicleComponent{});
        return vehicle;
    }

    const Vector3 centre{20.0f, 20.0f, 0.0f};
    Team* triggermen = nullptr;
    // A member and not a local of Jammer(), since the vehicle keeps a pointer to it after that
    // call returns.
    VehicleType jammerType{};
};

// The kinds used in these tests fit four sizes per trigger type: (kind - 1) / 4 gives the type and
// (kind - 1) % 4 the size. Kind 7 is then type 1, size 2 (300 m, sight needed, large), and kind 12
// is type 2, size 3.
TEST_F(IedTest, AKindCombinesItsTriggerTypeAndSize) {
    struct Case {
        std::int32_t kind;
        float range;
        bool sight;
        bool jammable;
        float dud;
        float radius;
        float weight;
        float charge;
        const char* model;
        const char* texture;
    };
    const Case cases[] = {
        {1, 100.0f, false, false, 0.1f, 3.0f, 21.0f, 3.1f, "small", "medium"},
        {7, 300.0f, true, true, 0.2f, 7.5f, 203.0f, 30.4f, "large", "large"},
        {12, 600.0f, false, true, 0.1f, 11.0f, 250.0f, 105.0f, "huge", "huge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const IedTriggerInfo& trigger = IedTriggerOf(c.kind);
        const IedSizeInfo& size = Ied::SizeOf(c.kind);
        // Exact comparison is right here, as the table values are plain literals and nothing is
        // computed from them.
        EXPECT_EQ(trigger.triggermanRange, c.range);
        EXPECT_EQ(trigger.needsSight, c.sight);
        EXPECT_EQ(trigger.jammable, c.jammable);
        EXPECT_EQ(trigger.dudChance, c.dud);
        EXPECT_EQ(size.triggerRadius, c.radius);
        EXPECT_EQ(size.totalWeight, c.weight);
        EXPECT_EQ(size.charge, c.charge);
        EXPECT_STREQ(size.sizeName, c.model);
        EXPECT_STREQ(size.textureName, c.texture);
    }
    EXPECT_EQ(IedKindFromId(40), 1) << "a stored id no kind has";
    // A new kind 1 device takes the medium texture; none took the small.
    Device(kWireKind);
    EXPECT_NE(gEnvironment->Textures().CachedTexture("ied-medium"), nullptr);
    EXPECT_EQ(gEnvironment->Textures().CachedTexture("ied-small"), nullptr);
}

TEST_F(IedTest, ANewDeviceIsArmedHoldingAndTimed) {
    // Nation, the next argument and the AI group get different values so that a mix-up between
    // them would show.
    Ied* ied = new Ied(7, kOwner, 2, 3, 5);
    EXPECT_TRUE(world.battle.lists.armedIeds.Contains(ied));
    EXPECT_EQ(ied->state, Ied::kArmed);
    EXPECT_EQ(ied->target.kind, TargetRef::kNone);
    EXPECT_EQ(ied->identity.nation, 2);
    EXPECT_EQ(ied->identity.aiGroup, 5);
    EXPECT_EQ(ied->updateTimer.period, Ied::kUpdatePeriodMs);
    ied->MoveTo(Vector3{70.0f, 20.0f, 0.0f}, true);
    EXPECT_NE(ied->position.x, 70.0f) << "off the map: refused";
    // The height passed in, 9 m, is dropped: a device takes the ground height at its x and y.
    ied->MoveTo(Vector3{30.5f, 12.25f, 9.0f}, true);
    EXPECT_EQ(ied->position, (Vector3{30.5f, 12.25f, world.map.HeightAt(30.5f, 12.25f)}));
}

TEST_F(IedTest, AKnownVehicleInReachSetsItOffUnlessTheDudRollSaysDud) {
    struct Case {
        const char* what;
        float lo, hi;  // the dud roll
        bool explodes;
    };
    // A draw below the wire kind's dud chance of 0.1 makes a dud. The two bands lie on either side
    // of it and leave out the limit itself.
    const Case cases[] = {{"fires", 0.11f, 0.9f, true}, {"a dud", 0.0f, 0.09f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ied* ied = Device(kWireKind);
        ied->SetTargetVehicle(KnownVehicle(Vector3{2.0f, 0.0f, 0.0f}));
        // Seeded as the last step before Update, because a draw made by the set-up in between
        // would shift the dud roll out of its band.
        SeedWithUniforms({{c.lo, c.hi}});
        EXPECT_EQ(ied->Update(), c.explodes);
        // Either outcome ends the armed state for good: a dud is not tried again at the next
        // check.
        EXPECT_EQ(ied->state, c.explodes ? Ied::kExploded : Ied::kDud);
        EXPECT_FALSE(ied->Update()) << "once";
        // Clears the centre, where the next case lays its own device.
        ied->MoveTo(Vector3{60.0f, 60.0f, 0.0f}, true);
    }
}

TEST_F(IedTest, ItWaitsForTargetTriggermanAndKnowledge) {
    struct Case {
        const char* what;
        Vector3 offset;
        bool known;
        bool trigger;
        std::int32_t target;  // vehicle, any enemy or holding
    };
    // Each row fails one condition and meets the others, so the row names the condition that held
    // the device back. In the first, 3.5 m is just past the 3 m radius.
    const Case cases[] = {
        {"beyond the trigger radius", {3.5f, 0.0f, 0.0f}, true, true, TargetRef::kVehicle},
        {"not known to the triggermen", {2.0f, 0.0f, 0.0f}, false, true, TargetRef::kVehicle},
        {"nobody carries the trigger", {2.0f, 0.0f, 0.0f}, true, false, TargetRef::kVehicle},
        {"holding", {2.0f, 0.0f, 0.0f}, true, true, TargetRef::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ied* ied = Device(kWireKind);
        Vehicle* vehicle = KnownVehicle(c.offset);
        if (!c.known) triggermen->sighted.erase(vehicle);
        // The same man serves every case, so his equipment is reset each time; otherwise triggers
        // would pile up or stay missing after the third row.
        triggermen->members[0]->equipment.clear();
        if (c.trigger) triggermen->members[0]->equipment.push_back(kTriggerEquipment);
        if (c.target == TargetRef::kVehicle) ied->SetTargetVehicle(vehicle);
        // This asks only for a triggerman. It stays true for a device that is holding, or whose
        // target is unknown or too far off.
        EXPECT_EQ(ied->CanBeTriggered(), c.trigger);
        // A roll of 0.5 is no dud, so a false result below comes from the missing condition. The
        // state check confirms it, since a dud would have left kArmed.
        SeedWithUniforms({{0.5f, 0.6f}});
        EXPECT_FALSE(ied->Update());
        EXPECT_EQ(ied->state, Ied::kArmed);
        vehicle->position = Vector3{60.0f, 60.0f, 0.0f};
        ied->MoveTo(Vector3{60.0f, 4.0f, 0.0f}, true);
    }
}

TEST_F(IedTest, AManWalkingStraightAtItIsLetPassUntilHeIsBesideIt) {
    // He walks east; the device lies 2 m ahead of him, then at bearings
    // off his heading.
    struct Case {
        const char* what;
        Vector3 device;  // from him
        bool moving;
        bool fires;
    };
    // The limit lies between 79 and 81 degrees off the heading (1.3788 and 1.4137 radians). All
    // the offsets are 2 m long, so distance never decides the result, only bearing and movement.
    const Case cases[] = {
        {"straight ahead", {2.0f, 0.0f, 0.0f}, true, false},
        {"79 degrees off", {2.0f * std::cos(1.3788f), 2.0f * std::sin(1.3788f), 0.0f}, true, false},
        {"81 degrees off", {2.0f * std::cos(1.4137f), 2.0f * std::sin(1.4137f), 0.0f}, true, true},
        {"passed", {-2.0f, 0.0f, 0.0f}, true, true},
        {"standing, facing it", {2.0f, 0.0f, 0.0f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Team* patrol = AddActiveTeam(kEnemy);
        // The device always lies at the centre, so the man is placed by the reversed offset. In
        // the "passed" row he stands at x = 22 with the device 2 m behind him.
        Soldier* walker = AddActiveSoldier(kEnemy, centre - c.device, patrol);
        walker->orientation = Facing(0.0f);
        walker->moving = c.moving;
        ASSERT_NEAR(walker->Heading(true), 0.0f, 1.0e-5f);
        triggermen->sighted.insert(walker);
        Ied* ied = Device(kWireKind);
        EXPECT_EQ(ied->TargetNotApproaching(*walker), c.fires);
        // The order names the whole team; the walker is its only member, so the check comes down
        // to him.
        ied->SetTargetUnit(patrol);
        SeedWithUniforms({{0.5f, 0.6f}});
        EXPECT_EQ(ied->Update(), c.fires);
        walker->position = Vector3{60.0f, 60.0f, 0.0f};
        walker->moving = false;
        ied->MoveTo(Vector3{60.0f, 4.0f, 0.0f}, true);
    }
    // A vehicle driving at it is judged by its hull's heading.
    Ied* ied = Device(kWireKind);
    Vehicle* car = KnownVehicle(Vector3{-2.0f, 0.0f, 0.0f});
    car->orientation = Facing(0.0f);
    car->moving = true;
    EXPECT_FALSE(ied->TargetNotApproaching(*car));
    // He keeps moving and stays in place; only the hull turns, which is enough to end the
    // approach.
    car->orientation = Facing(kPi);
    EXPECT_TRUE(ied->TargetNotApproaching(*car));
}

TEST_F(IedTest, AnyEnemyOrdersFireAtTheFirstLivingEnemyKnownInReach) {
    Ied* ied = Device(kWireKind);
    ied->SetAnyTarget();
    Soldier* friendly = AddActiveSoldier(kOwner, centre + Vector3{1.0f, 0.0f, 0.0f});
    (void)friendly;
    SeedWithUniforms({{0.5f, 0.6f}});
    EXPECT_FALSE(ied->Update()) << "only its own side in reach";
    Soldier* enemy = AddActiveSoldier(kEnemy, centre + Vector3{0.0f, 2.0f, 0.0f});
    // Made due again before each further check, so that a false result cannot be put down to the
    // timer.
    MakeDue(*ied);
    EXPECT_FALSE(ied->Update()) << "an enemy nobody of its side has seen";
    triggermen->sighted.insert(enemy);
    MakeDue(*ied);
    SeedWithUniforms({{0.5f, 0.6f}});
    EXPECT_TRUE(ied->Update());
}

// Each case in a battle of its own: a device that goes off harms what
// stands around it.
struct JammerCase {
    const char* what;
    std::int32_t kind;
    bool jammer;
    float skip;  // the jammer roll (drawn for radio kinds only)
    bool fires;
};

class IedJammerTest : public IedTest, public ::testing::WithParamInterface<JammerCase> {};

TEST_P(IedJammerTest, AJammerNearbyBlocksARadioTriggerExceptInOneCheckInAHundred) {
    const JammerCase& c = GetParam();
    if (c.jammer) Jammer();
    Ied* ied = Device(c.kind);
    ied->SetTargetVehicle(KnownVehicle(Vector3{2.0f, 0.0f, 0.0f}));
    if (IedTriggerOf(c.kind).jammable) {
        // A jammable kind draws for the jammer first and for the dud second, so the bands must
        // come in that order. A first draw of 0.005 is below 0.01 and skips the jammer, while 0.5
        // lets it block.
        SeedWithUniforms({{c.skip, c.skip + 0.001f}, {0.5f, 0.6f}});
    } else {
        // The wire kind makes no jammer draw, so its first uniform is already the dud roll.
        SeedWithUniforms({{0.5f, 0.6f}});
    }
    EXPECT_EQ(ied->Update(), c.fires);
    // A blocked device stays armed and does not become a dud, so a later check may still set it
    // off.
    EXPECT_EQ(ied->state, c.fires ? Ied::kExploded : Ied::kArmed);
}

INSTANTIATE_TEST_SUITE_P(Triggers, IedJammerTest,
                         ::testing::Values(JammerCase{"radio, jammed", kRadioKind, true, 0.5f, false},
                                           JammerCase{"radio, a check that skips the jammer", kRadioKind, true, 0.005f,
                                                      true},
                                           JammerCase{"radio, no jammer", kRadioKind, false, 0.5f, true},
                                           JammerCase{"wire ignores the jammer", kWireKind, true, 0.5f, true}));

TEST_F(IedTest, OrdersAreTakenOnlyForADeviceThatCanFireAndNeverAgainstTheLocalSide) {
    host.localSide = kOwner;
    Team* enemies = AddActiveTeam(kEnemy);
    Team* own = AddActiveTeam(kOwner);
    Vehicle* tank = AddBattleVehicle(world.battle, kEnemy, centre);
    Ied* ied = Device(kWireKind);
    EXPECT_FALSE(ied->GiveOrder(own, nullptr)) << "one of the local side's units";
    EXPECT_EQ(ied->target.kind, TargetRef::kNone);
    EXPECT_TRUE(ied->GiveOrder(enemies, nullptr));
    EXPECT_EQ(ied->target.unit, enemies);
    EXPECT_TRUE(ied->GiveOrder(nullptr, tank));
    EXPECT_EQ(ied->target.kind, TargetRef::kVehicle);
    EXPECT_EQ(ied->target.GetCombatant(), tank);

    // A machine that forwards its orders takes only the any-enemy order:
    // no message would carry a named target to the host.
    RecordingSender sender;
    world.battle.SetMessageSender(&sender);
    host.forwardsOrders = true;
    EXPECT_FALSE(ied->GiveOrder(enemies, nullptr));
    EXPECT_EQ(ied->target.kind, TargetRef::kVehicle) << "unchanged";
    EXPECT_TRUE(sender.messages.empty());
    // Two null targets mean "any enemy". The forwarding machine changes its own device as well as
    // sending the message.
    EXPECT_TRUE(ied->GiveOrder(nullptr, nullptr));
    EXPECT_EQ(ied->target.kind, TargetRef::kFireAtWill);
    EXPECT_EQ(sender.messages.size(), 1u);
    host.forwardsOrders = false;
    // The sender is a local of this test and the battle outlives it, so it must be detached before
    // the test ends.
    world.battle.SetMessageSender(nullptr);

    // Nobody carries the trigger, or the device is a dud: no orders.
    ied->state = Ied::kDud;
    EXPECT_FALSE(ied->GiveOrder(nullptr, nullptr));
    ied->state = Ied::kArmed;
    triggermen->members[0]->equipment.clear();
    EXPECT_FALSE(ied->GiveOrder(nullptr, tank));
}

// The marker is 0 for nothing to show, 1 for a device waiting for any enemy and 2 for a named
// target, whose position is written to the argument.
TEST_F(IedTest, TheTargetMarkerShowsTheOrderOfAWaitingDevice) {
    Ied* ied = Device(kWireKind);
    Vector3 at;
    EXPECT_EQ(ied->TargetMarker(&at), 0) << "holding";
    ied->SetAnyTarget();
    EXPECT_EQ(ied->TargetMarker(&at), 1);
    // The tank is about 10.8 m away and was never sighted by the triggermen. The marker shows the
    // order all the same, whether or not the device could fire yet.
    Vehicle* tank = AddBattleVehicle(world.battle, kEnemy, centre + Vector3{10.0f, 4.0f, 0.0f});
    ied->SetTargetVehicle(tank);
    EXPECT_EQ(ied->TargetMarker(&at), 2);
    EXPECT_FLOAT_EQ(at.x, tank->position.x) << "the target's true position";
    EXPECT_FLOAT_EQ(at.y, tank->position.y);
    // The target is still set; the state alone hides the marker.
    ied->state = Ied::kDud;
    EXPECT_EQ(ied->TargetMarker(&at), 0);
}

}  // namespace
