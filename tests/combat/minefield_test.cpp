// Minefields in play: the mines a new field holds, where it is laid, the
// contacts of men and vehicles moving through it, clearing work and its
// saved record read back into play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/Waypoint.h"
#include "combat/BattleEffectEvents.h"
#include "combat/Minefield.h"
#include "combat/MinefieldKinds.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/SeedForDraw.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::int32_t kOwner = 0;
constexpr std::int32_t kEnemy = 1;

// Contacts depend on the random draw, the clock and the speed of whoever moves, so the helpers fix
// all three. A test lays a field, puts a man or vehicle at the centre, seeds the generator last
// and then calls CheckContacts.
class MinefieldTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        world.battle.SetWorldMode(2);
        // Fixes the frame step at 150 ms. Walker() relies on it, since a man's speed is his last
        // step divided by this time.
        environment.RestartFrameClock(150);
    }

    // A field of the kind laid on the location around the centre, its
    // contact check due.
    Minefield* LayField(std::int32_t kind) {
        // The constructor lists the field in the battle but does not lay it. Only the move gives
        // it a location, and a field that is not laid has none to look for contacts on.
        auto* field = new Minefield(kind, kOwner, 0, 0, -1);
        field->MoveTo(centre.x, centre.y);
        MakeDue(*field);
        return field;
    }
    void MakeDue(Minefield& field) {
        environment.SetGameTime(environment.GameTime() + 200);
        // Started with 0 and given its period by hand, with the due time set to the present last
        // of all, so the next CheckContacts runs at once.
        field.contactTimer.Start(0);
        field.contactTimer.period = Minefield::kContactPeriodMs;
        field.contactTimer.due = static_cast<std::int32_t>(environment.GameTime());
    }
    // A man of the side walking through the centre at speed m/s (his last
    // step of 150 ms took him speed x 0.15 m).
    Soldier* Walker(std::int32_t side, float speed, Team* team = nullptr) {
        Soldier* soldier = AddActiveSoldier(side, centre, team);
        // The velocity is not set here: CheckContacts works it out from the two positions. At 1.5
        // m/s the step is 0.225 m, and 0.225 / 0.15 gives 1.5 again.
        soldier->previousPosition = centre - Vector3{speed * 0.15f, 0.0f, 0.0f};
        soldier->moving = true;
        return soldier;
    }
    // The chance per check of a contact over n mines at v m/s with base b.
    static float ContactChance(float b, float v, std::int32_t n) {
        return (1.0f - std::pow(b, v / 53.333332f)) * static_cast<float>(n);
    }

    const Vector3 centre{20.0f, 20.0f, 0.0f};
};

TEST_F(MinefieldTest, ANewFieldHoldsTheMinesOfItsKind) {
    struct Case {
        std::int32_t kind;
        std::int32_t least[3];
        std::int32_t most[3];
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}},
        {1, {12, 0, 0}, {15, 0, 0}},
        {2, {0, 4, 0}, {0, 5, 0}},
        {3, {9, 3, 0}, {11, 3, 0}},
        {4, {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::int32_t low[3] = {99, 99, 99}, high[3] = {-1, -1, -1};
        // 300 seeds are enough to meet both ends of each range. Both ends must turn up exactly, so
        // a range that became narrower fails as surely as one that became wider.
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            SeedRandom(seed);
            auto* field = new Minefield(c.kind, kOwner, 0, 0, -1);
            for (int m = 0; m < 3; ++m) {
                low[m] = std::min(low[m], field->mines[m]);
                high[m] = std::max(high[m], field->mines[m]);
            }
        }
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(low[m], c.least[m]) << "kind " << c.kind << " class " << m;
            EXPECT_EQ(high[m], c.most[m]) << "kind " << c.kind << " class " << m;
        }
    }
}

TEST_F(MinefieldTest, ANewFieldIsListedTimedAndLaidOnOneLocationAtATime) {
    // Different values for nation and AI group, so that swapped arguments would show.
    auto* field = new Minefield(1, kOwner, 3, 2, 4);
    EXPECT_TRUE(world.battle.lists.minefields.Contains(field));
    EXPECT_EQ(field->identity.nation, 3);
    EXPECT_EQ(field->identity.aiGroup, 4);
    EXPECT_EQ(field->contactTimer.period, Minefield::kContactPeriodMs);
    EXPECT_EQ(field->Location(), nullptr) << "not laid yet";
    EXPECT_LT(field->position.x, 20.0f) << "near the map's corner";

    field->MoveTo(centre.x, centre.y);
    MapLocation* first = field->Location();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->minefield, field);
    EXPECT_EQ(world.battle.FindMinefieldAt(first), field);
    Vector3 ground;
    first->GroundPoint(ground, nullptr);
    // A field does not sit exactly on the location's ground point but may be up to 1 m off it
    // along each axis.
    EXPECT_LE(std::fabs(field->position.x - ground.x), 1.0f);
    EXPECT_LE(std::fabs(field->position.y - ground.y), 1.0f);

    // The location and the field point at each other, so a move has to release the old location
    // before or as it claims the new one; otherwise two locations would name the same field.
    field->MoveTo(centre.x + 16.0f, centre.y);
    EXPECT_EQ(first->minefield, nullptr) << "the old location lets it go";
    ASSERT_NE(field->Location(), first);
    EXPECT_EQ(field->Location()->minefield, field);
}

