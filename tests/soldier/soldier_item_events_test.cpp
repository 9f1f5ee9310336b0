// The soldier events that name weapons and vehicles: the weapon slots'
// careful exchange (holders released and set, weapons on mounts left to
// their mounts, repeats changing nothing), the slots' stamp one millisecond
// early off a whole minute, the pick-up into the first free slot, the
// carrier resolved when read, the held explosive and the unloaded rounds,
// and ids that find nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierItemEvents.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

using event_records::Bytes;
using event_records::ReadAsEventList;
using event_records::RecordOf;

// The record read back as the only event of a list.
GameEvent* ReadBack(GameEvent& event) {
    // The log is emptied first so that a size of 1 means this event and nothing older. The event
    // returned still belongs to the log and is to be used before the next ClearEventLog; null
    // means that the record was not read back as exactly one event.
    ClearEventLog();
    if (!ReadAsEventList({RecordOf(event)}) || gEventLog.Size() != 1) return nullptr;
    return gEventLog[0];
}

// A soldier, four loose weapons, one on its mount, and a vehicle; the
// battle owns the soldier and the vehicle, its item list the weapons.
class SoldierItemEventsTest : public ::testing::Test {
protected:
    SoldierItemEventsTest() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetGameTime(70000);
        // The registries are emptied before the battle and its objects are made, so that ids left
        // from an earlier test cannot be found here. The event kinds must also be registered
        // before ReadBack can turn a record into an event.
        ClearIdRegistries();
        RegisterSoldierItemEventKinds();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        soldier = new Soldier;
        soldier->SetActive(true);
        // The loop variable is a reference to the pointer, so the new weapons land in the array
        // itself and not in a copy.
        for (Weapon*& w : loose) w = new Weapon;
        mounted = new Weapon(true);
        vehicle = new Vehicle;
        battle->AddVehicle(vehicle);
    }
    ~SoldierItemEventsTest() override {
        // The order matters: events may point to the battle's objects, so the log goes first, then
        // the battle with what it owns, then the readers and registries, and last the environment
        // the others ran in.
        ClearEventLog();
        battle.reset();
        gBattle = nullptr;
        ForgetEventReaders();
        ClearIdRegistries();
        environment.reset();
    }
    // Fills the slots directly, without an event, and keeps the rule that the events must keep
    // too: a loose weapon names its soldier as holder, one on a mount does not.
    void Arm(Weapon* a, Weapon* b, Weapon* c) {
        Weapon* slots[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            soldier->weapons[i] = slots[i];
            if (slots[i] != nullptr && slots[i]->GetMount() == nullptr) slots[i]->SetHolder(soldier);
        }
    }
    SoldierWeaponsEvent Slots(Weapon* a, Weapon* b, Weapon* c) {
        // The event names weapons by id, and id 0 stands for an empty slot. The ids are looked up
        // when the event is applied, so it can name a weapon that does not exist.
        const std::int32_t ids[3] = {a ? a->Id() : 0, b ? b->Id() : 0, c ? c->Id() : 0};
        return SoldierWeaponsEvent(70000, soldier->Id(), ids);
    }

    OsFakeBackend fake;
    FakeBattleHost host;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    Soldier* soldier = nullptr;
    Weapon* loose[4] = {};
    Weapon* mounted = nullptr;
    Vehicle* vehicle = nullptr;
};

