// Reloading: the conditions under which a reload does not start (a mortar,
// rounds still loaded, a mount that cannot fire, fire on the move in a mode
// that forbids it, nothing to draw anywhere), a disposable launcher thrown
// away, each of the four reload forms from its conditions with the
// partner's order, the reload time of a team weapon with and without its
// loader, the crew-served loading cycle, the rounds drawn from the partner,
// himself or his team, the reload without animation, and the switch to the
// fire choice's ammunition with its stock event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Order.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/FiringField.h"
#include "support/PhaseRows.h"
#include "support/TestWeapon.h"
#include "turns/EventPosting.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponModels.h"

namespace {

// Two rows of the ammunition table that the test weapon fires (the first
// its default).
constexpr std::int32_t kBall = 5;
constexpr std::int32_t kTracer = 6;
constexpr std::int32_t kSoldierAmmoEvent = 84;

// A weapon whose answers the test sets: family, one-shot, team weapon,
// load, reload time, sustained rate, crew spots (position 0 the holder's,
// the others crew posts of kind 1) and the reload posture.
struct ReloadTestWeapon : TestWeapon {
    explicit ReloadTestWeapon(bool withMount = false) : TestWeapon(withMount) {}
    std::int32_t category = 0;
    bool disposable = false;
    bool teamWeapon = false;
    std::int32_t magazine = 30;
    std::int32_t reloadMs = 0;
    std::int32_t sustained = 60;
    std::int32_t crewSpots = 0;
    std::int32_t reloadPosture = -1;  // -1 keeps the posture
    WeaponAmmoEntry list[3] = {{kBall, 800.0f}, {kTracer, 800.0f}, {0, 0.0f}};

    std::int32_t Family() const override { return category; }
    bool IsDisposable() const override { return disposable; }
    bool IsTeamWeapon() const override { return teamWeapon; }
    std::int32_t MagazineSize() const override { return magazine; }
    std::int32_t ReloadTime(std::int32_t /*experience*/) const override { return reloadMs; }
    std::int32_t SustainedRate() const override { return sustained; }
    std::int32_t CrewSpotCount() const override { return crewSpots; }
    ::CrewSpot CrewSpot(std::int32_t index) const override {
        ::CrewSpot spot;
        spot.kind = index == 0 ? 2 : 1;
        return spot;
    }
    bool ReloadPosture(std::int32_t posture, std::int32_t& out) const override {
        out = reloadPosture < 0 ? posture : reloadPosture;
        return true;
    }
    const WeaponAmmoEntry* AmmoList() const override { return list; }
};

// The types, objects and sound cues of the events posted while it listens.
struct PostedEvents final : EventPostingProbe {
    PostedEvents() { SetEventPostingProbe(this); }
    ~PostedEvents() override { SetEventPostingProbe(nullptr); }
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t) override {
        if (type == kSoundCueEvent) cues.push_back(objectId);
        if (type == kSoldierAmmoEvent) ammo.push_back(objectId);
    }
    std::vector<std::int32_t> cues;
    std::vector<std::int32_t> ammo;
};

// The first movement mode whose fire mode when moving is 13, or -1.
std::int32_t NoReloadMode() {
    for (std::int32_t m = 0; m < kMovementModeCount; ++m) {
        if (kMovementModes[m].fireWhenMoving == 13) return m;
    }
    return -1;
}

// The rifleman of the firing field with an empty test weapon in his hands
// and rounds in his pouches; a team mate who may load for him.
struct ReloadTest : FiringField {
    void SetUp() override {
        FiringField::SetUp();
        battle->SetPhaseRow(FindPhaseRow(true, 2, 0));
        ASSERT_TRUE(Battle::RecordsEvents());
        shooter->ReleaseWeapon(gun);
        weapon = Arm(new ReloadTestWeapon);
        shooter->AddAmmo(kBall, 100);
        shooter->crewPosition = 99;
        mate = new Soldier;
        mate->side = 0;
        mate->experience = 1;
        mate->position = shooter->position + Vector3(1.5f, 0.0f, 0.0f);
        mate->SetActive(true);
        mate->SetActionQuietly(kIdleAction);
        mate->JoinTeam(team, true);
        mate->crewPosition = 99;
    }
    ReloadTestWeapon* Arm(ReloadTestWeapon* w) {
        shooter->IssueItemWeapon(w);
        return w;
    }
    // The mate follows the shooter: his loader and, for a team weapon, his
    // reload partner.
    void MateLoads() { mate->followedSoldier = shooter; }
    std::int32_t Rounds(const Soldier* s, std::int32_t row) const {
        return s->ammoStock != nullptr ? s->ammoStock->RoundsOf(row) : 0;
    }
    std::uint32_t Now() const { return environment.GameTime(); }
    static void Empty(Weapon& w) {
        std::int32_t row = 0;
        std::int32_t rounds = 0;
        w.UnloadAmmo(row, rounds);
    }

