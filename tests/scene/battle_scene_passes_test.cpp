// The battle's scene passes without GL: which lists each pass draws and in
// which order, the shadow depth pass's range limits and vehicle offsets,
// the soldiers split between the passes, the spent casings' range, the
// replay copies in replay phases and the props' draw distance, all through
// a recording scene output.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattlePhases.h"
#include "battle/DebrisBurst.h"
#include "battle/ObjectPool.h"
#include "combat/ExplosiveCharge.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/RubblePile.h"
#include "combat/SpentCasing.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/FlavorPlacement.h"
#include "scene/SceneVisibility.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/RecordingSceneOutput.h"
#include "turns/ReplayCopies.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

using Log = std::vector<std::string>;

// A soldier the test puts inside or outside a building.
class PlacedSoldier final : public Soldier {
public:
    // The answer is the same whether or not an exact test is asked for, so a case depends on the
    // flag alone.
    bool IsInBuilding(bool /*exact*/) override { return inside; }
    bool inside = false;
};

// The map's own drawing, recorded into the same log.
class LoggedMap final : public BattleMap {
public:
    // The log is the scene output's own, held by reference, so walls, trees and decorations fall
    // into one sequence with the objects and their relative order can be compared.
    explicit LoggedMap(Log& log) : BattleMap(1, 1, nullptr), log_(log) {}
    void DrawWalls() override { log_.push_back("walls"); }
    void DrawTrees(std::int32_t pass) override { log_.push_back("trees " + std::to_string(pass)); }
    void DrawFlavorObjects() override { log_.push_back("decorations"); }

private:
    Log& log_;
};