TEST_F(SoldierItemEventsTest, TheSlotsAreExchangedCarefully) {
    // Slots 0, 1 and mounted become 1, 2 and empty. The second weapon is on both lists but moves
    // from slot 1 to slot 0, so it must not end up released just because its old slot changed.
    Arm(loose[0], loose[1], mounted);
    SoldierWeaponsEvent next = Slots(loose[1], loose[2], nullptr);
    GameEvent* read = ReadBack(next);
    ASSERT_NE(read, nullptr);
    read->Apply();
    EXPECT_EQ(soldier->weapons[0], loose[1]);
    EXPECT_EQ(soldier->weapons[1], loose[2]);
    EXPECT_EQ(soldier->weapons[2], nullptr);
    EXPECT_EQ(loose[0]->holder, nullptr) << "dropped";
    EXPECT_EQ(loose[1]->holder, soldier) << "kept";
    EXPECT_EQ(loose[2]->holder, soldier) << "taken";
    EXPECT_EQ(mounted->holder, nullptr) << "left to its mount";
    EXPECT_TRUE(soldier->motionCommandRebuild) << "his animation set is to follow the new weapons";

    // Onto the mount's weapon: it gets no holder either.
    Slots(mounted, nullptr, nullptr).Apply();
    EXPECT_EQ(soldier->weapons[0], mounted);
    EXPECT_EQ(mounted->holder, nullptr);
}

TEST_F(SoldierItemEventsTest, RepeatingTheCurrentWeaponsReleasesNone) {
    Arm(loose[0], nullptr, loose[1]);
    // The weapons are the same before and after, so each is both an old and a new one. Releasing
    // the old ones after setting the new would leave them in his slots without a holder.
    Slots(loose[0], nullptr, loose[1]).Apply();
    EXPECT_EQ(soldier->weapons[0], loose[0]);
    EXPECT_EQ(soldier->weapons[2], loose[1]);
    EXPECT_EQ(loose[0]->holder, soldier);
    EXPECT_EQ(loose[1]->holder, soldier);
}

TEST_F(SoldierItemEventsTest, IdsThatFindNothingLeaveTheirSlotsEmptyAndNoSoldierMeansNothing) {
    Arm(loose[0], nullptr, nullptr);
    // The unknown id 999 leaves slot 0 empty, and the weapon after it still goes to slot 1: the
    // ids keep their places and do not move up. The weapon he had in slot 0 is released all the
    // same.
    const std::int32_t ids[3] = {999, loose[3]->Id(), 0};
    SoldierWeaponsEvent(70000, soldier->Id(), ids).Apply();
    EXPECT_EQ(soldier->weapons[0], nullptr);
    EXPECT_EQ(soldier->weapons[1], loose[3]);
    EXPECT_EQ(loose[0]->holder, nullptr);

    // With no soldier 999 the three kinds of event must do nothing, even though the weapon and the
    // vehicle they name do exist.
    SoldierWeaponsEvent(70000, 999, ids).Apply();
    SoldierPickUpEvent(70000, 999, loose[2]->Id()).Apply();
    SoldierCarrierEvent(70000, 999, vehicle).Apply();
    EXPECT_EQ(loose[2]->holder, nullptr);
}

TEST_F(SoldierItemEventsTest, TheSlotsAreStampedAMillisecondEarlyOffAWholeMinute) {
    // Whole multiples of 60000 keep their time, and others lose one millisecond: 120050 becomes
    // 120049 and 59999 becomes 59998, while 60000 stays.
    const struct {
        std::uint32_t posted, stamped;
    } cases[] = {{120000, 120000}, {120050, 120049}, {59999, 59998}, {60000, 60000}};
    const std::int32_t ids[3] = {loose[0]->Id(), 0, 0};
    for (const auto& c : cases) {
        ClearEventLog();
        PostSoldierWeaponsEvent(soldier->Id(), c.posted, ids);
        ASSERT_EQ(gEventLog.Size(), 1u);
        EXPECT_EQ(gEventLog[0]->time, c.stamped) << c.posted;
    }
}

TEST_F(SoldierItemEventsTest, APickUpEmptiesTheFirstSlotThenTakesTheFirstFreeOne) {
    Arm(loose[0], loose[1], nullptr);
    SoldierPickUpEvent pickUp(70000, soldier->Id(), loose[2]->Id());
    GameEvent* read = ReadBack(pickUp);
    ASSERT_NE(read, nullptr);
    read->Apply();
    // Slot 2 was free, but slot 0 is emptied first and so becomes the first free one. The new
    // weapon therefore replaces the primary, and the one in slot 1 stays where it is.
    EXPECT_EQ(soldier->weapons[0], loose[2]);
    EXPECT_EQ(soldier->weapons[1], loose[1]);
    EXPECT_EQ(loose[2]->holder, soldier);

    SoldierPickUpEvent(70000, soldier->Id(), 999).Apply();
    EXPECT_EQ(soldier->weapons[0], nullptr) << "emptied, nothing found to take";
}

