// A soldier's hand grenades: taking one out of his stock, the wind-up, throw
// and follow-through of the action table, where the throw is aimed (at the
// target, straight ahead, into buildings), the hand it leaves from, the
// scatter of the throw and of a casualty's drop with the generator's draws
// taken one by one, and the fire start of a grenade choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/TargetRef.h"
#include "combat/ExplosiveCharge.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/GridCostTables.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/FireChoice.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BuildingGround.h"
#include "unit/Team.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"

namespace {

// A fragmentation grenade thrown 40 m, a smoke grenade thrown 25 m.
constexpr std::int32_t kFragmentation = 1;
constexpr std::int32_t kSmoke = 7;
constexpr float kPi = 3.14159265f;
constexpr float kFifteenDegrees = 15.0f * kPi / 180.0f;

float Flat(const Vector3& v) { return std::hypot(v.x, v.y); }
// The turn from a to b about the vertical (radians, counter-clockwise
// positive).
float TurnBetween(const Vector3& a, const Vector3& b) {
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

// A 64 x 64 m map with two houses of one storey: the first at x, y 39.5 to
// 47.5, the second at 7.5 to 15.5.
struct GrenadeTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        BuildTerrainMoveCosts();
        map = new BattleMap(4, 4, nullptr);
        map->BuildTileLocations({});
        battle->map = map;
        gBattleMap = map;
        for (auto [x, y] : {std::pair{10, 10}, std::pair{2, 2}}) {
            auto* house = new Building();
            ASSERT_TRUE(MakeTestHouse(*map, *house, x, y, 1, 0, 1));
            ASSERT_TRUE(battle->AddBuilding(house));
            houses.push_back(house);
        }
        map->BuildStoreyLocations(battle->lists.buildings, true);
        battle->SetWorldMode(2);
        team = AddActiveTeam(0);
        thrower = AddActiveSoldier(0, {10.0f, 30.0f, 0.0f}, team);
        thrower->SetHeading(0.0f);
        thrower->SetActionQuietly(kIdleAction);
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    ExplosiveItem* Give(std::int32_t row) {
        auto* grenade = new ExplosiveItem(row);
        thrower->AddGrenade(grenade);
        return grenade;
    }
    // A soldier of the other side, alone, as his fire target.
    Soldier* TargetAt(const Vector3& at) {
        Soldier* enemy = AddActiveSoldier(1, at);
        enemy->SetActionQuietly(kIdleAction);
        thrower->fireTarget.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        thrower->weaponChoice = FireChoice::kGrenade;
        return enemy;
    }
    // Idle again: in action 1, or in the posture change the idle posture
    // check began on the same step, which ends in action 1.
    bool BackToIdle() const {
        return thrower->state == kIdleAction ||
               (thrower->state == kPostureTransitionAction && thrower->actionAfterPostureChange == kIdleAction);
    }
    ExplosiveCharge* LastCharge() { return battle->charges.Empty() ? nullptr : battle->charges[battle->charges.Size() - 1]; }
    // The draws the generator will give next, the generator left as it was.
    static std::vector<float> NextDraws(int n) {
        const std::uint32_t state = RandomState();
        std::vector<float> u;
        for (int i = 0; i < n; ++i) u.push_back(RandomUniform());
        SetRandomState(state);
        return u;
    }

    BattleMap* map = nullptr;
    std::vector<Building*> houses;
    Team* team = nullptr;
    Soldier* thrower = nullptr;
};

// Part of the stock rules: the lists give their last grenade, the special
// list nothing else, the ordinary list then the battle's spare grenade while
// the generic count lasts.
TEST_F(GrenadeTest, GrenadesComeFromTheBackOfTheListsThenFromTheGenericCount) {
    ExplosiveItem* first = Give(kFragmentation);
    ExplosiveItem* second = Give(kFragmentation);
    ExplosiveItem* smoke = Give(kSmoke);
    thrower->gear.genericGrenades = 2;
    // The spare grenade a battle's set-up makes (outside the item list).
    auto* made = new ExplosiveItem(ExplosiveItem::kSpareGrenadeType);
    battle->lists.items.Remove(made);
    battle->spareGrenade = {made, [](Item* item) { delete item; }};
    const Item* spare = battle->spareGrenade.get();

    EXPECT_EQ(thrower->TakeGrenade(false, true), smoke);
    EXPECT_EQ(smoke->holder, thrower) << "the holder kept";
    EXPECT_EQ(thrower->TakeGrenade(false, true), nullptr) << "the special list has no generic fallback";
    EXPECT_EQ(thrower->gear.genericGrenades, 2);

    EXPECT_EQ(thrower->TakeGrenade(true, false), second);
    EXPECT_EQ(second->holder, nullptr) << "the holder cleared";
    EXPECT_EQ(thrower->TakeGrenade(true, false), first);
    EXPECT_TRUE(thrower->grenades.empty());
    EXPECT_EQ(thrower->TakeGrenade(true, false), spare);
    EXPECT_EQ(thrower->gear.genericGrenades, 1) << "two generic grenades leave one";
    EXPECT_EQ(thrower->TakeGrenade(true, false), spare);
    EXPECT_EQ(thrower->gear.genericGrenades, 0);
    EXPECT_EQ(thrower->TakeGrenade(true, false), nullptr);
}

// The whole sequence of a plain figure (every clip ends at once): wind-up,
// grenade in hand, throw from 1.3 m above his feet (his figure has no
// "grenade" bone), follow-through, idle; the charge flies toward the landing
// point the four draws give.
TEST_F(GrenadeTest, AnAimedThrowLeavesFromHandHeightTowardTheScatteredAimPoint) {
    ExplosiveItem* grenade = Give(kFragmentation);
    Soldier* enemy = TargetAt({30.0f, 34.0f, 0.0f});
    thrower->SetAction(35);
    // The draws of the throw are the first of the step.
    const std::vector<float> u = NextDraws(4);
    thrower->Tick(50);

    EXPECT_TRUE(BackToIdle()) << "through 37 and 38, not " << thrower->state;
    EXPECT_EQ(thrower->heldItem, nullptr);
    EXPECT_EQ(grenade->holder, nullptr);
    EXPECT_TRUE(thrower->grenades.empty());
    EXPECT_EQ(thrower->fireTarget.target.kind, TargetRef::kNone);
    ExplosiveCharge* charge = LastCharge();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->type, kFragmentation);
    EXPECT_EQ(charge->owner, thrower);
    EXPECT_TRUE(charge->ownerFit);
    EXPECT_FALSE(charge->inBuildingThrow);
    const Vector3 hand = thrower->position + Vector3(0.0f, 0.0f, 1.3f);
    EXPECT_FLOAT_EQ(charge->position.x, hand.x);
    EXPECT_FLOAT_EQ(charge->position.y, hand.y);
    EXPECT_FLOAT_EQ(charge->position.z, hand.z);