// Puts a recording output, a logging map and a camera into the battle. Tests add named objects
// along the view axis, run a pass or a single draw method, and compare the log. The output's mode,
// rangeSquared and offset stand in for the shadow renderer's state and are set by the tests
// themselves.
struct ScenePasses : BattleTest {
    RecordingSceneOutput output;
    PerspectiveCamera camera;
    std::int32_t savedVendor = 0;
    PlacedSoldier* soldier = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // Tests overwrite this global, so its value is kept here and put back in TearDown.
        savedVendor = gGlVendor;
        battle->sceneOutput = &output;
        battle->map = new LoggedMap(output.log);
        // Looking east along y = 0 from 2 m up.
        camera.nearDistance = 1.0f;
        camera.farDistance = 1000.0f;
        camera.SetEye(0.0f, 0.0f, 2.0f);
        camera.SetDirection(Vector3{1.0f, 0.0f, 0.0f}, nullptr);
        // The frustum is taken from the eye, direction and distances set above, so it has to be
        // extracted after them and again if a test moves the camera.
        camera.ExtractFrustum();
        battle->camera = &camera;
        // The camera is given to both the battle and the environment. Object drawing needs the
        // environment's one: with it cleared, pass 2 draws nothing.
        environment.SetCurrentCamera(&camera);
    }
    void TearDown() override {
        // The camera is a member of this fixture, so the environment must let go of it before the
        // fixture is torn down.
        environment.SetCurrentCamera(nullptr);
        gGlVendor = savedVendor;
        BattleTest::TearDown();
    }

    // Objects go on the line y = 0 at the eye's height of 2 m, so the distance from the eye is
    // simply x. The name is registered under the WorldObject pointer, whatever the concrete type,
    // and the bounds are a sphere of 0.5 m.
    template <class T>
    T* Place(T* object, const std::string& name, float x) {
        object->position = Vector3{x, 0.0f, 2.0f};
        object->bounds = Sphere(object->position, 0.5f);
        output.Name(static_cast<WorldObject*>(object), name);
        return object;
    }
    // The damage state is set before the building is added, because adding decides which list it
    // joins. A building turned to rubble afterwards stays among the standing ones.
    Building* AddBuilding(const std::string& name, float x, bool collapsed) {
        auto* building = new Building(static_cast<std::int32_t>(battle->lists.buildings.size()));
        if (collapsed) building->damageState = Building::kRubbleState;
        Place(building, name, x);
        battle->AddBuilding(building);
        return building;
    }
    Vehicle* AddVehicle(const std::string& name, float x) {
        auto* vehicle = new Vehicle;
        battle->AddVehicle(vehicle);
        return Place(vehicle, name, x);
    }
    FlavorObject* AddProp(const std::string& name, float x) {
        FlavorPlacement rock;
        rock.kind = 15;
        auto* prop = new FlavorObject(rock, x, 0.0f, nullptr);
        battle->lists.props.Append(prop, &DestroyListed<FlavorObject>);
        return Place(prop, name, x);
    }
    Minefield* AddMinefield(const std::string& name, float x) {
        auto* minefield = new Minefield;
        battle->AddMinefield(minefield);
        return Place(minefield, name, x);
    }
    Ied* AddIed(const std::string& name, float x) {
        auto* ied = new Ied(true);
        battle->SetIedArmed(true, ied);
        return Place(ied, name, x);
    }
    // There is no call to add the soldier to a list of the battle; making it active is the step
    // that gets it drawn.
    PlacedSoldier* AddSoldier(const std::string& name, float x) {
        auto* placed = new PlacedSoldier;
        placed->SetActive(true);
        return Place(placed, name, x);
    }
    // The mount comes with its weapon. The weapon is added as an item and the mount is activated
    // separately, since it is the mount that the passes draw.
    WeaponMount* AddMount(const std::string& name, float x) {
        auto* weapon = new Weapon(true);
        battle->AddItem(weapon);
        battle->SetWeaponMountActive(true, weapon->GetMount());
        return Place(weapon->GetMount(), name, x);
    }
    RubblePile* AddRubble(const std::string& name, float x) {
        return Place(battle->AddRubble(Vector3{x, 0.0f, 2.0f}, false, nullptr, nullptr), name, x);
    }

    // One object in every list, 20 m or more ahead of the camera.
    void FillEveryList() {
        AddBuilding("building", 40.0f, false);
        AddBuilding("collapsed", 41.0f, true);
        AddRubble("rubble", 42.0f);
        AddVehicle("vehicle", 43.0f);
        AddProp("prop", 44.0f);
        AddMinefield("minefield", 45.0f);
        AddIed("ied", 46.0f);
        // Kept so that a test can move this soldier in and out of a building between passes.
        soldier = AddSoldier("soldier", 47.0f);
        AddMount("mount", 48.0f);
        // Charges, casings and projectiles are built in place in slots taken from the battle's
        // pools. The debris burst comes from the heap instead, so it is appended with a function
        // that destroys it.
        battle->charges.Append(Place(new (battle->chargePool->TakeSlot()) ExplosiveCharge(), "charge", 49.0f));
        battle->casings.Append(Place(new (battle->casingPool->TakeSlot()) SpentCasing(), "casing", 50.0f));
        battle->lists.explosionEffects.Append(
            Place(new DebrisBurst(0, 1.0f, Vector3{51.0f, 0.0f, 2.0f}), "debris", 51.0f), &DestroyListed<DebrisBurst>);
        battle->projectiles.Append(Place(new (battle->projectilePool->TakeSlot()) Projectile(), "projectile", 52.0f));
    }
    // The log is emptied first and returned by value, so each result holds one pass only and
    // survives the next call.
    Log Pass(std::int32_t pass) {
        output.log.clear();
        battle->DrawScenePass(pass, nullptr);
        return output.log;
    }
};

// One row of the pass table: the pass number, whether shadows are on, the value for gGlVendor,
// whether the soldier is inside a building, and the exact log expected.
struct PassCase {
    std::int32_t pass;
    bool shadows;
    std::int32_t vendor;
    bool soldierInside;
    Log drawn;
};

// Pass 1 draws the vehicle between its offset and the restored one.
const Log kDepthWith{"trees 1", "walls",  "collapsed", "rubble",  "offset 52", "vehicle", "offset 0",
                     "prop",    "minefield", "ied",    "soldier", "mount",     "building"};
// The vehicle stands 43 m from the eye with a near distance of 1 m, so its offset is 43 x 1.2 / 1
// + 0.5 = 52.1, cut to 52. The soldier is missing because he is inside a building.
const Log kDepthWithout{"trees 1", "walls", "collapsed", "rubble", "offset 52", "vehicle", "offset 0",
                        "prop",    "minefield", "ied",    "mount",  "building"};
// Debris, projectiles and decorations are drawn between lighting off and on, and the trees come
// last. The soldier, if drawn, falls between the buildings and the mounts.
Log FinalPass(bool withSoldier) {
    Log log{"walls", "minefield", "ied", "building"};
    if (withSoldier) log.push_back("soldier");
    for (const char* s : {"mount", "charge", "casing", "lighting off", "debris", "projectile", "decorations",
                          "lighting on -1", "trees 0"}) {
        log.push_back(s);
    }
    return log;
}

