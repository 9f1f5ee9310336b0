// A soldier's fire decision: the world check, the hostiles his team sees as
// candidates (and the cover arc), the night rule that takes a friend for an
// enemy, the merge of his primary's and secondary's cases with shot
// resolution (a scripted double here), the grenade rules, and the same
// choices from the same seed; and his idle thought choosing a target in a
// battle step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "combat/Shot.h"
#include "map/Building.h"
#include "platform/Random.h"
#include "soldier/FireChoice.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "unit/Team.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Gun.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"

namespace {

// Seeds far apart (near seeds begin with near draws).
std::uint32_t SpreadSeed(std::uint32_t k) { return k * 2654435761u; }

// Arm hands these three numbers to the Gun constructor as the weapon's row, and the constructor
// fits the weapon out from it.
constexpr std::int32_t kRifle = 3;
constexpr std::int32_t kCrewMachineGun = 15;
constexpr std::int32_t kFortyMillimetreGun = 8;  // above its class's calibre limit
// A fragmentation grenade that is thrown 40 m standing.
constexpr std::int32_t kFortyMetreGrenade = 1;
// Decide passes this kind unless a test names another. The cover arc test calls FireDecision
// itself with kinds 7 and 12, because fire at will ignores the arc.
constexpr std::int32_t kFireAtWill = 6;

// Shot resolution's double: answers each call from the script in order (the
// result, the candidate by its place in the list, the score) and keeps what
// each call was handed.
struct ScriptedResolution {
    // The default answer is a plain "no shot". The candidate is an index into the list handed to
    // that same call, so a script depends on the order in which candidates are listed.
    struct Answer {
        std::int32_t result = 0;
        std::size_t candidate = 0;
        float score = 0.0f;
    };
    struct Seen {
        const Weapon* weapon = nullptr;
        std::int32_t kind = 0;
        bool restraint = false;
        bool orderedFire = false;
        const TargetRef* primary = nullptr;
        // This is a copy, so a test can still read the candidates after the decision has returned
        // and its own list is gone.
        std::vector<TargetRef> candidates;
        std::int32_t rounds = 0;
    };
    std::vector<Answer> answers;
    std::vector<Seen> seen;
};
// The resolver is installed as a plain function and cannot carry the fixture with it, so it
// reaches the running test's script through this global.
ScriptedResolution* gScript = nullptr;

// Every call is recorded before any answer is looked up, so a test with an empty script still
// learns what it was asked.
std::int32_t Scripted(const Shot& shot, ShotChoice& choice) {
    ScriptedResolution::Seen s;
    s.weapon = shot.weapon;
    s.kind = shot.kind;
    s.restraint = shot.restraint;
    s.orderedFire = shot.orderedFire;
    s.primary = shot.primaryTarget;
    if (shot.candidates != nullptr) s.candidates = *shot.candidates;
    s.rounds = shot.ammunition.TotalRounds();
    // The number of calls recorded so far picks the answer. Clearing seen therefore restarts the
    // script at its first answer, which tests rely on when they decide more than once.
    const std::size_t call = gScript->seen.size();
    gScript->seen.push_back(s);
    if (call >= gScript->answers.size()) return kShotNone;
    const ScriptedResolution::Answer& a = gScript->answers[call];
    // An index past the end of the list counts as no shot. This also covers an empty list, where
    // even index 0 has nobody to name.
    if (a.result == kShotNone || a.candidate >= s.candidates.size()) return kShotNone;
    choice.target = s.candidates[a.candidate];
    // A fixed mark that the merge test looks for in the final choice. A grenade choice carries 0
    // instead, so the two can be told apart.
    choice.ammunition = 3;
    choice.score = a.score;
    return a.result;
}

struct FireDecisionTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
        house = made.house;
        ASSERT_NE(house, nullptr);
        // Decisions are made only in this mode; the first test switches to mode 1 and gets
        // nothing.
        battle->SetWorldMode(2);
        // The script must be in place before any decision runs, since Scripted uses the pointer
        // without checking it.
        gScript = &script;
        SetShotResolver(&Scripted);
        team = AddActiveTeam(0);
        shooter = AddActiveSoldier(0, {5.0f, 5.0f, 0.0f}, team);
        shooter->experience = 2;
    }
    // The resolver and both pointers are globals that outlive the fixture. They are reset before
    // the base teardown so that no later test calls into a script or map that is gone.
    void TearDown() override {
        SetShotResolver(nullptr);
        gScript = nullptr;
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // Arming a slot again only replaces the soldier's pointer. The earlier gun stays in guns,
    // whose last entry is the gun armed most recently.
    Gun* Arm(std::int32_t slot, std::int32_t row) {
        // The battle's item list owns it.
        auto* gun = new Gun(row, nullptr, 0);
        guns.push_back(gun);
        gun->ammoRow = gun->DefaultAmmo();
        // Ten rounds of the default ammunition, the same ten that the candidate test expects to
        // find in the shot's stock.
        gun->rounds = 10;
        shooter->weapons[slot] = gun;
        return gun;
    }
    // A soldier of the side the shooter's team sees at the point.
    Soldier* Seen(std::int32_t side, const Vector3& at) {
        Soldier* s = AddActiveSoldier(side, at);
        // Being in the battle is not enough to become a candidate. A soldier added without this
        // line exists on the field but is unknown to the team, which the night tests use on
        // purpose.
        team->sighted.insert(s);
        return s;
    }
    // The last two arguments of FireDecision are a facing in radians and a tolerance around it.
    // With the default tolerance of zero the secondary and the grenade compete too; a positive one
    // leaves only the primary.
    std::int32_t Decide(FireChoice& out, float tolerance = 0.0f, std::int32_t kind = kFireAtWill) {
        return shooter->FireDecision(nullptr, kind, false, &out, 0.0f, tolerance);
    }
    void GiveGrenade() { shooter->AddGrenade(new ExplosiveItem(kFortyMetreGrenade)); }
    // Compares the object alone and ignores the kind stored in the reference.
    static bool Lists(const std::vector<TargetRef>& list, const Combatant* c) {
        return std::any_of(list.begin(), list.end(), [c](const TargetRef& r) { return r.object == c; });
    }

    Building* house = nullptr;
    ScriptedResolution script;
    Team* team = nullptr;
    Soldier* shooter = nullptr;
    std::vector<Gun*> guns;
};

