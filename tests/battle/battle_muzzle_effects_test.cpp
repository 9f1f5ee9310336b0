// What weapons firing show: the muzzle flash's sprites for the side that
// sees the firer (and its events for both), the spent casing's flight from
// the casing pool through the step, the soldiers' status icons, and a heavy
// weapon's muzzle blast in its five rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "battle/StatusIcon.h"
#include "combat/LightFlash.h"
#include "combat/MuzzleBlast.h"
#include "combat/MuzzleStar.h"
#include "combat/SpentCasing.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/PhaseRows.h"
#include "support/VectorExpect.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// DrawsSinceSeed replays from this seed, so a test has to seed with the same value before the
// draws it wants counted.
constexpr std::uint32_t kSeed = 777;

struct PostedEvent {
    std::int32_t type;
    std::int32_t id;
};
// Collects what is posted while it is installed, in order. Tests compare whole type sequences, so
// an extra or misplaced event fails them.
struct Probe final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t id, std::uint32_t) override { events.push_back({type, id}); }
    void PostedBytes(std::int32_t type, const std::vector<std::uint8_t>& bytes) override {
        // Payloads of other lengths are dropped, and of a four-byte one only the first byte is
        // kept.
        if (bytes.size() == 4) values.push_back({type, bytes[0]});
    }
    std::vector<PostedEvent> events;
    std::vector<PostedEvent> values;
    std::vector<std::int32_t> Types() const {
        std::vector<std::int32_t> out;
        for (const PostedEvent& p : events) out.push_back(p.type);
        return out;
    }
};

// Counts draws by replaying: it notes the generator's state, restarts from kSeed and draws until
// that state comes back. On success the generator ends where it stood, so later draws go on
// undisturbed. The limit of 100000 ends the search if the state is never met, for instance when
// the generator was seeded differently.
int DrawsSinceSeed() {
    const std::uint32_t now = RandomState();
    SeedRandom(kSeed);
    int n = 0;
    while (RandomState() != now && n < 100000) {
        RandomDraw();
        ++n;
    }
    return n;
}

// Finds the first silent row with the wanted action flag and no replay kind, or gives -1 when the
// table has none. Searching by properties keeps the test independent of the row's place in the
// table.
std::int32_t SilentRow(bool action) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].silent != 0 && (kBattlePhases[i].isActionPhase != 0) == action &&
            kBattlePhases[i].replayKind == 0) {
            return i;
        }
    }
    return -1;
}

class MuzzleEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearIdRegistries();
        // The probe is installed before the battle is built and taken out only after the battle is
        // gone, so that anything posted in between reaches a live object.
        SetEventPostingProbe(&probe);
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));  // a computed turn: recording
        battle->SetWorldMode(2);
        environment.SetGameTime(5000);  // after the battle, which sets the clock to 1
        // The tests that read the probe rely on this; a failed ASSERT here also keeps the test
        // body from running.
        ASSERT_TRUE(Battle::RecordsEvents());
        SeedRandom(kSeed);
    }
    void TearDown() override {
        battle.reset();
        SetEventPostingProbe(nullptr);
        ClearIdRegistries();
        // Returns the generator from the fixed seed, so that it does not carry over into other
        // tests.
        ResetRandom();
    }
    // A soldier of side 0 and, when given, an enemy team of side 1 that has
    // him in sight.
    Soldier* Firer(bool enemySeesHim) {
        auto* soldier = new Soldier;
        soldier->side = 0;
        soldier->SetActive(true);
        if (enemySeesHim) {
            auto* enemy = new Team;
            // The team's side and the soldier's side are separate fields, and both have to be set
            // for the lookout's unit to count as the enemy.
            enemy->identity.side = 1;
            enemy->SetActive(true);
            auto* lookout = new Soldier;  // a team sees while one of its men stands
            lookout->side = 1;
            lookout->SetActive(true);
            lookout->JoinTeam(enemy, true);
            // The sighting is entered by hand; no spotting step runs here.
            enemy->sighted.insert(soldier);
        }
        return soldier;
    }
    std::size_t Sprites() const { return battle->lists.particleEffects.Size(); }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    Probe probe;
    std::unique_ptr<Battle> battle;
};