TEST_F(ScenePasses, EachPassDrawsItsListsInOrder) {
    const PassCase cases[] = {
        // Without shadows the mode stays 0: pass 2 draws the receivers but no
        // infantry, pass 0 every soldier.
        {2, false, 0, false, {"collapsed", "rubble", "vehicle", "prop"}},
        {2, false, 1, true, {"collapsed", "rubble", "vehicle", "prop"}},
        {0, false, 0, true, FinalPass(true)},
        {0, false, 1, true, FinalPass(true)},
        {0, false, 1, false, FinalPass(true)},
        // With shadows: soldiers outside buildings cast shadows; on vendor
        // class 1 they receive them in pass 2 and those inside are drawn in
        // pass 0; elsewhere every soldier is drawn in pass 0. Mounts draw in
        // passes 2 and 0.
        {1, true, 0, false, kDepthWith},
        {1, true, 0, true, kDepthWithout},
        {1, true, 1, false, kDepthWith},
        {2, true, 0, false, {"collapsed", "rubble", "vehicle", "prop", "mount"}},
        {2, true, 1, false, {"collapsed", "rubble", "vehicle", "prop", "soldier", "mount"}},
        {2, true, 1, true, {"collapsed", "rubble", "vehicle", "prop", "mount"}},
        {0, true, 0, false, FinalPass(true)},
        {0, true, 0, true, FinalPass(true)},
        {0, true, 1, false, FinalPass(false)},
        {0, true, 1, true, FinalPass(true)},
        // Any other pass draws nothing.
        {3, true, 1, false, {}},
        {-1, false, 0, false, {}},
    };
    FillEveryList();
    // A range of 1000 m takes in everything, as the farthest object is at 52 m, so the table tests
    // order and not distance.
    output.rangeSquared = 1.0e6f;
    for (const PassCase& c : cases) {
        battle->shadowsActive = c.shadows;
        // The output is in mode 1 or 2 only during the matching pass with shadows on. Pass 0, and
        // any pass without shadows, runs in mode 0.
        output.mode = c.shadows && (c.pass == 1 || c.pass == 2) ? c.pass : 0;
        gGlVendor = c.vendor;
        soldier->inside = c.soldierInside;
        // Pass 2's light set-up in daylight sets no light.
        EXPECT_EQ(Pass(c.pass), c.drawn) << "pass " << c.pass << " shadows " << c.shadows << " vendor " << c.vendor
                                        << " inside " << c.soldierInside;
    }
    // A pick draws every soldier in the pass it runs in.
    gPicking = true;
    battle->shadowsActive = true;
    output.mode = 0;
    gGlVendor = 1;
    soldier->inside = false;
    // With these same settings and no pick, pass 0 leaves out the soldier because pass 2 has drawn
    // him. Picking brings him back.
    EXPECT_EQ(Pass(0), FinalPass(true));
    ResetCameraFlags();
}

// The reaches give the factors: 20 m is sqrt(100 x 4), 13 m is sqrt(100 x 1.69), 12 m is sqrt(100
// x 1.44) and 11 m is sqrt(100 x 1.21). The limit itself counts as within range.
TEST_F(ScenePasses, TheDepthPassDrawsEachListWithinItsRange) {
    // A shadow range of 10 m: each list reaches sqrt(100 x factor) from the
    // main camera's eye, and no farther.
    struct RangeCase {
        const char* name;
        float reach;  // metres
        // The lambdas capture nothing and get the fixture as an argument, so one table can call a
        // different Add method for each row.
        std::function<void(ScenePasses&, const std::string&, float)> add;
    };
    const RangeCase cases[] = {
        {"building", 20.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddBuilding(n, x, false); }},
        {"collapsed", 13.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddBuilding(n, x, true); }},
        {"rubble", 11.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddRubble(n, x); }},
        {"vehicle", 13.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddVehicle(n, x); }},
        {"prop", 20.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddProp(n, x); }},
        {"minefield", 12.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddMinefield(n, x); }},
        {"ied", 12.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddIed(n, x); }},
        {"soldier", 12.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddSoldier(n, x); }},
        {"mount", 12.0f, [](ScenePasses& t, const std::string& n, float x) { t.AddMount(n, x); }},
    };
    // Each list's object at exactly its reach from the eye, and one 1 cm
    // beyond.
    for (const RangeCase& c : cases) {
        c.add(*this, std::string(c.name) + " at", c.reach);
        c.add(*this, std::string(c.name) + " beyond", c.reach + 0.01f);
    }
    output.rangeSquared = 100.0f;
    output.mode = 1;
    battle->shadowsActive = true;
    Log drawn;
    for (const std::string& entry : Pass(1)) {
        // Only the placed objects carry these suffixes, so the walls, trees and vehicle offsets
        // drop out of the comparison.
        if (entry.find(" at") != std::string::npos || entry.find(" beyond") != std::string::npos) {
            drawn.push_back(entry);
        }
    }
    // This is the order of drawing, not of adding: standing buildings were added first but are
    // drawn last.
    const Log expected{"collapsed at", "rubble at", "vehicle at", "prop at",  "minefield at",
                       "ied at",       "soldier at", "mount at",  "building at"};
    EXPECT_EQ(drawn, expected);
}