    const Vector3 toAim = enemy->position - hand;
    float e = std::min(15.0f * u[1], 15.0f * u[2]);
    if (static_cast<int>(2.0f * u[3]) == 0) e = -e;
    EXPECT_NEAR(TurnBetween(toAim, charge->velocity), e * kPi / 180.0f, 1e-4f) << "its flight turned by e";
}

// A figure with a "grenade" bone throws from it, in a pose taken now at full
// detail even when his drawing keeps only the coarse bones and an old pose.
TEST_F(GrenadeTest, AFigureWithAGrenadeBoneThrowsFromIt) {
    AnimationFile file;
    file.lengthMs = 1000;
    file.tracks.push_back({"bip01", "", 0, {{0, {0.0f, 0.0f, 1.0f}}}, {{0, Quaternion::Identity()}}});
    file.tracks.push_back({"grenade", "bip01", 0, {{0, {0.2f, -0.3f, 0.6f}}}, {}});
    MemoryStream stream;
    Animation::Write(stream, file);
    stream.Seek(0, 0);
    auto animation = std::make_unique<Animation>();
    ASSERT_TRUE(animation->Read(stream));
    for (KeyframeTrack& track : animation->Tracks()) {
        track.boneLevel = track.parentId == 0 ? 0 : 2;
    }
    AnimationClip clip;
    clip.animation = animation.get();
    PlayingAnimation entry;
    entry.clip = &clip;
    entry.startTime = entry.fadeStart = entry.rampStart = environment.GameTime();
    entry.weight = entry.targetWeight = 1.0f;
    entry.state = PlayingAnimation::kPlaying;
    thrower->model.primaryAnimations.Items().push_back(entry);
    // Drawn far away a while ago: the hand's level is left out of the pose.
    thrower->model.boneLevelLimit = 0;
    thrower->model.posePeriod = 100000;
    thrower->model.UpdatePose();
    environment.SetGameTime(environment.GameTime() + 500);

    const Vector3 hand = thrower->GrenadeHandPoint();
    EXPECT_NEAR(hand.x, thrower->position.x + 0.2f, 1e-4f);
    EXPECT_NEAR(hand.y, thrower->position.y - 0.3f, 1e-4f);
    EXPECT_NEAR(hand.z, thrower->position.z + 1.6f, 1e-4f);
    EXPECT_EQ(thrower->model.boneLevelLimit, 0) << "his drawing's detail is left as it was";

    Give(kFragmentation);
    TargetAt({30.0f, 30.0f, 0.0f});
    thrower->TakeGrenadeInHand(false);
    thrower->ThrowGrenade();
    ASSERT_NE(LastCharge(), nullptr);
    EXPECT_NEAR(LastCharge()->position.z, hand.z, 1e-4f);
    thrower->model.primaryAnimations.Items().clear();
    thrower->model.boneCache.clear();
}