TEST_F(SoldierItemEventsTest, TheCarrierIsResolvedWhenReadAndAnUnknownOneIsOnFoot) {
    SoldierCarrierEvent ride(70000, soldier->Id(), vehicle);
    GameEvent* read = ReadBack(ride);
    ASSERT_NE(read, nullptr);
    // Checked before Apply: the id in the record has already become a pointer while reading, so
    // the vehicle must exist by then. The held item, by contrast, is looked up only on applying.
    EXPECT_EQ(static_cast<SoldierCarrierEvent*>(read)->vehicle, vehicle);
    read->Apply();
    EXPECT_EQ(soldier->vehicle, vehicle);
    EXPECT_EQ(soldier->carrier, static_cast<WorldObject*>(vehicle));

    Bytes record = RecordOf(ride);
    // The id is stored low byte first at offset 6: 0xe7 and 0x03 make 0x03e7, which is 999. He is
    // still aboard from the event before, so the null pointers below show that an unknown id takes
    // him off.
    record[6] = 0xe7;  // an id of no vehicle
    record[7] = 0x03;
    ClearEventLog();
    ASSERT_TRUE(ReadAsEventList({record}));
    gEventLog[0]->Apply();
    EXPECT_EQ(soldier->vehicle, nullptr);
    EXPECT_EQ(soldier->carrier, nullptr);
}

TEST_F(SoldierItemEventsTest, TheHeldItemIsLookedUpWhenAppliedAndZeroEmptiesTheHand) {
    auto* grenade = new ExplosiveItem(ExplosiveItem::kSpareGrenadeType);
    SoldierHeldItemEvent hold(70000, soldier->Id(), grenade->Id());
    GameEvent* read = ReadBack(hold);
    ASSERT_NE(read, nullptr);
    // The event read back must write the same bytes again, so the id survives a full round trip
    // even before the item is looked up.
    EXPECT_EQ(RecordOf(*read), RecordOf(hold));
    read->Apply();
    EXPECT_EQ(soldier->heldItem, grenade);

    SoldierHeldItemEvent(70000, soldier->Id(), 999).Apply();
    EXPECT_EQ(soldier->heldItem, nullptr) << "an id of no item";
    // The unknown id has just emptied his hand, so the grenade is put back; otherwise the zero
    // case would pass without doing anything.
    soldier->heldItem = grenade;
    SoldierHeldItemEvent(70000, soldier->Id(), 0).Apply();
    EXPECT_EQ(soldier->heldItem, nullptr);
    SoldierHeldItemEvent(70000, 999, grenade->Id()).Apply();  // no soldier: nothing
}

