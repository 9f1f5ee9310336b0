// The blast of one explosion on the battle: the order in which every kind of
// object gets it, the spared side, the walls it brings down, the trees it
// pushes over (their reach, their cell, the sight cache and the events of
// their fall), and the explosion's own choice of kind and its event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "map/FlavorPlacement.h"
#include "map/LineOfSight.h"
#include "map/MapEventSink.h"
#include "map/TerrainTypes.h"
#include "map/WallSegment.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/PhaseRows.h"
#include "support/WalledMap.h"
#include "turns/EventPosting.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

std::vector<std::string> gCalls;

std::string Spared(std::int32_t side) { return " spared " + std::to_string(side); }

struct BlastSoldier : Soldier {
    void TakeBlast(const Explosion&, std::int32_t spared) override { gCalls.push_back("soldier" + Spared(spared)); }
    void SettleOnGround() override { gCalls.push_back("soldier settles"); }
};
struct BlastVehicle : Vehicle {
    void TakeBlast(const Explosion&, std::int32_t spared, bool breach) override {
        gCalls.push_back("vehicle" + Spared(spared) + (breach ? " breach" : ""));
    }
};
struct BlastMinefield : Minefield {
    void OnBlast(const Explosion&) override { gCalls.push_back("minefield"); }
};
struct BlastIed : Ied {
    void OnBlast(const Explosion&) override { gCalls.push_back("ied"); }
};
struct BlastProp : FlavorObject {
    explicit BlastProp(std::string n) : FlavorObject(FlavorPlacement{}, 1.0f, 1.0f, nullptr), name(std::move(n)) {}
    void TakeBlast(const Explosion&) override { gCalls.push_back(name); }
    std::string name;
};
void DeleteBlastProp(FlavorObject* prop) { delete static_cast<BlastProp*>(prop); }
struct BlastMount : WeaponMount {
    using WeaponMount::WeaponMount;
    void TakeBlast(const Explosion&, std::int32_t spared) override { gCalls.push_back("mount" + Spared(spared)); }
    void SettleOnGround() override { gCalls.push_back("mount settles"); }
};

struct Probe final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t id, std::uint32_t) override {
        if (type == kExplosionEvent) explosionKinds.push_back(id);
        if (type == kBlastShakeEvent) ++shakes;
    }
    std::vector<std::int32_t> explosionKinds;
    int shakes = 0;
};

// Records what the map posts of felled trees and changed ground.
struct TreeSink final : MapEventSink {
    bool RecordsEvents() override { return true; }
    bool RecordsBeforeStates() override { return !network; }
    void PostCrater(const Vector3&, float) override {}
    void PostCellBefore(const MapCellBefore& before) override { befores.push_back({before.x, before.y}); }
    void PostGroundType(std::int32_t x, std::int32_t y, std::int32_t t) override { grounds.push_back({x, y, t}); }
    void PostTreeFall(float, float, float progress, bool atTurnStart) override {
        falls.push_back({progress, atTurnStart});
    }
    bool NetworkPlay() override { return network; }
    float GroundFactor() override { return 0.5f; }
    struct Fall {
        float progress;
        bool atTurnStart;
    };
    bool network = false;
    std::vector<std::vector<std::int32_t>> befores;
    std::vector<std::vector<std::int32_t>> grounds;
    std::vector<Fall> falls;
};

// A made explosion that stops there (crater kind), for handing to the
// battle by hand.
Explosion Blast(const Vector3& at, float charge) { return Explosion(at, charge, charge, false, false, 7, 2, 0, 0); }

class BattleExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        ClearIdRegistries();
        ResetRandom();
        SetEventPostingProbe(&probe);
        SetMapEventSink(&sink);
        environment.SetGameTime(5000);
    }
    void TearDown() override {
        SetMapEventSink(nullptr);
        SetEventPostingProbe(nullptr);
        ClearIdRegistries();
        ResetRandom();
    }

    // A standing tree of the first kind at (x, y) on the map, with the tree
    // views installed.
    static Tree* PlantTree(BattleMap& map, float x, float y) {
        auto* tree = new Tree(x, y, 0, &map, kTreeSpecies[0]);
        map.trees.push_back(tree);
        map.BuildTreeIndex();
        return tree;
    }

    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;
    Probe probe;
    TreeSink sink;
};