TEST_F(GrenadeTest, AnEmptySpecialListLeavesHisHandEmptyAndTheThrowOnlyClearsTheTarget) {
    Give(kFragmentation);
    TargetAt({30.0f, 30.0f, 0.0f});
    thrower->SetAction(36);
    thrower->Tick(50);
    EXPECT_TRUE(BackToIdle()) << thrower->state;
    EXPECT_EQ(thrower->heldItem, nullptr);
    EXPECT_EQ(LastCharge(), nullptr) << "nothing thrown";
    EXPECT_EQ(thrower->grenades.size(), 1u) << "the ordinary grenade stays";
    EXPECT_EQ(thrower->fireTarget.target.kind, TargetRef::kNone);
}

TEST_F(GrenadeTest, AHeldItemOfNoGrenadeRowIsLetGoWithoutAThrow) {
    auto* dud = new ExplosiveItem(0);
    dud->SetHolder(thrower);
    thrower->heldItem = dud;
    TargetAt({30.0f, 30.0f, 0.0f});
    thrower->ThrowGrenade();
    EXPECT_EQ(thrower->heldItem, nullptr);
    EXPECT_EQ(dud->holder, nullptr);
    EXPECT_EQ(LastCharge(), nullptr);
    EXPECT_EQ(thrower->fireTarget.target.kind, TargetRef::kNone);
}

// Special grenades and throws without a target go straight ahead along his
// heading at the type's stored range, on the ground, whatever the target.
TEST_F(GrenadeTest, SpecialGrenadesAndTargetlessThrowsGoStraightAheadAtTheirRange) {
    struct Case {
        const char* what;
        std::int32_t row;
        bool target;
        float heading;
        float range;
    };
    const Case cases[] = {
        {"smoke at a target 5 m away", kSmoke, true, 0.0f, 25.0f},
        {"smoke without a target", kSmoke, false, kPi / 2.0f, 25.0f},
        {"a fragmentation grenade without a target", kFragmentation, false, kPi / 4.0f, 40.0f},
    };
    for (const Case& c : cases) {
        thrower->SetHeading(c.heading);
        thrower->fireTarget.target = TargetRef();
        if (c.target) TargetAt(thrower->position + Vector3(5.0f, 0.0f, 0.0f));
        bool sameBuilding = true;
        const Vector3 aim = thrower->GrenadeAimPoint(c.row, sameBuilding);
        EXPECT_NEAR(aim.x, thrower->position.x + c.range * std::cos(c.heading), 1e-3f) << c.what;
        EXPECT_NEAR(aim.y, thrower->position.y + c.range * std::sin(c.heading), 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(aim.z, map->HeightAt(aim.x, aim.y)) << c.what;
        EXPECT_FALSE(sameBuilding) << c.what;
    }
}

// A fragmentation grenade at a target in a building is lifted off the floor;
// it is marked as thrown within one building only when the thrower stands
// in that building.
TEST_F(GrenadeTest, TheSameBuildingMarkGoesOnlyToAThrowInsideHisOwnBuilding) {
    const float base = houses[0]->Base();
    const Vector3 inFirst{43.5f, 43.5f, base + 0.5f};
    const Vector3 alsoInFirst{41.0f, 46.0f, base + 0.5f};
    const Vector3 inSecond{11.5f, 11.5f, houses[1]->Base() + 0.5f};
    const Vector3 open{30.0f, 43.5f, 0.0f};
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 at;
        bool intoBuilding;
        bool same;
    };
    const Case cases[] = {
        {"within his own building", inFirst, alsoInFirst, true, true},
        {"into another building", inFirst, inSecond, true, false},
        {"from outside into a building", open, inFirst, true, false},
        {"from a building into the open", inFirst, open, false, false},
    };
    for (const Case& c : cases) {
        thrower->position = c.from;
        Soldier* enemy = TargetAt(c.at);
        bool sameBuilding = !c.same;
        const Vector3 aim = thrower->GrenadeAimPoint(kFragmentation, sameBuilding);
        EXPECT_EQ(sameBuilding, c.same) << c.what;
        EXPECT_NEAR(aim.z, enemy->position.z + (c.intoBuilding ? 0.1f : 0.0f), 1e-5f) << c.what;
        // The throw hands the mark to the charge.
        Give(kFragmentation);
        thrower->TakeGrenadeInHand(false);
        thrower->ThrowGrenade();
        ASSERT_NE(LastCharge(), nullptr) << c.what;
        EXPECT_EQ(LastCharge()->inBuildingThrow, c.same) << c.what;
        enemy->SetActive(false);
    }
}

