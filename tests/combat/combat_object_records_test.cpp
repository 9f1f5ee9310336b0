// The props, rubble piles, minefields and IEDs of saved battles: the
// battle's lists written, read into a fresh battle under their stored ids
// and written again to the same bytes; a prop of a file before version 52
// with its one destroyed byte; a minefield laid on its location; damaged
// records refused without leaving an object registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "battle/BattleList.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/RubblePile.h"
#include "map/BattleMap.h"
#include "map/FlavorPlacement.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "support/BattleObjects.h"
#include "support/CombatRecordsTest.h"
#include "turns/BattleObjectLists.h"
#include "unit/Team.h"

namespace {

using namespace combat_records;

// Builds live battle objects, takes their saved bytes and reads those back whole, edited or cut
// short, comparing fields, lists and id lookups. This fixture supplies props and rubble;
// MineRecordsTest derives from it and hides Populate with its own for minefields and IEDs. Objects
// are found through global id registries, so the tests that read single records first drop the
// originals and call ClearIdRegistries, or the stored id would still be taken. Several offsets are
// counted back from a record's end, so a change to the written layout must be carried into them.
struct CombatRecordsTest : CombatRecordsFixture {
    // A standing rock, a barrel destroyed at 61 s and two piles, one turned.
    void Populate() {
        FlavorPlacement rock;
        rock.kind = 15;
        rock.x = 30;
        rock.y = 40;
        rock.rotation = 3;
        // The -1 pair leaves the position to the placement, so this rock stands at x 30, whereas
        // the barrel below passes 5 and 6 itself. The list is given DestroyListed along with the
        // object, so nothing here deletes it.
        battle->lists.props.Append(new FlavorObject(rock, -1.0f, -1.0f, nullptr), &DestroyListed<FlavorObject>);
        FlavorPlacement barrel;
        barrel.kind = 2;
        barrel.variant = 1;
        auto* broken = new FlavorObject(barrel, 5.0f, 6.0f, nullptr);
        broken->destroyed = 1;
        // Milliseconds: 61000 is the 61 s mark. A prop that still stands carries -1 instead.
        broken->destructionTime = 61000;
        battle->lists.props.Append(broken, &DestroyListed<FlavorObject>);
        const float heading = 2.0f;
        battle->AddRubble(Vector3{10.0f, 11.0f, 1.5f}, false, nullptr, &heading);
        // AddRubble returns the new pile, which lets the fall speed be set afterwards; -1 differs
        // from a resting pile, so losing the velocity in the record would show.
        battle->AddRubble(Vector3{12.0f, 11.0f, 0.5f}, false, nullptr, &heading)->velocity = {0.0f, 0.0f, -1.0f};
    }
    static Bytes PropRecord(const FlavorObject& prop) {
        MemoryStream s;
        prop.WriteState(s);
        return Content(s);
    }
};

// The field checks catch values that are read wrongly, and the closing byte comparison catches
// whatever they leave out, as long as it reaches the record.
TEST_F(CombatRecordsTest, PropsAndRubbleComeBackUnderTheirIdsAndWriteTheSameBytes) {
    Populate();
    const Bytes first = Lists();
    ASSERT_TRUE(ReadInto(first));
    ASSERT_EQ(battle->lists.props.Size(), 2u);
    ASSERT_EQ(battle->lists.rubble.Size(), 2u);
    const FlavorObject& rock = *battle->lists.props[0];
    EXPECT_EQ(rock.type, 15);
    EXPECT_EQ(rock.destructionTime, -1);
    EXPECT_FLOAT_EQ(rock.position.x, 30.0f);
    const FlavorObject& barrel = *battle->lists.props[1];
    EXPECT_EQ(barrel.variant, 1);
    EXPECT_EQ(barrel.destructionTime, 61000);
    EXPECT_EQ(barrel.destroyed, 1);
    // Ids are handed out from 1 in order of creation, so the second pile must answer to 2 after
    // the read as it did before.
    EXPECT_EQ(FindRubbleById(2), battle->lists.rubble[1]);
    // The heading gets a small tolerance here, but the final comparison still demands identical
    // bytes, so a second write may not drift.
    EXPECT_NEAR(battle->lists.rubble[0]->yaw, 2.0f, 1e-5f);
    EXPECT_EQ(battle->lists.rubble[1]->velocity.z, -1.0f);
    EXPECT_EQ(Lists(), first);
}

// Makes an older record out of a current one: the last five bytes, four of time and one of
// destruction, are cut off and a single byte is put back.
TEST_F(CombatRecordsTest, APropOfAnOlderFileHoldsOnlyItsDestroyedByte) {
    FlavorPlacement barrel;
    barrel.kind = 2;
    for (const std::uint8_t destroyed : {0, 1}) {
        SCOPED_TRACE(destroyed);
        Bytes record;
        {
            FlavorObject made(barrel, 1.0f, 1.0f, nullptr);
            record = PropRecord(made);
        }
        // Runs after the inner block has destroyed the prop, so its id is free when the same
        // record is read below.
        ClearIdRegistries();
        // The time and the destroyed byte become the one byte of the older form.
        record.resize(record.size() - 5);
        record.push_back(destroyed);
        std::unique_ptr<MemoryStream> s = ExactCopy(record);
        // Version 51 is the last one with the short form; passing 52 would make the reader expect
        // four more bytes than the record has.
        std::unique_ptr<FlavorObject> read(FlavorObject::ReadSaved(*s, 51));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->destroyed, destroyed);
        // The older form has no time, so it is derived from the byte: 1 gives time 0, destroyed
        // from the start, and 0 gives -1, still standing.
        EXPECT_EQ(read->destructionTime, destroyed != 0 ? 0 : -1);
        EXPECT_EQ(s->Remaining(), 0u);
    }
}