    ReloadTestWeapon* weapon = nullptr;
    Soldier* mate = nullptr;
    PostedEvents posted;
};

TEST_F(ReloadTest, ADisposableLauncherIsThrownAwayAndTheBurstsEndSendsHimIdle) {
    weapon->category = Weapon::kLauncher;
    weapon->disposable = true;
    weapon->magazine = 1;
    shooter->SetActionQuietly(20);
    shooter->EndBurst();
    EXPECT_EQ(shooter->weapons[0], nullptr);
    EXPECT_EQ(weapon->holder, nullptr);
    EXPECT_EQ(weapon->rounds, 0);
    EXPECT_EQ(shooter->state, kIdleAction);
    EXPECT_EQ(Rounds(shooter, kBall), 100) << "nothing drawn";
    EXPECT_TRUE(posted.cues.empty());
}

TEST_F(ReloadTest, NoReloadStartsForAMortarLoadedRoundsABusyMountOrFireOnTheMoveInModeThirteen) {
    const std::int32_t mode = NoReloadMode();
    ASSERT_GE(mode, 0) << "a movement mode of fire mode 13";
    struct Case {
        const char* what;
        std::int32_t category;
        std::int32_t rounds;
        bool busyMount;
        bool onTheMove;
        std::int32_t moveMode;
    };
    const Case cases[] = {
        {"a mortar is its crew's", Weapon::kMortar, 0, false, false, 0},
        {"rounds still loaded", Weapon::kGun, 3, false, false, 0},
        {"the mount turning", Weapon::kGun, 0, true, false, 0},
        {"firing on the move in mode 13", Weapon::kGun, 0, false, true, mode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shooter->ReleaseWeapon(weapon);
        weapon = Arm(new ReloadTestWeapon(c.busyMount));
        weapon->category = c.category;
        if (c.rounds > 0) weapon->LoadAmmo(kBall, c.rounds);
        if (c.busyMount) weapon->GetMount()->state = WeaponMount::kTurning;
        shooter->fireOnTheMove = c.onTheMove;
        shooter->moveMode = c.moveMode;
        shooter->SetActionQuietly(21);
        EXPECT_FALSE(shooter->StartReload());
        EXPECT_EQ(shooter->state, 21);
        EXPECT_EQ(weapon->rounds, c.rounds);
        EXPECT_EQ(Rounds(shooter, kBall), 100);
    }
    EXPECT_TRUE(posted.cues.empty());
    // Firing on the move in another mode does not hold the reload back.
    shooter->moveMode = mode == 0 ? 1 : 0;
    ASSERT_NE(kMovementModes[shooter->moveMode].fireWhenMoving, 13);
    EXPECT_TRUE(shooter->StartReload());
}

TEST_F(ReloadTest, WithNothingAnywhereHeKeepsHisEmptyWeaponAndGoesIdle) {
    shooter->ammoStock->Clear();
    shooter->SetActionQuietly(20);
    shooter->EndBurst();
    EXPECT_EQ(shooter->weapons[0], weapon);
    EXPECT_EQ(weapon->rounds, 0);
    EXPECT_EQ(shooter->state, kIdleAction);
    EXPECT_TRUE(posted.cues.empty());
    EXPECT_TRUE(shooter->burstQueue.empty());
    EXPECT_EQ(shooter->fireTarget.target.kind, TargetRef::kNone);
}

// A team weapon with no reload time of its own waits 8 s without a loader
// beside him (then the hand reload follows); with his loader at rest within
// 2 m it is reloaded by hand at once.
TEST_F(ReloadTest, ATeamWeaponWaitsEightSecondsWithoutItsLoaderAndReloadsAtOnceWithIt) {
    weapon->teamWeapon = true;
    // Carried crew-served: no team heavy weapon, so no gunner is his partner.
    weapon->crewServed = true;
    MateLoads();
    mate->position = shooter->position + Vector3(2.5f, 0.0f, 0.0f);
    ASSERT_FALSE(shooter->HasLoaderNearby());
    const std::uint32_t start = Now();
    ASSERT_TRUE(shooter->StartReload());
    EXPECT_EQ(shooter->state, 87);
    EXPECT_EQ(weapon->rounds, 30) << "the rounds are in from the start";
    EXPECT_EQ(shooter->actionTimer.due, static_cast<std::int32_t>(start + 8000));
    environment.SetGameTime(start + 7999);
    shooter->RunActionUpdate(0);
    EXPECT_EQ(shooter->state, 87);
    environment.SetGameTime(start + 8000);
    shooter->RunActionUpdate(0);
    EXPECT_EQ(shooter->state, 22);

    Empty(*weapon);
    mate->position = shooter->position + Vector3(1.9f, 0.0f, 0.0f);
    ASSERT_TRUE(shooter->HasLoaderNearby());
    shooter->SetActionQuietly(21);
    ASSERT_TRUE(shooter->StartReload());
    EXPECT_EQ(shooter->state, 22);
    EXPECT_EQ(weapon->rounds, 30);
}

// The forms by their conditions: a reload time beyond the 7 s discount
// waits (87); a set-up gun of three crew loads at its rate (15), the
// partner loading; a hand weapon is reloaded by hand (22); a team weapon
// whose follower is his partner is reloaded by two men (25), the partner
// feeding.
TEST_F(ReloadTest, EachFormFollowsItsConditionsAndGivesThePartnerHisOrder) {
    struct Case {
        const char* what;
        std::int32_t reloadMs;
        bool teamWeapon;
        bool setUpGun;
        bool withPartner;
        std::int32_t action;
        std::int32_t partnerOrder;   // 0 none
        std::int32_t partnerAction;  // once he starts it
        bool longCue;                // with the draw that would give the short one
    };
    const Case cases[] = {
        {"timed launcher", 12000, false, false, false, 87, 0, 0, false},
        {"set-up gun, partner loading", 0, false, true, true, 15, 23, 2, true},
        {"set-up gun alone", 0, false, true, false, 15, 0, 0, true},
        {"hand weapon", 0, false, false, false, 22, 0, 0, false},
        {"two-man heavy", 0, true, false, true, 25, 19, 30, true},
    };
    // A seed whose first draw gives the short cue: trunc(2u) = 1.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        SeedRandom(seed);
        if (static_cast<std::int32_t>(2.0f * RandomUniform()) == 1) break;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shooter->ReleaseWeapon(weapon);
        weapon = Arm(new ReloadTestWeapon(c.setUpGun));
        weapon->reloadMs = c.reloadMs;
        if (c.reloadMs > 0) weapon->category = Weapon::kLauncher;
        weapon->teamWeapon = c.teamWeapon;
        mate->followedSoldier = nullptr;
        mate->crewPosition = 99;
        shooter->crewPosition = 99;
        if (c.setUpGun) {
            weapon->crewServed = true;
            weapon->crewSpots = 3;
            weapon->GetMount()->deployed = true;
            ASSERT_TRUE(weapon->IsDeployed());
            shooter->crewPosition = 0;
            if (c.withPartner) mate->crewPosition = 1;
        } else if (c.withPartner) {
            MateLoads();
        }
        mate->pendingOrder = Order{};
        mate->SetActionQuietly(kIdleAction);
        shooter->ammoStock->Clear();
        shooter->AddAmmo(kBall, 100);
        posted.cues.clear();
        shooter->SetActionQuietly(21);
        SeedRandom(seed);
        ASSERT_TRUE(shooter->StartReload());
        EXPECT_EQ(shooter->state, c.action);
        EXPECT_EQ(shooter->FindReloadPartner(), c.withPartner ? mate : nullptr);
        EXPECT_EQ(mate->pendingOrder.kind, c.partnerOrder);
        EXPECT_EQ(posted.cues, std::vector<std::int32_t>{c.longCue ? 111 : 110});
        EXPECT_EQ(weapon->rounds, 30);
        if (c.partnerOrder != 0) {
            // He loads (the load clip, then action 2) or feeds (action 30).
            mate->SetActionQuietly(kIdleAction);
            ASSERT_TRUE(mate->StartPendingOrder());
            EXPECT_EQ(mate->state, c.partnerAction);
        }
    }
}

