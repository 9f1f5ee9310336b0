// Rounds striking a vehicle: the parts a flight line crosses (with hatches
// open and closed), the walk through them, the special parts, the armour
// test's draws, and what a plate leaves of a round.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "combat/ArmourKinds.h"
#include "combat/ExplosiveCharge.h"
#include "combat/PenetrationModel.h"
#include "combat/Projectile.h"
#include "gfx/Segment.h"
#include "model/ModelNode.h"
#include "platform/Random.h"
#include "support/AmmoRows.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BoxVehicleModel.h"
#include "support/PhaseRows.h"
#include "support/SeedForDraw.h"
#include "turns/EventLog.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleArmour.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehicleHitPenetration.h"
#include "vehicle/VehicleHitRecord.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The box layout without zones.
constexpr std::int32_t kBoxLayout = 4;

// Rows are picked by what they are, not by number, so the tests survive a reordered table. This
// one wants size 1, no filler and a calibre under 10 mm. The tests take a result of 0 or less as
// no such row and assert against it.
std::int32_t RifleRow() {
    return RowWhere([](const AmmoType& a, const WarheadType&, std::int32_t size) {
        return size == 1 && a.fillerMass == 0.0f && a.calibre < 10.0f;
    });
}
// Classes 3 and 4 are kept out because a row without filler could still carry such a warhead.
// Class 3 is the one ShapedRow picks, and it follows other rules at a plate: it loses energy, not
// velocity.
std::int32_t KineticRow() {
    return RowWhere([](const AmmoType& a, const WarheadType& w, std::int32_t size) {
        return size == 6 && a.fillerMass == 0.0f && w.WarheadClass() != 3 && w.WarheadClass() != 4;
    });
}
std::int32_t ShapedRow(bool tandem) {
    return RowWhere([tandem](const AmmoType& a, const WarheadType& w, std::int32_t) {
        return w.WarheadClass() == 3 && w.Tandem() == tandem && a.fillerMass > 0.0f;
    });
}
// It shares size 1 with the rifle row and differs by its filler, so a pair of cases with these two
// rows shows what the filler alone changes, such as stopping at the last part instead of flying
// on.
std::int32_t SmallExplosiveRow() {
    return RowWhere([](const AmmoType& a, const WarheadType& w, std::int32_t size) {
        return a.fillerMass > 0.0f && size == 1 && w.WarheadClass() != 3;
    });
}

// The plate is tied to part {1, 0}, the same key the fixture gives mount 0, so it covers the hull.
// To armour another mount the caller must overwrite part, as the turret fixture does with {2, 0}.
VehicleArmourDef AllRoundPlate(float mm) {
    VehicleArmourDef p;
    p.part = {1, 0};
    p.armourKind = 0;
    p.thickness = mm;
    p.hardness = 250;
    return p;
}

// A hull of 6 x 3 x 2 m (a box model, the hull mount a crew compartment
// located as a box) at (50, 50, 1) in a battle that records its events.
struct VehicleHitWalkTest : BattleTest {
    // The vehicle holds a pointer to this member, not a copy, so a test can change plates, mounts
    // or mobility class between rounds and the next call sees it. It also means that such changes
    // last into the next case unless they are set back.
    VehicleType hullType{};
    Vehicle* v = nullptr;
    // One round serves all cases of a test. Aim rewrites its row, calibre, inert flag, origin,
    // position and velocity; anything else set on it carries over. Records point at it, so what a
    // plate does to the round is read here afterwards.
    Projectile round;

    // The base fixture comes first because the lines below use its battle. In the hull's own frame
    // the box reaches from -3 to 3 in x (front at 3), -1.5 to 1.5 in y and -1 to 1 in z (roof at
    // 1); the coordinates in the tests are worked out from these faces.
    void SetUp() override {
        BattleTest::SetUp();
        ClearEventLog();
        battle->SetPhaseRow(FindActionRow());
        hullType.mounts[0].part = {1, 0};
        hullType.mounts[0].hitLocation = kBoxLayout;
        v = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 1.0f));
        v->type = &hullType;
        v->weight = 30.0f;
        v->hullHalfSize = Vector3(3.0f, 1.5f, 1.0f);
        v->mountStates.resize(1);
        GiveBoxModel(*v);
    }
    // The event log is shared by all tests of the program and is not part of the fixture, so it is
    // emptied here as well as in SetUp; otherwise this test's events would be counted by whichever
    // test runs next.
    void TearDown() override {
        ClearEventLog();
        BattleTest::TearDown();
    }
    // Armour of mm on every face of the hull (none: a soft-skinned hull).
    void Armour(float mm) { hullType.plates[0] = AllRoundPlate(mm); }
    // A point of the hull's frame in the world.
    Vector3 At(float x, float y, float z) const { return v->position + Vector3(x, y, z); }
    // The round of the row at from, flying along direction at speed.
    void Aim(std::int32_t row, const Vector3& from, const Vector3& direction, float speed) {
        // A failed ASSERT leaves only this function, which is also why Aim has to return void.
        // Tests that need the row for more than aiming assert it themselves first.
        ASSERT_GT(row, 0);
        round.ammunition = row;
        // The calibre has to follow the row, since Record reads it from the round to decide how
        // many deflections it may have.
        round.calibreMm = AmmoTypeAt(row).calibre;
        // An earlier case may have shorted the fuse; without this the next round would start out
        // inert.
        round.inert = false;
        round.origin = from;
        round.position = from;
        round.velocity = direction.Normalized() * speed;
    }
    // The round's path of 40 m against the vehicle, as the collision pass
    // asks it.
    bool Strike() {
        // Call Aim first, as the path starts at the round's position and follows its velocity.
        // From x = 20 toward -x it ends at x = -20, well past the rear at -3. A contact leaves the
        // crossed parts in partHits, which ResolvePartHits and OnContact then work through.
        const Segment path(round.position, round.velocity.Normalized() * 40.0f);
        return v->ShapeIntersects(&path, &path);
    }
    VehicleHitRecord Record() {
        VehicleHitRecord record;
        record.projectile = &round;
        // Rounds of 17 mm and more may glance off twice, lighter ones once, so a rifle round,
        // being under 10 mm, starts with one.
        record.deflectionsLeft = round.calibreMm >= 17.0f ? 2 : 1;
        return record;
    }
    std::vector<const VehicleEraEvent*> EraEvents() const {
        std::vector<const VehicleEraEvent*> out;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            // The cast picks reactive armour events out of a log that holds other kinds too. The
            // pointers lead to the log's own events, not to copies.
            if (auto* e = dynamic_cast<const VehicleEraEvent*>(gEventLog[i])) out.push_back(e);
        }
        return out;
    }
};