// Takes one good record of each kind, then spoils a copy per case, so a refusal can come only from
// that one change.
TEST_F(CombatRecordsTest, DamagedRecordsAreRefusedAndLeaveNothingRegistered) {
    FlavorPlacement rock;
    rock.kind = 15;
    Bytes prop, pile;
    {
        FlavorObject made(rock, 1.0f, 1.0f, nullptr);
        prop = PropRecord(made);
        const float heading = 0.5f;
        RubblePile heap(Vector3{1.0f, 1.0f, 0.0f}, false, &heading);
        MemoryStream s;
        heap.WriteState(s);
        pile = Content(s);
    }
    // Without this the ids of the two objects above could still be taken, and each case would be
    // refused for that reason instead of its damage.
    ClearIdRegistries();
    // The tail is 2 bytes of id, 1 of type, 1 of variant, 4 of time and 1 destroyed byte, 9 in
    // all. Counting from the end spares the test the length of what comes before.
    const std::size_t propId = prop.size() - 9;  // before type, variant, time and the byte
    struct Case {
        const char* what;
        std::function<bool(Bytes&, Bytes&)> spoil;  // true: read the prop
    };
    const Case cases[] = {
        {"a prop type past the table", [&](Bytes& p, Bytes&) {
             // Two bytes past the start of the id lies the type.
             p[propId + 2] = 28;
             return true;
         }},
        {"a prop without an id", [&](Bytes& p, Bytes&) {
             // Both bytes have to be cleared, since an id of 0 stands for no id and the reader
             // must not register it.
             p[propId] = 0;
             p[propId + 1] = 0;
             return true;
         }},
        {"a pile without an id", [](Bytes&, Bytes& r) {
             r[0] = 0;
             r[1] = 0;
             return false;
         }},
        {"a pile position that is not a number",
         [](Bytes&, Bytes& r) {
             // A quiet NaN, low byte first. It goes 10 bytes in: 2 for the id and 8 for x and y,
             // which makes z the damaged coordinate.
             const std::uint8_t nan[4] = {0x00, 0x00, 0xC0, 0x7F};
             std::copy(std::begin(nan), std::end(nan), r.begin() + 2 + 8);
             return false;
         }},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, because spoil edits its arguments in place and damage must
        // not pile up.
        Bytes p = prop, r = pile;
        const bool isProp = c.spoil(p, r);
        std::unique_ptr<MemoryStream> s = ExactCopy(isProp ? p : r);
        if (isProp) {
            EXPECT_EQ(FlavorObject::ReadSaved(*s, 52), nullptr) << c.what;
        } else {
            EXPECT_EQ(RubblePile::ReadSaved(*s), nullptr) << c.what;
        }
        // Checked inside the loop so that a leaked registration is reported with the case that
        // caused it.
        EXPECT_TRUE(gFlavorObjectRegistry.Empty()) << c.what;
        EXPECT_TRUE(gRubbleRegistry.Empty()) << c.what;
    }
    // Tries each length from empty to one byte short. The full length is left out, as that record
    // is valid.
    for (std::size_t n = 0; n < prop.size(); ++n) {
        EXPECT_EQ(FlavorObject::ReadSaved(*ExactCopy(Bytes(prop.begin(), prop.begin() + static_cast<std::ptrdiff_t>(n))), 52),
                  nullptr)
            << n;
    }
    for (std::size_t n = 0; n < pile.size(); ++n) {
        EXPECT_EQ(RubblePile::ReadSaved(*ExactCopy(Bytes(pile.begin(), pile.begin() + static_cast<std::ptrdiff_t>(n)))),
                  nullptr)
            << n;
    }
    EXPECT_TRUE(gRubbleRegistry.Empty());
    // A second pile under a taken id is refused too.
    std::unique_ptr<RubblePile> first(RubblePile::ReadSaved(*ExactCopy(pile)));
    ASSERT_NE(first, nullptr);
    // The first pile is still alive and holds the id. The lookup after this shows that the refusal
    // did not take away the first pile's registration.
    EXPECT_EQ(RubblePile::ReadSaved(*ExactCopy(pile)), nullptr);
    EXPECT_EQ(FindRubbleById(first->Id()), first.get());
}

