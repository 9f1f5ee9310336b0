// An idle soldier's initiative: the 8000 ms after a shot without any, the
// chance of going to a casualty by his role, his team's suppression and the
// case's urgency, facing a casualty near him or walking to one further off,
// the turn toward his patient, taking up his team's abandoned crew-served
// weapon, and whether his crew place lets him act at all; then idle men of
// a small battle doing both on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "support/FiringField.h"
#include "vehicle/Mortar.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::int32_t kRiflemanKind = 3;   // role 1, care weight 1.0
constexpr std::int32_t kObserverKind = 53;  // role 14, observation
constexpr std::int32_t kRiflemanRole = 1;
constexpr std::int32_t kMarksmanRole = 10;
constexpr std::int32_t kEngineerRole = 11;
// Radians per degree: PlaceFallen multiplies by it before calling the cosine and sine, so 90
// degrees becomes about 1.5708.
constexpr float kDegree = 0.017453292f;

// The next n uniform draws, the generator left where it was.
std::vector<float> PeekUniforms(std::int32_t n) {
    // Drawing moves the generator on, so its state is saved first and put back afterwards. The
    // code under test then draws the very values returned here, which lets a test work out the
    // expected decision before making the call.
    const std::uint32_t state = RandomState();
    std::vector<float> out;
    for (std::int32_t i = 0; i < n; ++i) out.push_back(RandomUniform());
    SetRandomState(state);
    return out;
}

// A mortar whose crew spot at position 1 is the test's.
struct SpotMortar : CrewServedMortar {
    SpotMortar() : CrewServedMortar(1) {}
    std::int32_t spotKind = 1;
    ::CrewSpot CrewSpot(std::int32_t index) const override {
        ::CrewSpot spot = CrewServedMortar::CrewSpot(index);
        // Just the kind of spot 1 is replaced; the rest of that spot, and the other spots, come
        // from the real mortar. A test can thus change what a crew place is for without building
        // another weapon.
        if (index == 1) spot.kind = spotKind;
        return spot;
    }
};

// The common scene: an idle rifleman, the medic, and a comrade of his own side and team lying 5 m
// straight ahead of him, urgent by his kit value of 4. The medic is the base fixture's shooter
// under a second name, so changing one changes the other.
struct InitiativeField : FiringField {
    FiringTestSoldier* medic = nullptr;
    Soldier* fallen = nullptr;

    void SetUp() override {
        FiringField::SetUp();
        // The shot times in the tests are counted back from this clock: 60000 - 7000 is a shot 7 s
        // ago, 60000 - 8001 one just outside the waiting time.
        environment.SetGameTime(60000);
        team->sighted.clear();
        medic = shooter;
        medic->kind = kRiflemanKind;
        medic->posture = 1;
        fallen = new Soldier;
        fallen->side = 0;
        fallen->SetActive(true);
        fallen->SetActionQuietly(kIdleAction);
        fallen->JoinTeam(team, true);
        Fall(*fallen, 4);
        PlaceFallen(5.0f, 0.0f);
    }
    // Makes a man a casualty who fell 59 s before the fixture's clock. The kit argument chooses
    // the urgency: above 2 is urgent, so 4 leads to the 0.3 chance for a rifleman and 1 to the 0.1
    // chance.
    static void Fall(Soldier& s, std::int32_t kit) {
        s.casualty = true;
        s.woundLevel = 2;
        s.casualtyTime = 1000;
        s.kitValue = kit;
    }
    // The casualty at a distance and bearing (degrees, to the medic's left).
    void PlaceFallen(float metres, float degrees) {
        const float a = degrees * kDegree;
        // The medic looks along +x, and +y is to his left. At 1.5 m, 0 degrees gives the offset
        // (1.5, 0) and 90 degrees gives (0, 1.5); a negative angle puts the casualty to his right.
        fallen->position = medic->position + Vector3(metres * std::cos(a), metres * std::sin(a), 0.0f);
    }
    // Undoes what an earlier decision left on the medic, so that loops can use one medic for many
    // cases. The casualty, the team and the generator are not touched; the tests set those
    // themselves.
    void Reset() {
        medic->SetActionQuietly(kIdleAction);
        medic->chosenCasualty = nullptr;
        medic->pathPoints.clear();
        medic->followUp = 0;
    }
    // A seed whose first uniform draw is below the limit.
    static void SeedFirstDrawBelow(float limit) {
        // Tries seeds upward from 1 and returns with the generator freshly seeded, its low first
        // draw still to come, because PeekUniforms puts the state back. The loop has no other end,
        // so the limit must be one that some seed can meet.
        for (std::uint32_t seed = 1;; ++seed) {
            SeedRandom(seed);
            if (PeekUniforms(1)[0] < limit) return;
        }
    }
};

