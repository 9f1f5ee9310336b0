// A soldier's kit handed to a comrade: everything goes over to a man with
// room, a full man takes nothing (his loose rounds first when asked), the
// hand-over stops at the first step that finds him full, gear flags merge
// by their rule and a weapon goes over only as the slots allow.
#include <gtest/gtest.h>

#include <algorithm>

#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Weapon.h"

namespace {

// The weight goes into kg, so one weapon can fill a man to an exact load, and the fixed class lets
// a test rank any two weapons against each other.
struct KitWeapon : TestWeapon {
    KitWeapon(float weight, std::int32_t fireClass) : fireClass_(fireClass) { kg = weight; }
    std::int32_t PriorityClass() const override { return fireClass_; }

private:
    std::int32_t fireClass_;
};

struct KitTransferTest : BattleTest {
    // The capacity tests count on a man with nothing on him: a single 52 kg weapon must leave
    // exactly 0 kg of room.
    Soldier* Man() {
        auto* s = new Soldier;
        s->SetActive(true);
        s->bodyKit = 0;
        return s;
    }
    // A giver with a rifle, loose rounds, gear, equipment and grenades.
    Soldier* Giver() {
        Soldier* g = Man();
        // Each call replaces the rifle member, so a test's checks against rifle mean the latest
        // giver's. A test with several blocks must call Giver() anew in each.
        rifle = new KitWeapon(4.0f, 2);
        // The same row is given to the receiver's own weapon in the slot test, which is how the
        // two count as alike.
        rifle->typeRow = 7;
        g->SetWeapons(rifle, nullptr);
        g->AddAmmo(3, 60);
        g->gear.genericGrenades = 2;
        g->gear.value = 3;
        g->gear.flags[1] = true;
        // gear and gearFlags are separate records that happen to share an index here. They go over
        // in separate steps, the gear first.
        g->gearFlags.flags[1] = true;
        g->AddEquipment(new EquipmentItem(6));
        // AddGrenade files a grenade under grenades or specialGrenades, so the tests add up both
        // lists and expect 2.
        g->AddGrenade(new ExplosiveItem(3));
        g->AddGrenade(new ExplosiveItem(7));
        return g;
    }
    KitWeapon* rifle = nullptr;
};

TEST_F(KitTransferTest, ReceiverWithRoomTakesEverything) {
    // With room for the whole kit the order of the steps must make no difference, so both orders
    // meet the same checks.
    for (bool ammoFirst : {false, true}) {
        SCOPED_TRACE(ammoFirst);
        Soldier* giver = Giver();
        Soldier* receiver = Man();
        // Counted before the transfer, because the giver's lists are empty after it.
        const std::size_t grenades = giver->grenades.size() + giver->specialGrenades.size();
        giver->TransferKit(*receiver, ammoFirst);

        EXPECT_EQ(receiver->weapons[0], rifle);
        EXPECT_EQ(rifle->holder, receiver);
        EXPECT_EQ(giver->AnyWeapon(), nullptr);
        EXPECT_EQ(receiver->ammoStock->RoundsOf(3), 60);
        // The giver keeps his stock object, only emptied, so it can still be read through the
        // pointer here.
        EXPECT_TRUE(giver->ammoStock->Empty());
        EXPECT_EQ(receiver->gear.genericGrenades, 2);
        EXPECT_EQ(receiver->gear.value, 3);
        EXPECT_TRUE(receiver->gear.flags[1]);
        // Comparing with a default record catches a field that was copied to the receiver but left
        // behind on the giver.
        EXPECT_EQ(giver->gear, SoldierGear{});
        EXPECT_TRUE(receiver->gearFlags.flags[1]);
        ASSERT_EQ(receiver->equipmentItems.size(), 1u);
        EXPECT_EQ(receiver->equipmentItems[0]->holder, receiver);
        // The row numbers in equipment run beside the objects in equipmentItems. Both lists have
        // to move, or the man's record and his items disagree.
        EXPECT_EQ(receiver->equipment, std::vector<std::int32_t>{6});
        EXPECT_TRUE(giver->equipmentItems.empty());
        EXPECT_TRUE(giver->equipment.empty());
        EXPECT_EQ(receiver->grenades.size() + receiver->specialGrenades.size(), grenades);
        for (ExplosiveItem* g : receiver->grenades) EXPECT_EQ(g->holder, receiver);
        EXPECT_TRUE(giver->grenades.empty() && giver->specialGrenades.empty());
    }
}

TEST_F(KitTransferTest, FullReceiverTakesOnlyTheRoundsAskedFirst) {
    for (bool ammoFirst : {false, true}) {
        SCOPED_TRACE(ammoFirst);
        Soldier* giver = Giver();
        Soldier* receiver = Man();
        receiver->SetWeapons(new KitWeapon(52.0f, 1), nullptr);
        // The case means nothing unless the man is exactly full, so this stops the test if the
        // limit moves away from 52 kg.
        ASSERT_FLOAT_EQ(receiver->SpareCarryCapacity(), 0.0f);
        giver->TransferKit(*receiver, ammoFirst);
        // A man who was never given rounds may have no stock at all, which counts as 0 rounds.
        const std::int32_t received = receiver->ammoStock != nullptr ? receiver->ammoStock->RoundsOf(3) : 0;
        // Rounds asked for first skip the check for room: all 60 go to a man with 0 kg spare.
        // Everything after them is checked and stays with the giver.
        EXPECT_EQ(received, ammoFirst ? 60 : 0);
        EXPECT_EQ(giver->gear.genericGrenades, 2);
        EXPECT_EQ(giver->weapons[0], rifle);
        EXPECT_EQ(giver->equipmentItems.size(), 1u);
        EXPECT_EQ(giver->grenades.size() + giver->specialGrenades.size(), 2u);
    }
}

TEST_F(KitTransferTest, HandOverStopsAtTheFirstStepThatFindsHimFull) {
    Soldier* giver = Giver();
    giver->gear.flags[4] = true;  // 15.9 kg of gear
    Soldier* receiver = Man();
    // 40 kg leaves 12 kg of room, less than the gear weighs. The gear still goes over whole, since
    // a step asks only whether there is any room left, not whether its load fits. He then stands
    // at over 55 kg, his room reads 0, and the next step ends the hand-over.
    receiver->SetWeapons(new KitWeapon(40.0f, 1), nullptr);
    giver->TransferKit(*receiver, false);
    EXPECT_TRUE(receiver->gear.flags[4]) << "the gear went over while he had room";
    EXPECT_FLOAT_EQ(receiver->SpareCarryCapacity(), 0.0f);
    EXPECT_TRUE(giver->gearFlags.flags[1]) << "the gear flags found him full";
    EXPECT_EQ(giver->weapons[0], rifle);
    EXPECT_EQ(giver->ammoStock->RoundsOf(3), 60);
    EXPECT_EQ(giver->equipmentItems.size(), 1u);
}

struct FlagCase {
    std::array<bool, 4> receiver;
    std::array<bool, 4> giver;
    std::array<bool, 4> merged;
};

// The flags are joined, except that the second survives only when neither man has the first. In
// the second row the receiver's first flag keeps out the giver's second. In the third the giver's
// first flag displaces the receiver's own second, while the third flag is simply added.
TEST_F(KitTransferTest, GearFlagsMergeWithTheSecondOnlyWithoutTheFirst) {
    const FlagCase cases[] = {
        {{false, false, false, false}, {false, true, false, true}, {false, true, false, true}},
        {{true, false, false, false}, {false, true, false, false}, {true, false, false, false}},
        {{false, true, false, false}, {true, false, true, false}, {true, false, true, false}},
        {{false, true, true, false}, {false, false, false, false}, {false, true, true, false}},
    };
    for (const FlagCase& c : cases) {
        Soldier* giver = Man();
        Soldier* receiver = Man();
        receiver->gearFlags.flags = c.receiver;
        giver->gearFlags.flags = c.giver;
        giver->TransferKit(*receiver, false);
        EXPECT_EQ(receiver->gearFlags.flags, c.merged);
        // The giver's flags are cleared even where the merge dropped one: in the second row his
        // second flag ends up with neither man.
        EXPECT_EQ(giver->gearFlags.flags, (std::array<bool, 4>{}));
    }
}

TEST_F(KitTransferTest, WeaponGoesOverOnlyWhereTheSlotsAllow) {
    // A better secondary keeps the receiver's slots as they are.
    {
        Soldier* giver = Giver();
        Soldier* receiver = Man();
        auto* own = new KitWeapon(3.0f, 5);
        // Class 4 outranks the rifle's 2, and the primary's 5 does too, so no slot opens for the
        // rifle.
        auto* better = new KitWeapon(3.0f, 4);
        receiver->SetWeapons(own, better);
        giver->TransferKit(*receiver, false);
        EXPECT_EQ(giver->weapons[0], rifle);
        EXPECT_EQ(receiver->weapons[1], better);
    }
    // A worse secondary is dropped for the rifle.
    {
        Soldier* giver = Giver();
        Soldier* receiver = Man();
        auto* own = new KitWeapon(3.0f, 5);
        // Class 1 is below the rifle's 2, so this one makes way. Its holder must become null, or
        // it would still point at a man who no longer carries it.
        auto* worse = new KitWeapon(1.0f, 1);
        receiver->SetWeapons(own, worse);
        giver->TransferKit(*receiver, false);
        EXPECT_EQ(receiver->weapons[0], own);
        EXPECT_EQ(receiver->weapons[1], rifle);
        EXPECT_EQ(worse->holder, nullptr);
    }
    // A vehicle's weapon, and one he already has the like of, stay.
    {
        Soldier* giver = Giver();
        rifle->vehicle = AddBattleVehicle(*battle, 0, Vector3{0, 0, 0});
        giver->weapons[1] = rifle;  // a rider's weapon beside no primary
        giver->weapons[0] = nullptr;
        Soldier* receiver = Man();
        giver->TransferKit(*receiver, false);
        // Both of his slots were free, so only the rifle's tie to the vehicle can have kept it
        // back.
        EXPECT_EQ(receiver->AnyWeapon(), nullptr);
    }
    {
        Soldier* giver = Giver();
        Soldier* receiver = Man();
        auto* same = new KitWeapon(4.0f, 2);
        same->typeRow = 7;
        // His second slot is empty, so it is the likeness and not a lack of space that refuses the
        // rifle.
        receiver->SetWeapons(same, nullptr);
        giver->TransferKit(*receiver, false);
        EXPECT_EQ(giver->weapons[0], rifle) << "he carries the same rifle";
        EXPECT_EQ(receiver->weapons[1], nullptr);
    }
}

TEST_F(KitTransferTest, FeederOfAReloadGoesIdleAndTheReceiversBurstEnds) {
    Soldier* giver = Giver();
    giver->SetActionQuietly(30);
    Soldier* receiver = Man();
    receiver->SetActionQuietly(15);
    // The queue is filled before he has any weapon, so the transfer itself must empty it. Bursts
    // left in it would carry over to the rifle he is handed.
    receiver->burstQueue = {3, 3};
    giver->TransferKit(*receiver, false);
    EXPECT_EQ(giver->state, kIdleAction);
    EXPECT_TRUE(receiver->burstQueue.empty());
}

}  // namespace
