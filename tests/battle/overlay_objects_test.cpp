// The overlays' pooled objects: what the battle's frame pools build and hand
// out again, what a click on an icon or a path line hands to the
// application, and the icons' answers to the pointer code's queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OverlayObjects.h"
#include "combat/ContactIconSprite.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "model/WorldObjectQuery.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// Builds battles over a fake host, takes objects from their frame pools and checks their starting
// values, what survives a release, and what OnClick and Query report. A click travels from an icon
// or path line to the FakeBattleHost, whose recorded pointers and click counter the tests read
// back. The icon queries lean on the same rule as the last test, that a unit rides a vehicle only
// when everyone who counts is in it. The id registries and the random state outlive a test, so
// they are reset before and after each one.
struct OverlayObjectsTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the fake backend and the clock
    // exist before the environment does and outlive it.
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
    }
    void TearDown() override {
        ClearIdRegistries();
        ResetRandom();
        // A battle local to a test body is already destroyed at this point, so a pointer still
        // held here would dangle into the next test.
        gBattle = nullptr;
    }
};

TEST_F(OverlayObjectsTest, TheBattleMakesTheFiveFramePoolsAndTheirObjectsAsBuilt) {
    Battle battle(Battle::kNewGamePhase);
    ASSERT_NE(battle.markerPool, nullptr);
    ASSERT_NE(battle.pathLinePool, nullptr);
    ASSERT_NE(battle.targetLinePool, nullptr);
    ASSERT_NE(battle.unitIconPool, nullptr);
    ASSERT_NE(battle.contactIconPool, nullptr) << "combat's contact icon gives its pool";
    // Page geometry: the requested slots rounded up to whole 4 KB blocks.
    EXPECT_GE(battle.pathLinePool->Arena().SlotsPerPage(), 16u);
    // Nothing has been acquired yet, so these pages come with the battle itself: two for the path
    // lines, one for the unit icons.
    EXPECT_EQ(battle.pathLinePool->Arena().PageCount(), 2u);
    EXPECT_EQ(battle.unitIconPool->Arena().PageCount(), 1u);

    const PathLine* line = battle.pathLinePool->Acquire();
    EXPECT_EQ(line->halfWidth, 0.5f);
    EXPECT_EQ(line->taper, 0.0f);
    EXPECT_FALSE(line->selected);
    EXPECT_FALSE(line->hasEndMarker);
    EXPECT_EQ(line->pause, 0);
    EXPECT_EQ(battle.targetLinePool->Acquire()->halfWidth, 0.5f);
    const UnitIcon* icon = battle.unitIconPool->Acquire();
    EXPECT_EQ(icon->facingMode, 0);
    EXPECT_EQ(icon->halfWidth, 0.5f);
    EXPECT_EQ(icon->halfHeight, 0.5f);
    EXPECT_EQ(icon->element, nullptr);
    const ContactIconSprite* contact = battle.contactIconPool->Acquire();
    EXPECT_EQ(contact->facingMode, 0);
    EXPECT_EQ(contact->halfWidth, 0.5f);
    const Sprite* marker = battle.markerPool->Acquire();
    EXPECT_EQ(marker->halfWidth, 0.0f) << "a bare quad that the marker code shapes";
    EXPECT_EQ(marker->material.alpha, 1.0f);
}

// Reuse does not bring back the defaults checked in the test above. Code that takes a line from
// the pool has to set each field it relies on, or it inherits the pause, marker and waypoint of an
// earlier frame.
TEST_F(OverlayObjectsTest, AReusedPathLineKeepsWhatTheLastFrameSetUntilItIsSetAgain) {
    Battle battle(Battle::kNewGamePhase);
    PathLine* first = battle.pathLinePool->Acquire();
    first->selected = true;
    first->markerShape = -1;
    first->pause = 4500;
    first->hasEndMarker = true;
    first->waypointIndex = 3;
    battle.pathLinePool->ReleaseAll();

    PathLine* again = battle.pathLinePool->Acquire();
    ASSERT_EQ(again, first) << "the released line is handed out again, not built anew";
    EXPECT_TRUE(again->selected);
    EXPECT_EQ(again->markerShape, -1);
    EXPECT_EQ(again->pause, 4500);
    EXPECT_TRUE(again->hasEndMarker);
    EXPECT_EQ(again->waypointIndex, 3);
    // The count stays at 1 because the second Acquire took the released slot instead of carving
    // another one.
    EXPECT_EQ(battle.pathLinePool->Arena().CarvedCount(), 1u);
}

TEST_F(OverlayObjectsTest, AUnitIconHandsItsElementToTheClickOfItsKind) {
    Battle battle(Battle::kNewGamePhase);
    Team* team = new Team;
    battle.lists.activeOrderTakers.Append(team);
    Vehicle* vehicle = new Vehicle;
    battle.AddVehicle(vehicle);
    Minefield* minefield = new Minefield;
    Ied* ied = new Ied(true);

    UnitIcon* icon = battle.unitIconPool->Acquire();
    // The minefield has to be clicked first: clickedUnit is null only until the team's click
    // further down fills it.
    icon->element = minefield;
    icon->OnClick();
    EXPECT_EQ(host.clickedMinefield, minefield);
    EXPECT_EQ(host.clickedUnit, nullptr) << "a minefield's icon selects the minefield, not a unit";
    EXPECT_EQ(host.clicks, 1);

    icon->element = vehicle;
    icon->OnClick();
    EXPECT_EQ(host.clickedVehicle, vehicle);
    icon->element = ied;
    icon->OnClick();
    EXPECT_EQ(host.clickedIed, ied);
    icon->element = team;
    icon->OnClick();
    EXPECT_EQ(host.clickedUnit, team);
    // One for the minefield, then the vehicle, the IED and the team: four clicks give 4, so none
    // of them reached two handlers.
    EXPECT_EQ(host.clicks, 4);

    icon->element = nullptr;
    icon->OnClick();
    EXPECT_EQ(host.clicks, 4) << "an icon without an element clicks nothing";
}

