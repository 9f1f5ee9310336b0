// A vehicle's models over small model files written for each test: the
// levels of detail and their variants, the level a draw takes, wheels and
// steering, dischargers trimmed to the charges, option groups, seat points
// by name, the pose of mounts and the bounds, and the optional parts a
// vehicle read back from its record keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/ModelCache.h"
#include "model/RigidMesh.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "support/TempBaseFolder.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// The carrier: hull, "mount" (its weapon station) and "weapon"; steering
// wheels 1, 2, 5 and 6.
constexpr std::int32_t kCarrierRow = 2;

// A model file made of boxes: parts with their parents and named points.
class FixtureModel {
public:
    // The model owns its parts, so the pointers handed out by Part and Find are good only while it
    // lives. Bytes copies the parts into a string, which lets a test drop the model once its file
    // is written.
    ~FixtureModel() {
        for (RigidMesh* part : parts_) delete part;
    }
    // Corners 0 to 3 lie at lo.z and 4 to 7 above them at hi.z. Positions are stored flat, three
    // floats a corner, so positions[3] is the x of corner 1, which is hi.x.
    RigidMesh* Part(const std::string& name, const std::string& parent, const Vector3& lo, const Vector3& hi) {
        auto* mesh = new RigidMesh();
        mesh->name = name;
        mesh->parentName = parent;
        mesh->textureName = "fixture";
        const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                              {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        for (const Vector3& p : c) {
            mesh->positions.insert(mesh->positions.end(), {p.x, p.y, p.z});
            mesh->normals.insert(mesh->normals.end(), {0, 0, 32767});
            mesh->texCoords.insert(mesh->texCoords.end(), {0.0f, 0.0f});
        }
        // Two triangles for each of the six sides. The indices run over the eight corners, which
        // is why maxVertexIndex is 7.
        const std::uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                         1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
        mesh->indices.assign(std::begin(faces), std::end(faces));
        mesh->maxVertexIndex = 7;
        // The bounds come from the positions, so this has to follow the loop above, and has to be
        // called again by a test that moves a corner afterwards.
        mesh->FitBoundsToPositions();
        parts_.push_back(mesh);
        return mesh;
    }
    // A small box part under the hull.
    RigidMesh* Piece(const std::string& name, float x = 0.0f, float y = 0.0f) {
        // The parent is a fixed name, so the model also needs a part called "hull", as Carrier
        // adds.
        return Part(name, "hull", {x - 0.1f, y - 0.1f, 1.0f}, {x + 0.1f, y + 0.1f, 1.2f});
    }
    void Spot(RigidMesh* part, const std::string& name, const Vector3& at) {
        HotSpot spot;
        spot.name = name;
        spot.transform.SetTranslation(at.x, at.y, at.z);
        part->hotSpots.push_back(spot);
    }
    // Gives the first part of that name, or null. The tests use the result unchecked, so they ask
    // only for names they have added.
    RigidMesh* Find(const std::string& name) {
        for (RigidMesh* part : parts_) {
            if (part->name == name) return part;
        }
        return nullptr;
    }
    std::string Bytes() const {
        MemoryStream s;
        WriteRigidMeshFile(s, std::vector<const RigidMesh*>(parts_.begin(), parts_.end()));
        return std::string(reinterpret_cast<const char*>(s.Data()), s.StoredBytes());
    }

private:
    std::vector<RigidMesh*> parts_;
};

// The order matters in each test that builds a vehicle: describe the parts in a FixtureModel, save
// them with Write or Variant, then call Build or Parts, which index the folder before the vehicle
// looks for its model. A file written after that is not in the index until Index runs again.
struct VehicleModelsTest : BattleTest {
    TempBaseFolder folder;
    std::string base = kVehicleTypes[kCarrierRow].modelName;