// ---- the path ----

TEST_F(VehicleHitWalkTest, APathMeetsTheVehicleOnlyWhenItsFirstPartLiesWithinIt) {
    struct Case {
        float startX;  // along x toward the hull's front face at x = 3
        // The sign gives the direction along x. From 10 a length of -7 ends at 3, on the face
        // itself; -6.995 ends at 3.005 and -6.9 at 3.1.
        float length;
        bool meets;
    };
    const Case cases[] = {
        {-20.0f, 40.0f, true},   // through
        {10.0f, -7.0f, true},    // ends 0.0 m in front of the face
        {10.0f, -6.995f, true},  // short by 0.005 m: within the slack
        {10.0f, -6.9f, false},   // short by 0.1 m: the grown path sees it, the path does not
        {10.0f, 0.0f, false},    // no length
    };
    for (const Case& c : cases) {
        const Segment path(At(c.startX, 0.0f, 0.0f), Vector3(c.length, 0.0f, 0.0f));
        EXPECT_EQ(v->ShapeIntersects(&path, &path), c.meets) << c.startX << " " << c.length;
        // The fourth case misses straight after one that met the vehicle, so an empty list there
        // also shows that the hits of the earlier path were dropped.
        EXPECT_EQ(v->partHits.empty(), !c.meets) << "the list lives only for a contact";
    }
    // The ball is centred on the hull and larger than it, so the refusal can come only from the
    // missing path and not from distance.
    const Sphere ball(At(0.0f, 0.0f, 0.0f), 10.0f);
    EXPECT_FALSE(v->ShapeIntersects(nullptr, &ball)) << "only a swept path walks the parts";
}