TEST_F(FireDecisionTest, OutsideTheRunningWorldNothingIsChosen) {
    Arm(0, kRifle);
    Seen(1, {30.0f, 5.0f, 0.0f});
    script.answers = {{kShotInLine, 0, 0.9f}};
    battle->SetWorldMode(1);
    FireChoice out;
    // A score set beforehand shows that a refused decision leaves the caller's choice untouched
    // instead of resetting it.
    out.score = 7.0f;
    EXPECT_EQ(Decide(out), kShotNone);
    EXPECT_FALSE(out.valid);
    EXPECT_FLOAT_EQ(out.score, 7.0f);
    // The script offers a good shot, so an empty record proves that the world check comes before
    // shot resolution.
    EXPECT_TRUE(script.seen.empty());
}

TEST_F(FireDecisionTest, CandidatesAreTheSeenHostilesInTheirOrder) {
    Gun* rifle = Arm(0, kRifle);
    Soldier* a = Seen(1, {40.0f, 5.0f, 0.0f});
    Seen(0, {20.0f, 5.0f, 0.0f});  // a friend
    Soldier* b = Seen(1, {30.0f, 5.0f, 0.0f});
    // With no answers scripted the decision ends in no shot; the point here is the recorded call.
    FireChoice out;
    EXPECT_EQ(Decide(out), kShotNone);
    ASSERT_EQ(script.seen.size(), 1u) << "the primary only: the empty secondary slot is not asked";
    const ScriptedResolution::Seen& shot = script.seen[0];
    EXPECT_EQ(shot.weapon, rifle);
    EXPECT_EQ(shot.kind, kFireAtWill);
    ASSERT_EQ(shot.candidates.size(), 2u) << "the friend is no candidate";
    EXPECT_EQ(shot.candidates[0].object, static_cast<const Combatant*>(a)) << "kind and id order: a was made first";
    EXPECT_EQ(shot.candidates[1].object, static_cast<const Combatant*>(b));
    EXPECT_EQ(shot.rounds, 10) << "the team's stock holds the loaded rounds";
}