TEST_F(SoldierItemEventsTest, HisRoundsBecomeACopyOfTheEventsAndArePostedFromHisStock) {
    // Two types of the ammunition table: the 12.7 mm round and an RPG-7
    // rocket, named in the record by their stored ids.
    AmmoStock pouches;
    pouches.Add(18, 120);
    pouches.Add(212, 2);
    SoldierAmmoEvent ammo(70000, soldier->Id(), pouches);
    Bytes record = RecordOf(ammo);
    // Joins two bytes, low byte first. The number of pairs is at offset 6, and from 8 on each pair
    // takes four bytes, its type id and then its rounds, so the second pair is at 12 and 14.
    const auto u16At = [&record](std::size_t at) { return record[at] | (record[at + 1] << 8); };
    EXPECT_EQ(u16At(6), 2) << "two pairs";
    EXPECT_EQ(u16At(8), AmmoTypeId(18));
    EXPECT_EQ(u16At(10), 120);
    EXPECT_EQ(u16At(12), AmmoTypeId(212));
    EXPECT_EQ(u16At(14), 2);
    // If the stored id happened to equal the row number, the checks above could not tell which of
    // the two was written.
    ASSERT_NE(AmmoTypeId(212), 212) << "ids, not rows";
    GameEvent* read = ReadBack(ammo);
    ASSERT_NE(read, nullptr);
    read->Apply();
    ASSERT_NE(soldier->ammoStock, nullptr);
    EXPECT_EQ(*soldier->ammoStock, pouches);
    soldier->ammoStock->Take(18, 20);
    EXPECT_EQ(static_cast<SoldierAmmoEvent*>(read)->stock.RoundsOf(18), 120) << "a copy, not shared";

    // The posting function builds the event from his stock (an empty one
    // without).
    ClearEventLog();
    PostSoldierAmmoEvent(soldier->Id(), 70050);
    ASSERT_EQ(gEventLog.Size(), 1u);
    // 100 and not 120: the 20 rounds taken above came out of his own stock, and the posting
    // function reads that stock as it stands now.
    EXPECT_EQ(static_cast<SoldierAmmoEvent*>(gEventLog[0])->stock.RoundsOf(18), 100);
    soldier->ammoStock.reset();
    ClearEventLog();
    PostSoldierAmmoEvent(soldier->Id(), 70050);
    ASSERT_EQ(gEventLog.Size(), 1u);
    EXPECT_TRUE(static_cast<SoldierAmmoEvent*>(gEventLog[0])->stock.Empty());

    // A stored id that no row carries reads as row 1.
    record[8] = 0x10;  // the first pair's id: 10,000
    record[9] = 0x27;
    ClearEventLog();
    ASSERT_TRUE(ReadAsEventList({record}));
    ASSERT_EQ(gEventLog.Size(), 1u);
    const AmmoStock& stock = static_cast<SoldierAmmoEvent*>(gEventLog[0])->stock;
    // Only the pair with the unknown id changes its row: its 120 rounds are kept and counted under
    // row 1, and the pair after it is read as before.
    EXPECT_EQ(stock.RoundsOf(1), 120);
    EXPECT_EQ(stock.RoundsOf(212), 2);
}

TEST_F(SoldierItemEventsTest, RoundsHeGetsJoinHisStockAndAreLoggedUnlessThePeerDoesNotFollowHim) {
    soldier->AddAmmo(18, 0);
    EXPECT_EQ(soldier->ammoStock, nullptr) << "nothing to add";
    soldier->AddAmmo(18, 30);
    ASSERT_NE(soldier->ammoStock, nullptr);
    EXPECT_EQ(soldier->ammoStock->RoundsOf(18), 30);
    EXPECT_EQ(gEventLog.Size(), 0u) << "this phase records nothing";

    // Until now the phase recorded nothing, which is why the first rounds reached his stock
    // without an event. The cases need a phase that records, or an empty log would not show that
    // the soldier's side was the reason.
    battle->SetPhaseRow(FindActionRow());
    ASSERT_TRUE(Battle::RecordsEvents());
    const struct {
        const char* name;
        std::int32_t playMode, side;
        bool logged;
    } cases[] = {
        {"hot seat", PhasePlayMode::kHotSeat, 0, true},
        {"network play, the other side's soldier", PhasePlayMode::kNetwork, 1, true},
        {"network play, a soldier of the local side", PhasePlayMode::kNetwork, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEventLog();
        host.playMode = c.playMode;
        soldier->side = c.side;
        soldier->AddAmmo(213, 2);
        ASSERT_EQ(gEventLog.Size(), c.logged ? 1u : 0u);
        if (c.logged) {
            // The event carries his whole stock, not just what was added: after the first case it
            // holds 30 rounds of row 18 as well as 2 of row 213.
            EXPECT_EQ(static_cast<SoldierAmmoEvent*>(gEventLog[0])->stock, *soldier->ammoStock);
        }
    }
    // Three cases of 2 rounds make 6, so the rounds joined his stock in the case that logged
    // nothing too.
    EXPECT_EQ(soldier->ammoStock->RoundsOf(213), 6);
}

}  // namespace