TEST_F(MinefieldTest, AStrictMoveGoesOnlyOntoTheMapAndAFreeLocation) {
    Minefield* other = LayField(1);
    auto* field = new Minefield(1, kOwner, 0, 0, -1);
    const Vector3 before = field->position;
    struct Case {
        const char* what;
        Vector3 to;
        bool moves;
    };
    // The map covers 0 up to but not including 64 m, so y = 64 is already outside. A refused move
    // must leave both the position and the missing location as they were.
    const Case cases[] = {
        {"off the map's west edge", {-1.0f, 20.0f, 0.0f}, false},
        {"past the north edge", {20.0f, 64.0f, 0.0f}, false},
        {"onto the other field", centre, false},
    };
    for (const Case& c : cases) {
        field->MoveTo(c.to, true);
        EXPECT_EQ(field->position, before) << c.what;
        EXPECT_EQ(field->Location(), nullptr) << c.what;
    }
    field->MoveTo(Vector3{40.0f, 40.0f, 0.0f}, true);
    ASSERT_NE(field->Location(), nullptr);
    // This move shows that the refusals above came from the targets and not from the field itself.
    EXPECT_NE(field->Location(), other->Location());
    // Not strict: the move is the field's own.
    field->MoveTo(Vector3{-1.0f, 20.0f, 0.0f}, false);
    EXPECT_NE(field->position, before);
}

TEST_F(MinefieldTest, AManStandingStillNeverSetsAMineOff) {
    Minefield* field = LayField(1);
    field->mines[0] = 12;
    Soldier* soldier = Walker(kEnemy, 0.0f);
    // The lowest possible draw would set a mine off at any chance above zero. At speed 0 the
    // chance is (1 - 1) x 12 = 0, so even this draw must miss.
    SeedWithFirstDraw(0.0f, 1.0e-6f);
    SeedRandom(RandomState());
    field->CheckContacts();
    EXPECT_EQ(field->mines[0], 12);
    EXPECT_EQ(soldier->woundLevel, 0);
    EXPECT_EQ(soldier->velocity.Length(), 0.0f);
}

TEST_F(MinefieldTest, AWalkingManSetsAMineOffByTheChanceOfHisSpeedAndHowCarefullyHeMoves) {
    // 1.5 m/s through 12 mines: p = (1 - 0.975^0.028125) x 12, about
    // 0.0085. In a marked field, moving carefully (order kind 7) in a unit
    // of 4: b = 0.025 / 20 = 0.00125. Any other mode, or an active field,
    // keeps b = 0.025.
    const float plain = ContactChance(0.975f, 1.5f, 12);
    // Comes to about 0.00042, a twentieth of the plain chance.
    const float careful = ContactChance(1.0f - 0.00125f, 1.5f, 12);
    ASSERT_NEAR(plain, 0.0085f, 0.0001f);
    struct Case {
        const char* what;
        std::int32_t state;
        std::int32_t orderKind;
        float p;
    };
    const Case cases[] = {
        {"active field", Minefield::kActive, 7, plain},
        {"marked, careful", Minefield::kMarked, 7, careful},
        {"marked, fast", Minefield::kMarked, 1, plain},
    };
    for (const Case& c : cases) {
        for (const bool below : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (below ? ", draw below p" : ", draw above p"));
            Minefield* field = LayField(1);
            field->identity.side = kOwner;
            field->mines[0] = 12;
            field->state = c.state;
            Team* team = AddActiveTeam(kEnemy);
            Soldier* walker = Walker(kEnemy, 1.5f, team);
            // Brings the unit up to the four men the careful chance is worked out for. They stand
            // 30 m away so that they neither touch a mine nor get hurt by one.
            for (int i = 0; i < 3; ++i) AddActiveSoldier(kEnemy, centre + Vector3{0.0f, 30.0f, 0.0f}, team);
            Waypoint w;
            w.kind = c.orderKind;
            // The way he moves is read from his team's waypoint, so it must be in place before the
            // check.
            team->waypoints.push_back(w);
            if (below) {
                // The bands stop 1 percent short of the chance on either side, so that rounding
                // cannot turn a hit into a miss.
                SeedWithUniforms({{c.p * 0.95f, c.p * 0.99f}});
            } else {
                SeedWithUniforms({{c.p * 1.01f, c.p * 1.05f}});
            }
            field->CheckContacts();
            // The check itself has filled in the velocity, whether or not a mine went off.
            EXPECT_NEAR(walker->velocity.Length(), 1.5f, 1.0e-4f);
            EXPECT_EQ(field->mines[0], below ? 11 : 12);
            EXPECT_EQ(walker->woundLevel >= 2, below) << "the mine wounds him seriously";
            EXPECT_EQ(field->known, below) << "set off by the other side";
            // He stays on the centre for the cases that follow, but a man who is not moving has no
            // chance of contact and so no longer matters.
            walker->moving = false;
            field->MoveTo(0.0f, 60.0f);  // out of the next case's way
        }
    }
}