// How the cases of the two weapons and a grenade merge into one choice.
TEST_F(FireDecisionTest, PrimarySecondaryAndGrenadeMergeByLineAndScore) {
    struct Case {
        const char* what;
        ScriptedResolution::Answer primary;
        ScriptedResolution::Answer secondary;
        std::int32_t result;
        std::int32_t weapon;
        float score;
    };
    const Case cases[] = {
        {"secondary in line scores higher", {kShotInLine, 0, 0.6f}, {kShotInLine, 0, 0.8f}, 2, 1, 0.8f},
        {"equal scores keep the primary", {kShotInLine, 0, 0.6f}, {kShotInLine, 0, 0.6f}, 2, 0, 0.6f},
        {"in line beats a better score out of line", {kShotOutOfLine, 0, 0.9f}, {kShotInLine, 0, 0.3f}, 2, 1, 0.3f},
        {"both out of line: the better", {kShotOutOfLine, 0, 0.3f}, {kShotOutOfLine, 0, 0.7f}, 1, 1, 0.7f},
        {"only the primary out of line", {kShotOutOfLine, 0, 0.3f}, {kShotNone, 0, 0.0f}, 1, 0, 0.3f},
        {"neither", {kShotNone, 0, 0.0f}, {kShotNone, 0, 0.0f}, 0, -1, 0.0f},
    };
    Arm(0, kRifle);
    Arm(1, kRifle);
    Seen(1, {30.0f, 5.0f, 0.0f});
    for (const Case& c : cases) {
        // Restarting the record makes the primary take the first answer and the secondary the
        // second in every case.
        script.seen.clear();
        script.answers = {c.primary, c.secondary};
        FireChoice out;
        EXPECT_EQ(Decide(out), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_FALSE(out.valid) << c.what;
            continue;
        }
        EXPECT_TRUE(out.valid) << c.what;
        EXPECT_EQ(out.weapon, c.weapon) << c.what;
        EXPECT_FLOAT_EQ(out.score, c.score) << c.what;
        EXPECT_EQ(out.ammunition, 3) << c.what;
    }
}

TEST_F(FireDecisionTest, AToleranceWeighsOnlyThePrimary) {
    Arm(0, kRifle);
    Arm(1, kRifle);
    GiveGrenade();
    // The enemy stands 9 m away, beyond the 8 m minimum for a throw in the open, so distance is
    // not what rules the grenade out.
    Seen(1, {14.0f, 5.0f, 0.0f});
    // The secondary would win with 0.9 if it were asked, so a final score of 0.2 shows the
    // tolerance at work.
    script.answers = {{kShotInLine, 0, 0.2f}, {kShotInLine, 0, 0.9f}};
    FireChoice out;
    EXPECT_EQ(Decide(out, 0.5f), kShotInLine);
    EXPECT_EQ(out.weapon, FireChoice::kPrimary);
    EXPECT_FLOAT_EQ(out.score, 0.2f) << "no grenade either";
    // One recorded call means the secondary was never asked, not that it was asked and then
    // dropped.
    EXPECT_EQ(script.seen.size(), 1u);
}

TEST_F(FireDecisionTest, ALightWeaponBesideAHeavyOneIsRestrained) {
    Arm(0, kRifle);
    Arm(1, kCrewMachineGun);
    Seen(1, {30.0f, 5.0f, 0.0f});
    // An order at a target is in force from here on, so the false orderedFire below comes from the
    // calibre and not from a lack of orders.
    team->fireOrder.flag = true;
    team->fireOrder.type = FireOrder::kTargetUnit;
    FireChoice out;
    Decide(out);
    ASSERT_GE(script.seen.size(), 1u);
    EXPECT_TRUE(script.seen[0].restraint) << "a rifle while the other slot holds a machine gun";
    EXPECT_FALSE(script.seen[0].orderedFire) << "a small-calibre weapon";
    // The test accepts one call or two, and looks at the secondary's shot only when there was one.
    if (script.seen.size() == 2) {
        EXPECT_FALSE(script.seen[1].restraint);
        EXPECT_FALSE(script.seen[1].orderedFire) << "a machine gun is below its class's calibre limit too";
    }

    // A gun above its class's calibre limit under an order at a target
    // fires as ordered.
    Gun* large = Arm(1, kFortyMillimetreGun);
    // Checks the premise first: if this row counted as small calibre, the expectation below would
    // have no ground.
    ASSERT_FALSE(large->IsSmallCalibre());
    script.seen.clear();
    Decide(out);
    // The shot is found by its weapon, not by its place in the record, as the number of calls is
    // not fixed. The flag keeps the loop from passing when the gun was never asked.
    bool asked = false;
    for (const ScriptedResolution::Seen& seen : script.seen) {
        if (seen.weapon != large) continue;
        asked = true;
        EXPECT_TRUE(seen.orderedFire);
    }
    EXPECT_TRUE(asked);
}

