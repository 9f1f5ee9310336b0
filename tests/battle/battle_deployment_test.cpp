// The automatic deployment on a small map: headquarters first, units within
// their echelon's spacing of the headquarters' leader, no free cell given
// twice, vehicles, minefields and IEDs into the zone, a side without a zone
// left alone; and the location pickers it uses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Ied.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/FormationNode.h"
#include "unit/FormationTypes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/DeploymentLocations.h"
#include "vehicle/Vehicle.h"

namespace {

std::vector<std::string> gMoves;

// A team that records where it was moved and may refuse ground.
class RecordingTeam : public Team {
public:
    explicit RecordingTeam(std::string n) : name(std::move(n)) {}
    void ExecuteMove(const Vector3& point, float facing, bool flag) override {
        gMoves.push_back(name);
        moved = true;
        at = point;
        Team::ExecuteMove(point, facing, flag);
    }
    bool CanDeployAt(const MapLocation& location, bool check) override {
        return location.blockX >= minimumTileX && Team::CanDeployAt(location, check);
    }
    std::string name;
    bool moved = false;
    Vector3 at;
    std::int32_t minimumTileX = 0;
};

class RecordingVehicle : public Vehicle {
public:
    void PlaceNear(const Vector3& point, float heading) override {
        ++placed;
        Vehicle::PlaceNear(point, heading);
    }
    int placed = 0;
};

constexpr std::int32_t kCompanyType = 10;
constexpr std::int32_t kBattalionType = 11;
constexpr std::int32_t kBrigadeType = 12;

struct DeploymentTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    Battle* battle = nullptr;
    BattleMap* map = nullptr;

    void SetUp() override {
        ClearIdRegistries();
        gMoves.clear();
        kFormationTypes[kCompanyType].echelonClass = 4;
        kFormationTypes[kBattalionType].echelonClass = 5;
        kFormationTypes[kBrigadeType].echelonClass = 6;
        battle = new Battle(Battle::kNewGamePhase);
        SeedRandom(5);
        // 400 m a side: 50 x 50 tiles of 8 m.
        map = new BattleMap(25, 25, nullptr);
        map->BuildTileLocations({});
        battle->map = map;
        gBattleMap = map;
    }
    void TearDown() override {
        delete battle;  // and its map
        ClearIdRegistries();
        ResetFormationTypes();
        ResetRandom();
    }
    // Side 0's set-up zone: tiles x0 .. x1, y0 .. y1.
    void Zone(std::int32_t code, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        MapZone& zone = map->zones[code];
        zone.code = code;
        for (std::int32_t x = x0; x <= x1; ++x) {
            for (std::int32_t y = y0; y <= y1; ++y) zone.tiles.emplace(x, y);
        }
    }
    RecordingTeam* NewTeam(const std::string& name, std::int32_t side = 0) {
        auto* team = new RecordingTeam(name);
        team->identity.side = side;
        team->SetActive(true);
        auto* leader = new Soldier;
        leader->team = team;
        leader->side = side;
        leader->position = Vector3{-100.0f, -100.0f, 0.0f};
        leader->SetActive(true);
        team->members.push_back(leader);
        return team;
    }
    FormationNode* Node(std::int32_t type, Unit* headquarters, FormationNode* parent) {
        auto* node = new FormationNode;
        node->formationType = type;
        node->headquarters = headquarters;
        node->parent = parent;
        if (headquarters != nullptr) headquarters->formationNode = node;
        return node;
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }
};