TEST(SoldierCareChance, ARolesCareWeightAndTheSuppressionGiveTheChance) {
    struct Case {
        std::int32_t role;
        float suppression;
        bool urgent;
        float chance;
    };
    // The chance is the role's care weight times 0.3 for an urgent case or 0.1 for another: the
    // engineer's 0.18 is 0.6 times 0.3, the marksman's 0.03 is 0.1 times 0.3. Suppression does not
    // scale it but cuts it to zero past a limit, which lies between 0.02 and 0.03 for a case that
    // is not urgent and between 0.05 and 0.06 for an urgent one.
    const Case cases[] = {
        {kRiflemanRole, 0.0f, true, 0.3f},   {kRiflemanRole, 0.0f, false, 0.1f},
        {kRiflemanRole, 0.02f, false, 0.1f}, {kRiflemanRole, 0.03f, false, 0.0f},
        {kRiflemanRole, 0.05f, true, 0.3f},  {kRiflemanRole, 0.06f, true, 0.0f},
        {kMarksmanRole, 0.0f, true, 0.03f},  {kMarksmanRole, 0.0f, false, 0.01f},
        {kEngineerRole, 0.0f, true, 0.18f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Soldier::CareChance(c.role, c.suppression, c.urgent), c.chance, 1e-6f)
            << "role " << c.role << " at " << c.suppression << (c.urgent ? " urgent" : "");
    }
}

TEST_F(InitiativeField, NoInitiativeUntil8000MsAfterHisLastShot) {
    // A draw below 0.05 is well under the urgent chance of 0.3, so a refusal can come only from
    // the time since the shot and not from luck.
    SeedFirstDrawBelow(0.05f);
    medic->lastShotTime = 60000 - 7000;
    // The unchanged state shows that the time is checked before the draw. It also keeps the low
    // first draw for the second call, which must succeed with it.
    const std::uint32_t before = RandomState();
    EXPECT_FALSE(medic->IdleInitiative());
    EXPECT_EQ(RandomState(), before) << "not even a draw";
    EXPECT_EQ(medic->state, kIdleAction);
    medic->lastShotTime = 60000 - 8001;
    EXPECT_TRUE(medic->IdleInitiative());
    EXPECT_EQ(medic->chosenCasualty, fallen);
}