// His loader is at hand when the team mate who follows him stands at rest
// within 2 m and is fit.
TEST_F(ReloadTest, HisLoaderIsAtHandAtRestWithinTwoMetres) {
    struct Case {
        const char* what;
        bool follows;
        float metres;
        std::int32_t action;
        std::uint32_t casualtyTime;
        bool atHand;
    };
    const Case cases[] = {
        {"at rest 2 m away", true, 2.0f, kIdleAction, 0, true},
        {"just beyond 2 m", true, 2.01f, kIdleAction, 0, false},
        {"walking", true, 1.0f, 13, 0, false},
        {"fallen", true, 1.0f, kIdleAction, 4000, false},
        {"following nobody", false, 1.0f, kIdleAction, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mate->followedSoldier = c.follows ? shooter : nullptr;
        mate->position = shooter->position + Vector3(0.0f, c.metres, 0.0f);
        mate->SetActionQuietly(c.action);
        mate->casualtyTime = c.casualtyTime;
        EXPECT_EQ(shooter->HasLoaderNearby(), c.atHand);
    }
}

// The crew-served loading cycle: the sustained rate over 0.8, times column
// 13 of the partner's experience row, or half of it at his own without a
// partner; a minute over the rate less 4.5 s, at least 1 ms; a rate that is
// not positive counts as one round a minute.
TEST_F(ReloadTest, TheCrewServedCycleFollowsTheRateAndTheLoadersExperience) {
    struct Case {
        std::int32_t sustained;
        bool withPartner;
        std::int32_t cycleMs;
    };
    const float partnerFactor = ExperienceValue(1, kReloadFactorColumn);  // 0.7
    const float ownFactor = ExperienceValue(3, kReloadFactorColumn);      // 0.88
    ASSERT_FLOAT_EQ(partnerFactor, 0.7f);
    const auto cycle = [](float r) {
        return std::max(1, static_cast<std::int32_t>(std::trunc(60000.0f / r - 4500.0f)));
    };
    const Case cases[] = {
        {10, true, cycle(10.0f / 0.8f * partnerFactor)},
        {10, false, cycle(ownFactor * 0.5f * (10.0f / 0.8f))},
        {70, true, cycle(70.0f / 0.8f * partnerFactor)},
        {1000, true, 1},
        {0, true, 55500},
        {-5, false, 55500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sustained << (c.withPartner ? " with" : " without") << " partner");
        shooter->ReleaseWeapon(weapon);
        weapon = Arm(new ReloadTestWeapon(true));
        weapon->crewServed = true;
        weapon->crewSpots = 3;
        weapon->sustained = c.sustained;
        weapon->GetMount()->deployed = true;
        shooter->crewPosition = 0;
        mate->crewPosition = c.withPartner ? 1 : 99;
        shooter->AddAmmo(kBall, 30);
        shooter->SetActionQuietly(21);
        ASSERT_TRUE(shooter->StartReload());
        EXPECT_EQ(shooter->state, 15);
        EXPECT_EQ(shooter->actionTimer.due, static_cast<std::int32_t>(Now() + c.cycleMs));
    }
}

// The rounds come from his reload partner when he has one (the partner's
// team after him), else from himself and then his team; a full load or
// what there is.
TEST_F(ReloadTest, TheMagazineIsDrawnFromThePartnerElseHimselfThenTheTeam) {
    // Himself first, though his mate carries rounds too.
    mate->AddAmmo(kBall, 40);
    ASSERT_TRUE(shooter->ReloadAtOnce());
    EXPECT_EQ(weapon->rounds, 30);
    EXPECT_EQ(Rounds(shooter, kBall), 70);
    EXPECT_EQ(Rounds(mate, kBall), 40);

    // A team weapon's follower supplies it.
    Empty(*weapon);
    weapon->teamWeapon = true;
    MateLoads();
    ASSERT_TRUE(shooter->ReloadAtOnce());
    EXPECT_EQ(Rounds(shooter, kBall), 70);
    EXPECT_EQ(Rounds(mate, kBall), 10);

    // Out of rounds himself, the team gives what it has: 10 of 30.
    Empty(*weapon);
    weapon->teamWeapon = false;
    shooter->ammoStock->Clear();
    ASSERT_TRUE(shooter->ReloadAtOnce());
    EXPECT_EQ(weapon->rounds, 10);
    EXPECT_EQ(weapon->LoadedRow(), kBall);
    EXPECT_EQ(Rounds(mate, kBall), 0);
}

TEST_F(ReloadTest, TheReloadWithoutAnimationClearsTheBurstAndLoadsOnlyAnEmptyWeapon) {
    shooter->burstQueue = {3, 3};
    TargetEnemy();
    shooter->SetActionQuietly(20);
    ASSERT_TRUE(shooter->ReloadAtOnce());
    EXPECT_EQ(weapon->rounds, 30);
    EXPECT_TRUE(shooter->burstQueue.empty());
    EXPECT_EQ(shooter->fireTarget.target.kind, TargetRef::kNone);
    EXPECT_EQ(shooter->state, 20) << "no animation";
    EXPECT_TRUE(posted.cues.empty());
    EXPECT_FALSE(shooter->ReloadAtOnce()) << "rounds loaded";
    Empty(*weapon);
    weapon->category = Weapon::kMortar;
    EXPECT_FALSE(shooter->ReloadAtOnce());
    EXPECT_EQ(Rounds(shooter, kBall), 70);
}

TEST_F(ReloadTest, TheChosenTypeAlreadyLoadedChangesNothingAndPostsNothing) {
    weapon->LoadAmmo(kBall, 12);
    shooter->fireTarget.ammoType = kBall;
    posted.ammo.clear();
    EXPECT_TRUE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->rounds, 12);
    EXPECT_EQ(Rounds(shooter, kBall), 100);
    EXPECT_TRUE(posted.ammo.empty());
}