TEST_F(DeploymentTest, HeadquartersComeFirstAndTheirUnitsLandWithinTheirEchelonsSpacing) {
    Zone(1, 0, 39, 0, 19);
    const Vector3 unplaced{-100.0f, -100.0f, 0.0f};
    // The units come before their headquarters in the lists.
    RecordingTeam* rifles1 = NewTeam("rifles 1");
    RecordingTeam* rifles2 = NewTeam("rifles 2");
    RecordingTeam* weapons = NewTeam("weapons");
    RecordingTeam* recce = NewTeam("recce");
    RecordingTeam* company = NewTeam("company hq");
    RecordingTeam* battalion = NewTeam("battalion hq");
    RecordingTeam* brigade = NewTeam("brigade hq");
    FormationNode* brigadeNode = Node(kBrigadeType, brigade, nullptr);
    FormationNode* battalionNode = Node(kBattalionType, battalion, brigadeNode);
    FormationNode* companyNode = Node(kCompanyType, company, battalionNode);
    rifles1->formationNode = companyNode;
    rifles2->formationNode = companyNode;
    weapons->formationNode = battalionNode;
    recce->formationNode = brigadeNode;
    // A node without a headquarters: its unit goes on the first free cell.
    FormationNode* loose = Node(kCompanyType, nullptr, nullptr);
    RecordingTeam* lone = NewTeam("lone");
    lone->formationNode = loose;
    // Side 1 has no set-up zone: its team stays where it was.
    RecordingTeam* enemy = NewTeam("enemy", 1);

    battle->AutoDeploy();

    auto before = [](const std::string& a, const std::string& b) {
        const auto ia = std::find(gMoves.begin(), gMoves.end(), a);
        const auto ib = std::find(gMoves.begin(), gMoves.end(), b);
        return ia != gMoves.end() && ib != gMoves.end() && ia < ib;
    };
    EXPECT_TRUE(before("brigade hq", "battalion hq"));
    EXPECT_TRUE(before("battalion hq", "company hq"));
    EXPECT_TRUE(before("company hq", "rifles 1"));
    EXPECT_TRUE(before("company hq", "rifles 2"));
    EXPECT_TRUE(before("battalion hq", "weapons"));
    EXPECT_TRUE(before("brigade hq", "recce"));
    EXPECT_EQ(gMoves.size(), 8u);

    // Units within the spacing of their headquarters' leader (who moved with
    // his team).
    const struct {
        RecordingTeam* unit;
        RecordingTeam* headquarters;
        float spacing;
    } within[] = {{rifles1, company, 12.0f},  {rifles2, company, 12.0f}, {company, battalion, 50.0f},
                  {weapons, battalion, 50.0f}, {battalion, brigade, 150.0f}, {recce, brigade, 150.0f}};
    for (const auto& w : within) {
        EXPECT_LE(Distance(w.unit->at, w.headquarters->members[0]->position), w.spacing) << w.unit->name;
        // Its men stand on their spots in the location at the point.
        Vector3 inside = w.unit->at;
        map->ClampToInterior(inside.x, inside.y);
        EXPECT_EQ(map->LocationAt(w.unit->members[0]->position), map->LocationAt(inside)) << w.unit->name;
    }
    // No free cell given twice.
    std::set<std::pair<float, float>> points;
    for (RecordingTeam* t : {rifles1, rifles2, weapons, recce, company, battalion, brigade, lone}) {
        EXPECT_TRUE(t->moved) << t->name;
        EXPECT_TRUE(points.emplace(t->at.x, t->at.y).second) << t->name;
        EXPECT_LT(t->at.x, 320.0f);
        EXPECT_LT(t->at.y, 160.0f);
    }
    EXPECT_FALSE(enemy->moved);
    EXPECT_EQ(enemy->members[0]->position.x, unplaced.x);
}