TEST_F(BattleExplosionTest, EveryKindGetsTheBlastInItsOrderThenTheGroundSettlesThem) {
    Weapon weapon;  // made before the battle: no battle list owns it
    WalledMap m({});
    auto* soldier = new BlastSoldier;
    soldier->SetActive(true);
    m.battle.AddVehicle(new BlastVehicle);
    new BlastMinefield;
    auto* ied = new BlastIed;
    m.battle.SetIedArmed(true, ied);
    auto* near = new BlastProp("near prop");
    auto* far = new BlastProp("far prop");
    const Vector3 centre{20.0f, 20.0f, 0.4f};
    const float charge = 1.0f;
    const float propReach = BlastRange(charge, 0.1f);
    near->position = centre + Vector3{propReach - 0.01f, 0.0f, 0.0f};
    far->position = centre + Vector3{propReach + 0.05f, 0.0f, 0.0f};
    m.battle.lists.props.Append(near, &DeleteBlastProp);
    m.battle.lists.props.Append(far, &DeleteBlastProp);
    BlastMount mount(weapon);
    mount.SetActive(true);

    const Explosion e = Blast(centre, charge);
    m.battle.ApplyExplosion(e, 1, true);
    const std::vector<std::string> expected = {
        "soldier spared 1", "vehicle spared 1 breach", "minefield", "ied", "near prop", "mount spared 1",
        "soldier settles",  "mount settles",
    };
    EXPECT_EQ(gCalls, expected);
    EXPECT_GT(m.battle.cameraShake.amplitude, 0.0f) << "the blast shakes the camera";
    mount.SetActive(false);
}

TEST_F(BattleExplosionTest, TheSparedSideDoesNotSpareWallsAndABreachBringsTheNearWallDown) {
    constexpr std::int32_t kStoneWallPiece = 4;
    WalledMap m({kStoneWallPiece});
    ASSERT_EQ(m.map.walls.size(), 3u);
    WallSegment& middle = *m.map.walls[1];
    WallSegment& last = *m.map.walls[2];
    const Vector3 centre = middle.position + Vector3{0.3f, 0.0f, 0.4f};
    // 0.3 psi reaches about 120 m for 4 kg: every piece is in reach, only
    // the one within half a metre of the breach comes down.
    m.battle.ApplyExplosion(Blast(centre, 4.0f), 1, true);
    EXPECT_TRUE(middle.destroyed);
    EXPECT_FALSE(last.destroyed);
}

TEST_F(BattleExplosionTest, TreesArePushedOverWithinTheReachToTheirTrunkOnly) {
    WalledMap m({});
    const float charge = 2.0f;
    const float reach = BlastRange(charge, 0.2f);
    const Vector3 centre{30.0f, 30.0f, 0.4f};
    Tree* inside = PlantTree(m.map, centre.x + reach - 0.2f, centre.y);
    Tree* outside = PlantTree(m.map, centre.x, centre.y + reach + 0.05f);
    // A crown reaching over the centre changes nothing: the distance is the
    // trunk's.
    outside->crown.radius = reach * 2.0f;
    m.battle.ApplyExplosion(Blast(centre, charge), 2, false);
    EXPECT_GT(inside->fallProgress, 0.0f);
    EXPECT_EQ(outside->fallProgress, 0.0f);
}

const MapCell* CellOfTree(const BattleMap& map, const Tree& tree) {
    return map.CellAt(static_cast<std::int32_t>(tree.position.x + 0.5f), static_cast<std::int32_t>(tree.position.y + 0.5f));
}

// The reach (m) at which the charge's overpressure pushes a tree of the
// first kind over by share of a whole fall on average.
float RangeForPush(float charge, float share) {
    const float resistance = kTreeSpecies[0].fallResistance > 0.0f ? kTreeSpecies[0].fallResistance : 1.0f;
    return BlastRange(charge, share * 80.0f * resistance);
}