// The error model over many seeds: the throw carries 75 % to 125 % of the
// distance from the hand to the aim point (never shorter), the height share
// alike, and turns at most 15 degrees either way.
TEST_F(GrenadeTest, AThrowIsNeverShortOf75PercentNorTurnedMoreThan15Degrees) {
    const Vector3 hand{10.0f, 30.0f, 1.3f};
    const Vector3 aim{24.0f, 44.0f, 3.0f};
    const Vector3 toAim = aim - hand;
    const float whole = toAim.Length();
    float shortest = 2.0f;
    float longest = 0.0f;
    float widest = 0.0f;
    bool left = false;
    bool right = false;
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        SeedRandom(seed * 2654435761u);
        const Vector3 d = thrower->GrenadeLandingPoint(hand, aim) - hand;
        const float share = d.Length() / whole;
        ASSERT_GE(share, 0.75f - 1e-5f) << "seed " << seed;
        ASSERT_LT(share, 1.25f + 1e-5f) << "seed " << seed;
        EXPECT_NEAR(d.z, toAim.z * share, 1e-4f) << "the turn leaves the height share";
        const float turn = TurnBetween(toAim, d);
        ASSERT_LE(std::fabs(turn), kFifteenDegrees + 1e-5f) << "seed " << seed;
        shortest = std::min(shortest, share);
        longest = std::max(longest, share);
        widest = std::max(widest, std::fabs(turn));
        left = left || turn > 0.0f;
        right = right || turn < 0.0f;
    }
    EXPECT_LT(shortest, 0.76f);
    EXPECT_GT(longest, 1.24f);
    EXPECT_GT(widest, 13.0f * kPi / 180.0f);
    EXPECT_TRUE(left && right) << "to either side";
}

// Seeds chosen for their draws: one draw for the distance, one each for the
// two turns of which the smaller counts, one for the side, in that order.
TEST_F(GrenadeTest, TheThrowTakesItsFourDrawsOneByOneInTheOrderWritten) {
    const Vector3 hand{10.0f, 30.0f, 1.3f};
    const Vector3 aim{30.0f, 30.0f, 0.0f};
    struct Case {
        const char* what;
        bool (*wanted)(const std::vector<float>&);
    };
    const Case cases[] = {
        {"the shortest throw", [](const std::vector<float>& u) { return u[0] < 0.002f; }},
        {"the longest throw", [](const std::vector<float>& u) { return u[0] > 0.998f; }},
        {"wide to his right (the side draw below one half)",
         [](const std::vector<float>& u) { return u[1] > 0.97f && u[2] > 0.97f && u[3] < 0.5f; }},
        {"wide to his left", [](const std::vector<float>& u) { return u[1] > 0.97f && u[2] > 0.97f && u[3] >= 0.5f; }},
        {"one wide draw and one narrow: the narrow counts",
         [](const std::vector<float>& u) { return u[1] > 0.95f && u[2] < 0.05f; }},
    };
    for (const Case& c : cases) {
        std::uint32_t seed = 1;
        std::vector<float> u;
        for (;; ++seed) {
            SeedRandom(seed);
            u = NextDraws(4);
            if (c.wanted(u)) break;
        }
        for (int i = 0; i < 4; ++i) RandomUniform();
        const std::uint32_t afterFour = RandomState();
        SeedRandom(seed);
        const Vector3 d = thrower->GrenadeLandingPoint(hand, aim) - hand;
        EXPECT_EQ(RandomState(), afterFour) << c.what << ": four draws, no more";
        const Vector3 toAim = aim - hand;
        EXPECT_NEAR(d.Length() / toAim.Length(), 0.75f + 0.5f * u[0], 1e-5f) << c.what;
        float e = std::min(15.0f * u[1], 15.0f * u[2]);
        if (static_cast<int>(2.0f * u[3]) == 0) e = -e;
        EXPECT_NEAR(TurnBetween(toAim, d), e * kPi / 180.0f, 1e-5f) << c.what;
    }
}