// Two minefields and two IEDs (one armed, aimed at a team; one spent).
struct MineRecordsTest : CombatRecordsTest {
    // Nothing is appended here: constructing a Minefield or an Ied enters it in the current
    // battle's lists, and the Ied flag picks the armed or the spent one. Creation order fixes the
    // ids, so marked and waiting get 1, empty and spent get 2.
    void Populate() {
        team = AddActiveTeam(1);
        auto* marked = new Minefield();
        marked->identity.side = 1;
        marked->identity.nation = 2;
        marked->identity.serviceBranch = 4;
        marked->identity.aiGroup = 3;
        marked->kind = 3;
        marked->known = true;
        marked->state = Minefield::kMarked;
        marked->clearingEffort = 12000;
        marked->mines[0] = 9;
        marked->mines[1] = 3;
        // The fractions matter to the location test: 20.2 and 30.7 round to 20 and 31, while
        // cutting them off would give 30 for y.
        marked->position = Vector3{20.2f, 30.7f, 1.0f};
        auto* empty = new Minefield();
        empty->kind = 0;
        auto* waiting = new Ied(true);
        waiting->identity.side = 1;
        waiting->kind = 7;
        waiting->target.kind = TargetRef::kUnit;
        waiting->target.unit = team;
        waiting->position = Vector3{5.0f, 6.0f, 0.5f};
        auto* spent = new Ied(false);
        spent->state = Ied::kExploded;
        spent->triggered = 1;
        spent->kind = 12;
    }
    Team* team = nullptr;
};

TEST_F(MineRecordsTest, MinefieldsAndIedsComeBackWithIdentityStateAndTargetsAndWriteTheSameBytes) {
    Populate();
    const Bytes first = Lists();
    ASSERT_TRUE(ReadInto(first));
    // The target is kept as a unit id, so a unit with that id must exist in the new battle before
    // the fix-up turns it back into a pointer.
    team = AddActiveTeam(1);  // unit id 1 again
    FixUpBattleObjectLists(*battle);
    ASSERT_EQ(battle->lists.minefields.Size(), 2u);
    const Minefield& marked = *battle->lists.minefields[0];
    EXPECT_EQ(FindMinefieldById(1), &marked);
    EXPECT_EQ(marked.identity.side, 1);
    EXPECT_EQ(marked.identity.nation, 2);
    EXPECT_EQ(marked.identity.serviceBranch, 4);
    EXPECT_EQ(marked.identity.aiGroup, 3);
    EXPECT_EQ(marked.kind, 3);
    EXPECT_TRUE(marked.known);
    EXPECT_EQ(marked.state, Minefield::kMarked);
    EXPECT_EQ(marked.clearingEffort, 12000);
    EXPECT_EQ(marked.mines[0], 9);
    EXPECT_EQ(marked.mines[1], 3);
    EXPECT_FLOAT_EQ(marked.position.y, 30.7f);
    // The second minefield was left with its defaults, which shows that the first one's 12000 does
    // not carry over.
    EXPECT_EQ(battle->lists.minefields[1]->clearingEffort, 0);
    ASSERT_EQ(battle->lists.armedIeds.Size(), 1u);
    ASSERT_EQ(battle->lists.spentIeds.Size(), 1u);
    const Ied& waiting = *battle->lists.armedIeds[0];
    EXPECT_EQ(waiting.kind, 7);
    EXPECT_EQ(waiting.target.kind, TargetRef::kUnit);
    EXPECT_EQ(waiting.target.unit, team);
    EXPECT_FLOAT_EQ(waiting.position.x, 5.0f);
    const Ied& spent = *battle->lists.spentIeds[0];
    EXPECT_EQ(spent.state, Ied::kExploded);
    EXPECT_EQ(spent.triggered, 1);
    EXPECT_EQ(spent.kind, 12);
    EXPECT_EQ(FindIedById(2), &spent);
    EXPECT_EQ(Lists(), first);
}