TEST_F(BattleExplosionTest, AFelledTreesCellTurnsCrateredOnceAndHalfWaySightIsAskedAgain) {
    WalledMap m({});
    const float charge = 5.0f;
    // Far enough that the push, 0.8 to 1.25 of 0.6 of a fall, crosses half
    // way without felling the tree.
    const float d = RangeForPush(charge, 0.6f);
    const Vector3 centre{30.0f, 30.0f, 0.4f};
    // At that range from the centre (off its line, so the crater's cells
    // stay clear of the tree's), whatever the battle's seed draws.
    const float across = 0.4f;
    Tree* tree = PlantTree(m.map, centre.x + std::sqrt(d * d - across * across), centre.y + across);
    const std::int32_t groundBefore = CellOfTree(m.map, *tree)->terrain;
    m.battle.losCache->groundChangedAt = 0;
    environment.SetGameTime(7000);
    m.battle.ApplyExplosion(Blast(centre, charge), 2, false);
    ASSERT_GE(tree->fallProgress, 0.48f);
    ASSERT_LT(tree->fallProgress, 1.0f);
    EXPECT_EQ(m.battle.losCache->groundChangedAt, 7000) << "passing half way changes sight";
    EXPECT_EQ(CellOfTree(m.map, *tree)->terrain, groundBefore) << "a standing tree's cell keeps its ground";

    // Nearer, so that the rest of the fall is pushed over whatever the
    // spread draws.
    m.battle.losCache->groundChangedAt = 0;
    environment.SetGameTime(8000);
    const Vector3 nearer = centre + Vector3{d - RangeForPush(charge, 0.8f), 0.0f, 0.0f};
    m.battle.ApplyExplosion(Blast(nearer, charge), 2, false);
    ASSERT_EQ(tree->fallProgress, 1.0f);
    EXPECT_EQ(m.battle.losCache->groundChangedAt, 8000) << "lying down changes sight too";
    // The map's cell rule: x + 0.5 and y + 0.5 truncated.
    const std::int32_t x = static_cast<std::int32_t>(tree->position.x + 0.5f);
    const std::int32_t y = static_cast<std::int32_t>(tree->position.y + 0.5f);
    EXPECT_EQ(m.map.CellAt(x, y)->terrain, kCrateredTerrainType);
    // Posted once each (the crater at the centre posts its own cells).
    EXPECT_EQ(std::count(sink.grounds.begin(), sink.grounds.end(), std::vector<std::int32_t>{x, y, kCrateredTerrainType}),
              1);
    EXPECT_EQ(std::count(sink.befores.begin(), sink.befores.end(), std::vector<std::int32_t>{x, y}), 1);
}

TEST_F(BattleExplosionTest, ASecondFallInATurnPostsItsProgressButNoSecondTurnStart) {
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network play" : "one machine");
        sink = TreeSink{};
        sink.network = network;
        WalledMap m({});
        m.battle.SetPhaseRow(FindPhaseRow(true, 2, 0));  // a computed turn: recording
        const float charge = 5.0f;
        const Vector3 centre{30.0f, 30.0f, 0.4f};
        Tree* tree = PlantTree(m.map, centre.x + RangeForPush(charge, 0.3f), centre.y);
        m.battle.ApplyExplosion(Blast(centre, charge), 2, false);
        const float first = tree->fallProgress;
        m.battle.ApplyExplosion(Blast(centre, charge), 2, false);
        const float second = tree->fallProgress;
        ASSERT_GT(second, first);
        std::vector<TreeSink::Fall> expected = {{first, false}, {0.0f, true}, {second, false}};
        if (network) expected.erase(expected.begin() + 1);
        ASSERT_EQ(sink.falls.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_FLOAT_EQ(sink.falls[i].progress, expected[i].progress) << i;
            EXPECT_EQ(sink.falls[i].atTurnStart, expected[i].atTurnStart) << i;
        }
    }
}

TEST_F(BattleExplosionTest, AChargeChoosesItsKindByWhereItBurstsAndPostsIt) {
    WalledMap m({});
    m.battle.SetPhaseRow(FindPhaseRow(true, 2, 0));
    struct Case {
        float height;
        std::int32_t kind;
        std::int32_t posted;
    };
    const Case cases[] = {{0.0f, 0, Explosion::kGroundBurst}, {3.0f, 0, Explosion::kAirBurst}, {0.0f, 3, 3}};
    for (const Case& c : cases) {
        probe.explosionKinds.clear();
        const Explosion e({30.0f, 30.0f, c.height}, 0.5f, 0.5f, false, false, c.kind, 2, 0, 0);
        EXPECT_EQ(probe.explosionKinds, std::vector<std::int32_t>{c.posted});
        EXPECT_EQ(e.kind, c.posted);
        EXPECT_FLOAT_EQ(e.effectRadius, BlastRange(0.5f, 3.0f));
    }
    // A crater alone hands nothing to the battle and posts nothing.
    probe.explosionKinds.clear();
    const int shakes = probe.shakes;
    const Explosion crater({30.0f, 30.0f, 0.0f}, 0.5f, 0.5f, false, false, Explosion::kCraterOnly, 2, 0, 0);
    EXPECT_TRUE(probe.explosionKinds.empty());
    EXPECT_EQ(probe.shakes, shakes);
}

}  // namespace