TEST_F(ScenePasses, ObjectsOutsideTheViewOrWithoutACameraAreNotDrawn) {
    AddVehicle("ahead", 30.0f);
    // AddVehicle first puts it at the eye; the outer Place then moves it 30 m behind the camera.
    Place(AddVehicle("behind", 0.0f), "behind", -30.0f);
    Vehicle* wide = AddVehicle("straddling", 0.0f);
    wide->position = Vector3{0.0f, 0.0f, 2.0f};
    // A sphere of 3 m around the eye crosses the near plane at 1 m, so it is neither fully inside
    // nor fully outside the view.
    wide->bounds = Sphere(wide->position, 3.0f);  // partial: its own test decides (the base says yes)
    EXPECT_EQ(Pass(2), (Log{"ahead", "straddling"}));
    environment.SetCurrentCamera(nullptr);
    EXPECT_EQ(Pass(2), Log{});
}

TEST_F(ScenePasses, TheDepthPassOffsetsVehiclesFromTheMainEyeAndRestoresTheOffset) {
    AddVehicle("at the eye", 0.0f)->position = camera.eye;
    // The sphere must reach past the near plane, or a vehicle at the eye would be culled before
    // its offset is set.
    battle->lists.vehicles[0]->bounds = Sphere(camera.eye, 2.0f);
    AddVehicle("100 m", 100.0f);
    output.mode = 1;
    output.rangeSquared = 1.0e6f;
    output.offset = 0;
    battle->DrawVehicles();
    // 100 x 1.2 / 1 + 0.5; at the eye still 1; the saved 0 switches the
    // offset fill off again.
    EXPECT_EQ(output.log, (Log{"offset 1", "at the eye", "offset 120", "100 m", "offset 0"}));

    output.log.clear();
    output.offset = 12;
    // The offset is divided by the near distance: 100 x 1.2 / 4 + 0.5 = 30.5, cut to 30. At the
    // eye the sum is 0.5, which would cut to 0, so 1 is the least offset. The last entry restores
    // the saved 12.
    camera.nearDistance = 4.0f;
    battle->DrawVehicles();
    EXPECT_EQ(output.log, (Log{"offset 1", "at the eye", "offset 30", "100 m", "offset 12"}));

    // Outside the depth pass the offset is left alone.
    output.log.clear();
    output.mode = 2;
    battle->DrawVehicles();
    EXPECT_EQ(output.log, (Log{"at the eye", "100 m"}));
}