TEST_F(DeploymentTest, TheHeadquartersRuleTakesTheFirstCellBeyondNoneOfTheSpacing) {
    // Cells in set order run west to east; the headquarters' leader stands
    // far east, so the cell chosen is the first one within the spacing.
    IntPairSet freeCells;
    for (std::int32_t x = 0; x < 50; ++x) freeCells.emplace(x, 5);
    RecordingTeam* hq = NewTeam("hq");
    hq->members[0]->position = Vector3{396.0f, 44.0f, 0.0f};
    RecordingTeam* unit = NewTeam("unit");
    const struct {
        std::int32_t type;
        bool withNode;
        float spacing;
    } cases[] = {{kCompanyType, true, 12.0f}, {kBattalionType, true, 50.0f}, {kBrigadeType, true, 150.0f},
                 {0, false, 12.0f}, {kFormationTypeCount + 4, true, 12.0f}};
    FormationNode* node = Node(0, nullptr, nullptr);  // the battle owns it
    for (const auto& c : cases) {
        node->formationType = c.type;
        Vector3 point;
        std::pair<std::int32_t, std::int32_t> cell;
        ASSERT_NE(PickLocationNearHeadquarters(freeCells, unit, hq, c.withNode ? node : nullptr, point, &cell),
                  nullptr);
        const float d = Distance(point, hq->members[0]->position);
        EXPECT_LE(d, c.spacing) << c.spacing;
        EXPECT_GT(d, c.spacing - 8.5f) << c.spacing;
        EXPECT_EQ(cell.second, 5);
    }
    // Without a headquarters: the first cell the first team may stand on.
    unit->minimumTileX = 7;
    Vector3 point;
    std::pair<std::int32_t, std::int32_t> cell;
    ASSERT_NE(PickLocationNearHeadquarters(freeCells, unit, nullptr, nullptr, point, &cell), nullptr);
    EXPECT_EQ(cell, (std::pair<std::int32_t, std::int32_t>{7, 5}));
    // No cell the team may stand on.
    unit->minimumTileX = 60;
    EXPECT_EQ(PickLocationNearHeadquarters(freeCells, unit, hq, nullptr, point, &cell), nullptr);
    MapZone zone;
    zone.tiles = {{1, 1}, {2, 2}};
    EXPECT_EQ(PickZoneLocation(zone, unit, nullptr, point), nullptr);
}

TEST_F(DeploymentTest, VehiclesRidersMinefieldsAndIedsGoIntoTheZone) {
    Zone(1, 10, 14, 10, 14);
    Zone(4, 40, 44, 40, 44);
    // A team riding a vehicle places the vehicle.
    RecordingTeam* crew = NewTeam("crew");
    auto* carrier = new RecordingVehicle;
    battle->AddVehicle(carrier);
    carrier->commandingUnit = crew;
    crew->members[0]->vehicle = carrier;
    // A vehicle no unit commands, of each side.
    auto* spare = new RecordingVehicle;
    battle->AddVehicle(spare);
    auto* enemySpare = new RecordingVehicle;
    enemySpare->identity.side = 1;
    battle->AddVehicle(enemySpare);
    Ied* ied = new Ied(true);
    ied->identity.side = 1;
    // A squad without teams has no first team: it finds no place.
    auto* empty = new Squad;
    empty->SetActive(true);

    battle->AutoDeploy();

    EXPECT_FALSE(crew->moved);
    EXPECT_EQ(carrier->placed, 1);
    EXPECT_EQ(spare->placed, 1);
    EXPECT_EQ(enemySpare->placed, 1);
    // Zones of 5 x 5 tiles from (x0, x0).
    auto inZone = [](const Vector3& p, float x0) {
        return p.x >= x0 && p.x < x0 + 40.0f && p.y >= x0 && p.y < x0 + 40.0f;
    };
    EXPECT_TRUE(inZone(carrier->position, 80.0f));
    EXPECT_TRUE(inZone(spare->position, 80.0f));
    EXPECT_TRUE(inZone(enemySpare->position, 320.0f));
    EXPECT_TRUE(inZone(ied->position, 320.0f));
}

TEST_F(DeploymentTest, AZoneCellIsTheLocationOfItsTileHeldToTheMap) {
    Vector3 point;
    MapLocation* open = ZoneCellLocation({3, 4}, point);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->blockX, 3);
    EXPECT_EQ(open->blockY, 4);
    EXPECT_FALSE(open->IsStorey());
    // Off the map the grid holds the cell to its edge.
    EXPECT_NE(ZoneCellLocation({INT32_MAX, -5}, point), nullptr);
}

}  // namespace