TEST_F(MinefieldTest, EachMineClassUnderAMovingVehicleIsCheckedOnceByItsOwnBase) {
    // A vehicle at 10 m/s over two mines of one class: the class's base
    // gives the chance. A draw that misses ends that class's check (no
    // second draw for it), whatever the class.
    struct Case {
        std::int32_t mineClass;
        float base;
    };
    const Case cases[] = {{0, 0.8f}, {1, 0.8f}, {2, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(kMineClasses[static_cast<std::size_t>(c.mineClass)].vehicleContactBase, c.base);
        const float p = ContactChance(c.base, 10.0f, 2);
        for (const bool below : {true, false}) {
            SCOPED_TRACE(std::string("class ") + std::to_string(c.mineClass) + (below ? " hit" : " missed"));
            // Kind 0 starts with no mines at all, so the class set on the next line is the only
            // one under the vehicle.
            Minefield* field = LayField(0);
            field->mines[c.mineClass] = 2;
            Vehicle* vehicle = AddBattleVehicle(world.battle, kEnemy, centre);
            // A vehicle's velocity is set directly, unlike a man's, which the check derives from
            // his last step.
            vehicle->velocity = Vector3{10.0f, 0.0f, 0.0f};
            SetMainGunBearing(*vehicle, true);
            const std::uint32_t seed = below ? SeedWithUniforms({{p * 0.9f, p * 0.99f}})
                                             : SeedWithUniforms({{p * 1.01f, std::min(1.0f, p * 1.5f)}});
            field->CheckContacts();
            // A large mine that goes off sets the other off in sympathy.
            EXPECT_EQ(field->mines[c.mineClass] < 2, below);
            if (!below) {
                // One uniform takes two raw draws from the generator, so a count of 4 would mean
                // the class had been checked twice.
                EXPECT_EQ(DrawsSince(seed), 2) << "one uniform for the class, then the check ends";
            }
            EXPECT_EQ(field->known, below);
            SetMainGunBearing(*vehicle, false);
            field->MoveTo(0.0f, 60.0f);
        }
    }
    // A large mine is likelier to go off than an anti-tank mine at the
    // same speed and count.
    EXPECT_GT(ContactChance(0.5f, 10.0f, 2), ContactChance(0.8f, 10.0f, 2));
}

TEST_F(MinefieldTest, TheContactCheckWaitsForItsTimerAndForMinesLeft) {
    Minefield* field = LayField(1);
    Soldier* walker = Walker(kEnemy, 5.0f);
    field->mines[0] = 12;
    field->contactTimer.due = static_cast<std::int32_t>(environment.GameTime() + 100);
    // With a walker at 5 m/s and 12 mines the chance is about 0.028, so this tiny draw would
    // surely hit if the check ran.
    SeedWithFirstDraw(0.0f, 1.0e-6f);
    SeedRandom(RandomState());
    // An unchanged generator state proves that nothing was drawn, which is stricter than seeing
    // that no mine went off.
    const std::uint32_t before = RandomState();
    field->CheckContacts();
    EXPECT_EQ(RandomState(), before) << "not due: nothing drawn";
    // The check returns before it even works out the man's speed.
    EXPECT_EQ(walker->velocity.Length(), 0.0f);

    MakeDue(*field);
    // Now the timer is due, so only the empty field can stop the check.
    field->mines[0] = 0;
    field->CheckContacts();
    EXPECT_EQ(RandomState(), before) << "no mines: nothing drawn";
}

TEST_F(MinefieldTest, OnlyTheOtherSideMakesTheFieldKnownAndOnlyOnce) {
    ForgetEventReaders();
    ResetEventPools();
    // The event kinds must be registered before the pools are set up for them.
    RegisterBattleEffectEventKinds();
    InitEventPools();
    world.battle.SetPhaseRow(Battle::kTurnFileComputePhase);
    host.playMode = PhasePlayMode::kTurnFiles;
    // Events are recorded only in a phase like the one set above. Without this guard the count at
    // the end could be wrong for a reason that has nothing to do with the field.
    ASSERT_TRUE(Battle::RecordsEvents());
    Minefield* field = LayField(1);
    field->mines[0] = 12;
    // The log can hold events of other kinds as well, so only those about a field's state are
    // counted.
    auto stateEvents = [] {
        int n = 0;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            if (dynamic_cast<const MinefieldStateEvent*>(gEventLog[i]) != nullptr) ++n;
        }
        return n;
    };
    const int before = stateEvents();
    // The owner's own man goes first: his mine goes off but tells the enemy nothing. The first
    // enemy makes the field known, and the second finds it known already.
    for (const std::int32_t side : {kOwner, kEnemy, kEnemy}) {
        Soldier* walker = Walker(side, 30.0f);
        MakeDue(*field);
        SeedWithUniforms({{0.0f, 1.0e-4f}});
        field->CheckContacts();
        // Stopped so that in the next round only the new walker can set off a mine and the seeded
        // draw is his.
        walker->moving = false;
        EXPECT_EQ(field->known, side == kEnemy) << "after a mine under side " << side;
    }
    // Three walkers, three mines gone: own men set them off too.
    EXPECT_EQ(field->mines[0], 9);
    EXPECT_EQ(stateEvents() - before, 1);
    // The log, the pools and the readers are shared by the whole process, so they are emptied for
    // the tests that follow.
    ClearEventLog();
    ResetEventPools();
    ForgetEventReaders();
}

