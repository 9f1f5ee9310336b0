// What a soldier's kit answers: his crew weapon and his claim to a crew
// place, whether a mortar or a grenade of his reaches a range, the rounds
// his weapons can use (the larger load, not the sum), the copies of his
// stock with loaded rounds, taking equipment by kind, and the events his
// stock changes post.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "battle/BattlePhases.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierItemEvents.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Mortar.h"
#include "vehicle/Weapon.h"

namespace {

// A weapon of a family that fires the listed rows, with a load size.
struct ListedWeapon : Weapon {
    // The family is set in the body because it belongs to the base class and can't be named in
    // this initializer list. Only the first two list entries are filled. Cases with a single ammo
    // type pass 0 as the second row.
    ListedWeapon(std::int32_t familyRow, std::array<std::int32_t, 2> rows, std::int32_t load, bool light = false,
                 bool teamWeapon = false)
        : load_(load), light_(light), team_(teamWeapon) {
        family = familyRow;
        list_[0].row = rows[0];
        list_[1].row = rows[1];
    }
    // The returned pointer refers to the weapon's own array, so it is good only as long as the
    // weapon lives.
    const WeaponAmmoEntry* AmmoList() const override { return list_; }
    std::int32_t MagazineSize() const override { return load_; }
    bool IsSecondary() const override { return light_; }
    bool IsTeamWeapon() const override { return team_; }

private:
    WeaponAmmoEntry list_[kWeaponAmmoEntries] = {};
    std::int32_t load_;
    bool light_;
    bool team_;
};

struct CarriedKitTest : BattleTest {
    Soldier* Man() {
        auto* s = new Soldier;
        s->SetActive(true);
        return s;
    }
};

struct PriorityCase {
    const char* what;
    std::int32_t family;
    // Becomes the weapon's IsSecondary answer. It is all that separates the pistol case (12) from
    // the rifle case (11).
    bool light;
    // Outranks the weapon: the casualty carries the same rifle that earns 11, yet the expected
    // priority is 0.
    bool casualty;
    bool armed;
    std::int32_t priority;
};

TEST_F(CarriedKitTest, CrewPriorityByHisWeapon) {
    const PriorityCase cases[] = {
        {"launcher", Weapon::kLauncher, false, false, true, 10},
        {"mortar", Weapon::kMortar, false, false, true, 10},
        {"pistol", Weapon::kGun, true, false, true, 12},
        {"rifle", Weapon::kGun, false, false, true, 11},
        {"unarmed", Weapon::kGun, false, false, false, 20},
        {"casualty", Weapon::kGun, false, true, true, 0},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.what);
        Soldier* s = Man();
        // An unarmed case skips this call, so the soldier keeps whatever a new soldier starts
        // with.
        if (c.armed) s->SetWeapons(nullptr, new ListedWeapon(c.family, {3, 0}, 1, c.light));
        s->casualty = c.casualty;
        EXPECT_EQ(s->CrewPriority(), c.priority) << "the secondary decides without a primary";
    }
}

// The rifle comes first in his hands but is no team weapon, so the search has to pass over it and
// reach the tube in the second slot.
TEST_F(CarriedKitTest, CrewWeaponIsTheFirstTeamWeaponOfHisHands) {
    Soldier* s = Man();
    auto* rifle = new ListedWeapon(Weapon::kGun, {3, 0}, 30);
    auto* tube = new ListedWeapon(Weapon::kMortar, {0, 0}, 1, false, true);
    s->SetWeapons(rifle, nullptr);
    EXPECT_EQ(s->CrewWeapon(), nullptr);
    s->SetWeapons(rifle, tube);
    EXPECT_EQ(s->CrewWeapon(), tube);
}

TEST_F(CarriedKitTest, UsesAmmoReportsTheLargerLoadNotTheSum) {
    Soldier* s = Man();
    // Both weapons list row 9, with loads of 30 and 100. A sum would give 130 and stopping at the
    // first match would give 30, so only taking the larger yields 100.
    s->SetWeapons(new ListedWeapon(Weapon::kGun, {3, 9}, 30), new ListedWeapon(Weapon::kGun, {9, 0}, 100));
    std::int32_t size = -1;
    EXPECT_TRUE(s->UsesAmmo(9, size));
    EXPECT_EQ(size, 100);
    EXPECT_TRUE(s->UsesAmmo(3, size));
    EXPECT_EQ(size, 30);
    // The size still holds 30 from the query before, so the 0 shows that a miss overwrites the
    // caller's value.
    EXPECT_FALSE(s->UsesAmmo(19, size));
    EXPECT_EQ(size, 0);
}