TEST_F(FireDecisionTest, ACoverArcLimitsTheCandidatesUnlessWithinTheTolerance) {
    Arm(0, kRifle);
    team->fireOrder.type = FireOrder::kCoverArc;
    team->fireOrder.arc = CoverArc{0.0f, 0.3f, 0.0f, 100.0f};  // east, 100 m
    // This man is 35 m due east at bearing 0, the middle of the arc. The next is 40 m due north at
    // about 1.57 rad, inside the 100 m range but far outside the 0.3 rad.
    Soldier* ahead = Seen(1, {40.0f, 5.0f, 0.0f});
    Soldier* behind = Seen(1, {5.0f, 45.0f, 0.0f});  // due north
    // Twenty seeds show that the arc's exclusion does not hang on a lucky draw.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(SpreadSeed(seed));
        script.seen.clear();
        FireChoice out;
        shooter->FireDecision(nullptr, 7, false, &out, 0.0f, 0.0f);
        ASSERT_FALSE(script.seen.empty());
        EXPECT_TRUE(Lists(script.seen[0].candidates, ahead));
        EXPECT_FALSE(Lists(script.seen[0].candidates, behind)) << "seed " << seed;
    }
    // Facing north with 0.2 rad of tolerance, the man to the north counts.
    script.seen.clear();
    FireChoice out;
    // The facing is a quarter turn, which is exactly the northern man's bearing. The difference is
    // 0, within the 0.2 rad, so he is listed although the arc leaves him out.
    shooter->FireDecision(nullptr, 12, false, &out, 1.5707964f, 0.2f);
    ASSERT_FALSE(script.seen.empty());
    EXPECT_TRUE(Lists(script.seen[0].candidates, behind));
    // Fire at will keeps no arc.
    script.seen.clear();
    Decide(out);
    EXPECT_TRUE(Lists(script.seen[0].candidates, behind));
}

// The night rule with its draws taken by hand: a living friend beyond 30 m
// is added when u1 < p (1 - 5 v by column 21 at the morale-lowered level)
// and u2 < q^2 (q from his distance and the enemy's nearest to him).
struct NightRule : FireDecisionTest {
    void SetUp() override {
        FireDecisionTest::SetUp();
        // The row is copied before its flag is changed, so the shared skill table stays as it was
        // for other tests. The host then points at the fixture's own member.
        night = SkillLevelRow(0);
        night.flags[0] = 1;
        host.skill = &night;
        battle->daylightLevel = 0.0f;
        // The tests read the candidates from the recorded shot, and without a weapon no shot would
        // be resolved.
        Arm(0, kRifle);
    }
    SkillLevel night{};
};