TEST_F(InitiativeField, HeSetsOffWithTheChanceOfTheCaseByTheDraw) {
    auto* otherTeam = new FiringTestTeam;
    otherTeam->identity.side = 0;
    otherTeam->SetActive(true);
    struct Case {
        const char* name;
        std::int32_t kit;      // above 2 is urgent
        float suppression;     // the team's, in hundreds
        bool otherUnit;
        float chance;
    };
    const Case cases[] = {
        {"urgent", 4, 0.0f, false, 0.3f},
        {"not urgent", 1, 0.0f, false, 0.1f},
        {"not urgent under fire", 1, 3.0f, false, 0.0f},
        {"urgent under fire", 4, 5.0f, false, 0.3f},
        {"under heavy fire", 4, 6.0f, false, 0.0f},
        {"of another unit", 4, 0.0f, true, 0.3f},
    };
    for (const Case& c : cases) {
        Fall(*fallen, c.kit);
        // Only the casualty changes teams. The medic stays in his own, whose suppression is the
        // one that counts: 3.0 here is 0.03, over the limit for a case that is not urgent, and 5.0
        // is 0.05, still allowed for an urgent one.
        fallen->JoinTeam(c.otherUnit ? static_cast<Team*>(otherTeam) : team, true);
        team->suppression = c.suppression;
        std::int32_t went = 0;
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            SeedRandom(seed);
            Reset();
            // Peeked after Reset and straight before the call, so that u[0] and u[1] are the next
            // two values IdleInitiative can draw.
            const std::vector<float> u = PeekUniforms(2);
            bool expected = u[0] < c.chance;
            // For a casualty of another unit a second draw must also fall below 0.3, which makes
            // the real chance about 0.3 times 0.3, or 0.09. With draws of 0.2 and 0.5 he goes to a
            // man of his own team but stays put for a stranger.
            if (c.otherUnit && u[0] < 0.3f) expected = expected && u[1] < 0.3f;
            const bool result = medic->IdleInitiative();
            ASSERT_EQ(result, expected) << c.name << " seed " << seed;
            if (result) {
                ++went;
                EXPECT_EQ(medic->chosenCasualty, fallen) << c.name;
            } else {
                EXPECT_EQ(medic->chosenCasualty, nullptr) << c.name;
            }
        }
        // Agreeing with the forecast on each seed would prove little if no seed ever sent him.
        // With 400 seeds even the 0.1 case should send him about 40 times, while a chance of zero
        // must never do so.
        if (c.chance > 0.0f) {
            EXPECT_GT(went, 0) << c.name;
        } else {
            EXPECT_EQ(went, 0) << c.name;
        }
    }
}

TEST_F(InitiativeField, ACasualtyNearIsFacedAndOneFurtherOffApproachedTo1MetreShort) {
    struct Case {
        const char* name;
        float metres;
        float degrees;
        std::int32_t action;
        std::int32_t followUp;
    };
    // Action 42 is tending, 11 turning and 6 walking. The follow-up tells what comes after the
    // movement: 7 after the turn, 6 after the walk, and none when he can tend at once.
    const Case cases[] = {
        {"1.5 m ahead", 1.5f, 0.0f, 42, 0},
        {"1.5 m to his left", 1.5f, 90.0f, 11, 7},
        {"5 m ahead", 5.0f, 0.0f, 6, 6},
    };
    for (const Case& c : cases) {
        PlaceFallen(c.metres, c.degrees);
        SeedFirstDrawBelow(0.05f);
        Reset();
        ASSERT_TRUE(medic->IdleInitiative()) << c.name;
        EXPECT_EQ(medic->state, c.action) << c.name;
        EXPECT_EQ(medic->followUp, c.followUp) << c.name;
        EXPECT_EQ(medic->chosenCasualty, fallen) << c.name;
        if (c.action == 42) {
            EXPECT_EQ(medic->posture, 1) << c.name << ": kneeling";
        }
        if (c.action == 11) {
            EXPECT_EQ(medic->motionCommand.type, 1) << c.name << ": the turn";
        }
    }
    // These checks read what the last case of the loop left behind, so the 5 m walk has to stay
    // last in the table. Its path is a single point 1 m short of the casualty: 5 - 1 = 4 m ahead.
    ASSERT_EQ(medic->pathPoints.size(), 1u);
    EXPECT_NEAR(medic->pathPoints[0].point.x, medic->position.x + 4.0f, 1e-4f);
    EXPECT_NEAR(medic->pathPoints[0].point.y, medic->position.y, 1e-4f);
}