TEST_F(CarriedKitTest, StockCopiesTakeLoadedRoundsOfHisOwnWeaponsOnly) {
    Soldier* s = Man();
    auto* rifle = new ListedWeapon(Weapon::kGun, {3, 0}, 30);
    auto* mounted = new ListedWeapon(Weapon::kGun, {9, 0}, 100);
    rifle->LoadAmmo(3, 20);
    mounted->LoadAmmo(9, 50);
    // The mount is what sets this gun apart from the rifle: both are in his hands, but a gun with
    // a vehicle doesn't count as his own stock.
    mounted->vehicle = AddBattleVehicle(*battle, 0, Vector3{0, 0, 0});
    s->SetWeapons(rifle, mounted);
    s->AddAmmo(3, 60);
    s->AddAmmo(19, 5);
    EXPECT_TRUE(s->HasAmmoType(19));
    // The 50 rounds of row 9 sit in the mounted gun and none are loose, so he doesn't have the
    // type.
    EXPECT_FALSE(s->HasAmmoType(9));

    AmmoStock all;
    all.Add(7, 1);  // replaced, not added to
    s->CollectAmmo(all);
    // 60 loose rounds plus the 20 loaded in the rifle.
    EXPECT_EQ(all.RoundsOf(3), 80);
    EXPECT_EQ(all.RoundsOf(19), 5);
    EXPECT_EQ(all.RoundsOf(9), 0) << "the vehicle's gun keeps its rounds";
    EXPECT_EQ(all.RoundsOf(7), 0);

    AmmoStock usable;
    // With false, only loose rounds are copied: 60 of row 3, without the 20 in the magazine. Row
    // 19 is left out because the rifle doesn't list it.
    s->CollectUsableAmmo(false, *rifle, usable);
    EXPECT_EQ(usable.RoundsOf(3), 60);
    EXPECT_EQ(usable.RoundsOf(19), 0);
    // This copy adds to the stock it is given, unlike CollectAmmo, which replaces it. The earlier
    // 60 stay, and 60 loose and 20 loaded bring the total to 140.
    s->CollectUsableAmmo(true, *rifle, usable);
    EXPECT_EQ(usable.RoundsOf(3), 60 + 60 + 20);
    EXPECT_EQ(s->UsableRounds(*rifle), 60);
}

TEST_F(CarriedKitTest, GrenadeReachesByHisPostureAndOnlyOnFoot) {
    Soldier* s = Man();
    EXPECT_FALSE(s->CanFireAt(1.0f)) << "nothing to fire";
    s->AddGrenade(new ExplosiveItem(3));
    const float reach = kExplosiveTypes[3].throwRange;
    ASSERT_GT(reach, 0.0f);
    // Each share scales the throw range, so a range of 30 m would shrink to 24 m at posture 1. The
    // 0.01 on either side keeps the checks off the exact limit, where rounding could decide.
    for (const auto& [posture, share] : {std::pair{0, 1.0f}, {1, 0.8f}, {2, 0.6f}}) {
        SCOPED_TRACE(posture);
        s->posture = posture;
        EXPECT_TRUE(s->CanFireAt(reach * share - 0.01f));
        EXPECT_FALSE(s->CanFireAt(reach * share + 0.01f));
    }
    // Back to the posture with full reach, so that the vehicle alone accounts for the refusal.
    s->posture = 0;
    s->vehicle = AddBattleVehicle(*battle, 0, Vector3{0, 0, 0});
    EXPECT_FALSE(s->CanFireAt(1.0f)) << "a rider throws nothing";
}

TEST_F(CarriedKitTest, MortarReachesWithRoundsAtHand) {
    Soldier* s = Man();
    Weapon* mortar = CreateMortar(1, MountIdentity{});
    ASSERT_NE(mortar, nullptr);
    s->SetWeapons(mortar, nullptr);
    const std::int32_t row = mortar->DefaultAmmo();
    // Halfway between the limits, so neither the minimum nor the maximum range can cause a refusal
    // and only rounds and mounting decide.
    const float range = (mortar->MinimumRange(row) + mortar->MaximumRange(row)) / 2.0f;
    EXPECT_FALSE(s->CanFireAt(range)) << "no round at hand";
    mortar->LoadAmmo(row, 1);
    EXPECT_TRUE(s->CanFireAt(range));
    EXPECT_FALSE(s->CanFireAt(mortar->MaximumRange(row) + 100.0f));
    s->vehicle = AddBattleVehicle(*battle, 0, Vector3{0, 0, 0});
    EXPECT_FALSE(s->CanFireAt(range)) << "his own mortar does not fire from a vehicle";
    // The weapon and the man now point to the same vehicle, which is what lets it fire again.
    mortar->vehicle = s->vehicle;
    EXPECT_TRUE(s->CanFireAt(range)) << "the vehicle's does";
}