// Another type is switched in through his stock: the loaded rounds go back
// into it and as many of the chosen type come out, and his stock is posted.
TEST_F(ReloadTest, AnotherTypeIsSwitchedInThroughHisStockAndHisStockIsPosted) {
    weapon->LoadAmmo(kBall, 12);
    shooter->AddAmmo(kTracer, 20);
    shooter->fireTarget.ammoType = kTracer;
    posted.ammo.clear();
    EXPECT_TRUE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->LoadedRow(), kTracer);
    EXPECT_EQ(weapon->rounds, 12);
    EXPECT_EQ(Rounds(shooter, kBall), 112);
    EXPECT_EQ(Rounds(shooter, kTracer), 8);
    EXPECT_EQ(posted.ammo, std::vector<std::int32_t>{shooter->Id()});
}

// Without the type in his stock a magazine of it is drawn (here from his
// team mate) into his stock first; with none anywhere the shot is dropped.
TEST_F(ReloadTest, AMissingTypeIsDrawnFirstAndOneNobodyHasFails) {
    weapon->LoadAmmo(kBall, 12);
    mate->AddAmmo(kTracer, 50);
    shooter->fireTarget.ammoType = kTracer;
    EXPECT_TRUE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->LoadedRow(), kTracer);
    EXPECT_EQ(weapon->rounds, 12);
    EXPECT_EQ(Rounds(mate, kTracer), 20);
    EXPECT_EQ(Rounds(shooter, kTracer), 18);

    mate->ammoStock->Clear();
    shooter->ammoStock->Clear();
    shooter->fireTarget.ammoType = kBall;
    EXPECT_FALSE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->LoadedRow(), kTracer) << "the weapon keeps its load";
}