TEST_F(InitiativeField, HisPatientIsTendedWhenFacedWithin20DegreesAndDroppedWhenGoneOrFar) {
    struct Case {
        const char* name;
        float metres;
        float degrees;
        bool active;
        std::int32_t action;
        bool kept;
    };
    // Ten degrees off is within the 20 degree limit and he tends at once; thirty to the right
    // makes him turn first and keep the patient. Past 2 m, or with the man no longer active, the
    // patient is dropped and he stays idle, even when the distance and bearing alone would do.
    const Case cases[] = {
        {"faced", 1.8f, 10.0f, true, 42, true},
        {"to his right", 1.8f, -30.0f, true, 11, true},
        {"beyond 2 m", 2.1f, 0.0f, true, kIdleAction, false},
        {"gone from play", 1.0f, 0.0f, false, kIdleAction, false},
    };
    for (const Case& c : cases) {
        Reset();
        PlaceFallen(c.metres, c.degrees);
        fallen->active = c.active;
        // Set after Reset, which clears the patient. Choosing him directly leaves the random
        // decision out of it, so TurnToPatient alone is tested.
        medic->chosenCasualty = fallen;
        medic->TurnToPatient();
        EXPECT_EQ(medic->state, c.action) << c.name;
        EXPECT_EQ(medic->chosenCasualty != nullptr, c.kept) << c.name;
    }
}

struct CrewWeaponField : InitiativeField {
    CrewServedMortar* mortar = nullptr;
    WeaponMount* mount = nullptr;
    void SetUp() override {
        InitiativeField::SetUp();
        // With the casualty out of play nothing competes with the weapon for the medic's
        // initiative. The mount has no useful position yet: a test calls PlaceMount before it asks
        // for a decision.
        fallen->Deactivate();
        mortar = CreateMortar(1, MountIdentity{});
        mount = mortar->GetMount();
        mount->deployed = true;
        team->crewedMount = mount;
        team->setUpWeaponWhenIdle = false;
    }
    void PlaceMount(float metres) { mount->position = medic->position + Vector3(metres, 0.0f, 0.0f); }
};

TEST_F(CrewWeaponField, AnAbandonedCrewWeaponNearHimIsTakenUp) {
    PlaceMount(1.5f);
    auto* pistol = new FiringTestGun;
    medic->IssueItemWeapon(pistol);
    ASSERT_EQ(medic->weapons[1], pistol);
    // The result is false although he acts: in these tests true means that he went to a casualty.
    // What he did about the weapon shows in the team's flag, in the holder and in his state.
    EXPECT_FALSE(medic->IdleInitiative());
    EXPECT_TRUE(team->setUpWeaponWhenIdle) << "his team will crew it when idle";
    EXPECT_TRUE(medic->HoldsWeapon(mortar));
    EXPECT_EQ(mortar->holder, medic);
    EXPECT_FALSE(medic->HoldsWeapon(pistol)) << "his secondary dropped for it";
}

TEST_F(CrewWeaponField, OneFurtherOffIsWalkedToAtAnEvenChance) {
    PlaceMount(6.0f);
    std::int32_t walked = 0;
    std::int32_t stayed = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // The unsigned product wraps around at 32 bits, which is well defined, and spreads the
        // forty seeds over the whole range instead of leaving them next to each other.
        SeedRandom(seed * 2654435761u);
        Reset();
        team->setUpWeaponWhenIdle = false;
        const std::vector<float> u = PeekUniforms(2);
        EXPECT_FALSE(medic->IdleInitiative());
        EXPECT_TRUE(team->setUpWeaponWhenIdle);
        // The second draw decides, the first having been used up before it. Doubled and cut to a
        // whole number, 0.3 gives 0 and he walks, while 0.7 gives 1 and he stays. The team's flag
        // is set either way.
        const bool walks = static_cast<std::int32_t>(std::trunc(2.0f * u[1])) == 0;
        ASSERT_EQ(medic->state, walks ? 6 : kIdleAction) << seed;
        if (walks) {
            ++walked;
            ASSERT_EQ(medic->pathPoints.size(), 1u);
            // The walk ends 1.5 m short of the mount, 6.0 - 1.5 = 4.5 m ahead, the distance at
            // which the test before this one has him take up the weapon. No follow-up is stored,
            // unlike on the walk to a casualty.
            EXPECT_NEAR(medic->pathPoints[0].point.x, medic->position.x + 4.5f, 1e-4f) << "1.5 m short";
            EXPECT_EQ(medic->followUp, 0);
        } else {
            ++stayed;
        }
    }
    EXPECT_GT(walked, 0);
    EXPECT_GT(stayed, 0);
}