TEST_F(OverlayObjectsTest, APathLineSelectsItsWaypointAndAnswersOnlyKeysZeroAndEight) {
    // No battle is built here; a path line's click needs only its waypoint index and the host.
    PathLine line;
    line.waypointIndex = 7;
    line.OnClick();
    EXPECT_EQ(host.clickedWaypoint, 7);
    for (std::int32_t key = 0; key <= 9; ++key) {
        // The -5 is a marker for "not written". Query returns true for two of the keys and still
        // leaves out alone, so a caller must not read a value after a true answer without knowing
        // the key.
        std::int32_t out = -5;
        EXPECT_EQ(line.Query(key, &out), key == kQueryPickable || key == kQueryPathSegment) << key;
        EXPECT_EQ(out, -5) << key;
    }
}

TEST_F(OverlayObjectsTest, AUnitIconAnswersTheQueryTableForItsElement) {
    Battle battle(Battle::kNewGamePhase);
    Vehicle* carrier = new Vehicle;
    battle.AddVehicle(carrier);
    Soldier riders[2];
    Soldier walker;
    for (Soldier& s : riders) s.vehicle = carrier;
    Team mounted;
    mounted.identity.side = 1;
    mounted.members = {&riders[0], &riders[1]};
    // One rider and one walker: a single member on foot is enough for key 6 to answer false, while
    // the team whose two members share the carrier answers true.
    Team onFoot;
    onFoot.members = {&riders[0], &walker};
    // A minefield files itself with the battle, which owns it.
    Minefield* field = new Minefield;
    field->identity.side = 1;

    struct Case {
        const char* what;
        ForceElement* element;
        std::int32_t key;
        bool answer;
        std::int32_t out;  // -5: left alone
    };
    // Key 1 writes the element's side: 1 for the mounted team and the minefield, which were given
    // that side above, and 0 for the carrier, whose side was left as built.
    const Case cases[] = {
        {"unit", &mounted, 0, true, -5},       {"unit", &mounted, 1, true, 1},
        {"unit", &mounted, 2, true, 3},        {"unit", &mounted, 3, false, -5},
        {"unit", &mounted, 4, false, -5},      {"unit", &mounted, 5, false, -5},
        {"riding unit", &mounted, 6, true, -5}, {"unit on foot", &onFoot, 6, false, -5},
        {"unit", &mounted, 7, true, -5},       {"unit", &mounted, 8, false, -5},
        {"vehicle", carrier, 6, true, -5},     {"vehicle", carrier, 1, true, 0},
        {"minefield", field, 6, false, -5},   {"minefield", field, 1, true, 1},
        {"minefield", field, 7, true, -5},    {"minefield", field, 9, false, -5},
    };
    UnitIcon icon;
    for (const Case& c : cases) {
        icon.element = c.element;
        // Set again for each case, since one icon serves them all and a value written for the
        // previous key would otherwise look like an answer to this one.
        std::int32_t out = -5;
        EXPECT_EQ(icon.Query(c.key, &out), c.answer) << c.what << " key " << c.key;
        EXPECT_EQ(out, c.out) << c.what << " key " << c.key;
    }
}

// Casualties are passed over unless everyone is one. Those who count must all share a vehicle; if
// they differ, the answer is null and split is true. With {a, on foot, a} the answer is null and
// split, but once the middle soldier is a casualty it becomes a. When all are on foot the answer
// is null too, yet without a split, so null alone does not tell the two apart.
TEST_F(OverlayObjectsTest, ATeamRidesTheVehicleOfAllWhoCount) {
    Vehicle a;
    Vehicle b;
    Soldier s[3];
    struct Case {
        const char* what;
        Vehicle* vehicles[3];
        bool casualties[3];
        Vehicle* answer;
        bool split;
    };
    const Case cases[] = {
        {"all in a", {&a, &a, &a}, {false, false, false}, &a, false},
        {"one on foot", {&a, nullptr, &a}, {false, false, false}, nullptr, true},
        {"one in b", {&a, &a, &b}, {false, false, false}, nullptr, true},
        {"the casualty on foot does not count", {&a, nullptr, &a}, {false, true, false}, &a, false},
        {"the first who lives is the reference", {nullptr, &b, &b}, {true, false, false}, &b, false},
        {"all casualties: everyone counts", {&a, &b, &a}, {true, true, true}, nullptr, true},
        {"all on foot", {nullptr, nullptr, nullptr}, {false, false, false}, nullptr, false},
    };
    for (const Case& c : cases) {
        // The team is new for each case so that members do not pile up, while the three soldiers
        // are reused with both fields overwritten.
        Team team;
        for (int i = 0; i < 3; ++i) {
            s[i].vehicle = c.vehicles[i];
            s[i].casualty = c.casualties[i];
            team.members.push_back(&s[i]);
        }
        bool split = false;
        EXPECT_EQ(team.GetVehicleOf(&split), c.answer) << c.what;
        EXPECT_EQ(split, c.split) << c.what;
        EXPECT_EQ(team.GetVehicle(), c.answer) << c.what;
    }
    // A team without members gives null, and the split pointer may be null when the caller does
    // not want that answer.
    Team empty;
    EXPECT_EQ(empty.GetVehicleOf(nullptr), nullptr);
}

}  // namespace