TEST_F(MinefieldTest, ClearingMarksAFieldAfterNineMinutesAndClearsOneWithoutMinesFiveTimesFaster) {
    struct Case {
        std::int32_t kind;
        std::int32_t justShort;
        std::int32_t state;
    };
    // One millisecond short of each limit: 9 minutes are 540000 ms, and a fifth of that is 108000
    // ms. The single millisecond added afterwards must tip the state, so reaching the limit
    // exactly is enough.
    const Case cases[] = {{1, 539999, Minefield::kMarked}, {3, 539999, Minefield::kMarked},
                          {0, 107999, Minefield::kCleared}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Minefield* field = LayField(c.kind);
        const std::int32_t mines = field->MinesLeft();
        EXPECT_FALSE(field->AddClearingEffort(c.justShort));
        EXPECT_EQ(field->state, Minefield::kActive);
        EXPECT_TRUE(field->AddClearingEffort(1));
        EXPECT_EQ(field->state, c.state);
        EXPECT_EQ(field->MinesLeft(), c.state == Minefield::kMarked ? mines : 0) << "a marked field keeps its mines";
        // The answer tells whether the field has stopped being active, not whether this call
        // changed it.
        EXPECT_TRUE(field->AddClearingEffort(1000)) << "no longer active";
        EXPECT_EQ(field->state, c.state) << "more work changes nothing";
    }
    // The sum holds at its largest instead of wrapping.
    Minefield* field = LayField(0);
    field->AddClearingEffort(INT32_MAX);
    field->AddClearingEffort(INT32_MAX);
    EXPECT_EQ(field->clearingEffort, INT32_MAX);
}

TEST_F(MinefieldTest, AFieldWithFewMinesLeftIsSpentByTheChanceOfWhatIsLeft) {
    struct Case {
        std::int32_t left;
        float chance;
    };
    const Case cases[] = {{0, 1.0f}, {1, 0.33f}, {2, 0.1f}, {3, 0.02f}};
    for (const Case& c : cases) {
        for (const bool below : {true, false}) {
            // With no mines left the field is always spent, as no draw lies above a chance of 1.
            if (!below && c.chance >= 1.0f) continue;
            Minefield* field = LayField(0);
            field->mines[0] = c.left;
            if (below) {
                SeedWithUniforms({{c.chance * 0.9f, c.chance * 0.999f}});
            } else {
                SeedWithUniforms({{c.chance * 1.01f, c.chance * 1.2f}});
            }
            field->CheckExhausted();
            EXPECT_EQ(field->state == Minefield::kCleared, below) << c.left << " left";
        }
    }
    Minefield* full = LayField(0);
    // Put in another class than the cases above, which use class 0, so what counts is the sum over
    // the classes.
    full->mines[1] = 4;
    // The check must return before drawing: a wasted draw would shift every later result that
    // depends on the generator.
    const std::uint32_t before = RandomState();
    full->CheckExhausted();
    EXPECT_EQ(RandomState(), before) << "four or more: not drawn for";
}