// An empty weapon counts as loaded with row 0: row 0 chosen is what it
// holds, another row is loaded with a full magazine from his stock (no
// rounds came out to match); a row the weapon cannot fire is never loaded;
// a vehicle's weapon is loaded by its vehicle.
TEST_F(ReloadTest, RowZeroUnfireableRowsAndVehicleWeapons) {
    shooter->fireTarget.ammoType = 0;
    posted.ammo.clear();
    EXPECT_TRUE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->rounds, 0);
    EXPECT_TRUE(posted.ammo.empty());

    shooter->fireTarget.ammoType = kBall;
    EXPECT_TRUE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->LoadedRow(), kBall);
    EXPECT_EQ(weapon->rounds, 30);
    EXPECT_EQ(Rounds(shooter, kBall), 70);
    Empty(*weapon);

    weapon->LoadAmmo(kBall, 12);
    shooter->AddAmmo(40, 10);
    shooter->fireTarget.ammoType = 40;
    EXPECT_FALSE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->LoadedRow(), kBall);
    EXPECT_EQ(Rounds(shooter, 40), 10);

    weapon->vehicle = AddBattleVehicle(*battle, 0, shooter->position);
    EXPECT_TRUE(shooter->LoadChosenAmmunition());
    EXPECT_EQ(weapon->LoadedRow(), kBall);
    weapon->vehicle = nullptr;
}

}  // namespace
