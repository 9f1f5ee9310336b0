// Rubble piles in the battle: ids, placement and heading, removal, and the
// events that carry their coming and going while the battle records.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/RubblePile.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "support/PhaseRows.h"
#include "turns/EventPosting.h"

namespace {

// Follows rubble piles through a Battle: AddRubble makes one, enters it in the battle's list and
// normally under an id, and RemoveRubble takes it out of both. The optional id and heading
// pointers separate a fresh pile, which gets the next id and a drawn heading, from a replayed one
// that brings its own. Settling needs gBattleMap, and the event test needs a probe set, both
// global and cleared by the tests that set them.
TEST(RubblePiles, NewPilesTakeTheNextIdAndGivenOnesKeepTheirs) {
    Battle battle(1);
    RubblePile* first = battle.AddRubble(Vector3{1.0f, 2.0f, 3.0f}, false, nullptr, nullptr);
    RubblePile* second = battle.AddRubble(Vector3{4.0f, 2.0f, 3.0f}, false, nullptr, nullptr);
    const std::int32_t id = 40;
    const float heading = 1.25f;
    RubblePile* replayed = battle.AddRubble(Vector3{7.0f, 2.0f, 3.0f}, false, &id, &heading);
    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(second->Id(), 2);
    EXPECT_EQ(replayed->Id(), 40);
    EXPECT_EQ(replayed->yaw, heading);
    EXPECT_EQ(FindRubbleById(40), replayed);
    EXPECT_EQ(battle.lists.rubble.Snapshot(), (std::vector<RubblePile*>{first, second, replayed}));
    EXPECT_EQ(first->bounds.radius, RubblePile::kBoundsRadius);

    // A taken id is refused: the pile stays unregistered rather than
    // stealing the other's entry.
    RubblePile* clash = battle.AddRubble(Vector3{}, false, &id, &heading);
    EXPECT_FALSE(clash->IsRegistered());
    EXPECT_EQ(FindRubbleById(40), replayed);
}

// Seeding twice with the same number must give the same heading, which holds only if it comes from
// the shared generator. The range is one full turn in radians.
TEST(RubblePiles, TheHeadingIsDrawnFromTheGameGenerator) {
    Battle battle(1);
    SeedRandom(77);
    const float a = battle.AddRubble(Vector3{}, false, nullptr, nullptr)->yaw;
    SeedRandom(77);
    const float b = battle.AddRubble(Vector3{}, false, nullptr, nullptr)->yaw;
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 6.2832f);
}

TEST(RubblePiles, SettlingSeatsThePileOnTheGround) {
    Battle battle(1);
    BattleMap map(4, 4, nullptr);
    gBattleMap = &map;
    RubblePile* settled = battle.AddRubble(Vector3{10.0f, 10.0f, 5.0f}, true, nullptr, nullptr);
    RubblePile* placed = battle.AddRubble(Vector3{10.0f, 10.0f, 5.0f}, false, nullptr, nullptr);
    // Locals die in reverse order, the map before the battle, so a pointer left set would dangle
    // while the battle is torn down.
    gBattleMap = nullptr;
    EXPECT_EQ(settled->position.z, 0.0f);
    EXPECT_EQ(settled->settled, 1);
    EXPECT_EQ(placed->position.z, 5.0f);
    EXPECT_EQ(placed->settled, 0);
}

TEST(RubblePiles, ARemovedPileLeavesTheListAndItsId) {
    Battle battle(1);
    RubblePile* a = battle.AddRubble(Vector3{}, false, nullptr, nullptr);
    RubblePile* b = battle.AddRubble(Vector3{}, false, nullptr, nullptr);
    // Read before the removal, so that the pile itself isn't touched afterwards.
    const std::int32_t id = a->Id();
    battle.RemoveRubble(a);
    EXPECT_EQ(battle.lists.rubble.Snapshot(), (std::vector<RubblePile*>{b}));
    EXPECT_EQ(FindRubbleById(id), nullptr);
    // Null is accepted and changes nothing; b is still listed.
    battle.RemoveRubble(nullptr);
    EXPECT_EQ(battle.lists.rubble.Size(), 1u);
}

// Keeps the type and object id of events in the order they are posted, and drops the time.
struct PileEvents : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t /*time*/) override {
        seen.push_back({type, objectId});
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
};

TEST(RubblePiles, PilesArePostedComingAndGoingOnlyWhileTheBattleRecords) {
    struct Case {
        const char* what;
        std::int32_t phase;
        bool records;
    };
    const Case cases[] = {
        {"computing a turn", FindActionRow(), true},
        {"replaying it", FindReplayRow(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative row means none was found, and it must not reach SetPhaseRow.
        ASSERT_GE(c.phase, 0);
        PileEvents events;
        SetEventPostingProbe(&events);
        {
            // The inner scope ends the battle while the probe is still set and its target alive.
            Battle battle(1);
            battle.SetPhaseRow(c.phase);
            ASSERT_EQ(Battle::RecordsEvents(), c.records);
            RubblePile* pile = battle.AddRubble(Vector3{3.0f, 4.0f, 0.0f}, false, nullptr, nullptr);
            const std::int32_t id = pile->Id();
            battle.RemoveRubble(pile);
            EXPECT_EQ(battle.lists.rubble.Size(), 0u) << "removed either way";
            EXPECT_EQ(FindRubbleById(id), nullptr);
            using Seen = std::vector<std::pair<std::int32_t, std::int32_t>>;
            // A replay must change the list and the registry as a computed turn does, yet post
            // nothing.
            const Seen expected =
                c.records ? Seen{{kRubbleAddedEvent, id}, {kRubbleRemovedEvent, id}} : Seen{};
            EXPECT_EQ(events.seen, expected);
        }
        SetEventPostingProbe(nullptr);
    }
}

}  // namespace