TEST_F(MuzzleEffectsTest, AFlashIsShownToTheSideThatSeesTheFirerAndPostedForBoth) {
    struct Case {
        const char* what;
        bool enemySeesHim;
        std::int32_t localSide;
        bool silent;
        std::size_t sprites;
        std::int32_t side;
    };
    // The last column is the side sent with the events: 1 when the enemy sees the firer, 2 when he
    // does not. Two sprites means the star and the blast. In the second row only side 1 sees the
    // flash and the local side is 0, so nothing is drawn, yet the events still go out.
    const Case cases[] = {
        {"nobody saw him", false, 0, false, 2, 2},
        {"only the enemy saw him, local side 0", true, 0, false, 0, 1},
        {"only the enemy saw him, local side 1", true, 1, false, 2, 1},
        {"a silent row", false, 0, true, 0, 2},
    };
    // The host of a network battle under way records and shows; a computed
    // turn records and is silent.
    host.playMode = PhasePlayMode::kNetwork;
    host.networkHost = true;
    constexpr std::int32_t kHostRealTimeRow = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.localSide = c.localSide;
        // The new battle is fully built before the assignment deletes the old one, so for a moment
        // both exist.
        battle = std::make_unique<Battle>(c.silent ? SilentRow(true) : kHostRealTimeRow);
        ASSERT_TRUE(Battle::RecordsEvents());
        // Cleared after the battle is built, so only the flash counts. Firer runs after this, so
        // putting the soldiers and the team in play must post nothing of its own.
        probe.events.clear();
        Soldier* firer = Firer(c.enemySeesHim);
        // Seeded after the setup, so draws made there are left out. A shown flash then takes 2 + 4
        // + 3 + 4 = 13 draws and a hidden one 2.
        SeedRandom(kSeed);
        battle->ShowMuzzleFlash(firer, Vector3{1.0f, 2.0f, 1.5f}, Vector3{0.0f, 10.0f, 0.0f});
        // Two size draws, shown or not; each shown sprite draws its own roll
        // (four), the star its drift afresh once placed (three more).
        EXPECT_EQ(DrawsSinceSeed(), 2 + (c.sprites > 0 ? 4 + 3 + 4 : 0));
        EXPECT_EQ(Sprites(), c.sprites);
        // The star is posted before the blast, whether or not the sprites were shown.
        ASSERT_EQ(probe.Types(), (std::vector<std::int32_t>{kMuzzleStarEvent, kMuzzleBlastEvent}));
        EXPECT_EQ(probe.events[0].id, c.side);
        EXPECT_EQ(probe.events[1].id, c.side);
    }
}