TEST_F(MinefieldTest, AFieldReadBackLiesOnItsLocationAndChecksContacts) {
    Minefield* laid = LayField(1);
    laid->mines[0] = 12;
    laid->clearingEffort = 1234;
    MemoryStream stream(256);
    laid->Write(stream);
    // The original leaves its location and id to the copy.
    MapLocation* location = laid->Location();
    // Written out first and then taken apart: the location is freed and the list entry removed
    // before the delete, so neither is left pointing at a field that is gone.
    location->minefield = nullptr;
    const std::int32_t id = laid->Id();
    world.battle.lists.minefields.Remove(laid);
    delete laid;
    // Makes sure that the id is free, so that it can only belong to the copy from here on.
    ASSERT_EQ(FindMinefieldById(id), nullptr);

    stream.Seek(0, 0);
    // The reader does not list the field, so the test owns it and the pointer deletes it at the
    // end.
    std::unique_ptr<Minefield> read(Minefield::ReadSaved(stream, 52));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Id(), id);
    EXPECT_EQ(read->Location(), location);
    EXPECT_EQ(location->minefield, read.get());
    EXPECT_EQ(read->clearingEffort, 1234);
    EXPECT_EQ(read->contactTimer.period, Minefield::kContactPeriodMs);
    EXPECT_FALSE(world.battle.lists.minefields.Contains(read.get())) << "the list reader files it";

    Soldier* walker = Walker(kEnemy, 30.0f);
    // The clock moves on and the timer is left alone, unlike in MakeDue, to show that reading has
    // set the timer going.
    environment.SetGameTime(environment.GameTime() + 200);
    SeedWithUniforms({{0.0f, 1.0e-4f}});
    read->CheckContacts();
    EXPECT_EQ(read->mines[0], 11);
    EXPECT_GE(walker->woundLevel, 2);
    // The read field is deleted when the test ends, so the location must let go of it first.
    location->minefield = nullptr;
}

TEST_F(MinefieldTest, AStateMessageWithAStatePastClearedChangesNothing) {
    Minefield* field = LayField(1);
    field->known = true;
    // The message is written as known and marked, then the field is put back to unknown and
    // active. If any part of the bad message were applied, it would show in one of the two.
    field->state = Minefield::kMarked;
    MemoryStream message(16);
    field->WriteStateMessage(message);
    Bytes bytes(message.Data(), message.Data() + message.Size());
    field->known = false;
    field->state = Minefield::kActive;
    // The state takes two bits of this byte, so they can carry the value 3, which stands for no
    // state. The reader has to refuse the whole message, including the known flag that is valid by
    // itself.
    bytes[2] |= 0x30;  // the state bits: 3
    MemoryStream bad(16);
    bad.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    bad.Seek(0, 0);
    EXPECT_FALSE(Minefield::ReadStateMessage(bad, true));
    EXPECT_FALSE(field->known);
    EXPECT_EQ(field->state, Minefield::kActive);
}

TEST_F(MinefieldTest, TheSignShowsTheStateAndTheQueriesAnswerTheSide) {
    EXPECT_STREQ(Minefield::SignTextureName(Minefield::kActive), "mines active");
    EXPECT_STREQ(Minefield::SignTextureName(Minefield::kMarked), "mines marked");
    EXPECT_STREQ(Minefield::SignTextureName(Minefield::kCleared), "mines cleared");
    // A state outside the known ones falls back to the cleared sign, so the lookup always returns
    // a name.
    EXPECT_STREQ(Minefield::SignTextureName(7), "mines cleared");
    Minefield* field = LayField(1);
    field->identity.side = kEnemy;
    std::int32_t side = -1;
    // Query 0 needs no place for an answer, query 1 writes the side there, and a number without a
    // query returns false.
    EXPECT_TRUE(field->Query(0, nullptr));
    EXPECT_TRUE(field->Query(1, &side));
    EXPECT_EQ(side, kEnemy);
    EXPECT_FALSE(field->Query(2, &side));
    EXPECT_FALSE(field->IsSelected());
    // Selection is held by the host and not by the field, so it is cleared again before the test
    // ends.
    host.selectedElement = field;
    EXPECT_TRUE(field->IsSelected());
    host.selectedElement = nullptr;
}

}  // namespace