TEST_F(CrewWeaponField, AWeaponHeldFarPackedOrDestroyedIsLeftAlone) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the fixture
        // reaches them as their argument.
        void (*set)(CrewWeaponField&);
    };
    const Case cases[] = {
        {"beyond 12 m", [](CrewWeaponField& t) { t.PlaceMount(12.5f); }},
        {"held by a comrade", [](CrewWeaponField& t) { t.mortar->SetHolder(t.fallen); }},
        {"packed up", [](CrewWeaponField& t) { t.mount->deployed = false; }},
        {"knocked out", [](CrewWeaponField& t) { t.mount->state = WeaponMount::kKnockedOut; }},
        {"no crew weapon", [](CrewWeaponField& t) { t.team->crewedMount = nullptr; }},
    };
    for (const Case& c : cases) {
        // Restores the scene in which the weapon would be taken up, and then the case spoils one
        // condition. The change must come last, or the baseline would wipe it out and the refusal
        // would have no single cause.
        PlaceMount(1.5f);
        mortar->ClearHolder();
        mount->deployed = true;
        mount->state = 0;
        team->crewedMount = mount;
        team->setUpWeaponWhenIdle = false;
        c.set(*this);
        EXPECT_FALSE(medic->IdleInitiative()) << c.name;
        EXPECT_FALSE(team->setUpWeaponWhenIdle) << c.name;
        EXPECT_FALSE(medic->HoldsWeapon(mortar)) << c.name;
        EXPECT_EQ(medic->state, kIdleAction) << c.name;
    }
}

TEST_F(InitiativeField, HisCrewPlaceDecidesWhetherHeActsForHimself) {
    auto* mortar = new SpotMortar;
    auto* gunner = new Soldier;
    gunner->side = 0;
    gunner->SetActive(true);
    gunner->JoinTeam(team, true);
    gunner->IssueItemWeapon(mortar);
    fallen->Deactivate();
    struct Case {
        const char* name;
        std::int32_t position;
        bool deployed;
        std::int32_t spotKind;
        std::int32_t kind;
        bool mateHeavy;
        bool answer;
        bool light;
    };
    // Position 99 stands for no crew place. Only a man at a crew place that does not work the
    // set-up weapon, here spot kind 3, is kept from acting for himself; the light answer varies
    // among the others.
    const Case cases[] = {
        {"the holder", 0, true, 1, kRiflemanKind, false, true, false},
        {"no crew place, weapon set up", 99, true, 1, kRiflemanKind, false, true, true},
        {"a crew place that does not work it", 1, true, 3, kRiflemanKind, false, false, false},
        {"a crew place that works it", 1, true, 1, kRiflemanKind, false, true, true},
        {"weapon packed, an observer", 1, false, 1, kObserverKind, false, true, true},
        {"weapon packed, a rifleman", 99, false, 1, kRiflemanKind, false, true, false},
        {"weapon packed, a mate with a heavy weapon", 99, false, 1, kRiflemanKind, true, true, true},
    };
    for (const Case& c : cases) {
        medic->crewPosition = c.position;
        medic->kind = c.kind;
        mortar->GetMount()->deployed = c.deployed;
        mortar->spotKind = c.spotKind;
        // A mate counts as having a heavy weapon while he is fit. The gunner holds the mortar
        // throughout, so making him a casualty is what turns this condition off.
        gunner->casualty = !c.mateHeavy;
        // Starts as the opposite of the expected answer, so a call that never writes to it fails
        // the check.
        bool light = !c.light;
        EXPECT_EQ(medic->CheckCrewRole(&light), c.answer) << c.name;
        EXPECT_EQ(light, c.light) << c.name;
        EXPECT_EQ(medic->CheckCrewRole(), c.answer) << c.name;
    }
}