// A casualty who still holds a grenade drops it on his first step in action
// 41, live, within 3 m across and 2 m up or down of his hand: three draws,
// x, y and z in that order.
TEST_F(GrenadeTest, ACasualtyDropsHisGrenadeBesideHimOnHisFirstStep) {
    ExplosiveItem* grenade = Give(kFragmentation);
    thrower->TakeGrenadeInHand(false);
    ASSERT_EQ(thrower->heldItem, grenade);
    thrower->casualty = true;
    thrower->casualtyTime = 9000;
    thrower->woundLevel = 2;
    thrower->SetActionQuietly(41);
    const std::vector<float> u = NextDraws(3);
    thrower->Tick(50);

    EXPECT_EQ(thrower->heldItem, nullptr);
    EXPECT_EQ(grenade->holder, nullptr);
    ExplosiveCharge* charge = LastCharge();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->type, kFragmentation);
    EXPECT_FALSE(charge->ownerFit) << "a casualty's grenade spares nobody";
    const Vector3 hand = thrower->position + Vector3(0.0f, 0.0f, 1.3f);
    const Vector3 drop(6.0f * u[0] - 3.0f, 6.0f * u[1] - 3.0f, 4.0f * u[2] - 2.0f);
    EXPECT_NEAR(TurnBetween(drop, charge->velocity), 0.0f, 1e-4f) << "it falls toward the drawn point";
    thrower->Tick(50);
    EXPECT_EQ(battle->charges.Size(), 1u) << "dropped once";

    // The bounds over many seeds.
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        SeedRandom(seed * 2654435761u);
        const Vector3 d = thrower->GrenadeLandingPoint(hand, {60.0f, 60.0f, 0.0f}) - hand;
        ASSERT_LE(std::fabs(d.x), 3.0f);
        ASSERT_LE(std::fabs(d.y), 3.0f);
        ASSERT_LE(std::fabs(d.z), 2.0f);
    }
}

// The fire start of a grenade choice is the aimed throw (action 35 toward
// the target, after a turn when the target lies outside his front arc),
// from his grenades or his generic count.
TEST_F(GrenadeTest, AGrenadeChoiceStartsTheAimedThrow) {
    struct Case {
        const char* what;
        bool itemGrenade;
        std::int32_t generic;
        Vector3 target;
        bool started;
        std::int32_t action;
    };
    const Case cases[] = {
        {"a grenade, the target ahead", true, 0, {25.0f, 32.0f, 0.0f}, true, 35},
        {"generic grenades only", false, 2, {25.0f, 32.0f, 0.0f}, true, 35},
        {"the target behind him: he turns first", true, 0, {0.0f, 30.0f, 0.0f}, true, 10},
        {"nothing to throw", false, 0, {25.0f, 32.0f, 0.0f}, false, kIdleAction},
    };
    for (const Case& c : cases) {
        thrower->grenades.clear();
        if (c.itemGrenade) Give(kFragmentation);
        thrower->gear.genericGrenades = c.generic;
        thrower->SetActionQuietly(kIdleAction);
        Soldier* enemy = TargetAt(c.target);
        EXPECT_EQ(thrower->StartFireAction(true), c.started) << c.what;
        EXPECT_EQ(thrower->state, c.action) << c.what;
        if (c.started) {
            EXPECT_FLOAT_EQ(thrower->launchVector.x, enemy->position.x) << c.what;
            EXPECT_FLOAT_EQ(thrower->launchVector.y, enemy->position.y) << c.what;
        } else {
            EXPECT_EQ(thrower->fireTarget.target.kind, TargetRef::kNone) << c.what;
        }
        enemy->SetActive(false);
    }
}

}  // namespace