TEST_F(CarriedKitTest, EquipmentIsTakenByKind) {
    Soldier* s = Man();
    auto* a = new EquipmentItem(6);
    auto* b = new EquipmentItem(7);
    auto* c = new EquipmentItem(6);
    for (EquipmentItem* item : {a, b, c}) s->AddEquipment(item);
    EXPECT_TRUE(s->HasEquipmentKind(7));
    EXPECT_FALSE(s->HasEquipmentKind(1));
    std::set<std::int32_t> kinds;
    s->CollectEquipmentKinds(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{6, 7}));
    // Taking a removes the first entry from both the item list and the kind list, leaving b, c and
    // 7, 6. The two lists must stay in step, index by index.
    EXPECT_EQ(s->TakeEquipment(6), a) << "the first of the kind";
    EXPECT_EQ(a->holder, nullptr);
    EXPECT_EQ(s->equipmentItems, (std::vector<EquipmentItem*>{b, c}));
    EXPECT_EQ(s->equipment, (std::vector<std::int32_t>{7, 6}));
    EXPECT_EQ(s->TakeEquipment(1), nullptr);
    EXPECT_EQ(s->equipmentItems.size(), 2u);
}

// A change of his loose rounds while the battle records: how many events
// it posts (stock 20 rounds of row 3 before each case; a rifle that fires
// row 3).
struct StockLogCase {
    const char* what;
    bool network;
    std::int32_t soldierSide;  // the local side is 0
    std::int32_t addRounds;    // AddAmmo when above -1, else a take
    std::int32_t takeType;
    bool withWeapon;
    // May exceed the stock: asking for 30 when 20 are loose takes the 20 and leaves 0.
    std::int32_t takeCount;
    std::size_t events;
    std::int32_t roundsLeft;
};

TEST_F(CarriedKitTest, StockChangesArePostedOnlyWhenRoundsMovedAndThePeerFollowsHim) {
    // The last two rows differ from local play by side. Rounds move in both, but in a network game
    // only the man on side 1, not the local side, posts an event.
    const StockLogCase cases[] = {
        {"rounds added", false, 0, 5, 0, false, 0, 1, 25},
        {"none added", false, 0, 0, 0, false, 0, 0, 20},
        {"taken by type", false, 0, -1, 3, false, 8, 1, 12},
        {"a type he lacks", false, 0, -1, 9, false, 8, 0, 20},
        {"the weapon's first type", false, 0, -1, Weapon::kDefaultAmmo, true, 30, 1, 0},
        {"266 without a weapon", false, 0, -1, Weapon::kDefaultAmmo, false, 30, 0, 20},
        {"network, his own side", true, 0, 5, 0, false, 0, 0, 25},
        {"network, the peer's man", true, 1, -1, 3, false, 8, 1, 12},
    };
    RegisterSoldierItemEventKinds();
    battle->SetPhaseRow(FindActionRow());
    // Without recording, the cases that expect no event would pass for the wrong reason.
    ASSERT_TRUE(Battle::RecordsEvents());
    host.localSide = 0;
    auto* rifle = new ListedWeapon(1, {3, 0}, 30);
    for (const StockLogCase& c : cases) {
        SCOPED_TRACE(c.what);
        host.playMode = c.network ? PhasePlayMode::kNetwork : PhasePlayMode::kRealTime;
        Soldier* s = Man();
        s->side = c.soldierSide;
        s->AddAmmo(3, 20);
        // Adding the starting 20 rounds is itself a stock change, so the log is emptied here to
        // count only the case's own event.
        ClearEventLog();
        // Adding 0 still counts as an add, which is how the "none added" case reaches AddAmmo.
        if (c.addRounds > -1) {
            s->AddAmmo(3, c.addRounds);
        } else {
            std::int32_t count = c.takeCount;
            s->TakeAmmoForWeapon(c.takeType, c.withWeapon ? rifle : nullptr, count);
        }
        EXPECT_EQ(gEventLog.Size(), c.events);
        EXPECT_EQ(s->ammoStock->RoundsOf(3), c.roundsLeft);
    }
    // The log is global, so the last case's event would otherwise remain for whatever runs next.
    ClearEventLog();
}

}  // namespace