TEST_F(NightRule, AFriendIsTakenForTheEnemyByTheDraws) {
    struct Case {
        const char* what;
        std::int32_t experience;
        std::int32_t morale;
        float p;
    };
    // Column 21: 1.0, 0.6, 0.4, 0.3, 0.2, 0.15; morale 3 lowers by 2, 1 by 0.
    const Case cases[] = {
        {"experience 3, steady", 3, 0, 0.3f},
        {"experience 3, morale state 3: level 1", 3, 3, 0.6f},
        {"experience 1, morale state 5: level 0", 1, 5, 1.0f},
    };
    // The friend 300 m off with an enemy 5 m from him.
    Soldier* friendly = Seen(0, {5.0f, 305.0f, 0.0f});
    Seen(1, {5.0f, 310.0f, 0.0f});
    // Here q is 1 - 255/550, about 0.536, and q squared about 0.288. With p at 0.3 a friend is
    // added in roughly 9 of 100 decisions, or about 5 of the 60 seeds; with p at 1.0 it is about
    // 17.
    const float q = 1.0f - (5.0f + 250.0f) / (300.0f + 250.0f);
    for (const Case& c : cases) {
        shooter->experience = c.experience;
        team->morale = c.morale;
        std::int32_t added = 0;
        for (std::uint32_t k = 1; k <= 60; ++k) {
            const std::uint32_t seed = SpreadSeed(k);
            // The seed is set twice: once to take the two draws by hand, and again so that the
            // decision meets the same two. This holds only while the night rule makes the
            // decision's first draws, in this order.
            SeedRandom(seed);
            const float u1 = RandomUniform();
            const float u2 = RandomUniform();
            const bool expected = u1 < c.p && u2 < q * q;
            SeedRandom(seed);
            script.seen.clear();
            FireChoice out;
            Decide(out);
            ASSERT_FALSE(script.seen.empty());
            EXPECT_EQ(Lists(script.seen[0].candidates, friendly), expected) << c.what << ", seed " << seed;
            if (expected) ++added;
        }
        // Without this check a rule that never added anybody could pass if no seed happened to
        // call for it.
        EXPECT_GT(added, 0) << c.what;
    }
}

TEST_F(NightRule, NearFriendsWellSeenFriendsAndQuietNightsAddNone) {
    Soldier* near = Seen(0, {5.0f, 35.0f, 0.0f});  // exactly 30 m
    // A real enemy must be in sight, or the rule would not run at all and the distance limit would
    // go untested.
    Soldier* enemy = Seen(1, {5.0f, 36.0f, 0.0f});
    SeedRandom(3);
    std::uint32_t before = RandomState();
    FireChoice out;
    Decide(out);
    EXPECT_FALSE(Lists(script.seen[0].candidates, near));
    // An unchanged generator state is stronger than the friend's absence: it shows that he was
    // passed over before any draw, not spared by one.
    EXPECT_EQ(RandomState(), before) << "no draw for a friend at 30 m";

    // Without a real candidate nobody is added, whatever the draws.
    team->sighted.erase(enemy);
    Soldier* far = Seen(0, {5.0f, 305.0f, 0.0f});
    // This enemy stands 1 m from the far friend but is not in the sighted set, so the candidate
    // list stays empty.
    AddActiveSoldier(1, {5.0f, 306.0f, 0.0f});
    script.seen.clear();
    before = RandomState();
    Decide(out);
    EXPECT_TRUE(script.seen[0].candidates.empty());
    EXPECT_EQ(RandomState(), before);

    // A night device that sees 150 m clearly and 600 m at all: a friend at
    // 300 m is seen well enough (v = 2/3, p below 0).
    team->sighted.insert(enemy);
    // The slot is emptied while the animation set is read, so that it follows from the gear value
    // and not from the rifle. The rifle then goes back, as the decisions below need a weapon.
    shooter->weapons[0] = nullptr;
    shooter->gear.value = 2;
    ASSERT_FLOAT_EQ(NightDeviceOfSet(shooter->WeaponAnimationSet(false)).nearRange, 150.0f);
    shooter->weapons[0] = guns.back();
    // For the friend at 300 m, v is (600 - 300) / (600 - 150), or 2/3, and 1 - 5 v is about -2.33.
    // No draw can fall below that, so he must stay out for every seed.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SeedRandom(SpreadSeed(seed));
        script.seen.clear();
        Decide(out);
        EXPECT_FALSE(Lists(script.seen[0].candidates, far)) << "seed " << seed;
    }
}