TEST_F(ScenePasses, BurningVehiclesAndNearBuildingsAreListedForTheFrame) {
    AddVehicle("cold", 20.0f);
    AddVehicle("burning", 21.0f)->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    battle->DrawVehicles();
    ASSERT_EQ(battle->burningVehicles.size(), 1u);
    // The burning vehicle was added second, so it is at index 1 of the list.
    EXPECT_EQ(battle->burningVehicles[0], battle->lists.vehicles[1]);
    battle->lists.vehicles[1]->PutOutFires();
    battle->DrawVehicles();
    EXPECT_TRUE(battle->burningVehicles.empty()) << "emptied by every call";

    Building* near = AddBuilding("near", 30.0f, false);
    Building* far = AddBuilding("far", 400.0f, false);
    // Collapsed in this step, not yet moved to the collapsed list.
    Building* ruin = AddBuilding("ruin", 31.0f, false);
    // Set after AddBuilding, so the ruin is still in the standing list. It is drawn with the
    // others but must not be listed as near, although it is only 31 m away.
    ruin->damageState = Building::kRubbleState;
    output.log.clear();
    battle->DrawBuildings();
    EXPECT_EQ(output.log, (Log{"near", "far", "ruin"}));
    EXPECT_EQ(battle->nearBuildings, (std::vector<Building*>{near}));
    (void)far;
    // Each final pass lists its own frame's.
    battle->DrawScenePass(0, nullptr);
    // The second pass must not add the same building again, so one entry after two passes shows
    // that the list starts empty each time.
    battle->DrawScenePass(0, nullptr);
    EXPECT_EQ(battle->nearBuildings, (std::vector<Building*>{near}));
    // Not in the shadowed pass, nor listed in the depth pass.
    battle->nearBuildings.clear();
    output.log.clear();
    output.mode = 2;
    battle->DrawBuildings();
    output.mode = 1;
    output.rangeSquared = 1.0e6f;
    battle->DrawBuildings();
    // Two calls but one set of names: mode 2 draws no standing buildings and mode 1 draws all
    // three. The far one at 400 m is well inside the 1000 m range.
    EXPECT_EQ(output.log, (Log{"near", "far", "ruin"}));
    EXPECT_TRUE(battle->nearBuildings.empty());
}

TEST_F(ScenePasses, CasingsAreDrawnWithin75Metres) {
    battle->casings.Append(Place(new (battle->casingPool->TakeSlot()) SpentCasing(), "75 m", 75.0f));
    battle->casings.Append(Place(new (battle->casingPool->TakeSlot()) SpentCasing(), "80 m", 80.0f));
    battle->DrawChargesAndCasings();
    // The limit includes 75 m itself. Both casings are in view, so only the distance drops the
    // second.
    EXPECT_EQ(output.log, Log{"75 m"});
}

// The live charge and projectile stay in their lists but must not be drawn in a replay phase. The
// casing has no replay copy and is still drawn, between the two copies, since charges and casings
// share one method.
TEST_F(ScenePasses, ReplayPhasesDrawOnlyTheReplayCopies) {
    FillEveryList();
    ReplayCopyStart start;
    start.position = Vector3{60.0f, 0.0f, 2.0f};
    start.id = 7;
    ReplayCharge* charge = battle->SpawnReplayCharge(start);
    ReplayProjectile* projectile = battle->SpawnReplayProjectile(start);
    ASSERT_NE(charge, nullptr);
    ASSERT_NE(projectile, nullptr);
    Place(charge, "replay charge", 60.0f);
    Place(projectile, "replay projectile", 61.0f);
    std::int32_t replayRow = -1;
    // Finds the first phase row with replay kind 1, so the test does not depend on a fixed row
    // number. The -1 remains if there is none, and the assertion below then stops the test.
    for (std::int32_t row = 0; row < kBattlePhaseCount && replayRow < 0; ++row) {
        if (BattlePhaseRow(row).replayKind == 1) replayRow = row;
    }
    ASSERT_GE(replayRow, 0);
    battle->SetPhaseRow(replayRow);
    battle->DrawChargesAndCasings();
    battle->DrawProjectiles();
    EXPECT_EQ(output.log, (Log{"replay charge", "casing", "replay projectile"}));
}

TEST_F(ScenePasses, PropsAreHandedTheDetailDrawDistance) {
    // This is (219.55 x 0.5 - 16.218 x 0.25 + 116.61) x 0.8 = 177.86, with the scale once plain
    // and once squared. The second argument divides the result, so 2 halves it. At scale 1 both
    // powers are 1, as in the third check.
    EXPECT_NEAR(FlavorDrawDistance(0.5f, 1.0f), 177.86f, 0.005f);
    EXPECT_NEAR(FlavorDrawDistance(0.5f, 2.0f), 177.86f / 2.0f, 0.005f);
    EXPECT_NEAR(FlavorDrawDistance(1.0f, 1.0f), (219.55f - 16.218f + 116.61f) * 0.8f, 0.005f);
    AddProp("rock", 30.0f);
    battle->detailScale = 0.5f;
    battle->detailFactor = 1.0f;
    battle->DrawFlavorObjects();
    // One distance is recorded for the one prop, worked out from the battle's detailScale and
    // detailFactor set above.
    ASSERT_EQ(output.flavorDistances.size(), 1u);
    EXPECT_NEAR(output.flavorDistances[0], 177.86f, 0.005f);
}

}  // namespace