TEST_F(VehicleHitWalkTest, TheSegmentQueriesAskTheHitModelAndAVehicleWithoutOneItsHullBox) {
    // A part of the model standing 2 m off the hull's side, outside its box.
    AddBoxPart(*v, "gear1", Vector3(0.0f, 3.5f, 0.0f), Vector3(0.5f, 0.5f, 0.5f));
    // At y = 3.5 this line runs 2 m outside the hull's side at 1.5 and through the middle of the
    // added box, which spans 3 to 4. The second line, at y = 6, clears both, and the third points
    // at the hull but ends at x = -5, 2 m short of its rear.
    const Segment pastTheHull(At(-10.0f, 3.5f, 0.0f), Vector3(20.0f, 0.0f, 0.0f));
    const Segment clear(At(-10.0f, 6.0f, 0.0f), Vector3(20.0f, 0.0f, 0.0f));
    const Segment shortOfIt(At(-10.0f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(v->SegmentHitsModel(pastTheHull));
    EXPECT_TRUE(v->IntersectsSegment(pastTheHull));
    EXPECT_FALSE(v->IntersectsSegment(clear));
    EXPECT_FALSE(v->IntersectsSegment(shortOfIt));
    EXPECT_TRUE(v->partHits.empty()) << "the queries keep no part hits";
    // Without models only the hull's box is left to ask. The line past the side, which met the
    // gear box a moment ago, now misses, while one through the hull's middle still meets it.
    v->lodModels.clear();
    EXPECT_FALSE(v->IntersectsSegment(pastTheHull)) << "the hull's box";
    EXPECT_TRUE(v->IntersectsSegment(Segment(At(-10.0f, 0.0f, 0.0f), Vector3(20.0f, 0.0f, 0.0f))));
}

// A hatch lid 4 cm above the roof over the hull's middle; open it turns a
// quarter about x, out of a vertical line's way.
struct VehicleHatchMergeTest : VehicleHitWalkTest {
    // One node for each level of detail. Hits are taken on level 1, so expected hits are compared
    // with lid[1].
    ModelNode* lid[2] = {nullptr, nullptr};
    void SetUp() override {
        VehicleHitWalkTest::SetUp();
        // The lid fills z from 1.04 to 1.12 and reaches 0.4 m from the middle in x and y. A
        // vertical line at x = 0 therefore crosses it when closed, and one at x = 2 comes down on
        // bare roof.
        const auto nodes = AddBoxPart(*v, "hatch", Vector3(0.0f, 0.0f, 1.08f), Vector3(0.4f, 0.4f, 0.04f));
        v->hatches.resize(1);
        for (std::size_t level = 0; level < 2; ++level) {
            lid[level] = nodes[level];
            // The lid is entered as a leaf on both levels, in the same place as hatches[0], whose
            // angle the tests set to open or close it.
            v->lodModels[level].hatchLeaves.push_back({nodes[level], nullptr});
        }
    }
};

TEST_F(VehicleHatchMergeTest, APartReachedThroughAnOpenHatchIsMarkedInteriorAndMetAgainOutside) {
    // The root node of the hit level is the hull box itself, so this pointer stands for any hit on
    // the hull, not for the roof face alone.
    ModelNode* roof = v->lodModels[1].root.get();
    struct Case {
        const char* what;
        float hatchAngle;
        float x;  // where the vertical line comes down
        std::vector<std::pair<ModelNode*, bool>> expected;  // node, interior
    };
    // With the hatch open the same node is expected twice on one line: first as interior, reached
    // through the opening, then as an ordinary outside hit. At x = 2 the line misses the opening,
    // so the open hatch changes nothing and one plain hit remains.
    const std::vector<Case> cases = {
        {"closed, through the lid", 0.0f, 0.0f, {{lid[1], false}, {roof, false}}},
        {"open, through the opening", kPi / 2.0f, 0.0f, {{roof, true}, {roof, false}}},
        {"open, elsewhere on the roof", kPi / 2.0f, 2.0f, {{roof, false}}},
    };
    for (const Case& c : cases) {
        v->hatches[0].angle = c.hatchAngle;
        // Only the angle was changed before this call, so collecting the hits has to bring the lid
        // into its new position by itself.
        ASSERT_TRUE(v->CollectPartHits(Segment(At(c.x, 0.0f, 10.0f), Vector3(0.0f, 0.0f, -20.0f)))) << c.what;
        // The sizes must agree before the loop below may index both lists.
        ASSERT_EQ(v->partHits.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(v->partHits[i].node, c.expected[i].first) << c.what << " hit " << i;
            EXPECT_EQ(v->partHits[i].interior, c.expected[i].second) << c.what << " hit " << i;
        }
        EXPECT_EQ(v->levelOfDetail, 1) << "hits are taken on the hit level";
    }
}

// ---- the walk ----

enum class Model { kSoft, kThin, kThick, kSlatted, kOpenHatch, kClosedHatch };

TEST_F(VehicleHatchMergeTest, RoundsWalkThePartsAsTheirArmourAndSpecialPartsDecide) {
    const std::int32_t rifle = RifleRow();
    const std::int32_t kinetic = KineticRow();
    const std::int32_t shaped = ShapedRow(false);
    const std::int32_t smallExplosive = SmallExplosiveRow();
    ASSERT_GT(rifle, 0);
    ASSERT_GT(kinetic, 0);
    ASSERT_GT(shaped, 0);
    ASSERT_GT(smallExplosive, 0);
    // This is the chance that a screen shorts the fuse. It must be above zero, or no first draw
    // could be chosen for the slat case that makes the charge inert.
    const float shortChance = WarheadTypeAt(AmmoTypeAt(shaped).warhead).NeutralisationChance();
    ASSERT_GT(shortChance, 0.0f);
    ASSERT_TRUE(ArmourKindRow(kSlatPlate.armourKind).fuseShorting);

    struct Case {
        const char* what;
        Model model;
        std::int32_t row;
        float speed;
        bool fromAbove;  // else from the front, 1 m off the middle
        std::int32_t walked;
        bool penetrated;
        // Whether mount 0, the hull, ended up in struckParts. It stays false when a special part
        // in front settles the matter before the hull's plate is reached.
        bool hullStruck;
        bool inert;
    };
    const Case cases[] = {
        // Default plates: in at ratio 1000, then the exit plate of 1 to 40
        // mm against the penetration of 0 it recorded keeps it inside.
        {"soft skin", Model::kSoft, rifle, 800.0f, false, Vehicle::kRoundStops, true, true, false},
        {"small explosive on a soft skin", Model::kSoft, smallExplosive, 300.0f, false, Vehicle::kRoundStops, true,
         true, false},
        {"kinetic through 10 mm", Model::kThin, kinetic, 1600.0f, false, Vehicle::kRoundGoesOn, true, true, false},
        {"rifle on 1000 mm glances off", Model::kThick, rifle, 800.0f, true, Vehicle::kRoundDeflected, false, true,
         false},
        // Shorted at the screen: it never reaches the hull's plate.
        {"shaped charge at a slat screen", Model::kSlatted, shaped, 300.0f, false, Vehicle::kRoundStops, false,
         false, true},
        // No armour on the crew compartment behind an open hatch.
        {"rifle through an open hatch", Model::kOpenHatch, rifle, 800.0f, true, Vehicle::kRoundStops, true, true,
         false},
        {"rifle on the closed hatch", Model::kClosedHatch, rifle, 800.0f, true, Vehicle::kRoundDeflected, false,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same generator state, so its result does not depend on how
        // many draws the cases before it made.
        ResetRandom();
        // Armour set by the case before would still be on the hull, because the type is shared by
        // all of them. Everything that shapes the model or its armour has to be in place before
        // Strike collects the parts.
        hullType.plates[0] = VehicleArmourDef{};
        if (c.model == Model::kThin) Armour(10.0f);
        if (c.model == Model::kThick || c.model == Model::kOpenHatch || c.model == Model::kClosedHatch) Armour(1000.0f);
        v->hatches[0].angle = c.model == Model::kOpenHatch ? kPi / 2.0f : 0.0f;
        if (c.model == Model::kSlatted) {
            AddBoxPart(*v, "slat_front", Vector3(3.5f, 0.0f, 0.0f), Vector3(0.05f, 1.5f, 1.0f));
            // This seed replaces the state set by ResetRandom and makes the first draw fall below
            // the shorting chance, so the fuse fails at the screen every time.
            SeedRandom(SeedWithFirstDraw(0.0f, shortChance));
        }
        const float x = c.fromAbove ? 0.0f : 20.0f;
        // From above, the line comes down through the middle, where the lid is. From the front it
        // runs at y = 1, which the slat screen, 1.5 m to either side at x = 3.5, still covers
        // before the hull's face at 3.
        const Vector3 from = c.fromAbove ? At(x, 0.0f, 10.0f) : At(x, 1.0f, 0.0f);
        const Vector3 direction = c.fromAbove ? Vector3(0.0f, 0.0f, -1.0f) : Vector3(-1.0f, 0.0f, 0.0f);
        Aim(c.row, from, direction, c.speed);
        ASSERT_TRUE(Strike());
        VehicleHitRecord record = Record();
        // A mount left in struckParts would be passed without an armour test, so the set is
        // emptied before the walk.
        v->struckParts.clear();
        const float speedBefore = round.velocity.Length();
        EXPECT_EQ(v->ResolvePartHits(record), c.walked);
        EXPECT_EQ(record.penetrated, c.penetrated);
        EXPECT_EQ(v->struckParts.count(0) == 1, c.hullStruck);
        EXPECT_EQ(round.inert, c.inert);
        if (c.walked == Vehicle::kRoundGoesOn) EXPECT_LT(round.velocity.Length(), speedBefore);
        if (c.walked == Vehicle::kRoundStops) {
            EXPECT_TRUE(round.position == v->lastHitPoint) << "a stopped round waits where it stopped";
        }
        // The screen is taken off every level again, or the cases after it would meet it too.
        if (c.model == Model::kSlatted) {
            for (VehicleModelState& level : v->lodModels) {
                level.root->RemoveChild(level.root->FindNode("slat_front"), true);
            }
        }
    }
}

TEST_F(VehicleHitWalkTest, AContactBurstsBehindPenetratedArmourAndTellsWhetherTheRoundFliesOn) {
    struct Case {
        const char* what;
        std::int32_t row;
        float armour;
        bool fliesOn;
        // The value returned by OnContact. It is a separate answer from fliesOn: a round that
        // glances back flies on without having gone through.
        bool wentThrough;
    };
    const Case cases[] = {
        {"through", KineticRow(), 10.0f, true, true},
        // Met squarely it keeps 2.6 % of its speed, mirrored back: a new
        // path, not through.
        {"glances back", KineticRow(), 1e5f, true, false},
        {"bursts on the plate", SmallExplosiveRow(), 1e5f, false, false},
    };
    for (const Case& c : cases) {
        ResetRandom();
        Armour(c.armour);
        Aim(c.row, At(20.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 1600.0f);
        ASSERT_TRUE(Strike()) << c.what;
        // Copied before the contact is resolved, because OnContact empties partHits.
        const Vector3 firstPoint = v->partHits.front().point;
        std::int32_t fliesOn = 0;
        EXPECT_EQ(v->OnContact(round, 0, false, &fliesOn), c.wentThrough) << c.what;
        EXPECT_EQ(fliesOn == 1, c.fliesOn) << c.what;
        EXPECT_TRUE(v->partHits.empty()) << c.what;
        if (!c.fliesOn) EXPECT_TRUE(round.position == firstPoint) << c.what << ": put back where it met the vehicle";
    }
    // Without a part hit nothing happens.
    std::int32_t fliesOn = 0;
    // The last case left partHits empty and no new Strike was made, so there is nothing to walk
    // and the flag keeps its 0.
    EXPECT_FALSE(v->OnContact(round, 0, false, &fliesOn));
    EXPECT_EQ(fliesOn, 0);
}

TEST_F(VehicleHitWalkTest, AMountStruckBeforeInTheContactLetsTheRoundOnWithoutATest) {
    // No rifle round gets through 1000 mm, as the walk test shows, so a round that goes on here
    // can have done so only because the plate was not tested.
    Armour(1000.0f);
    struct Case {
        std::int32_t row;
        bool more;
        std::int32_t outcome;
        bool throughTheBack;
    };
    const Case cases[] = {
        {RifleRow(), true, Vehicle::kRoundGoesOn, false},
        {SmallExplosiveRow(), true, Vehicle::kRoundGoesOn, false},
        {SmallExplosiveRow(), false, Vehicle::kRoundStops, false},
        // The last part: on only where the line leaves the vehicle, 0.5 m
        // past its rear.
        {RifleRow(), false, Vehicle::kRoundGoesOn, true},
    };
    for (const Case& c : cases) {
        Aim(c.row, At(20.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 800.0f);
        ASSERT_TRUE(Strike());
        // Copied, so the hit stays valid whatever the call below does with the list it came from.
        const VehiclePartHit front = v->partHits.front();
        // Marks the hull as already struck in this contact without having to walk a first hit.
        v->struckParts = {0};
        VehicleHitRecord record = Record();
        const std::uint32_t state = RandomState();
        EXPECT_EQ(v->ResolvePartHit(front, record, c.more), c.outcome) << c.row << " " << c.more;
        // Any armour test draws at least once for these rounds, so an unchanged generator state
        // shows that none took place.
        EXPECT_EQ(RandomState(), state) << "no armour test";
        EXPECT_FALSE(record.penetrated);
        if (c.throughTheBack) EXPECT_NEAR(v->lastHitPoint.x, v->position.x - 3.5f, 1e-3f);
    }
}

// A turret (mount 1) on the hull and, before its front, a gun mount
// (mount 2, located side-on) on the turret: the gun mount has no armour,
// the turret 1000 mm.
struct VehicleTurretHitTest : VehicleHitWalkTest {
    void SetUp() override {
        VehicleHitWalkTest::SetUp();
        // The mounts form a chain through their part keys: gun {3, 0} on turret {2, 0} on hull {1,
        // 0}. Plates exist for the first two links only, which leaves the gun mount bare.
        hullType.mounts[1].part = {2, 0};
        hullType.mounts[1].parent = {1, 0};
        hullType.mounts[1].hitLocation = kBoxLayout;
        hullType.mounts[2].part = {3, 0};
        hullType.mounts[2].parent = {2, 0};
        hullType.mounts[2].hitLocation = 1;
        hullType.plates[0] = AllRoundPlate(1000.0f);
        hullType.plates[1] = AllRoundPlate(1000.0f);
        hullType.plates[1].part = {2, 0};
        v->mountStates.resize(3);
        for (std::int32_t m = 0; m < 3; ++m) v->mountStates[static_cast<std::size_t>(m)].definition = m;
        // The turret spans x from -2 to 2 and z from 1 to 2, the gun mount x from 2 to 2.4 at the
        // same height. A line at z = 1.5 from the front therefore meets the gun first, then the
        // turret, and passes above the hull's roof.
        const auto turret = AddBoxPart(*v, "turret", Vector3(0.0f, 0.0f, 1.5f), Vector3(2.0f, 1.2f, 0.5f));
        const auto mount = AddBoxPart(*v, "mount", Vector3(2.2f, 0.0f, 1.5f), Vector3(0.2f, 0.3f, 0.2f));
        for (std::size_t level = 0; level < 2; ++level) {
            // These entries tie the boxes to their mounts, so a hit on either is judged by mount 1
            // or 2. Both levels need them, since each has nodes of its own.
            v->lodModels[level].nodeMounts[turret[level]] = 1;
            v->lodModels[level].nodeMounts[mount[level]] = 2;
        }
    }
};

TEST_F(VehicleTurretHitTest, ARoundThroughAGunFixedOnItsTurretEntersTheTurretWithoutArmour) {
    struct Case {
        float yawHalfWidth;
        bool intoTheTurret;
    };
    // A half-width of 0 or below counts as a gun fixed on its turret, so the plate behind it is
    // skipped and the round gets in. With 30 the gun can swing, the turret's 1000 mm are tested
    // and the rifle round is held.
    const Case cases[] = {{0.0f, true}, {-1.0f, true}, {30.0f, false}};
    for (const Case& c : cases) {
        ResetRandom();
        hullType.mounts[2].yawHalfWidth = c.yawHalfWidth;
        Aim(RifleRow(), At(20.0f, 0.0f, 1.5f), Vector3(-1.0f, 0.0f, 0.0f), 800.0f);
        ASSERT_TRUE(Strike());
        ASSERT_EQ(v->partHits.size(), 2u) << "the gun mount, then the turret";
        VehicleHitRecord record = Record();
        v->struckParts.clear();
        const std::int32_t walked = v->ResolvePartHits(record);
        EXPECT_EQ(record.crewCompartment, c.intoTheTurret) << c.yawHalfWidth;
        EXPECT_EQ(walked == Vehicle::kRoundGoesOn, c.intoTheTurret) << c.yawHalfWidth;
        EXPECT_FALSE(record.bypassNextPlate) << "used up by the next plate";
    }
}

TEST_F(VehicleHitWalkTest, AChargeWhosePathMeetsTheHullIsHandedToTheChargeContact) {
    std::int32_t fragmentation = -1;
    // Takes the first row of category 0 that has any filler. If there is none the value stays -1
    // and the assertion below ends the test.
    for (std::int32_t row = 1; row < kExplosiveTypeCount && fragmentation < 0; ++row) {
        if (kExplosiveTypes[row].category == 0 && kExplosiveTypes[row].fillerKg > 0.0f) fragmentation = row;
    }
    ASSERT_GT(fragmentation, 0);
    ExplosiveCharge charge;
    charge.type = fragmentation;
    charge.owner = AddActiveSoldier(1, At(0.0f, 20.0f, 0.0f));
    charge.position = At(0.0f, 3.0f, 0.5f);
    // The charge moves from y = 3 to y = 1 and sinks from z = 0.5 to 0. It crosses the hull's side
    // at y = 1.5 after three quarters of the way, at z = 0.125, so the path truly meets the box.
    const Segment fall(charge.position, Vector3(0.0f, -2.0f, -0.5f));
    ASSERT_TRUE(v->ShapeIntersects(&fall, &fall));
    std::int32_t result = 0;
    EXPECT_FALSE(v->OnContact(charge, 0, false, &result));
    EXPECT_EQ(v->threatMemory.size(), 1u) << "its thrower is noted";
    EXPECT_TRUE(v->partHits.empty());
    EXPECT_EQ(result, 0);
}

// ---- the special parts ----

TEST_F(VehicleHitWalkTest, SpecialPartsAreKnownByTheStartOfTheirNames) {
    struct Case {
        const char* name;
        int routine;  // 0 running gear, 1 skirt or mudguard, 2 slat, 3 reactive, -1 none
    };
    const Case cases[] = {{"track_left", 0}, {"wheel3", 0}, {"tire_r", 0}, {"mudguard_l", 1}, {"skirt2", 1},
                          {"slat_rear", 2},  {"era12", 3},  {"hull", -1},  {"turret", -1},   {"side_track", -1}};
    Aim(RifleRow(), At(20.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 800.0f);
    for (const Case& c : cases) {
        // The boxes float at z = 5, clear of the hull, and pile up from case to case. That does no
        // harm here, because each part is handed to the routines directly and no flight line looks
        // for it.
        const auto nodes = AddBoxPart(*v, c.name, Vector3(0.0f, 0.0f, 5.0f), Vector3(0.1f, 0.1f, 0.1f));
        VehiclePartHit part;
        part.node = nodes[1];
        part.point = At(0.0f, 0.0f, 5.0f);
        part.direction = Vector3(-1.0f, 0.0f, 0.0f);
        using Routine = std::int32_t (Vehicle::*)(const VehiclePartHit&, VehicleHitRecord&, bool);
        // The order has to match the routine numbers in Case, as the index is compared with them
        // below.
        const Routine routines[] = {&Vehicle::HitRunningGear, &Vehicle::HitSkirtOrMudguard, &Vehicle::HitSlat,
                                    &Vehicle::HitReactiveArmour};
        for (int r = 0; r < 4; ++r) {
            // Each routine gets an empty set and a new record, so what one of them noted cannot
            // change how the next one answers.
            v->struckParts.clear();
            VehicleHitRecord record = Record();
            const bool recognised = (v->*routines[r])(part, record, true) != Vehicle::kNotSpecialPart;
            EXPECT_EQ(recognised, r == c.routine) << c.name << " by routine " << r;
        }
    }
}

TEST_F(VehicleHitWalkTest, OnlyTheFirstRunningGearPartOfAContactActs) {
    const auto left = AddBoxPart(*v, "track_l", Vector3(0.0f, 1.8f, -0.5f), Vector3(3.0f, 0.3f, 0.5f));
    const auto right = AddBoxPart(*v, "track_r", Vector3(0.0f, -1.8f, -0.5f), Vector3(3.0f, 0.3f, 0.5f));
    VehiclePartHit first;
    first.node = left[1];
    VehiclePartHit second = first;
    second.node = right[1];
    struct Case {
        std::int32_t row;
        bool more;
        std::int32_t second;
    };
    // The second part lets the round on, with one exception: an explosive round for which it is
    // the last part stops there. This is the same rule as for a mount struck earlier in the
    // contact.
    const Case cases[] = {{KineticRow(), true, Vehicle::kRoundGoesOn},
                          {KineticRow(), false, Vehicle::kRoundGoesOn},
                          {SmallExplosiveRow(), true, Vehicle::kRoundGoesOn},
                          {SmallExplosiveRow(), false, Vehicle::kRoundStops}};
    for (const Case& c : cases) {
        v->speedFactor = 1.0f;
        v->struckParts.clear();
        Aim(c.row, At(0.0f, 10.0f, -0.5f), Vector3(0.0f, -1.0f, 0.0f), 1600.0f);
        VehicleHitRecord record = Record();
        v->HitRunningGear(first, record, true);
        // The first part may well have slowed the vehicle and the round. The values are taken
        // after it, so the checks below concern the second part alone.
        const float speedFactor = v->speedFactor;
        const Vector3 velocity = round.velocity;
        const std::uint32_t state = RandomState();
        EXPECT_EQ(v->HitRunningGear(second, record, c.more), c.second) << c.row << " " << c.more;
        EXPECT_EQ(RandomState(), state) << "no draw";
        EXPECT_EQ(v->speedFactor, speedFactor);
        EXPECT_TRUE(round.velocity == velocity);
    }
    // A heavy kinetic round through a track cuts the vehicle's speed.
    v->speedFactor = 1.0f;
    v->struckParts.clear();
    Aim(KineticRow(), At(0.0f, 10.0f, -0.5f), Vector3(0.0f, -1.0f, 0.0f), 1600.0f);
    VehicleHitRecord record = Record();
    EXPECT_EQ(v->HitRunningGear(first, record, true), Vehicle::kRoundGoesOn);
    EXPECT_LT(v->speedFactor, 1.0f);
}

// A rifle round gets through a soft wheel (2 mm) and not a hard one (18 mm).
TEST_F(VehicleHitWalkTest, AWheelIsHardOnATrackedHullOrASlowedOneElseByOneDraw) {
    const auto wheel = AddBoxPart(*v, "wheel2", Vector3(2.0f, 1.6f, -0.6f), Vector3(0.4f, 0.2f, 0.4f));
    VehiclePartHit part;
    part.node = wheel[1];
    struct Case {
        std::int32_t mobilityClass;  // 0 tracked, 3 wheeled
        float damageFactor;
        float speedFactor;
        std::pair<float, float> first;  // the first uniform draw
        bool hard;
    };
    // The first two cases use a draw of at least 0.9, above both damage factors, so the draw alone
    // would make the wheel soft. That it is hard must come from the tracks in the one and from 0.6
    // being below 0.7 in the other. The last two differ only in the draw, on either side of 0.5.
    const Case cases[] = {
        {0, 0.5f, 1.0f, {0.9f, 1.0f}, true},   // tracked
        {3, 0.7f, 0.6f, {0.9f, 1.0f}, true},   // slowed below its damage factor
        {3, 0.5f, 1.0f, {0.0f, 0.5f}, true},   // the draw at most the damage factor
        {3, 0.5f, 1.0f, {0.51f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        hullType.mobilityClass = c.mobilityClass;
        v->mobilityDamageFactor = c.damageFactor;
        v->speedFactor = c.speedFactor;
        // A wheel struck in the case before would make this one a second running gear part, which
        // does not act.
        v->struckParts.clear();
        Aim(RifleRow(), At(2.0f, 10.0f, -0.6f), Vector3(0.0f, -1.0f, 0.0f), 800.0f);
        VehicleHitRecord record = Record();
        // Seeded last, so that the first uniform drawn from here on is the one that decides the
        // wheel.
        SeedWithUniforms({c.first});
        const bool through = v->HitRunningGear(part, record, true) == Vehicle::kRoundGoesOn;
        EXPECT_EQ(through, !c.hard) << c.mobilityClass << " " << c.speedFactor << " " << c.first.first;
    }
}

// A skirt along the hull's left side (+y) and a slat screen before its
// front, each met first in its contact.
TEST_F(VehicleHitWalkTest, SkirtsAndScreensLetThroughWhatPenetratesThemAndCatchTheRest) {
    const auto skirt = AddBoxPart(*v, "skirt_l", Vector3(0.0f, 1.6f, -0.3f), Vector3(3.0f, 0.03f, 0.5f));
    const auto slat = AddBoxPart(*v, "slat_f", Vector3(3.5f, 0.0f, 0.0f), Vector3(0.03f, 1.5f, 1.0f));
    const auto mudguard = AddBoxPart(*v, "mudguard", Vector3(0.0f, 0.0f, 5.0f), Vector3(0.1f, 0.1f, 0.1f));
    struct Case {
        const char* what;
        ModelNode* node;
        std::int32_t row;
        // For the grazing case the cosine to the skirt's normal is about 0.0001, a secant near
        // 10000 that would leave no penetration at all. Counted as 60 degrees the secant is 2, so
        // half of the penetration remains.
        Vector3 direction;  // in the part's frame, as it meets the part
        bool more;
        std::int32_t outcome;
    };
    const Case cases[] = {
        {"kinetic through the skirt", skirt[1], KineticRow(), Vector3(0.0f, -1.0f, 0.0f), true, Vehicle::kRoundGoesOn},
        // Almost along the skirt, which counts as 60 degrees: a shaped
        // charge (its penetration over the secant) still gets through.
        {"grazing the skirt", skirt[1], ShapedRow(false), Vector3(1.0f, -0.0001f, 0.0f), true,
         Vehicle::kRoundGoesOn},
        {"small explosive, last, on the skirt", skirt[1], SmallExplosiveRow(), Vector3(0.0f, -1.0f, 0.0f), false,
         Vehicle::kRoundStops},
        {"kinetic through the screen", slat[1], KineticRow(), Vector3(-1.0f, 0.0f, 0.0f), true, Vehicle::kRoundGoesOn},
        {"small explosive, last, at the screen", slat[1], SmallExplosiveRow(), Vector3(-1.0f, 0.0f, 0.0f), false,
         Vehicle::kRoundStops},
        {"a mudguard never stops a round", mudguard[1], SmallExplosiveRow(), Vector3(-1.0f, 0.0f, 0.0f), false,
         Vehicle::kRoundGoesOn},
    };
    for (const Case& c : cases) {
        ResetRandom();
        Aim(c.row, At(20.0f, 0.0f, 0.0f), c.direction, 1500.0f);
        VehiclePartHit part;
        part.node = c.node;
        part.point = round.position;
        part.direction = c.direction.Normalized();
        // The part is built by hand, without Strike, so its local direction has to be filled in
        // too. It can equal the world direction because the vehicle stands unturned.
        part.localDirection = part.direction;
        v->struckParts.clear();
        VehicleHitRecord record = Record();
        EXPECT_EQ(v->ResolvePartHit(part, record, c.more), c.outcome) << c.what;
        EXPECT_EQ(record.penetrated, c.outcome == Vehicle::kRoundGoesOn) << c.what;
        // ResolvePartHit hands a skirt, screen or mudguard to its own routine, so even a round
        // that goes on must not have entered the hull in struckParts.
        EXPECT_TRUE(v->struckParts.count(0) == 0) << c.what << ": the hull's plates are not tested";
    }
}

// A hull with a reactive element "era7" over its front.
struct VehicleReactiveArmourTest : VehicleHitWalkTest {
    void SetUp() override {
        VehicleHitWalkTest::SetUp();
        // Kind 1 is the row that the test below looks up with EraTypeAt.
        hullType.eraKind = 1;
        Armour(1000.0f);
        // The element spans x from 3.0 to 3.2, resting on the front face, so a round from the
        // front meets it before the hull. The box can be added only after the base SetUp has given
        // the vehicle its model.
        AddBoxPart(*v, "era7", Vector3(3.1f, 0.0f, 0.0f), Vector3(0.1f, 1.0f, 0.5f));
    }
    bool ElementInAnyLevel() const {
        for (const VehicleModelState& level : v->lodModels) {
            if (level.root->FindNode("era7") != nullptr) return true;
        }
        return false;
    }
};

TEST_F(VehicleReactiveArmourTest, AnElementGoesOffOncePostsItsEventOnceAndLeavesEveryLevelInEveryPlayMode) {
    ASSERT_GT(EraTypeAt(1).singleCharge, 0);
    for (std::int32_t mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        host.playMode = mode;
        ClearEventLog();
        v->lostEraBlocks.clear();
        // The first pass still has the element from SetUp; in later passes the contact before has
        // removed it. Adding it without looking would put two on the front and break the count of
        // two part hits.
        if (!ElementInAnyLevel()) AddBoxPart(*v, "era7", Vector3(3.1f, 0.0f, 0.0f), Vector3(0.1f, 1.0f, 0.5f));

        Aim(ShapedRow(false), At(20.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 300.0f);
        ASSERT_TRUE(Strike());
        ASSERT_EQ(v->partHits.size(), 2u) << "the element, then the hull";
        std::int32_t fliesOn = 0;
        v->OnContact(round, 0, false, &fliesOn);
        // The element is kept under what follows "era" in its node's name, so "era7" is lost as
        // "7", and the event carries the same key.
        EXPECT_EQ(v->lostEraBlocks, std::set<std::string>{"7"});
        EXPECT_FALSE(ElementInAnyLevel());
        EXPECT_FALSE(v->ownElementFiring);
        const auto events = EraEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->key, "7");

        // Applying the event as a replay does changes nothing more.
        const_cast<VehicleEraEvent*>(events[0])->Apply();
        EXPECT_EQ(v->lostEraBlocks.size(), 1u);

        // The next round on the same line meets the hull.
        Aim(ShapedRow(false), At(20.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 300.0f);
        ASSERT_TRUE(Strike());
        ASSERT_EQ(v->partHits.size(), 1u);
        v->OnContact(round, 0, false, &fliesOn);
        // Still one event: neither applying it nor a hit on the bare hull has posted another.
        EXPECT_EQ(EraEvents().size(), 1u);
    }
}

TEST_F(VehicleReactiveArmourTest, ALightRoundLeavesTheElementInPlace) {
    Aim(RifleRow(), At(20.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 800.0f);
    ASSERT_TRUE(Strike());
    std::int32_t fliesOn = 0;
    v->OnContact(round, 0, false, &fliesOn);
    EXPECT_TRUE(v->lostEraBlocks.empty());
    EXPECT_TRUE(ElementInAnyLevel());
    EXPECT_TRUE(EraEvents().empty());
}

// ---- deflections ----

// A grazing round along the hull's right side (-y), with a tall plate
// standing beyond the hull on that side for the ricochet to meet.
TEST_F(VehicleHitWalkTest, ADeflectionSpendsOneAndCollectsTheNewCourse) {
    Armour(1000.0f);
    AddBoxPart(*v, "plate", Vector3(9.0f, -3.0f, 0.0f), Vector3(5.0f, 1.4f, 3.0f));
    // The course rises 0.05 in y for each metre of x, so from (-30, -3) it reaches the side at y =
    // -1.5 after 30 m, at x = 0. Mirrored, it would be at y = -1.7 by x = 4, within the front end
    // of the tall plate, which covers y from -4.4 to -1.6.
    Aim(RifleRow(), At(-30.0f, -3.0f, 0.0f), Vector3(1.0f, 0.05f, 0.0f), 800.0f);
    ASSERT_TRUE(Strike());
    const VehiclePartHit side = v->partHits.front();
    ASSERT_EQ(side.node, v->lodModels[1].root.get());
    // No walk has run here to record the hit point, so it is set by hand before the deflection.
    v->lastHitPoint = side.point;

    VehicleHitRecord record = Record();
    // A refusal must come before any draw and leave the round alone, since the same hit is used
    // again below with one deflection left.
    record.deflectionsLeft = 0;
    const std::uint32_t state = RandomState();
    EXPECT_FALSE(v->DeflectProjectile(side, record)) << "none left";
    EXPECT_EQ(RandomState(), state);

    record.deflectionsLeft = 1;
    ASSERT_TRUE(v->DeflectProjectile(side, record));
    EXPECT_EQ(record.deflectionsLeft, 0);
    ASSERT_FALSE(v->partHits.empty()) << "the new course meets the plate or the hull again";
    const Vector3 course = round.velocity.Normalized();
    // The hits now in the list have to lie along the new velocity. Entries left from the first
    // path would point along the old course and fail here.
    EXPECT_NEAR(v->partHits.front().direction.Dot(course), 1.0f, 1e-4f);
    // The path collected after a ricochet is limited to 25 m, shorter than the 40 m of Strike.
    EXPECT_LE(v->partHits.back().distance, 25.0f);
}

// ---- the armour test ----

TEST_F(VehicleHitWalkTest, TheArmourTestDrawsTheFuseThenTheWeakSpotThenThePenetrationThenTheExitPlate) {
    const std::int32_t shaped = ShapedRow(false);
    const std::int32_t kinetic = KineticRow();
    const float c = WarheadTypeAt(AmmoTypeAt(shaped).warhead).NeutralisationChance();
    const bool weakSpotWarhead = WarheadTypeAt(AmmoTypeAt(shaped).warhead).WeakSpot();
    // The chance of a weak spot is the plate quality's own variation plus a share from the
    // warhead, 0.06 for one that seeks weak spots and 0.008 otherwise. It has to stay below 1 so
    // that the range for a sound plate is not empty.
    const float weakChance = PlateQualityAt(kSlatPlate.quality).variationChance + (weakSpotWarhead ? 0.06f : 0.008f);
    ASSERT_GT(c, 0.0f);
    ASSERT_LT(weakChance, 1.0f);
    struct Case {
        const char* what;
        std::int32_t row;
        const VehicleArmourDef* plate;
        bool extra;
        std::pair<float, float> first;   // the fuse's draw
        std::pair<float, float> second;  // the weak spot's
        // Counted from the seed; -1 means the count is not checked. The live charge on a sound
        // plate makes 6: fuse 2, weak spot 2, spread 2. Without a plate 4 remain, the fuse and the
        // exit plate at 2 each.
        int draws;
        bool inert;
    };
    // Each uniform is two draws; the shaped charge's penetration draws its
    // spread once.
    const Case cases[] = {
        {"shorted, weak spot, exit plate", shaped, &kSlatPlate, true, {0.0f, c}, {0.0f, weakChance}, 10, true},
        {"live, sound plate", shaped, &kSlatPlate, false, {c, 1.0f}, {weakChance, 1.0f}, 6, false},
        {"a kinetic round is never shorted", kinetic, &kSlatPlate, false, {0.0f, c}, {weakChance, 1.0f}, -1, false},
        {"no plate: fuse draw, then the exit", shaped, &kDefaultPlate, true, {0.0f, 1.0f}, {0.0f, 1.0f}, 4, false},
    };
    for (const Case& k : cases) {
        Aim(k.row, At(20.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 300.0f);
        // The seed comes after Aim and directly before the test, because DrawsSince counts every
        // draw made since then.
        const std::uint32_t seed = SeedWithUniforms({k.first, k.second});
        VehicleHitLocation location;
        location.plate = *k.plate;
        VehicleHitRecord record = Record();
        v->PenetrationTest(location, record, k.extra);
        if (k.draws >= 0) EXPECT_EQ(DrawsSince(seed), k.draws) << k.what;
        EXPECT_EQ(round.inert, k.inert) << k.what;
        // With no plate the recorded penetration is 0, and it is this value that the exit plate is
        // later tested against.
        if (k.plate == &kDefaultPlate) EXPECT_EQ(record.penetration, 0.0f) << k.what;
    }
}

TEST(VehiclePenetrationRatio, AKineticRoundThroughKeepsItsShareOfVelocityAndABlastRoundItsEnergy) {
    const std::int32_t kinetic = KineticRow();
    const std::int32_t shaped = ShapedRow(false);
    ASSERT_GT(kinetic, 0);
    ASSERT_GT(shaped, 0);
    struct Case {
        std::int32_t row;
        float penetration;
        float thickness;
        bool spaced;
        bool shorting;
        float ratio;
        float velocityShare;
        float energyShare;
    };
    // At angle 0 the residual is about 0.435. The spaced and shorting case thus expects 0.75 *
    // 0.435 * 0.85, about 0.277 of the energy, where 0.75 is 1 - 100 / 400.
    const float residual = SpacedArmourResidual(0.0f);
    const Case cases[] = {
        {kinetic, 200.0f, 100.0f, false, false, 2.0f, std::pow(0.5f, 0.70710677f), 1.0f},
        {kinetic, 80.0f, 100.0f, false, false, 0.8f, 1.0f, 1.0f},  // stopped: untouched
        {kinetic, 5e6f, 1.0f, false, false, 1000.0f, std::pow(1.0f - 1.0f / 5e6f, 0.70710677f), 1.0f},
        {kinetic, 50.0f, 0.0f, false, false, 1000.0f, 1.0f, 1.0f},  // no plate
        {shaped, 400.0f, 100.0f, false, false, 4.0f, 1.0f, 0.75f},
        {shaped, 400.0f, 100.0f, true, true, 4.0f, 1.0f, 0.75f * residual * 0.85f},
        {shaped, 0.0f, 100.0f, false, false, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // PenetrationRatio changes the round's velocity and the record's energy fraction, so both
        // are made anew for each case.
        Projectile round;
        round.ammunition = c.row;
        round.velocity = Vector3(600.0f, 300.0f, -200.0f);
        VehicleHitRecord record;
        record.projectile = &round;
        record.penetration = c.penetration;
        // The ratio is penetration over thickness, capped at 1000: 5e6 over 1 mm gives 1000, and
        // so does a thickness of 0. For a kinetic round at ratio 2 the velocity is multiplied by
        // 0.5 to the power 0.7071, about 0.61.
        EXPECT_FLOAT_EQ(PenetrationRatio(c.thickness, c.spaced, 0.0f, c.shorting, record), c.ratio) << c.penetration;
        EXPECT_NEAR(round.velocity.x / 600.0f, c.velocityShare, 1e-5f) << c.penetration;
        // Checking a second component shows that the whole vector is scaled, so the round slows
        // without changing course.
        EXPECT_NEAR(round.velocity.z / -200.0f, c.velocityShare, 1e-5f) << c.penetration;
        EXPECT_NEAR(record.energyFraction, c.energyShare, 1e-5f) << c.penetration;
    }
}

TEST(VehiclePenetrationRatio, TheSpacedResidualFollowsItsBandOnEachSideOfEveryEdge) {
    // d = 57 / cos a; each edge in both bands' laws.
    const auto angleFor = [](double d) { return static_cast<float>(std::acos(57.0 / d)); };
    struct Case {
        double d;
        double expected;
    };
    const auto first = [](double d) { return 1.0 + d * (-6.150621e-05 * d - 0.006410755); };
    const auto second = [](double d) {
        return -1.104687e-09 * d * d * d * d + 7.416917e-07 * d * d * d - 0.0001661339 * d * d + 0.01255674 * d +
               0.07915135;
    };
    const auto third = [](double d) { return -0.0004374453 * d + 0.2033333; };
    const auto fourth = [](double d) { return -7.953551e-05 * d + 0.1106061; };
    // The fitted bands meet almost exactly; the first edge and the last are
    // steps of 0.0006 and 0.0008.
    const Case cases[] = {
        {57.0, first(57.0)},       {60.95, first(60.95)},   {60.97, second(60.97)}, {213.3, second(213.3)},
        {213.4, third(213.4)},     {259.0, third(259.0)},   {259.1, fourth(259.1)}, {1379.9, fourth(1379.9)},
        {1380.1, 0.0},
    };
    for (const Case& c : cases) {
        // The tolerance is far smaller than the steps at the first and last edge, so there a value
        // computed with the neighbouring band's law would fail.
        EXPECT_NEAR(SpacedArmourResidual(angleFor(c.d)), c.expected, 5e-5) << c.d;
    }
    // As a float, half of kPi lies slightly past a right angle, so its cosine is a tiny negative
    // number and d is not simply a very large one. The residual still has to be 0.
    EXPECT_FLOAT_EQ(SpacedArmourResidual(kPi / 2.0f), 0.0f) << "edge-on";
}

}  // namespace