// The grenade rules, with no weapon to fire: each case a target alone in
// the seen set.
TEST_F(FireDecisionTest, GrenadesFollowTheirRules) {
    GiveGrenade();
    const float base = house->Base();
    struct Case {
        const char* what;
        Vector3 thrower;
        Vector3 target;
        bool friendNearTarget;
        bool thrown;
    };
    const Vector3 open{10.0f, 10.0f, 0.0f};
    // The throwers at x 34.5 and 33.0 are 9 m and 10.5 m from this point, either side of the 10 m
    // limit. In the last case the target is 13.5 m off, a distance allowed in the open, so only
    // the thrower's place indoors forbids it.
    const Vector3 inHouse{43.5f, 43.5f, base + 0.5f};
    const Case cases[] = {
        {"8.5 m in the open", open, {18.5f, 10.0f, 0.0f}, false, true},
        {"under 8 m in the open", open, {17.9f, 10.0f, 0.0f}, false, false},
        {"beyond the 40 m throw", open, {50.5f, 10.0f, 0.0f}, false, false},
        {"a friend within 8 m of the target", open, {30.0f, 10.0f, 0.0f}, true, false},
        {"into a building within 10 m", {34.5f, 43.5f, base + 0.5f}, inHouse, false, true},
        {"into a building beyond 10 m", {33.0f, 43.5f, base + 0.5f}, inHouse, false, false},
        {"from inside a building to the open", inHouse, {30.0f, 43.5f, base + 0.5f}, false, false},
    };
    for (const Case& c : cases) {
        team->sighted.clear();
        shooter->position = c.thrower;
        Soldier* target = Seen(1, c.target);
        // The friend stands 5 m from a target that is itself 20 m from the thrower, so the throw
        // would be allowed without him.
        if (c.friendNearTarget) Seen(0, c.target + Vector3(0.0f, 5.0f, 0.0f));
        FireChoice out;
        const std::int32_t r = Decide(out);
        // One decision settles each case, since a throw at a soldier is not left to chance as it
        // is with vehicles.
        EXPECT_EQ(r == kShotInLine, c.thrown) << c.what;
        if (c.thrown) {
            EXPECT_EQ(out.weapon, FireChoice::kGrenade) << c.what;
            EXPECT_EQ(out.target.object, static_cast<const Combatant*>(target)) << c.what;
            EXPECT_GE(out.score, 0.5f) << c.what;
            EXPECT_LE(out.score, 1.0f) << c.what;
            EXPECT_EQ(out.ammunition, 0) << c.what;
        }
        // The target leaves the field so that the next case again has one enemy alone.
        target->SetActive(false);
    }
}

TEST_F(FireDecisionTest, GrenadesMeetVehiclesWithin16MetresAndEmplacementsWithin12) {
    GiveGrenade();
    shooter->position = {10.0f, 10.0f, 0.0f};
    struct Case {
        const char* what;
        float distance;
        bool emplacement;
        bool everThrown;
    };
    // The 8 m minimum for men in the open does not apply here, as a vehicle at 5 m still draws a
    // throw. The other distances lie half a metre either side of the two limits.
    const Case cases[] = {
        {"a vehicle at 5 m", 5.0f, false, true},
        {"a vehicle at 15.5 m", 15.5f, false, true},
        {"a vehicle at 16.5 m", 16.5f, false, false},
        {"an emplacement at 11.5 m", 11.5f, true, true},
        {"an emplacement at 12.5 m", 12.5f, true, false},
    };
    for (const Case& c : cases) {
        team->sighted.clear();
        Vehicle* v = AddBattleVehicle(*battle, 1, shooter->position + Vector3(c.distance, 0.0f, 0.0f));
        v->emplacement = c.emplacement;
        team->sighted.insert(v);
        std::int32_t thrown = 0;
        // A throw at a vehicle depends on a draw, so one decision proves nothing. Within range
        // some of the 80 seeds must throw and some must not; beyond it none may.
        for (std::uint32_t seed = 1; seed <= 80; ++seed) {
            SeedRandom(SpreadSeed(seed));
            FireChoice out;
            if (Decide(out) == kShotInLine) ++thrown;
        }
        EXPECT_EQ(thrown > 0, c.everThrown) << c.what;
        if (c.everThrown) {
            EXPECT_LT(thrown, 80) << c.what << ": a chance, not a certainty";
        }
        team->sighted.erase(v);
    }
}