    // The file services are global and were pointed at this test's temporary folder, so they are
    // reset once the battle has been torn down.
    void TearDown() override {
        BattleTest::TearDown();
        ResetFileServices();
    }
    // A carrier hull 6 m long with its weapon station and weapon.
    static void Carrier(FixtureModel& m) {
        // A chain of three: the weapon hangs on the mount and the mount on the hull. The weapon's
        // far end is at x 1.5, a figure the component point test relies on.
        m.Part("hull", "", {-3.0f, -1.2f, 0.5f}, {3.0f, 1.2f, 2.0f});
        m.Part("mount", "hull", {-0.5f, -0.5f, 2.0f}, {0.5f, 0.5f, 2.4f});
        m.Part("weapon", "mount", {0.5f, -0.05f, 2.2f}, {1.5f, 0.05f, 2.3f});
    }
    void Write(const std::string& name, const FixtureModel& m) { folder.WriteFile("data/" + name + ".mdr", m.Bytes()); }
    void Variant(std::int32_t k, const FixtureModel& m) { Write(base + "-lod-" + std::to_string(k), m); }
    // The files written so far become the environment's resources.
    void Index() {
        // The base folder is set first because the index is built from what lies under it.
        gFileServices.SetBaseFolder(FilePath(folder.ProgramPath(), true));
        environment.Resources().BuildIndex();
    }
    // A carrier of no crew, intact, as a battle builds it.
    Vehicle* Build() {
        Index();
        UnitSpawnParams spawn;
        return new Vehicle(kCarrierRow, 0, 0, 3, false, spawn, nullptr, false);
    }
    // Its parts only (no cosmetic choices yet).
    Vehicle* Parts() {
        Index();
        Vehicle* v = AddBattleVehicle(*battle, 0, Vector3(0.0f, 0.0f, 0.0f));
        v->BuildParts(kCarrierRow);
        return v;
    }
    // Walks the nodes from the level's root down and returns a set, so parts of equal name count
    // once and their order is lost. The level must exist in lodModels.
    static std::set<std::string> Names(const Vehicle& v, std::size_t level) {
        std::vector<ModelNode*> nodes;
        v.lodModels[level].root->CollectNodes(nodes, nullptr);
        std::set<std::string> names;
        for (ModelNode* n : nodes) names.insert(n->CurrentMesh()->name);
        return names;
    }
};

// With no variants the base model serves both levels. With two, the four levels are base, 1, 2 and
// 2 again. With five there are six levels, base and 1 to 5, and no repeat.
TEST_F(VehicleModelsTest, VariantsGiveOneLevelMoreThanTheyAreTheLastRepeated) {
    const struct {
        std::int32_t variants;
        std::size_t levels;
        std::int32_t lastVariant;
    } cases[] = {{0, 2, 0}, {2, 4, 2}, {5, 6, 5}};
    for (const auto& c : cases) {
        // Emptying the folder leaves a case with just the files it writes itself; a variant left
        // behind would add to its levels.
        std::filesystem::remove_all(folder.Host("data"));
        FixtureModel m;
        Carrier(m);
        Write(base, m);
        for (std::int32_t k = 1; k <= c.variants; ++k) {
            FixtureModel v;
            Carrier(v);
            // Each variant's hull is told apart by its length.
            v.Find("hull")->positions[3] = 3.0f + static_cast<float>(k);
            // The corner moved above is the hull's x end: variant 2 has 5.0 there where the base
            // has 3.0. The last level's value therefore tells which file it came from.
            v.Find("hull")->FitBoundsToPositions();
            Variant(k, v);
        }
        Vehicle* vehicle = Parts();
        ASSERT_EQ(vehicle->lodModels.size(), c.levels) << c.variants;
        ASSERT_EQ(vehicle->posedFlags.size(), c.levels);
        const RigidMesh* last = vehicle->lodModels.back().root->CurrentMesh();
        const float x = last->positions[3];
        EXPECT_FLOAT_EQ(x, 3.0f + static_cast<float>(c.lastVariant)) << c.variants;
        // The next case's files are read afresh.
        battle->lists.vehicles.Remove(vehicle);
        // The vehicle has already left the battle's list, so no pointer to it stays there. It is
        // deleted before the cached models are destroyed.
        delete vehicle;
        environment.Models().DestroyModels();
    }
}

// No variants are written, so both levels come from the same file and differ only by what the last
// one drops. Level 0 keeps all 14 parts: three of the carrier, ten details and the lamp. The lamp
// is not a detail, so it stays in level 1 as well.
TEST_F(VehicleModelsTest, TheLastLevelCarriesNoDetailParts) {
    FixtureModel m;
    Carrier(m);
    for (const char* detail : {"gear1", "mudguard", "smoke1", "command", "hitbox", "ammo", "skirt", "slat1", "era1",
                               "interior"}) {
        m.Piece(detail);
    }
    m.Piece("lamp");
    Write(base, m);
    Vehicle* v = Parts();
    ASSERT_EQ(v->lodModels.size(), 2u);
    EXPECT_EQ(Names(*v, 1), (std::set<std::string>{"hull", "mount", "weapon", "lamp"}));
    EXPECT_EQ(Names(*v, 0).size(), 14u);
    EXPECT_TRUE(v->slatArmour);
    EXPECT_TRUE(v->reactiveArmour);
    EXPECT_EQ(v->lodModels[0].interiorNodes.size(), 1u);
}

// At zoom 1 the first limit falls between 16 and 16.5 m. Dividing 2.24 m by a zoom of 0.05 would
// give 44.8 m, well past that limit, yet level 0 is expected. The two cases at that zoom fit a
// floor near 0.14: 2.24 / 0.14 is 16 and 2.4 / 0.14 is about 17.1.
TEST_F(VehicleModelsTest, DistancesChooseTheLevelAndTheLeastZoomCounts) {
    const struct {
        float distance;
        float zoom;
        std::int32_t level;
    } cases[] = {{16.0f, 1.0f, 0},  {16.5f, 1.0f, 1},  {90.0f, 1.0f, 1},   {300.0f, 1.0f, 5},
                 {2.24f, 0.05f, 0}, {2.4f, 0.05f, 1}, {125.0f, 1.0f, 2}, {275.0f, 1.0f, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(Vehicle::LevelForDistance(c.distance, c.zoom, 1.0f), c.level) << c.distance << " m, zoom " << c.zoom;
    }
}

TEST_F(VehicleModelsTest, WheelsSortBySideAndOnlyTheFirstFourListedSteer) {
    FixtureModel m;
    Carrier(m);
    // Wheels 1 to 4 stand on the left at y 1.2 with x 2, 1, 0 and -1; wheels 5 to 8 repeat those x
    // values on the right. Each is 1 m long and 1 m high, hence the radius of 0.5 expected below.
    for (int i = 1; i <= 8; ++i) {
        const float x = 2.0f - static_cast<float>((i - 1) % 4);
        const float y = i <= 4 ? 1.2f : -1.2f;
        m.Part("wheel" + std::to_string(i), "hull", {x - 0.5f, y - 0.2f, 0.0f}, {x + 0.5f, y + 0.2f, 1.0f});
    }
    // A spare wheel on the deck never touches the ground.
    m.Part("wheel9", "hull", {-2.0f, -0.2f, 2.0f}, {-1.2f, 0.2f, 2.8f});
    Write(base, m);
    VehicleType& row = VehicleTypesForPreparation()[kCarrierRow];
    // The type row is shared by all vehicles of the type. It is changed before the parts are built
    // from it and put back before the first assertion, so a failed ASSERT, which leaves the test
    // at once, cannot carry the change into later tests.
    const VehicleType saved = row;
    // The count is larger than the four entries set here, and still just wheels 1, 5, 9 and 2 come
    // out as steering. The entries are wheel numbers taken from the part names, not places in the
    // lists.
    row.steeringWheelCount = 6;
    row.steeringWheels[0] = 1;
    row.steeringWheels[1] = 5;
    row.steeringWheels[2] = 9;
    row.steeringWheels[3] = 2;
    Vehicle* v = Parts();
    row = saved;
    const VehicleModelState& level = v->lodModels[0];
    ASSERT_EQ(level.leftWheels.size(), 5u);  // the spare sits at y 0
    ASSERT_EQ(level.rightWheels.size(), 4u);
    std::set<std::string> steering;
    for (const auto* side : {&level.leftWheels, &level.rightWheels}) {
        for (const VehicleWheel& w : *side) {
            if (w.steers) steering.insert(w.node->CurrentMesh()->name);
            if (w.node->CurrentMesh()->name == "wheel9") {
                EXPECT_EQ(w.verticalOffset, VehicleWheel::kUnsprung);
            } else {
                EXPECT_FLOAT_EQ(w.radius, 0.5f);
                EXPECT_NEAR(w.verticalOffset, 0.0f, 0.01f);  // the sphere fits the box loosely
            }
        }
    }
    EXPECT_EQ(steering, (std::set<std::string>{"wheel1", "wheel2", "wheel5", "wheel9"}));
    // The spare's larger radius does not count: it is not sprung.
    EXPECT_FLOAT_EQ(v->suspensionTravel, 0.5f * 0.36f);
}

TEST_F(VehicleModelsTest, DischargersGoLowestNumberFirstInEveryLevel) {
    for (int level = 0; level < 2; ++level) {
        FixtureModel m;
        Carrier(m);
        // The cups are written out of order, so the result has to come from the numbers in their
        // names.
        for (const char* cup : {"smoke3", "smoke1", "smoke4", "smoke2"}) m.Piece(cup);
        if (level == 0) {
            Write(base, m);
        } else {
            Variant(1, m);
        }
    }
    Vehicle* v = Parts();
    ASSERT_EQ(v->lodModels.size(), 3u);
    ASSERT_EQ(ComponentKindRow(kVehicleTypes[kCarrierRow].components[4].ref.code).componentClass,
              VehicleComponentClass::kDischarger);
    // One charge in each of two banks makes two in total, so two of the four cups stay. The lowest
    // numbers go first, leaving smoke4 and smoke3, and shownCharges lists them from the highest
    // number down.
    v->components[4].charges = 1;
    v->components[5].charges = 1;
    v->UpdateSmokeParts();
    // The third level repeats variant 1 but is the last one, which carries no smoke parts, so it
    // is left out here.
    for (std::size_t level = 0; level < 2; ++level) {
        std::vector<std::string> shown;
        for (ModelNode* n : v->lodModels[level].shownCharges) shown.push_back(n->CurrentMesh()->name);
        EXPECT_EQ(shown, (std::vector<std::string>{"smoke4", "smoke3"})) << level;
        const std::set<std::string> names = Names(*v, level);
        EXPECT_EQ(names.count("smoke1") + names.count("smoke2"), 0u) << level;
        EXPECT_EQ(names.count("smoke3") + names.count("smoke4"), 2u) << level;
    }
}

TEST_F(VehicleModelsTest, AnOptionGroupKeepsOneMemberByNameOrderInEveryLevel) {
    // A cosmetic seed whose first uniform value is 0.7.
    std::uint32_t seed = 1;
    // Among three members a draw of 0.7 gives 0.7 * 3 = 2.1, so index 2. By name order that is c,
    // while by the order the parts are written below it would be a.
    for (;; ++seed) {
        SeedRandom(seed);
        if (std::fabs(RandomUniform() - 0.7f) < 0.005f) break;
    }
    for (int level = 0; level < 2; ++level) {
        FixtureModel m;
        Carrier(m);
        for (const char* member : {"rack-option-b", "rack-option-c", "rack-option-a"}) m.Piece(member);
        if (level == 0) {
            Write(base, m);
        } else {
            Variant(1, m);
        }
    }
    Index();
    Vehicle* v = AddBattleVehicle(*battle, 0, Vector3(0.0f, 0.0f, 0.0f));
    // The seed must be in place before BuildParts makes the choice, which is why the Parts helper
    // is not used. The global generator is then seeded differently, so the choice has to follow
    // cosmeticSeed and not the state the search left behind.
    v->cosmeticSeed = seed;
    SeedRandom(99);
    v->BuildParts(kCarrierRow);
    for (std::size_t level = 0; level < v->lodModels.size(); ++level) {
        const std::set<std::string> names = Names(*v, level);
        EXPECT_EQ(names.count("rack-option-c"), 1u) << level;
        EXPECT_EQ(names.count("rack-option-a") + names.count("rack-option-b"), 0u) << level;
    }
}

// Seats 0, 1 and 2 of a position stand for the letters a, b and c. A point named with two letters
// serves both seats, and one with no letter serves all three. The heights differ between the
// variants of a name, so z shows which point a seat took.
TEST_F(VehicleModelsTest, SeatPointsTakeTheirNamedVariants) {
    FixtureModel m;
    Carrier(m);
    RigidMesh* hull = m.Find("hull");
    // Driver: one point; commander: a, b and c; first passenger: ab and c;
    // second passenger: a and bc; the others none (the hull's own place).
    m.Spot(hull, "driver", {2.0f, 0.5f, 1.0f});
    m.Spot(hull, "commander a", {1.0f, 0.0f, 1.0f});
    m.Spot(hull, "commander b", {1.0f, 0.0f, 1.5f});
    m.Spot(hull, "commander c", {1.0f, 0.0f, 2.0f});
    m.Spot(hull, "extra ab", {-1.0f, 0.5f, 1.0f});
    m.Spot(hull, "extra c", {-1.0f, 0.5f, 2.0f});
    m.Spot(hull, "extra2 a", {-1.0f, -0.5f, 1.0f});
    m.Spot(hull, "extra2 bc", {-1.0f, -0.5f, 1.8f});
    Write(base, m);
    Vehicle* v = Parts();
    const auto z = [&](std::size_t position, std::size_t seat) { return v->positions[position].seats[seat].point.z; };
    const auto x = [&](std::size_t position, std::size_t seat) { return v->positions[position].seats[seat].point.x; };
    EXPECT_FLOAT_EQ(x(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(z(0, 2), 1.0f);
    EXPECT_FLOAT_EQ(z(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(z(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(z(1, 2), 2.0f);
    EXPECT_FLOAT_EQ(z(2, 0), 1.0f);
    EXPECT_FLOAT_EQ(z(2, 1), 1.0f);
    EXPECT_FLOAT_EQ(z(2, 2), 2.0f);
    EXPECT_FLOAT_EQ(z(3, 0), 1.0f);
    EXPECT_FLOAT_EQ(z(3, 1), 1.8f);
    EXPECT_FLOAT_EQ(z(3, 2), 1.8f);
    EXPECT_FLOAT_EQ(x(4, 0), 0.0f);
    EXPECT_FLOAT_EQ(z(4, 2), 0.0f);
    // Every named point sits on the hull, which is mount 0, and a position without a point falls
    // back to the hull too.
    for (const VehiclePosition& p : v->positions) EXPECT_EQ(p.mount, 0);
}

TEST_F(VehicleModelsTest, TheModelSizesTheVehicleAndItsMountsTurnTheirParts) {
    FixtureModel m;
    Carrier(m);
    Write(base, m);
    Vehicle* v = Build();
    const Sphere& hull = v->lodModels[0].root->CurrentMesh()->nodeBounds.sphere;
    EXPECT_FLOAT_EQ(v->bounds.radius, hull.radius * 1.1f);
    EXPECT_FLOAT_EQ(v->boundsOffset.z, hull.centre.z);
    ASSERT_EQ(v->lodModels[0].mountNodes.size(), 3u);
    ModelNode* station = v->lodModels[0].mountNodes[1];
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(v->MountIndexForNode(v->lodModels[0].mountNodes[2], 0), 2);
    EXPECT_EQ(v->MountIndexForNode(v->lodModels[0].root.get(), 0), 0);

    // A quarter turn of the station turns its part about z.
    v->position = Vector3(10.0f, 20.0f, 0.0f);
    // The angle and position change first, then the posed flags are cleared, so that UpdatePose
    // works the matrices out anew.
    v->mountStates[1].azimuth = 1.5707964f;
    v->ClearPosedFlags();
    v->UpdatePose();
    ASSERT_TRUE(station->hasLocalTransform);
    EXPECT_NEAR(station->localTransform.m[1], 1.0f, 1e-5f);
    // The root stands at the vehicle's position, sunk as a wheeled hull.
    EXPECT_FLOAT_EQ(v->lodModels[0].root->localTransform.m[9], 10.0f);
    EXPECT_NEAR(v->lodModels[0].root->localTransform.m[11], -0.06f, 1e-6f);
    // The weapon's muzzle end reads in world coordinates through its mount.
    Vector3 point(1.0f, 0.0f, 0.0f);
    float heading = 0.0f;
    // The point goes in relative to mount 1 and comes back in world coordinates. A quarter turn
    // takes (1, 0) to (0, 1), and adding the vehicle's (10, 20) gives (10, 21).
    v->ModelPointPosition(true, 1, point, heading);
    EXPECT_NEAR(point.x, 10.0f, 1e-4f);
    EXPECT_NEAR(point.y, 21.0f, 1e-4f);
    EXPECT_NEAR(heading, 1.5707964f, 1e-4f);
}

TEST_F(VehicleModelsTest, GroundPointsAreSearchedClearOfTheHull) {
    FixtureModel m;
    Carrier(m);
    // The ramp's hatch point; no ground point anywhere.
    m.Spot(m.Find("hull"), "hatchpoint3", {-2.0f, 0.3f, 1.0f});
    Write(base, m);
    Vehicle* v = Parts();
    const VehicleType& row = kVehicleTypes[kCarrierRow];
    // Hatch points are numbered from 1 in the model and from 0 here, so hatchpoint3 is hatches[2].
    const VehicleHatch& ramp = v->hatches[2];
    EXPECT_FLOAT_EQ(ramp.hatchPoint.point.x, -2.0f);
    // The first candidate beside the hatch point, past half the width and
    // 0.8 m, facing back to it.
    EXPECT_NEAR(ramp.groundPoint.point.y, row.width * 0.5f + 0.8f, 0.11f);
    EXPECT_GT(ramp.groundPoint.point.y, row.width * 0.5f + 0.8f);
    EXPECT_FLOAT_EQ(ramp.groundPoint.point.x, -2.0f);
    // The ground point lies on the +y side of the hatch point, so facing back means looking along
    // -y, three quarters of a turn.
    EXPECT_NEAR(ramp.groundPoint.heading, 1.5f * 3.14159265f, 1e-4f);

    // A hull too large to step clear of within 10 m: the last candidate.
    VehicleType& wide = VehicleTypesForPreparation()[kCarrierRow];
    const VehicleType saved = wide;
    // Half of 40 m is 20 m, so a candidate 10 m out is still within the hull and the search runs
    // to its end. The last candidate lies straight behind the hatch point, at x -12 with y
    // unchanged, and heading 0 looks back along +x.
    wide.width = 40.0f;
    wide.hullLength = 40.0f;
    Vehicle* big = AddBattleVehicle(*battle, 0, Vector3(0.0f, 0.0f, 0.0f));
    big->BuildParts(kCarrierRow);
    wide = saved;
    const MountPoint& last = big->hatches[2].groundPoint;
    EXPECT_NEAR(last.point.x, -2.0f - 10.0f, 0.15f);
    EXPECT_FLOAT_EQ(last.point.y, 0.3f);
    EXPECT_NEAR(last.heading, 0.0f, 1e-5f);
}

TEST_F(VehicleModelsTest, AComponentPointFarFromTheVehicleReadsAsItsPosition) {
    FixtureModel m;
    Carrier(m);
    m.Spot(m.Find("weapon"), "weapon muzzle", {1.5f, 0.0f, 2.25f});
    // This point is 30 m beyond the muzzle. The call still succeeds for it, but gives the
    // vehicle's own position and does not set the fallback flag.
    m.Spot(m.Find("weapon"), "weapon sight", {31.5f, 0.0f, 2.25f});
    Write(base, m);
    Vehicle* v = Parts();
    auto* gun = new Weapon;
    battle->AddItem(gun);
    v->components[0].item = gun;
    v->position = Vector3(100.0f, 50.0f, 0.0f);
    // The gun level (it starts raised within its arc).
    v->mountStates[2].elevation = 0.0f;
    v->ClearPosedFlags();
    Vector3 point, direction;
    ASSERT_TRUE(v->ComponentPoint("muzzle", gun, false, point, direction));
    EXPECT_NEAR(point.x, 101.5f, 1e-3f);
    EXPECT_NEAR(point.z, 2.25f - 0.06f, 1e-3f);  // the wheeled hull's sink
    ASSERT_TRUE(v->ComponentPoint("sight", gun, false, point, direction));
    EXPECT_EQ(point, v->position);
    EXPECT_FALSE(v->componentPointFallback);
    // No part has a "flare" point. Without leave to fall back the call returns false; with it, the
    // call succeeds and componentPointFallback records that the point is a substitute.
    EXPECT_FALSE(v->ComponentPoint("flare", gun, false, point, direction));
    ASSERT_TRUE(v->ComponentPoint("flare", gun, true, point, direction));
    EXPECT_TRUE(v->componentPointFallback);
    EXPECT_NEAR(point.z, 2.0f - 0.06f, 1e-3f);
}

TEST_F(VehicleModelsTest, AVehicleReadBackKeepsItsOptionalParts) {
    FixtureModel m;
    Carrier(m);
    for (int i = 1; i <= 8; ++i) m.Piece("gear" + std::to_string(i), static_cast<float>(i) * 0.3f - 1.0f);
    Write(base, m);
    Vehicle* v = Build();
    const std::set<std::string> before = Names(*v, 0);
    // The full model has 11 parts, three of the carrier and eight of gear. Requiring fewer than 11
    // and more than 3 makes sure some gear was dropped and some kept, so keeping everything or
    // nothing on reading back would show in the comparison.
    ASSERT_LT(before.size(), 11u) << "a third of the gear stays";
    ASSERT_GT(before.size(), 3u);
    const RecordBytes bytes = WrittenBytes(*v);
    ASSERT_TRUE(battle->lists.vehicles.Remove(v));
    delete v;
    auto stream = ExactStream(bytes);
    Vehicle* read = Vehicle::ReadSaved(*stream, 52);
    ASSERT_NE(read, nullptr);
    // The parts are compared after ResolveIds, which completes the reading.
    read->ResolveIds();
    EXPECT_EQ(Names(*read, 0), before);
    // The hull's half diagonal is the root of 3² + 1.2² + 0.75², about 3.32 m, and a tenth more is
    // about 3.65 m. The range leaves room for a sphere that fits the box loosely.
    EXPECT_GT(read->bounds.radius, 3.0f);
    EXPECT_LT(read->bounds.radius, 5.0f);
}

}  // namespace