// Needs a battle with a map, since the reader links the minefield and its location to each other.
TEST_F(MineRecordsTest, AReadMinefieldLiesOnTheLocationOfItsPositionAndASecondOneThereIsRefused) {
    Populate();
    const Bytes record = [&] {
        MemoryStream s;
        battle->lists.minefields[0]->Write(s);
        return Content(s);
    }();
    // The record was copied out beforehand because the minefield goes with its battle. Objects
    // first, registries second, and only then the new battle.
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    auto map = std::make_unique<BattleMap>(8, 8, nullptr);
    map->BuildTileLocations({});
    // The battle gets a plain pointer while the test keeps ownership, so it has to be cleared
    // again before the map is destroyed.
    battle->map = map.get();
    std::unique_ptr<Minefield> read(Minefield::ReadSaved(*ExactCopy(record), 52));
    ASSERT_NE(read, nullptr);
    // Position 20.2, 30.7 is expected at the nearest location, 20 and 31.
    MapLocation* location = map->locationGrid.At(20, 31);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(read->location, location);
    EXPECT_EQ(location->minefield, read.get());
    Bytes another = record;
    const std::size_t idAt = record.size() - 6;  // the id, then the effort
    // The id is stored low byte first, so 1 becomes 5. With a free id, the occupied location is
    // the only thing left to refuse.
    another[idAt] = 5;
    EXPECT_EQ(Minefield::ReadSaved(*ExactCopy(another), 52), nullptr);
    EXPECT_EQ(FindMinefieldById(5), nullptr);
    // Both directions of the link are undone by hand, and the battle lets go of the map, because
    // the fixture's battle outlives this test's local map.
    location->minefield = nullptr;
    read->location = nullptr;
    battle->map = nullptr;
}

TEST_F(MineRecordsTest, DamagedMinefieldAndIedRecordsAreRefusedWithNothingRegistered) {
    Populate();
    Bytes field, ied;
    {
        MemoryStream s;
        battle->lists.minefields[0]->Write(s);
        field = Content(s);
        MemoryStream t;
        battle->lists.armedIeds[0]->Write(t);
        ied = Content(t);
    }
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    // The minefield's bit group and the IED's follow their world-object states.
    const std::size_t fieldBits = field.size() - 9, iedBits = ied.size() - 6;
    struct Case {
        const char* what;
        bool isField;
        std::size_t at;
        std::uint8_t value;
    };
    // In the first byte the side sits in the top two bits and the nation in the lower six: 0x80 is
    // side 2 with nation 0, and 0x7F is side 1 with nation 63. The target kind is the third byte
    // from the end, 3 past the start of the IED's last 6.
    const Case cases[] = {
        {"a minefield of side 2", true, 0, 0x80},
        {"a minefield kind past the table", true, fieldBits, 0xD3},  // kind 12 or more
        {"a minefield state past cleared", true, fieldBits, 0xF0},   // state 3, kind 3 kept
        {"an IED of nation 63", false, 0, 0x7F},
        {"an IED aimed at a soldier", false, iedBits + 3, TargetRef::kSoldier},
        {"an IED target kind past the table", false, iedBits + 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.isField ? field : ied;
        bytes[c.at] = c.value;
        if (c.isField) {
            EXPECT_EQ(Minefield::ReadSaved(*ExactCopy(bytes), 52), nullptr);
        } else {
            EXPECT_EQ(Ied::ReadSaved(*ExactCopy(bytes), 52), nullptr);
        }
    }
    for (std::size_t n = 0; n < field.size(); ++n) {
        EXPECT_EQ(Minefield::ReadSaved(*ExactCopy(Bytes(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n))), 52),
                  nullptr)
            << n;
    }
    for (std::size_t n = 0; n < ied.size(); ++n) {
        EXPECT_EQ(Ied::ReadSaved(*ExactCopy(Bytes(ied.begin(), ied.begin() + static_cast<std::ptrdiff_t>(n))), 52), nullptr)
            << n;
    }
    // One check after all cases and cuts is enough to notice a leak, as nothing in between clears
    // the registries.
    EXPECT_TRUE(gMinefieldRegistry.Empty());
    EXPECT_TRUE(gIedRegistry.Empty());
    // A second IED under a taken id is refused.
    std::unique_ptr<Ied> first(Ied::ReadSaved(*ExactCopy(ied), 52));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Ied::ReadSaved(*ExactCopy(ied), 52), nullptr);
    EXPECT_EQ(FindIedById(first->Id()), first.get());
}

