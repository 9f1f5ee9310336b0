// Locating hits on a vehicle's parts: facing, zone, plate and obliquity on
// a box part and on the single-plate layouts, the thickness a plate offers,
// and the range of armour a vehicle shows toward a firing point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/PenetrationModel.h"
#include "platform/Random.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/MadeDataTest.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleArmour.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehiclePartHit.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The library gives obliquities in radians, while plate slopes and the cases are in degrees.
constexpr float kDeg = kPi / 180.0f;

// Builds one plate for the part of the given kind with index 0. Second layer and quality keep
// their defaults, so the thickness offered depends on mm and armour kind alone.
VehicleArmourDef Plate(std::int32_t part, std::int32_t facing, std::int32_t zone, std::int32_t kind, float mm,
                       float slope) {
    VehicleArmourDef p;
    p.part = {part, 0};
    p.facing = facing;
    p.zone = zone;
    p.armourKind = kind;
    p.thickness = mm;
    p.slope = slope;
    p.hardness = 250;
    return p;
}

// A hull of 6 x 3 x 2 m (no model: the hull's box is the part's box) whose
// layout the case chooses, with front, top, right-side and front-left plates
// told apart by their armour kinds.
struct VehicleHitLocationTest : BattleTest {
    VehicleType hullType{};
    Vehicle* vehicle = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        hullType.mounts[0].part = {1, 0};
        // Facings as the cases use them: 1 front, 2 front-left, 3 left, 4 front-right, 5 right, 6
        // rear, 7 top. On the front, zone 1 is the lower and 2 the upper part; on the top, 3 is
        // the front and 4 the rear half. Rear and front-right get no plate on purpose, to reach
        // the default plate.
        hullType.plates[0] = Plate(1, 1, 2, 1, 80.0f, 30.0f);
        hullType.plates[1] = Plate(1, 1, 1, 2, 60.0f, 0.0f);
        hullType.plates[2] = Plate(1, 7, 3, 3, 20.0f, 0.0f);
        hullType.plates[3] = Plate(1, 7, 4, 4, 15.0f, 0.0f);
        hullType.plates[4] = Plate(1, 5, 0, 5, 40.0f, 0.0f);
        // Shares armour kind 3 with the top's front half, so for these two plates the facing has
        // to be checked along with the kind.
        hullType.plates[5] = Plate(1, 2, 0, 3, 70.0f, 0.0f);
        hullType.plates[6] = Plate(1, 3, 0, 6, 45.0f, 0.0f);
        vehicle = new Vehicle();
        vehicle->type = &hullType;
        // Half sizes along the part's axes: +x is the front, +y the left side and +z the top.
        vehicle->hullHalfSize = Vector3(3.0f, 1.5f, 1.0f);
        vehicle->mountStates.resize(1);
    }
    void TearDown() override {
        // The fixture owns this vehicle, and it goes before the base class takes down what was set
        // up ahead of it.
        delete vehicle;
        BattleTest::TearDown();
    }
    // Runs one hit against the hull with the layout asked for. The layout stays in the row
    // afterwards, so a later direct call to LocateHit would still use it. The hit names no model
    // node, which is why the hull's box serves as the part's box.
    VehicleHitLocation Locate(std::int32_t layout, const Vector3& point, const Vector3& direction) {
        hullType.mounts[0].hitLocation = layout;
        VehiclePartHit hit;
        hit.localPoint = point;
        hit.localDirection = direction;
        VehicleHitLocation location;
        vehicle->LocateHit(hit, location);
        return location;
    }
};