// Idle men of a small battle, on their own steps: a rifleman kneels by a
// comrade who fell beside him, and a man near his team's abandoned mortar
// takes it up.
TEST_F(InitiativeField, IdleSoldiersTendCasualtiesAndTakeUpAbandonedCrewWeaponsOnTheirSteps) {
    PlaceFallen(1.2f, 0.0f);
    auto* mortar = CreateMortar(1, MountIdentity{});
    WeaponMount* mount = mortar->GetMount();
    mount->deployed = true;
    team->crewedMount = mount;
    auto* crewman = new FiringTestSoldier;
    crewman->side = 0;
    crewman->kind = kRiflemanKind;
    // The crewman and the mortar beside him are 30 m from the medic, well beyond the 12 m within
    // which an idle man goes for a weapon. Each man therefore has one task near him and cannot
    // take the other's weapon.
    crewman->position = medic->position + Vector3(0.0f, 30.0f, 0.0f);
    crewman->SetActive(true);
    crewman->SetActionQuietly(kIdleAction);
    crewman->JoinTeam(team, true);
    mount->position = crewman->position + Vector3(1.0f, 0.0f, 0.0f);
    medic->postureCheckTimer.Start(200);
    crewman->postureCheckTimer.Start(200);
    bool tended = false;
    // At most 400 steps of 50 ms, or 20 s of game time, since both decisions hang on chance. It
    // stops early once both are done; the tending is remembered in a flag because the medic may
    // have moved on by the time the mortar is taken up.
    for (std::int32_t step = 0; step < 400 && !(tended && crewman->HoldsWeapon(mortar)); ++step) {
        Step(50);
        medic->Tick(50);
        crewman->Tick(50);
        if (medic->state == 42 && medic->chosenCasualty == fallen) tended = true;
    }
    EXPECT_TRUE(tended) << "the rifleman tends his comrade";
    EXPECT_TRUE(crewman->HoldsWeapon(mortar)) << "the crewman takes up the mortar";
    EXPECT_TRUE(team->setUpWeaponWhenIdle);
}

}  // namespace

namespace {

TEST_F(InitiativeField, HisPostsRecordIsHisTeamWeaponsCrewSpotAndItsMountMayBeBusy) {
    auto* mortar = new SpotMortar;
    auto* gunner = new Soldier;
    gunner->side = 0;
    gunner->SetActive(true);
    gunner->JoinTeam(team, true);
    gunner->IssueItemWeapon(mortar);
    mortar->GetMount()->deployed = true;
    // The crew spot is looked up through the team's weapon, so the cases below would mean nothing
    // if the team did not count this mortar as its first ready one.
    ASSERT_EQ(team->GetFirstReadyWeapon(), mortar);
    struct Case {
        const char* name;
        std::int32_t position;
        std::int32_t spotKind;
        bool record;
        bool loader;
    };
    const Case cases[] = {
        {"no post", 99, 1, false, false},
        {"the loader's post", 1, 1, true, true},
        {"another post", 1, 3, true, false},
    };
    for (const Case& c : cases) {
        medic->crewPosition = c.position;
        mortar->spotKind = c.spotKind;
        // Both outputs start at values that cannot be right, the loader answer reversed and the
        // side at -99, so one left unwritten is noticed.
        bool loader = !c.loader;
        float side = -99.0f;
        EXPECT_EQ(medic->CrewPositionRecord(&loader, &side), c.record) << c.name;
        if (!c.record) continue;
        EXPECT_EQ(loader, c.loader) << c.name;
        // Compared for exact equality: the side offset must be the slot's own value handed on, not
        // one worked out anew.
        EXPECT_EQ(side, mortar->CrewSlot(1).sideOffset) << c.name;
    }
    // The holder waits while his mortar's mount turns or sets up.
    for (const std::int32_t state : {0, WeaponMount::kTurning, WeaponMount::kSettingUp}) {
        mortar->GetMount()->state = state;
        EXPECT_EQ(gunner->IsMountBusy(), state != 0) << state;
    }
    mortar->GetMount()->state = 0;
    EXPECT_FALSE(medic->IsMountBusy()) << "his own primary has no mount";
}

}  // namespace