// Runs the same write, check and apply steps in play mode 0 and in mode 4, network play. Both ends
// read the mode from the host, so it is set before any message is written.
TEST_F(MineRecordsTest, StateMessagesCarryTheIdAloneOutsideNetworkPlayAndTheWholeStateInIt) {
    Populate();
    Minefield& marked = *battle->lists.minefields[0];
    Ied& spent = *battle->lists.spentIeds[0];
    Ied& waiting = *battle->lists.armedIeds[0];
    const auto& h = ProgramBattleRecords();
    // Works for minefields and IEDs alike: the handler's write function is passed in and fills a
    // fresh stream.
    auto stateOf = [](auto& object, auto write) {
        MemoryStream s;
        write(s, object);
        return Content(s);
    };
    for (const std::int32_t mode : {0, 4}) {
        SCOPED_TRACE(mode);
        host.playMode = mode;
        const bool network = mode == 4;
        // Set anew on each pass, because the first pass ends with the target cleared.
        waiting.target.kind = TargetRef::kUnit;
        waiting.target.unit = team;
        const Bytes field = stateOf(marked, h.minefields.writeState);
        const Bytes ied = stateOf(spent, h.ieds.writeState);
        const Bytes aimed = stateOf(waiting, h.ieds.writeState);
        // A minefield message takes 7 bytes, or 19 in network play; the spent IED's takes 2, or
        // 16.
        EXPECT_EQ(field.size(), network ? 2u + 1u + 4u + 12u : 2u + 1u + 4u);
        EXPECT_EQ(ied.size(), network ? 2u + 1u + 12u + 1u : 2u);
        // Checked only: nothing moves.
        marked.known = false;
        marked.clearingEffort = 0;
        // With false the reader only judges the message, so the values just wiped must stay wiped.
        // The same bytes with true bring them back.
        EXPECT_TRUE(h.minefields.readState(*ExactCopy(field), false));
        EXPECT_TRUE(h.ieds.readState(*ExactCopy(ied), false));
        EXPECT_EQ(marked.clearingEffort, 0);
        EXPECT_EQ(battle->lists.spentIeds.Size(), 1u);
        EXPECT_TRUE(h.minefields.readState(*ExactCopy(field), true));
        EXPECT_TRUE(marked.known);
        EXPECT_EQ(marked.clearingEffort, 12000);
        EXPECT_EQ(marked.state, Minefield::kMarked);
        waiting.target = TargetRef{};
        EXPECT_TRUE(h.ieds.readState(*ExactCopy(aimed), true));
        // Outside network play the message holds no target, so the cleared one stays empty.
        EXPECT_EQ(waiting.target.unit, network ? team : nullptr);
        EXPECT_TRUE(h.ieds.readState(*ExactCopy(ied), true));
        // Outside network play the record arms the IED again; in it the
        // lists stay.
        EXPECT_EQ(battle->lists.spentIeds.Size(), network ? 1u : 0u);
        // Puts the IED back among the spent ones, which the next pass counts on. The reference
        // stays good because the object itself is not replaced.
        if (!network) battle->SetIedArmed(false, &spent);
        for (const Bytes* record : {&field, &ied}) {
            const bool isField = record == &field;
            Bytes unknown = *record;
            // Changes the low byte of the id; only 1 and 2 exist in either list.
            unknown[0] = 9;  // no object 9
            EXPECT_FALSE(isField ? h.minefields.readState(*ExactCopy(unknown), true)
                                 : h.ieds.readState(*ExactCopy(unknown), true));
            // In network play this also covers the short forms, 7 bytes for the minefield and 2
            // for the IED, so the mode decides which form is accepted, not the length.
            for (std::size_t n = 0; n < record->size(); ++n) {
                const Bytes cut(record->begin(), record->begin() + static_cast<std::ptrdiff_t>(n));
                EXPECT_FALSE(isField ? h.minefields.readState(*ExactCopy(cut), true)
                                     : h.ieds.readState(*ExactCopy(cut), true))
                    << n;
            }
        }
    }
}

}  // namespace