TEST_F(FireDecisionTest, AGrenadeReplacesAShotInLineOnlyWithAHigherScore) {
    Arm(0, kRifle);
    GiveGrenade();
    Seen(1, {15.0f, 5.0f, 0.0f});
    // The best possible throw can only equal this score, and a tie keeps the weapon.
    script.answers = {{kShotInLine, 0, 1.0f}};
    FireChoice out;
    EXPECT_EQ(Decide(out), kShotInLine);
    EXPECT_EQ(out.weapon, FireChoice::kPrimary) << "no throw scores above 1.0";
    script.seen.clear();
    script.answers = {{kShotInLine, 0, 0.4f}};
    EXPECT_EQ(Decide(out), kShotInLine);
    EXPECT_EQ(out.weapon, FireChoice::kGrenade) << "every throw scores 0.5 or more";
}

TEST_F(FireDecisionTest, ABlindThrowGoesTenToTwentyMetresAheadAndCountsTowardCountedFire) {
    team->fireOrder.type = FireOrder::kCountedFire;
    shooter->SetHeading(0.0f);
    shooter->StartGrenadeThrow(true);
    // The launch vector holds the point aimed at, not a direction, so his own position is taken
    // off to get the distance. At heading 0 that distance lies wholly along x.
    const float dx = shooter->launchVector.x - shooter->position.x;
    EXPECT_GE(dx, 10.0f);
    EXPECT_LT(dx, 20.0f);
    EXPECT_NEAR(shooter->launchVector.y, shooter->position.y, 1e-3f) << "along his heading";
    EXPECT_EQ(shooter->state, 36);
    // Either the count has risen to 1, or this one throw used up the order and it was cleared.
    EXPECT_TRUE(team->fireOrder.count == 1 || team->fireOrder.type == FireOrder::kNone) << "one throw counted";
}

// The program's own resolution, two soldiers of each side: the choices and
// burst queues from one seed, twice.
TEST_F(FireDecisionTest, TheSameSeedGivesTheSameChoicesAndQueues) {
    // With no resolver set, the program's own shot resolution is used.
    SetShotResolver(nullptr);
    Arm(0, kRifle);
    GiveGrenade();
    Seen(1, {14.0f, 5.0f, 0.0f});
    Seen(1, {25.0f, 9.0f, 0.0f});
    Seen(1, {40.0f, 2.0f, 0.0f});
    // Both runs use the same shooter, and the second starts with the target and burst queue the
    // first left behind. Equal records therefore also show that this leftover state does not sway
    // the choices.
    auto run = [&](std::uint32_t seed) {
        SeedRandom(seed);
        std::vector<float> record;
        for (int i = 0; i < 6; ++i) {
            FireChoice out;
            const std::int32_t r = Decide(out);
            record.push_back(static_cast<float>(r));
            record.push_back(static_cast<float>(out.weapon));
            record.push_back(out.score);
            const Combatant* c = out.target.GetCombatant();
            // The three enemies stand at different x, so this value tells which of them was
            // chosen; -1 stands for no target.
            record.push_back(c != nullptr ? c->Position().x : -1.0f);
            if (r == kShotInLine) {
                shooter->TakeFireChoice(out);
                shooter->PlanBursts();
                for (std::int32_t e : shooter->burstQueue) record.push_back(static_cast<float>(e));
            }
        }
        return record;
    };
    const std::vector<float> first = run(2024);
    EXPECT_EQ(run(2024), first);
}

// A soldier idle in a battle step whose team sees an enemy: his thought
// makes the enemy his target, with his rifle (the program's resolution).
TEST_F(FireDecisionTest, AnIdleSoldierWhoseTeamSeesAnEnemyTakesItAsHisTarget) {
    SetShotResolver(nullptr);
    Arm(0, kRifle);
    Soldier* enemy = Seen(1, {60.0f, 5.0f, 0.0f});
    shooter->SetActionQuietly(1);
    // The timer is started before the clock moves on by 100, so it has run out by the time of the
    // tick and the soldier thinks in that step.
    shooter->thinkTimer.Start(1);
    environment.SetGameTime(environment.GameTime() + 100);
    shooter->Tick(50);
    EXPECT_EQ(shooter->fireTarget.target.kind, TargetRef::kSoldier);
    EXPECT_EQ(shooter->fireTarget.target.object, static_cast<const Combatant*>(enemy));
    EXPECT_EQ(shooter->weaponChoice, FireChoice::kPrimary);
    EXPECT_GT(shooter->fireTarget.score, 0.0f);
}

}  // namespace