// Each case fires one line at the hull and checks what it meets. The rounded cases aim along a
// normal turned by 20 degrees, so an obliquity of 0 proves that the normal was turned; the last
// case fires the same line at a side without rounding and gets the full 20.
TEST_F(VehicleHitLocationTest, BoxHitsFindTheirFacingZonePlateAndObliquity) {
    const float s20 = std::sin(20.0f * kDeg), c20 = std::cos(20.0f * kDeg);
    struct Case {
        const char* name;
        std::int32_t layout;
        Vector3 point;
        Vector3 direction;
        std::int32_t facing;
        std::int32_t zone;
        std::int32_t armourKind;
        float obliquityDeg;
    };
    // Directions need not have unit length: (0.3, 0, -1) onto the flat top gives atan 0.3, or 16.7
    // degrees. The bevel cases aim straight against the corner's normal, (-1.02, -1.08) against
    // (1.02, 1.08), and so meet it at 0. Halfway from the middle to the end, 1.5 of 3 m, a rounded
    // side has turned by half of its 40 degrees.
    const Case cases[] = {
        {"front, upper zone, sloped plate", 17, {3.0f, 0.0f, 0.6f}, {-1.0f, 0.0f, 0.0f}, 1, 2, 1, 30.0f},
        {"front, lower zone", 17, {3.0f, 0.0f, -0.5f}, {-1.0f, 0.0f, 0.0f}, 1, 1, 2, 0.0f},
        {"top, front half", 17, {1.0f, 1.4f, 1.0f}, {0.0f, 0.0f, -1.0f}, 7, 3, 3, 0.0f},
        {"top, rear half", 17, {-0.2f, -1.4f, 1.0f}, {0.0f, 0.0f, -1.0f}, 7, 4, 4, 0.0f},
        {"top, front half at its rear edge", 17, {0.0f, 0.0f, 1.0f}, {0.3f, 0.0f, -1.0f}, 7, 3, 3, 16.7f},
        {"scheme 1 gives the sides no zone", 12, {0.0f, -1.5f, 0.9f}, {0.0f, 1.0f, 0.0f}, 5, 0, 5, 0.0f},
        {"the line misses the grown box: front", 17, {100.0f, 100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1, 1, 2, 0.0f},
        {"no plate for the rear: the default plate", 4, {-3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 6, 0, 7, 0.0f},
        {"front-left bevel", 6, {3.0f, 1.4f, 0.0f}, {-1.02f, -1.08f, 0.0f}, 2, 0, 3, 0.0f},
        {"front-right bevel", 6, {3.0f, -1.4f, 0.0f}, {-1.02f, 0.72f, 0.0f}, 4, 0, 7, 0.0f},
        {"front between the bevels", 6, {3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 1, 0, 1, 30.0f},
        {"right side rounded ahead of the middle", 5, {1.5f, -1.5f, 0.0f}, {-s20, c20, 0.0f}, 5, 0, 5, 0.0f},
        {"left side rounded ahead of the middle", 5, {1.5f, 1.5f, 0.0f}, {-s20, -c20, 0.0f}, 3, 0, 6, 0.0f},
        {"rear rounded toward the left", 9, {-3.0f, 0.75f, 0.0f}, {c20, -s20, 0.0f}, 6, 0, 7, 0.0f},
        {"a side without rounding keeps its normal", 4, {1.5f, -1.5f, 0.0f}, {-s20, c20, 0.0f}, 5, 0, 5, 20.0f},
    };
    for (const Case& c : cases) {
        const VehicleHitLocation at = Locate(c.layout, c.point, c.direction);
        EXPECT_EQ(at.facing, c.facing) << c.name;
        EXPECT_EQ(at.zone, c.zone) << c.name;
        EXPECT_EQ(at.plate.armourKind, c.armourKind) << c.name;
        EXPECT_NEAR(at.obliquity / kDeg, c.obliquityDeg, 0.05f) << c.name;
        EXPECT_EQ(at.mount, 0) << c.name;
        // Compares addresses: the result must point at the vehicle's live mount state and not at a
        // copy.
        EXPECT_EQ(at.mountState, &vehicle->mountStates[0]) << c.name;
    }
}

TEST_F(VehicleHitLocationTest, AHitThroughAnOpenHatchMeetsNoArmourOnACrewCompartment) {
    hullType.mounts[0].hitLocation = 17;
    VehiclePartHit hit;
    hit.localPoint = Vector3(3.0f, 0.0f, 0.6f);
    hit.localDirection = Vector3(-1.0f, 0.0f, 0.0f);
    // The same line met the 80 mm plate of kind 1 in the first box case. With the flag set, the
    // facing is still found but the default plate takes the armour's place.
    hit.interior = true;
    VehicleHitLocation location;
    vehicle->LocateHit(hit, location);
    EXPECT_EQ(location.facing, 1);
    EXPECT_EQ(location.plate.armourKind, kDefaultPlate.armourKind);
    EXPECT_EQ(EffectivePlateThickness(location.plate), 0.0f);
}

TEST_F(VehicleHitLocationTest, ARestYawTurnsTheHitIntoThePartsOwnFrame) {
    // A part modelled turned 90 degrees: a hit on its model's +y face is a
    // hit on its front.
    hullType.mounts[0].restYaw = 90.0f;
    // Turned by the rest yaw, the point 3 m out along the model's y lies 3 m out along the part's
    // x, on the front face. Its height of -0.5 does not change, hence the lower zone.
    const VehicleHitLocation turned = Locate(17, Vector3(0.0f, 3.0f, -0.5f), Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(turned.facing, 1);
    EXPECT_EQ(turned.zone, 1);
    EXPECT_NEAR(turned.obliquity, 0.0f, 1e-4f);
    hullType.mounts[0].restYaw = 0.0f;
    // The counter-check: without the rest yaw, the same direction strikes the left side.
    EXPECT_EQ(Locate(17, Vector3(0.0f, 1.5f, -0.5f), Vector3(0.0f, -1.0f, 0.0f)).facing, 3);
}

// These layouts ignore where the part was struck. Facing and zone come out as 0, and the first
// plate listed for the part is taken, whatever facing it was listed under.
TEST_F(VehicleHitLocationTest, SingleLayoutPartsTakeTheFirstPlateAndTheCompoundObliquity) {
    struct Case {
        const char* name;
        std::int32_t layout;
        Vector3 direction;
        float obliquityDeg;
    };
    // The plate's slope of 30 degrees combined with a line that has 0.8 of its length along the
    // plate's normal: cos 30 * 0.8 is about 0.693, an angle of about 46.1 degrees. Layout 1 takes
    // that share from y and layout 2 from x.
    const float compound = std::acos(std::cos(30.0f * kDeg) * 0.8f) / kDeg;
    // The fixed plate gives 0 although its slope is 30 degrees and the line is slanted. In the
    // third case the line falls about 84 degrees from level, and the result stops at 45.
    const Case cases[] = {
        {"fixed plate", 0, {0.6f, 0.8f, 0.0f}, 0.0f},
        {"side-on, slanted across", 1, {0.6f, 0.8f, 0.0f}, compound},
        {"side-on, the vertical angle held to 45 degrees", 1, {0.0f, 0.1f, -1.0f}, 45.0f},
        {"end-on, slanted across", 2, {-0.8f, 0.6f, 0.0f}, compound},
    };
    for (const Case& c : cases) {
        const VehicleHitLocation at = Locate(c.layout, Vector3(0.0f, 0.0f, 0.0f), c.direction);
        EXPECT_EQ(at.facing, 0) << c.name;
        EXPECT_EQ(at.zone, 0) << c.name;
        EXPECT_EQ(at.plate.armourKind, 1) << c.name;
        EXPECT_NEAR(at.obliquity / kDeg, c.obliquityDeg, 0.05f) << c.name;
    }
}

TEST_F(VehicleHitLocationTest, ARoundedPartDrawsItsSlopeOnlyWhenTheLineMissesItsBox) {
    // Entered: the slope scales with the height of the hit, no draw.
    const std::uint32_t before = RandomState();
    const VehicleHitLocation entered = Locate(3, Vector3(3.0f, 0.0f, 0.5f), Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(RandomState(), before);
    // The hit lies at 0.5 of a half height of 1, so half of the 30 degree slope applies.
    EXPECT_NEAR(entered.obliquity / kDeg, 15.0f, 0.05f);

    // Missed: |slope| x (2u - 1) with one uniform value.
    SeedRandom(99);
    const float u = RandomUniform();
    const std::uint32_t afterOne = RandomState();
    // Seeded again so that LocateHit draws the value just read into u. Ending in the state noted
    // after one draw proves that it took exactly one.
    SeedRandom(99);
    const VehicleHitLocation missed = Locate(3, Vector3(100.0f, 100.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(RandomState(), afterOne);
    // The draw spreads the slope evenly from -30 to 30 degrees and the sign is dropped: a u of
    // 0.75 would give 15 degrees, and 0.5 would give 0.
    EXPECT_NEAR(missed.obliquity / kDeg, std::fabs(30.0f * (2.0f * u - 1.0f)), 0.05f);
}

TEST(VehicleArmourPlates, EffectiveThicknessOfLayersKindsAndQualities) {
    struct Case {
        const char* name;
        float t1;
        float t2;
        std::int32_t kind;
        std::int32_t quality;
        float expected;
    };
    // The mean of two estimates for two 50 mm layers: the power law gives about 82 mm and the
    // plain sum 100 mm, together about 91 mm. Face-hardened armour then multiplies this by 1.22,
    // to about 111 mm.
    const float layered = (std::pow(2.0f * std::pow(50.0f, 1.4f), 0.714f) + 100.0f) * 0.5f;
    const Case cases[] = {
        {"one layer", 50.0f, 0.0f, 7, 0, 50.0f},
        {"a second layer as thick: about 1.82 t", 50.0f, 50.0f, 7, 0, layered},
        {"face-hardened layers", 50.0f, 50.0f, 8, 0, layered * 1.22f},
        {"a lesser quality", 50.0f, 0.0f, 7, 3, 45.0f},
        {"the default plate", 0.0f, 0.0f, 7, 0, 0.0f},
    };
    for (const Case& c : cases) {
        VehicleArmourDef plate;
        plate.thickness = c.t1;
        plate.spacedThickness = c.t2;
        plate.armourKind = c.kind;
        plate.quality = c.quality;
        EXPECT_NEAR(EffectivePlateThickness(plate), c.expected, 1e-3f) << c.name;
    }
    // Guards the expected value itself, which the test works out by formula: 91 / 50 is about
    // 1.82.
    EXPECT_NEAR(layered / 50.0f, 1.82f, 0.005f);
}

// The list is searched from the front and the first match wins. Facing 0 or zone 0 matches
// everything, both in the plate and in the question.
TEST(VehicleArmourPlates, FindArmourPlateMatchesPartFacingAndZone) {
    VehicleType t{};
    t.mounts[0].part = {1, 0};
    t.mounts[1].part = {2, 0};
    t.plates[0] = Plate(2, 0, 0, 3, 90.0f, 0.0f);
    t.plates[1] = Plate(1, 1, 2, 1, 80.0f, 0.0f);
    t.plates[2] = Plate(1, 1, 0, 2, 60.0f, 0.0f);
    // An empty slot ends nothing but never matches.
    t.plates[4] = Plate(1, 6, 0, 4, 20.0f, 0.0f);
    EXPECT_EQ(FindArmourPlate(t, 0, 1, 2).armourKind, 1);
    // Zone 1 is not listed for the front, so the plate listed with zone 0 answers for it.
    EXPECT_EQ(FindArmourPlate(t, 0, 1, 1).armourKind, 2);
    // Asked without facing or zone, the first plate listed for the part is the answer, even though
    // that plate has both.
    EXPECT_EQ(FindArmourPlate(t, 0, 0, 0).armourKind, 1);
    // Slot 3 was left empty, so finding slot 4 shows that the search goes on past a gap.
    EXPECT_EQ(FindArmourPlate(t, 0, 6, 1).armourKind, 4);
    EXPECT_EQ(FindArmourPlate(t, 1, 5, 1).armourKind, 3);
    // Compares addresses, because a plate that merely had the same values would not prove that the
    // shared default was returned.
    EXPECT_EQ(&FindArmourPlate(t, 0, 5, 0), &kDefaultPlate);
    EXPECT_EQ(&FindArmourPlate(t, 12, 1, 0), &kDefaultPlate);
    // The form that takes a type row instead of a type; a negative row leads to the default as
    // well.
    EXPECT_EQ(&FindArmourPlate(-1, 0, 1, 0), &kDefaultPlate);
}

// Calls the two helpers directly, with a point on the part and the full length of 6 and width of
// 3.
TEST(VehicleArmourPlates, BevelAndRoundingTurnTheNormal) {
    const ArmourLayout& bevelled = kArmourLayouts[6];
    std::int32_t facing = 3;
    Vector3 normal(0.0f, 0.0f, 0.0f);
    // On the left side behind the bevel's side end: still the side.
    ApplyCornerBevel(bevelled, 1.0f, 1.5f, 6.0f, 3.0f, facing, normal);
    EXPECT_EQ(facing, 3);
    // On the left side inside the bevel: the corner.
    facing = 3;
    ApplyCornerBevel(bevelled, 2.5f, 1.5f, 6.0f, 3.0f, facing, normal);
    EXPECT_EQ(facing, 2);
    // The corner's normal is made from the cuts, 0.34 of the width and 0.18 of the length: (1.02,
    // 1.08). It is not of unit length, so whoever uses it has to allow for that.
    EXPECT_NEAR(normal.x, 0.34f * 3.0f, 1e-5f);
    EXPECT_NEAR(normal.y, 0.18f * 6.0f, 1e-5f);
    // A rear hit is never a corner.
    facing = 6;
    ApplyCornerBevel(bevelled, 3.0f, 1.4f, 6.0f, 3.0f, facing, normal);
    EXPECT_EQ(facing, 6);

    // At the very front end, 3 m from the middle of a 6 m part, the side's normal has turned the
    // full 40 degrees toward the front. The turn is level, so the 0.5 in z has to survive it.
    Vector3 right(0.0f, -1.0f, 0.5f);
    TurnNormalAlongPart(5, 3.0f, 6.0f, right);
    EXPECT_NEAR(right.x, std::sin(40.0f * kDeg), 1e-5f);
    EXPECT_NEAR(right.y, -std::cos(40.0f * kDeg), 1e-5f);
    EXPECT_EQ(right.z, 0.5f);
}

// The range of armour toward a point: the hull's and the turret's plates
// that face it, evaluated last listed first.
struct VehicleArmourRangeTest : VehicleHitLocationTest {
    // Passes the same 0 and 20.0 that the tests hand to WarheadObliquityFactor for their expected
    // values; a change here has to be made there too.
    bool Range(const Vector3& point, bool top, ArmourValue& thick, ArmourValue& thin) {
        return vehicle->ArmourRange(point, top, 0, 20.0f, thick, thin);
    }
};

TEST_F(VehicleArmourRangeTest, EqualPlatesGiveTheOneListedLastAndAMissingTurretTakesNoPart) {
    hullType.mounts[0].hitLocation = 17;
    // Upper and lower front plates alike but for their kinds.
    hullType.plates[0] = Plate(1, 1, 2, 1, 50.0f, 0.0f);
    hullType.plates[1] = Plate(1, 1, 1, 2, 50.0f, 0.0f);
    ArmourValue thick, thin;
    // The thicknesses reported are already multiplied by this factor, even for a plate met
    // squarely.
    const float factor = WarheadObliquityFactor(0, 20.0f, 0.0f);
    // The point is 5 m aside at a distance of 100 m, about 3 degrees off the front. That is too
    // little to bring in the side, whose 40 mm would otherwise be the thinnest.
    EXPECT_TRUE(Range(Vector3(100.0f, 5.0f, 0.0f), false, thick, thin));
    // Plate 1 is looked at before plate 0, and an equally thick one does not replace it, neither
    // as thickest nor as thinnest.
    EXPECT_EQ(thick.armourKind, 2);
    EXPECT_EQ(thin.armourKind, 2);
    EXPECT_NEAR(thick.thickness, 50.0f * factor, 1e-3f);

    // From the side the right side's 40 mm plate at its slope alone.
    EXPECT_TRUE(Range(Vector3(0.0f, -100.0f, 0.0f), false, thick, thin));
    EXPECT_EQ(thin.armourKind, 5);
    EXPECT_NEAR(thin.thickness, 40.0f * factor, 1e-3f);

    // Behind: no rear plate, 0 mm.
    EXPECT_FALSE(Range(Vector3(-100.0f, 0.0f, 0.0f), false, thick, thin));
    EXPECT_EQ(thin.armourKind, 7);
    EXPECT_EQ(thin.thickness, 0.0f);

    // From above: the top's two halves, thickest and thinnest.
    EXPECT_TRUE(Range(Vector3(100.0f, 0.0f, 0.0f), true, thick, thin));
    EXPECT_EQ(thick.armourKind, 3);
    EXPECT_EQ(thin.armourKind, 4);
}

TEST_F(VehicleArmourRangeTest, AFrontCornerShowsTheSideAtItsHorizontalAngle) {
    hullType.mounts[0].hitLocation = 4;
    hullType.plates[0] = Plate(1, 1, 0, 1, 80.0f, 0.0f);
    ArmourValue thick, thin;
    // 30 degrees off the front: the side at 60 degrees.
    const Vector3 point(100.0f * std::cos(30.0f * kDeg), -100.0f * std::sin(30.0f * kDeg), 0.0f);
    EXPECT_TRUE(Range(point, false, thick, thin));
    EXPECT_EQ(thin.armourKind, 1);
    // The front is reckoned at 0 degrees although the line comes from 30 degrees aside; only the
    // side is given its angle.
    EXPECT_NEAR(thin.thickness, 80.0f * WarheadObliquityFactor(0, 20.0f, 0.0f), 1e-3f);
    // The side's 40 mm comes out above the front's 80 mm, so the slant must more than double what
    // it offers.
    EXPECT_EQ(thick.armourKind, 5);
    EXPECT_NEAR(thick.thickness, 40.0f * WarheadObliquityFactor(0, 20.0f, 60.0f), 1e-2f);
    EXPECT_GT(WarheadObliquityFactor(0, 20.0f, 60.0f), 1.0f);
}

TEST_F(VehicleArmourRangeTest, AThickerTurretReplacesTheHullsThickest) {
    hullType.mounts[0].hitLocation = 4;
    hullType.mounts[1].part = {2, 0};
    // Names the hull as the part that carries the turret. The turret's single plate is listed with
    // facing 0 and so answers from every direction.
    hullType.mounts[1].parent = {1, 0};
    hullType.mounts[1].hitLocation = 0;
    hullType.plates[7] = Plate(2, 0, 0, 9, 150.0f, 0.0f);
    vehicle->mountStates.resize(2);
    // Ties the second live mount to row 1 of the type's mounts.
    vehicle->mountStates[1].definition = 1;
    ArmourValue thick, thin;
    EXPECT_TRUE(Range(Vector3(0.0f, -100.0f, 0.0f), false, thick, thin));
    EXPECT_EQ(thick.armourKind, 9);
    // The turret's 150 mm takes over the thickest only; the hull's 40 mm stays the thinnest.
    EXPECT_EQ(thin.armourKind, 5);
}

// The data maker's tank: hits on the parts of its hit model find their
// mounts and the type's plates.
using MadeVehicleHitLocationTest = MadeDataTest;

// Unlike the tests above, the hits carry a node of the tank's own model, so the mount is found
// from the node and the box comes from its mesh.
TEST_F(MadeVehicleHitLocationTest, HitsOnTheTanksHullAndTurretFindTheirMountsAndPlates) {
    ClearIdRegistries();
    ResetRandom();
    // The battle has to exist before the tank is added, since the helper is not handed one and
    // must find it by itself.
    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    constexpr std::int32_t kTankRow = 1;
    Vehicle* tank = AddTypedVehicle(0, kTankRow, Vector3(50.0f, 50.0f, 0.0f));
    const std::int32_t level = tank->HitLevelOfDetail();
    ASSERT_EQ(level, 1);
    struct Case {
        const char* name;
        std::int32_t mount;
        bool top;
        std::int32_t facing;
        std::int32_t zone;
    };
    const Case cases[] = {
        {"turret front", 1, false, 1, 0},
        {"hull top, front half", 0, true, 7, 3},
    };
    for (const Case& c : cases) {
        ModelNode* node = tank->lodModels[static_cast<std::size_t>(level)].mountNodes[static_cast<std::size_t>(c.mount)];
        // These two checks stop the test before the node or its mesh is followed through a null
        // pointer.
        ASSERT_NE(node, nullptr) << c.name;
        ASSERT_NE(node->CurrentMesh(), nullptr) << c.name;
        const AxisBox& box = node->CurrentMesh()->nodeBounds.axisBox;
        const Vector3 centre((box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f, (box.zmin + box.zmax) * 0.5f);
        VehiclePartHit hit;
        hit.node = node;
        if (c.top) {
            // A quarter of the length ahead of the centre is the middle of the front half, well
            // away from the line between the two zones. On a box 6 m long that is 1.5 m.
            hit.localPoint = Vector3(centre.x + 0.25f * (box.xmax - box.xmin), centre.y, box.zmax);
            hit.localDirection = Vector3(0.0f, 0.0f, -1.0f);
        } else {
            hit.localPoint = Vector3(box.xmax, centre.y, centre.z - 0.1f * (box.zmax - box.zmin));
            hit.localDirection = Vector3(-1.0f, 0.0f, 0.0f);
        }
        VehicleHitLocation at;
        tank->LocateHit(hit, at);
        EXPECT_EQ(at.mount, c.mount) << c.name;
        EXPECT_EQ(at.mountState, &tank->mountStates[static_cast<std::size_t>(c.mount)]) << c.name;
        EXPECT_EQ(at.facing, c.facing) << c.name;
        EXPECT_EQ(at.zone, c.zone) << c.name;
        const VehicleArmourDef& plate = FindArmourPlate(kTankRow, c.mount, c.facing, c.zone);
        EXPECT_EQ(at.plate.armourKind, plate.armourKind) << c.name;
        EXPECT_EQ(at.plate.thickness, plate.thickness) << c.name;
        // The default plate would pass the two comparisons above if neither search found anything,
        // but it offers 0 mm and fails here.
        EXPECT_GT(EffectivePlateThickness(at.plate), 0.0f) << c.name << ": the tank is armoured there";
        // The line straight down meets the top squarely. The level line meets the turret's front
        // at that plate's own slope.
        const float expected = c.top ? 0.0f : plate.slope * kDeg;
        EXPECT_NEAR(at.obliquity, expected, 1e-4f) << c.name;
    }
    battle.reset();
    // The global pointer is cleared once the battle is gone, so that nothing run later follows it
    // to a destroyed battle.
    gBattle = nullptr;
    ClearIdRegistries();
}

}  // namespace