TEST_F(MuzzleEffectsTest, MuzzleSpritesShrinkToNothingOverTheirLife) {
    MuzzleStar star(0.4f, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, 3);
    MuzzleBlast blast(0.5f, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, 2);
    // Construction entered both sprites in the battle's list, which deletes its entries when it
    // owns them. These two live on the stack, so the list has to forget them without deleting
    // them.
    battle->lists.particleEffects.Clear();  // the test owns them
    EXPECT_EQ(star.LightStrength(), 0.0f);
    // Built at 5000, so 30 ms have passed out of a life of 60.
    environment.SetGameTime(5030);  // half way
    star.OnAdvance(30);
    blast.OnAdvance(30);
    // With half the life left the star's half width is 0.25 x 0.4 = 0.1, the blast's half height
    // 0.25 x 0.5 = 0.125 and its half width 0.15 x 0.125 = 0.01875.
    EXPECT_NEAR(star.halfWidth, 0.5f * 0.5f * 0.4f, 1e-5f);
    EXPECT_NEAR(blast.halfHeight, 0.5f * 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(blast.halfWidth, 0.15f * blast.halfHeight, 1e-6f);
    EXPECT_GT(blast.LightStrength(), 0.0f);
    // The star's x axis points along the firing direction.
    Vector3 forward{1.0f, 0.0f, 0.0f};
    forward.Rotate(star.orientation);
    ExpectNear(forward, Vector3{0.0f, 1.0f, 0.0f}, 1e-5f);
}

TEST_F(MuzzleEffectsTest, ACasingFliesAtTwoAndAHalfMetresASecondFromItsHeadStart) {
    struct Case {
        Vector3 velocity;
        std::int32_t headStart;
        Vector3 position;       // from the point (1, 1, 2)
        Vector3 casingVelocity;
    };
    // Only the direction of the given velocity matters: lengths of 100 and 0.01 both become 2.5.
    // In the third row a head start of 300 ms moves the casing 2.5 x 0.3 = 0.75 m along x and
    // gives it a fall speed of 9.8 x 0.3 = 2.94, while its height is still the starting 2.
    const Case cases[] = {
        {{0.0f, 0.0f, 100.0f}, 0, {1.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 2.5f}},
        {{0.0f, 0.01f, 0.0f}, 0, {1.0f, 1.0f, 2.0f}, {0.0f, 2.5f, 0.0f}},
        {{3.0f, 0.0f, 0.0f}, 300, {1.75f, 1.0f, 2.0f}, {2.5f, 0.0f, -2.94f}},
        {{0.0f, 0.0f, 0.0f}, 0, {1.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 0.0f}},  // at rest, no NaN
    };
    for (const Case& c : cases) {
        battle->EjectCasing(c.headStart, 7, Vector3{1.0f, 1.0f, 2.0f}, c.velocity, Vector3{1.0f, 0.0f, 0.0f}, 2);
        ASSERT_FALSE(battle->casings.Empty());
        // New casings are appended, and none is removed between rows, so the last entry is the one
        // just ejected.
        const SpentCasing* casing = battle->casings[battle->casings.Size() - 1];
        ExpectNear(casing->position, c.position, 1e-5f);
        ExpectNear(casing->velocity, c.casingVelocity, 1e-5f);
    }
    // Event 99 carries the type and the side of each.
    EXPECT_EQ(probe.events.size(), std::size(cases));
    for (const PostedEvent& p : probe.events) EXPECT_EQ(p.type, kCasingEvent);
    for (const PostedEvent& p : probe.events) EXPECT_EQ(p.id, 7);
}

TEST_F(MuzzleEffectsTest, ACasingTurnsToTheFacingsHeading) {
    struct Case {
        Vector3 facing;
        float heading;
    };
    // The heading is taken from x and y alone, so a facing straight up gives 0. It runs from 0
    // upward: facing along -y is 4.712389, not -1.5707963.
    const Case cases[] = {{{0.0f, 0.0f, 5.0f}, 0.0f}, {{0.0f, 1.0f, 0.0f}, 1.5707963f}, {{0.0f, -1.0f, 0.0f}, 4.712389f}};
    for (const Case& c : cases) {
        battle->EjectCasing(0, 7, Vector3{}, Vector3{1.0f, 0.0f, 0.0f}, c.facing, 0);
        const SpentCasing* casing = battle->casings[battle->casings.Size() - 1];
        // The orientation is a turn about z by minus the heading. For 1.5707963 that gives w =
        // 0.7071 and z = -0.7071. Negating all four components would describe the same turn but
        // fail here, so the heading's range matters: for 4.712389, w is -0.7071.
        EXPECT_NEAR(casing->orientation.w, std::cos(c.heading * 0.5f), 1e-5f) << c.heading;
        EXPECT_NEAR(casing->orientation.z, -std::sin(c.heading * 0.5f), 1e-5f) << c.heading;
        EXPECT_EQ(casing->orientation.x, 0.0f);
        EXPECT_EQ(casing->side, 0);
    }
}

TEST_F(MuzzleEffectsTest, ACasingTypeThatNamesNoCalibreEjectsNothing) {
    // Zero, a negative number and the first number past the largest type: each must give neither a
    // casing nor an event.
    for (const std::int32_t type : {0, -3, SpentCasing::kLargestCasingType + 1}) {
        battle->EjectCasing(0, type, Vector3{}, Vector3{1.0f, 0.0f, 0.0f}, Vector3{1.0f, 0.0f, 0.0f}, 2);
        EXPECT_TRUE(battle->casings.Empty()) << type;
    }
    EXPECT_TRUE(probe.events.empty());
    SpentCasing casing;
    casing.SetSize(7.62f);
    // 0.0009 x 7.62 = 0.00686, which is within the tolerance.
    EXPECT_NEAR(casing.radius, 0.0069f, 1e-4f);
    EXPECT_NEAR(casing.halfLength, 1.8f * casing.radius, 1e-7f);
    casing.SetSize(30.0f);  // drawn as about 20.4 mm
    EXPECT_NEAR(casing.radius, 0.0009f * 30.0f / (1.2f * std::sqrt(1.5f)), 1e-6f);
}

TEST_F(MuzzleEffectsTest, TheStepDropsACasingToTheGroundAndGivesItsSlotBack) {
    battle->SetPhaseRow(FindPhaseRow(false, 2, 0));
    // The loop below depends on the environment's clock following the fake one.
    environment.SetClockRunning(true);
    battle->EjectCasing(0, 7, Vector3{5.0f, 5.0f, 1.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{1.0f, 0.0f, 0.0f}, 2);
    // Kept only to compare addresses later; the casing is gone by then, so it must not be read
    // through.
    void* slot = battle->casings[0];
    int steps = 0;
    // At most 40 steps, or 2 s of play, so a casing that never lands fails the checks below
    // instead of looping for ever.
    for (; steps < 40 && !battle->casings.Empty(); ++steps) {
        // The fake clock moves first, the environment then reads it, and the step gets the same 50
        // ms, so game time and step length agree.
        clock.Advance(50);
        environment.AdvanceFrameClock();
        battle->SimulationStep(50);
    }
    // 1 m falls in about 450 ms.
    EXPECT_TRUE(battle->casings.Empty());
    // Falling 1 m from rest takes the square root of 2 / 9.8, about 0.452 s, which is a little
    // over 9 steps of 50 ms. The bounds leave room for rounding up to whole steps.
    EXPECT_GE(steps, 8);
    EXPECT_LE(steps, 12);
    EXPECT_EQ(battle->casingPool->FreeHead(), slot) << "the slot is the next one handed out";
}

TEST_F(MuzzleEffectsTest, AnUnseenCasualtyGetsNoIconButHisUnitIsStampedAndTheEventPosted) {
    auto* team = new Team;
    team->identity.side = 1;
    team->SetActive(true);
    auto* soldier = new Soldier;
    soldier->side = 1;  // the enemy, whom nobody of side 0 sees
    soldier->JoinTeam(team, true);
    soldier->SetActive(true);
    // Moved on from the 5000 of SetUp, so a stamp left by the setup could not pass for the one
    // expected below.
    environment.SetGameTime(7000);
    battle->ShowSoldierStatusIcon(soldier, 0);
    EXPECT_TRUE(battle->statusIcons.Empty());
    EXPECT_EQ(team->timeStamp, 7000u);
    ASSERT_EQ(probe.Types(), std::vector<std::int32_t>{kSoldierStatusIconEvent});
    // The call is qualified to pick the id that the soldier holds through his SoldierIdEntry base,
    // which is the one the event carries.
    EXPECT_EQ(probe.events[0].id, soldier->SoldierIdEntry::Id());
    battle->ShowSoldierStatusIcon(soldier, 2);  // no such kind
    // Still the single event from the first call: an unknown kind is turned away before anything
    // is posted.
    EXPECT_EQ(probe.events.size(), 1u);
}

TEST_F(MuzzleEffectsTest, AnIconStandsOverItsSoldierARidersHigherAndFadesThroughTheStep) {
    // Declared outside the loop so that it outlives the rider's use of it; the loop takes the
    // soldier off it again before the steps run.
    Vehicle vehicle;
    for (const bool rides : {false, true}) {
        auto* soldier = new Soldier;
        soldier->side = 0;  // the local side's own: seen
        soldier->SetActive(true);
        soldier->position = Vector3{3.0f, 4.0f, 1.0f};
        if (rides) soldier->vehicle = &vehicle;
        battle->ShowSoldierStatusIcon(soldier, 1);
        ASSERT_EQ(battle->statusIcons.Size(), rides ? 2u : 1u);
        const StatusIcon* icon = battle->statusIcons[battle->statusIcons.Size() - 1];
        // Rout: size 2, offset 0.8, on ground 0 without a map.
        EXPECT_FLOAT_EQ(icon->height, 1.0f + 0.8f + 1.0f + (rides ? 2.5f : 0.0f));
        // The expected height is 1 + 0.8 + 1 = 2.8 on foot and 2.5 more, 5.3, for the rider.
        EXPECT_FLOAT_EQ(icon->position.z, icon->height);
        // An icon starts invisible and fades in, which is why the loop below has to look for the
        // peak.
        EXPECT_EQ(icon->opacity, 0.0f);
        soldier->vehicle = nullptr;
    }
    battle->SetPhaseRow(FindPhaseRow(false, 2, 0));
    environment.SetClockRunning(true);
    float peak = 0.0f;
    int steps = 0;
    // 1000 steps of 50 ms are 50 s, enough to get past the 45 s at which the icon ends.
    for (; steps < 1000 && !battle->statusIcons.Empty(); ++steps) {
        clock.Advance(50);
        environment.AdvanceFrameClock();
        battle->SimulationStep(50);
        // Checked again because the step may just have removed the last icon.
        if (!battle->statusIcons.Empty()) peak = std::max(peak, battle->statusIcons[0]->opacity);
    }
    EXPECT_EQ(peak, 1.0f);
    EXPECT_TRUE(battle->statusIcons.Empty()) << "a rout icon is finished from 45 s";
    EXPECT_GE(steps * 50, 45000);
}

TEST_F(MuzzleEffectsTest, AMuzzleBlastRisesInFiveRingsForTheSideThatSeesIt) {
    const Vector3 muzzle{10.0f, 10.0f, 2.0f};
    const Vector3 direction{0.0f, 3.0f, 0.0f};
    const float size = 1.0e12f;
    // Works out to 0.23 to the power 0.4676, about 0.503. The life is then floor(200 x 0.503 +
    // 100) = 200 ms.
    const float l = std::pow(size * 2.3e-13f, 0.4676f);
    const auto life = static_cast<std::int32_t>(std::floor(200.0f * l + 100.0f));
    // The host of a network battle under way: it records and shows.
    host.playMode = PhasePlayMode::kNetwork;
    host.networkHost = true;
    battle->SetPhaseRow(50);
    ASSERT_TRUE(Battle::RecordsEvents());

    battle->ShowMuzzleBlast(1, muzzle, direction, size);  // only side 1 sees it
    EXPECT_EQ(Sprites(), 0u);
    ASSERT_EQ(probe.Types(), std::vector<std::int32_t>{kMuzzleDustEvent});
    EXPECT_EQ(probe.events[0].id, 1);

    battle->ShowMuzzleBlast(2, muzzle, direction, size);
    // The first flash plus rings of 5, 8, 12 and 7 make 33 sprites.
    ASSERT_EQ(Sprites(), 1u + 5u + 8u + 12u + 7u);
    // The cast is unchecked; it holds because the blast's flashes are the only effects in the list
    // at this point.
    const auto* first = static_cast<const LightFlash*>(battle->lists.particleEffects[0]);
    ExpectNear(first->position, muzzle + Vector3{0.0f, l, 0.0f}, 1e-5f);  // on the axis, half a step out
    EXPECT_EQ(first->lifeEnd - first->lifeStart, life);
    const auto* last = static_cast<const LightFlash*>(battle->lists.particleEffects[Sprites() - 1]);
    // The last ring starts four delays after the first. The delay is a whole-number division, 200
    // / 6 = 33 ms, so the gap is 132 ms and not 133.
    EXPECT_EQ(last->lifeStart - first->lifeStart, 4 * (life / 6));
    // Rings stand 2l apart, each half a step in: the fifth is at 4.5 x 2l, about 4.53 m from the
    // muzzle. The direction given has length 3, so these distances also show that it is
    // normalised.
    EXPECT_NEAR(last->position.y, muzzle.y + 4.5f * 2.0f * l, 1e-4f);

    // These sprites came from the heap, so here they are deleted and not merely dropped from the
    // list.
    battle->lists.particleEffects.DeleteAll();
    probe.events.clear();
    battle->ShowMuzzleBlast(2, muzzle, Vector3{0.0f, 0.0f, 0.0f}, size);
    EXPECT_EQ(Sprites(), 0u) << "no direction, no cone";
    EXPECT_EQ(probe.Types(), std::vector<std::int32_t>{kMuzzleDustEvent});
}

TEST_F(MuzzleEffectsTest, AFlashAndAStarDrawTheirDriftAfreshOncePlaced) {
    // The puff's own draws: the mirror, then the roll z, y, x.
    SeedRandom(kSeed);
    for (int i = 0; i < 4; ++i) RandomDraw();
    // Maps a draw of 0 to -1 and one of 32767 to 1. Each component has its own statement because
    // the order of the draws, z then y then x, decides which value it gets.
    const float z = static_cast<float>(RandomDraw()) * 2.0f / 32767.0f - 1.0f;
    const float y = static_cast<float>(RandomDraw()) * 2.0f / 32767.0f - 1.0f;
    const float x = static_cast<float>(RandomDraw()) * 2.0f / 32767.0f - 1.0f;

    SeedRandom(kSeed);
    const auto* flash = new LightFlash(1.0f, Vector3{1.0f, 2.0f, 3.0f}, 100, 0, 4);
    // Four draws in construction and three for the new drift. The tolerance of 0 below asks for
    // exactly the same arithmetic as the three lines above.
    EXPECT_EQ(DrawsSinceSeed(), 7);
    ExpectNear(flash->axis, Vector3{x, y, z}, 0.0f);
    SeedRandom(kSeed);
    const auto* star = new MuzzleStar(0.4f, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, 3);
    EXPECT_EQ(DrawsSinceSeed(), 7);
    ExpectNear(star->axis, Vector3{x, y, z}, 0.0f);
    SeedRandom(kSeed);
    new MuzzleBlast(0.5f, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, 2);
    // No second set of three draws: only the star and the flash renew their drift after being
    // placed.
    EXPECT_EQ(DrawsSinceSeed(), 4) << "the blast keeps its construction's roll";
    EXPECT_EQ(Sprites(), 3u);  // the battle's list owns them
}

TEST(LightFlashes, TheFlashGrowsToHalfItsLifeWhileItsLightPeaksAtAFifth) {
    // The size factor goes from 0.2 at 1.0 up to full at 0.5, is still full at 0.45, and is down
    // to 0.7 at 0.0.
    EXPECT_NEAR(LightFlash::SizeFactor(1.0f), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(LightFlash::SizeFactor(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(LightFlash::SizeFactor(0.45f), 1.0f);
    EXPECT_FLOAT_EQ(LightFlash::SizeFactor(0.0f), 0.7f);
    // The light rises to 0.2 at 0.2 and falls off at the same rate: 0.1 at 0.3 and nothing at 0.4.
    EXPECT_FLOAT_EQ(LightFlash::LightRamp(0.2f), 0.2f);
    EXPECT_FLOAT_EQ(LightFlash::LightRamp(0.3f), 0.1f);
    EXPECT_EQ(LightFlash::LightRamp(0.4f), 0.0f);
}

}  // namespace
