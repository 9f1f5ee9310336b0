// Soldiers made from their kind: the issue at every supply level, the
// weapons that find no slot, the launcher that always holds a round, the
// draws of model, name and leadership, the slot rules, the carried load and
// a team's men made twice from one seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "model/ClipGroup.h"
#include "model/FigureGround.h"
#include "model/SoldierAnimationSet.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/BodyKits.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierKits.h"
#include "soldier/SoldierModels.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/DataFolderTest.h"
#include "support/FakeClipSource.h"
#include "support/RecordBytes.h"
#include "support/SlopedMap.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Weapon.h"

namespace {

// A weapon whose answers the slot rules read are set by the test.
struct SlotWeapon : TestWeapon {
    SlotWeapon(bool light, std::int32_t fireClass) : light_(light), fireClass_(fireClass) {}
    // SortWeapons looks at this first: a light weapon gives way to one that is not, whatever their
    // classes.
    bool IsSecondary() const override { return light_; }
    // Decides the order only between two weapons that are both light or both not.
    std::int32_t PriorityClass() const override { return fireClass_; }

private:
    bool light_;
    std::int32_t fireClass_;
};

// Compares addresses only and never reads through item, so it can be asked about a weapon that has
// already been deleted.
bool Listed(Battle& battle, const Item* item) {
    for (Item* listed : battle.lists.items) {
        if (listed == item) return true;
    }
    return false;
}

// Gives the first match in slot order and skips empty slots; nullptr means that he carries none of
// the family.
Weapon* WeaponOfFamily(const Soldier& s, std::int32_t family) {
    for (Weapon* w : s.weapons) {
        if (w != nullptr && w->Category() == family) return w;
    }
    return nullptr;
}

struct SoldierCreationTest : BattleTest {
    // Rows from 550 up are made for side 1 and nation 1, the others for side 0 and nation 0. The
    // result is nullptr for a row that names no kind, so tests that try such rows must check it.
    Soldier* Make(std::int32_t kindRow, std::int32_t supply = 4, std::int32_t slot = 1) {
        SoldierSpawnParams params;
        params.supply = supply;
        params.identity.side = kindRow >= 550 ? 1 : 0;
        params.identity.nation = kindRow >= 550 ? 1 : 0;
        Soldier* s = Soldier::Create(kindRow, slot, params, nullptr);
        return s;
    }
};

// Rifleman (kind 3): 90 loose rounds at full supply and seven 30-round
// magazines, one of them loaded; two grenade entries of one each.
struct SupplyCase {
    std::int32_t supply;
    std::int32_t looseRounds;
    std::size_t grenades;
    std::size_t specialGrenades;
};

// The supply levels 0 to 4 issue 0.2, 0.4, 0.6, 0.8 and all of the full amount. At level 3 that is
// 90 x 0.8 = 72 loose rounds and (7 x 0.8 - 1) x 30 = 138 from the magazines. Half is added before
// a count is cut to a whole number, so a single grenade gives 0.9, hence none, at level 1 and 1.1,
// hence one, at level 2.
TEST_F(SoldierCreationTest, RiflemanIssueFollowsTheSupplyLevel) {
    const SupplyCase cases[] = {
        // 90 x 0.2 + 0.5 -> 18; (7 x 0.2 - 1) x 30 + 0.5 -> 12; a grenade
        // count of 0.7 rounds to none and ends the grenade issue.
        {0, 30, 0, 0},
        {1, 36 + 54, 0, 0},
        {2, 54 + 96, 1, 1},
        {3, 72 + 138, 1, 1},
        {4, 90 + 180, 1, 1},
    };
    for (const SupplyCase& c : cases) {
        SCOPED_TRACE(c.supply);
        Soldier* s = Make(3, c.supply);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->weapons[0], nullptr);
        EXPECT_EQ(s->weapons[0]->rounds, 30) << "one magazine is loaded";
        ASSERT_NE(s->ammoStock, nullptr);
        // The stock leaves out the 30 rounds in the rifle, which is why one magazine is taken off
        // before the rest are counted as loose.
        EXPECT_EQ(s->ammoStock->RoundsOf(3), c.looseRounds);
        EXPECT_EQ(s->grenades.size(), c.grenades);
        EXPECT_EQ(s->specialGrenades.size(), c.specialGrenades);
        for (ExplosiveItem* g : s->grenades) EXPECT_EQ(g->holder, s);
        EXPECT_EQ(s->bodyKit, 1);
        EXPECT_EQ(s->protectionClass, 4);
    }
}

struct MagazineCase {
    std::int32_t magazines;
    std::int32_t supply;
    std::int32_t loose;
};

// Loose rounds are (magazines x supply share - 1) x 30 and never less than 0. The gun gets its
// full 30 even where the share comes to less than one magazine.
TEST_F(SoldierCreationTest, IssuedGunKeepsOneMagazineLoadedAndNeverNegativeLooseRounds) {
    const MagazineCase cases[] = {
        {1, 0, 0},   // (0.2 - 1) x 30 is negative: nothing loose
        {1, 4, 0},   // the only magazine is in the gun
        {3, 0, 0},   // (0.6 - 1) x 30 still negative
        {2, 4, 30},
        {7, 2, 96},  // (4.2 - 1) x 30 = 96
    };
    for (const MagazineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magazines << " magazines at supply " << c.supply);
        // A bare soldier instead of one made from a kind, so that no loadout adds rounds to the
        // stock that is checked.
        auto* s = new Soldier;
        s->SetActive(true);
        s->IssueWeapon(3, c.magazines, nullptr, c.supply, 2);
        ASSERT_NE(s->weapons[0], nullptr);
        EXPECT_EQ(s->weapons[0]->rounds, 30);
        // A man left with no loose rounds may have no stock object at all, so a null stock counts
        // as 0.
        EXPECT_EQ(s->ammoStock != nullptr ? s->ammoStock->RoundsOf(3) : 0, c.loose);
    }
}

TEST_F(SoldierCreationTest, NoMagazineLoadsFromHisStockAndGunZeroIssuesNothing) {
    auto* s = new Soldier;
    s->SetActive(true);
    s->IssueWeapon(0, 7, nullptr, 4, 2);
    EXPECT_EQ(s->AnyWeapon(), nullptr);
    // The rounds must be in his stock before the gun is issued, because the gun is loaded during
    // the issue. All 12 go into it, short of the 30 it holds, and the stock is left at 0.
    s->AddAmmo(3, 12);
    s->IssueWeapon(3, 0, nullptr, 4, 2);
    ASSERT_NE(s->weapons[0], nullptr);
    EXPECT_EQ(s->weapons[0]->rounds, 12);
    EXPECT_EQ(s->ammoStock->RoundsOf(3), 0);
}

TEST_F(SoldierCreationTest, RifleWithAttachedLauncherGetsBothGunsAndTheExtraRounds) {
    Soldier* s = Make(5, 4);  // grenadier: gun index 72, a rifle with its launcher
    ASSERT_NE(s->weapons[0], nullptr);
    ASSERT_NE(s->weapons[1], nullptr);
    EXPECT_TRUE(s->HasGunWithLauncher() || s->weapons[0]->typeRow != s->weapons[1]->typeRow);
    // The second gun took its load from the 18 rounds of the first extra
    // entry; the second entry stays loose.
    const Weapon* launcher = s->weapons[0]->typeRow == 13 ? s->weapons[0] : s->weapons[1];
    // The launcher may lie in either slot, so it is found by its type row and not by its position.
    EXPECT_EQ(launcher->typeRow, 13);
    EXPECT_EQ(launcher->LoadedRow(), 64);
    EXPECT_EQ(s->ammoStock->RoundsOf(67), 18 + 6);  // the extra entry and the loadout's
}

TEST_F(SoldierCreationTest, LauncherWithNoMatchingRoundsStillHoldsOne) {
    // Red antitank at supply 0: the loadout's single rockets round to none.
    Soldier* s = Make(552, 0);
    Weapon* launcher = WeaponOfFamily(*s, Weapon::kLauncher);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->rounds, 1);
    // The round given when his stock has none that fit is of the launcher's default ammunition.
    EXPECT_EQ(launcher->LoadedRow(), launcher->DefaultAmmo());
    // At full supply the round comes out of his own stock.
    Soldier* full = Make(6, 4);
    Weapon* blue = WeaponOfFamily(*full, Weapon::kLauncher);
    ASSERT_NE(blue, nullptr);
    EXPECT_GE(blue->rounds, 1);
    EXPECT_LT(full->ammoStock->RoundsOf(228) + full->ammoStock->RoundsOf(229), 2);
}

TEST_F(SoldierCreationTest, IssuedWeaponWithoutASlotGoesThirdThenIsDeletedInEveryMode) {
    for (std::int32_t mode : {PhasePlayMode::kRealTime, PhasePlayMode::kNetwork}) {
        SCOPED_TRACE(mode);
        host.playMode = mode;
        auto* s = new Soldier;
        s->SetActive(true);
        Weapon* w[4];
        // The four weapons are alike, so none has a better claim to a slot and only the order of
        // issue decides where each goes.
        for (Weapon*& one : w) one = new SlotWeapon(false, 1);
        for (Weapon* one : w) s->IssueItemWeapon(one);
        EXPECT_EQ(s->weapons[0], w[0]);
        EXPECT_EQ(s->weapons[1], w[1]);
        EXPECT_EQ(s->weapons[2], w[2]) << "the third slot takes the weapon no slot takes";
        EXPECT_EQ(w[2]->holder, s);
        // The weapon may no longer exist here, so only its address is looked up in the battle's
        // list.
        EXPECT_FALSE(Listed(*battle, w[3])) << "the fourth is gone from the battle";
    }
}

// In network play the new weapon takes the primary slot and the old primary loses its holder. In
// the other two modes the call returns false and changes nothing. Unlike the issue of a weapon, a
// pick-up does not fall back on the third slot.
TEST_F(SoldierCreationTest, PickUpWithBothSlotsFullReplacesOnlyInNetworkPlay) {
    for (std::int32_t mode : {PhasePlayMode::kRealTime, PhasePlayMode::kTurns, PhasePlayMode::kNetwork}) {
        SCOPED_TRACE(mode);
        host.playMode = mode;
        auto* s = new Soldier;
        s->SetActive(true);
        auto* a = new SlotWeapon(false, 1);
        auto* b = new SlotWeapon(false, 1);
        auto* c = new SlotWeapon(false, 1);
        EXPECT_TRUE(s->PickUpWeapon(*a));
        EXPECT_TRUE(s->PickUpWeapon(*b));
        // Asking for the weapon he already has in hand succeeds without moving it, also when both
        // slots are full.
        EXPECT_TRUE(s->PickUpWeapon(*a)) << "his own primary: nothing to do";
        const bool network = mode == PhasePlayMode::kNetwork;
        EXPECT_EQ(s->PickUpWeapon(*c), network);
        EXPECT_EQ(s->weapons[0], network ? static_cast<Weapon*>(c) : a);
        EXPECT_EQ(a->holder, network ? nullptr : s);
        EXPECT_EQ(c->holder, network ? s : nullptr);
        EXPECT_EQ(s->weapons[2], nullptr);
    }
}

struct SortCase {
    bool primaryLight;
    std::int32_t primaryClass;
    bool secondaryLight;
    std::int32_t secondaryClass;
    bool swapped;
};

// Lightness outweighs class: a light weapon of class 5 yields to a heavier one of class 1. Between
// two of the same lightness the slots change only when the second has the strictly higher class,
// so equal weapons keep their places.
TEST_F(SoldierCreationTest, SortWeaponsTruthTable) {
    const SortCase cases[] = {
        {true, 5, false, 1, true},    // a sidearm gives way to a rifle
        {false, 1, true, 5, false},   // a rifle stays before a sidearm
        {false, 3, false, 4, true},   // two rifles: the higher class first
        {false, 4, false, 4, false},  // equal classes stay
        {false, 4, false, 3, false},
        {true, 2, true, 3, true},
        {true, 3, true, 3, false},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.primaryLight << c.primaryClass << c.secondaryLight << c.secondaryClass);
        auto* s = new Soldier;
        s->SetActive(true);
        auto* p = new SlotWeapon(c.primaryLight, c.primaryClass);
        auto* q = new SlotWeapon(c.secondaryLight, c.secondaryClass);
        // SetWeapons leaves the weapons in the order given, so any change seen below is the work
        // of SortWeapons.
        s->SetWeapons(p, q);
        s->SortWeapons();
        EXPECT_EQ(s->weapons[0], c.swapped ? static_cast<Weapon*>(q) : p);
    }
}

TEST_F(SoldierCreationTest, SlotOperationsKeepHoldersRight) {
    auto* s = new Soldier;
    s->SetActive(true);
    auto* p = new SlotWeapon(false, 3);
    auto* q = new SlotWeapon(true, 1);
    auto* third = new SlotWeapon(false, 2);
    s->SetWeapons(p, q);
    // Writing the slot directly does not tell the weapon whose it is, so the holder is set by hand
    // to keep the two in step.
    s->weapons[2] = third;
    third->SetHolder(s);

    // Stowing with both: the secondary goes third only when the third is
    // free; here it is not, so the secondary is left behind.
    s->StowWeapons(true);
    // Stowing moves the primary into the second slot and leaves the first empty. The old secondary
    // has nowhere to go and loses its holder.
    EXPECT_EQ(s->weapons[0], nullptr);
    EXPECT_EQ(s->weapons[1], p);
    EXPECT_EQ(q->holder, nullptr);

    s->ReleaseWeapon(third);
    EXPECT_EQ(s->weapons[2], nullptr);
    EXPECT_EQ(third->holder, nullptr);

    // With the third free the secondary is stowed there.
    s->SetWeapons(q, p);
    // The primary q moves to the second slot and p to the third, so this time both keep their
    // holder.
    s->StowWeapons(true);
    EXPECT_EQ(s->weapons[0], nullptr);
    EXPECT_EQ(s->weapons[1], q);
    EXPECT_EQ(s->weapons[2], p);

    // ClearTarget closes the slots up and sorts them (the light q gives way
    // to p); DropSecondary hands the secondary out.
    s->ClearTarget();
    // The slots held nothing, q and p; closed up they are q, p, and the sort then puts p first
    // because q is light.
    EXPECT_EQ(s->weapons[0], p);
    EXPECT_EQ(s->weapons[1], q);
    EXPECT_EQ(s->weapons[2], nullptr);
    EXPECT_EQ(s->DropSecondary(), q);
    EXPECT_EQ(q->holder, nullptr);
    EXPECT_EQ(s->AnyWeapon(), p);
}

TEST_F(SoldierCreationTest, ReadyAndUsableWeaponsSkipVehicleWeapons) {
    auto* s = new Soldier;
    s->SetActive(true);
    auto* rifle = new SlotWeapon(false, 3);
    auto* crew = new SlotWeapon(false, 6);
    crew->crewServed = true;
    s->SetWeapons(rifle, crew);
    // The crew-served weapon is the ready one although a rifle fills the first slot, while
    // FirstUsableWeapon passes it over for the rifle.
    EXPECT_EQ(s->ReadyWeapon(), crew);
    EXPECT_EQ(s->FirstUsableWeapon(), rifle);
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0, 0, 0});
    crew->vehicle = carrier;
    // Once the crew weapon belongs to a vehicle there is no ready weapon at all: the call does not
    // fall back on the rifle he still carries.
    EXPECT_EQ(s->ReadyWeapon(), nullptr);
    EXPECT_FALSE(s->HasMatchingWeapon(*crew) && crew->vehicle == nullptr);
    auto* same = new SlotWeapon(false, 3);
    EXPECT_TRUE(s->HasMatchingWeapon(*same)) << "same family and type row as his rifle";
    // A match needs both the family and the type row. Changing the row alone is enough to end it.
    same->typeRow = 9;
    EXPECT_FALSE(s->HasMatchingWeapon(*same));
}

TEST_F(SoldierCreationTest, TakeAmmoForWeaponByTypeAndForTheWeapon) {
    auto* s = new Soldier;
    s->SetActive(true);
    std::int32_t count = 10;
    // The count goes in as the rounds wanted and comes back as the rounds taken; the result is the
    // ammunition row, or 0 when nothing was taken. The default row can only be worked out from a
    // weapon, so without one the call gives nothing.
    EXPECT_EQ(s->TakeAmmoForWeapon(Weapon::kDefaultAmmo, nullptr, count), 0);
    EXPECT_EQ(count, 0) << "266 without a weapon takes nothing";
    s->AddAmmo(3, 25);
    count = 40;
    EXPECT_EQ(s->TakeAmmoForWeapon(3, nullptr, count), 3);
    // He was asked for 40 and had 25, so 25 are taken and the stock is empty.
    EXPECT_EQ(count, 25);
    EXPECT_TRUE(s->ammoStock->Empty());
}

struct LoadCase {
    float weaponKg;
    bool onVehicle;
    float total;
    float excess;
};

// The excess is the load above 10 kg and never negative: 35 kg gives 25, and 8 kg gives 0.
TEST_F(SoldierCreationTest, CarriedLoadAndItsExcessOverTenKilograms) {
    const LoadCase cases[] = {
        {35.0f, false, 35.0f, 25.0f},
        {8.0f, false, 8.0f, 0.0f},
        {35.0f, true, 0.0f, 0.0f},  // a vehicle's weapon weighs nothing on him
    };
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0, 0, 0});
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.weaponKg);
        auto* s = new Soldier;
        s->SetActive(true);
        // Without a body kit the weapon is the only thing with weight on him, so the total can be
        // compared exactly.
        s->bodyKit = 0;
        auto* w = new SlotWeapon(false, 3);
        w->kg = c.weaponKg;
        if (c.onVehicle) w->vehicle = carrier;
        s->SetWeapons(w, nullptr);
        EXPECT_FLOAT_EQ(s->CarriedLoad(false), c.total);
        EXPECT_FLOAT_EQ(s->CarriedLoad(true), c.excess);
    }
    Soldier* rifleman = Make(3, 4);
    EXPECT_GT(rifleman->CarriedLoad(false), kBodyKits[1].weightKg) << "his body kit and rifle";
}

TEST_F(SoldierCreationTest, KitAnimationSetFollowsTheNightDevice) {
    auto* s = new Soldier;
    s->SetActive(true);
    EXPECT_EQ(s->KitAnimationSet(), 47);
    // Nothing else about him changes, so the step from set 47 to 53 comes from this value alone.
    s->gear.value = 3;
    EXPECT_EQ(s->KitAnimationSet(), 53);
}

TEST_F(SoldierCreationTest, ModelNameWithoutVariantsIsTheBaseNameAndStillDraws) {
    SeedRandom(77);
    RandomUniform();
    // The expected state is what one draw leaves after the same seed. A model without variants
    // must take that draw too, or all later draws from the seed would differ between models with
    // and without variants.
    const std::uint32_t afterOneDraw = RandomState();
    SeedRandom(77);
    EXPECT_EQ(Soldier::ModelName(3, 4), "us-marine");
    EXPECT_EQ(RandomState(), afterOneDraw);
    EXPECT_EQ(Soldier::ModelName(99, 4), "") << "a row outside the table names nothing";
}

struct LeadershipCase {
    std::int32_t kindRow;  // role of command level 4 (row 1) or 1 (row 7)
    std::int32_t slot;
    std::int32_t parameter;
    std::set<std::int32_t> allowed;
};

TEST_F(SoldierCreationTest, LeadershipOfNationOneBySlotAndCommandLevel) {
    const LeadershipCase cases[] = {
        {7, 2, 0, {-1, -2}},  // 0 - 1 - (0, 1 or 2), -3 raised to -2
        {7, 0, 1, {1}},       // the man in slot 0 keeps the parameter
        {1, 2, 1, {1}},       // command level 4 keeps it in every slot
        {1, 5, -1, {-1}},
    };
    for (const LeadershipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kindRow << " slot " << c.slot);
        // The set gathers the results of 40 seeds and is compared as a whole, so a case fails both
        // on a value that is not allowed and on an allowed one that never turns up.
        std::set<std::int32_t> seen;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SeedRandom(seed);
            // A new man for each seed, so that no earlier roll can influence the next.
            Soldier s;
            s.kind = c.kindRow;
            s.nation = 1;
            s.number = c.slot;
            s.RollLeadership(c.parameter);
            seen.insert(s.leadership);
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(SoldierCreationTest, NameWithoutATableIsAbcAndTheDrawIsTaken) {
    Soldier s;
    SeedRandom(5);
    s.AssignName();
    EXPECT_EQ(s.name, "Abc");
    // The state is kept before reseeding and then compared with that after a single draw: naming a
    // man costs exactly one draw, even when there is no table to choose from.
    const std::uint32_t after = RandomState();
    SeedRandom(5);
    RandomUniform();
    EXPECT_EQ(RandomState(), after);
}

TEST_F(SoldierCreationTest, EveryKindOfOursIsMadeArmedWithModelAndAnimationSet) {
    for (std::int32_t row = 1; row < kSoldierKindCount; ++row) {
        // Rows without a role name no kind and Create gives nullptr for them, so they are passed
        // over here; rows 0 and 100 are tried at the end.
        if (kSoldierKinds[row].role == 0) continue;
        SCOPED_TRACE(row);
        Soldier* s = Make(row);
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->AnyWeapon(), nullptr);
        EXPECT_FALSE(s->modelName.empty());
        EXPECT_NE(s->animationSet, nullptr);
        // The animation set is already chosen during creation, so no rebuild is left waiting for
        // his first order.
        EXPECT_FALSE(s->motionCommandRebuild);
        EXPECT_FALSE(s->name.empty());
        EXPECT_GE(s->appearance, 0);
        for (Weapon* w : s->weapons) {
            if (w != nullptr) EXPECT_EQ(w->holder, s);
        }
        // Rounds of issue that come to nothing must not leave empty entries in the list.
        EXPECT_EQ(std::count(s->grenades.begin(), s->grenades.end(), nullptr), 0);
    }
    EXPECT_EQ(Make(0), nullptr);
    EXPECT_EQ(Make(100), nullptr) << "a row without a role names no kind";
}

TEST_F(SoldierCreationTest, MadeSoldierRunsHisTimersAndStandsInTheIdlePose) {
    Soldier* s = Make(3);
    EXPECT_EQ(s->postureCheckTimer.period, 2500);
    EXPECT_EQ(s->aimTimer.period, 500);
    EXPECT_EQ(s->positionCheckTimer.period, 4000);
    EXPECT_EQ(s->weaponCheckTimer.period, 5000);
    EXPECT_EQ(s->minuteTimer.period, 60000);
    // Only the bounds can be checked, since the period is drawn at random: at least 1 and at most
    // the period of his experience plus 1.
    const auto think = static_cast<std::int32_t>(ExperienceValue(s->experience, 2));
    EXPECT_GE(s->thinkTimer.period, 1);
    EXPECT_LE(s->thinkTimer.period, think + 1);
    EXPECT_EQ(s->motionIndex, -1);
    EXPECT_EQ(s->motionCommand.type, 7) << "the idle clip";
    EXPECT_EQ(s->motionCommand.first, 0);
    EXPECT_EQ(s->motionCommand.posture, s->posture);
    EXPECT_FALSE(s->crewsVehicle) << "a rifleman rides as a passenger";
    // His combatant part keeps what he carries to fire: rounds and grenades.
    EXPECT_EQ(s->value, s->ammoStock->TotalRounds() + static_cast<std::int32_t>(s->grenades.size() +
                                                                                 s->specialGrenades.size()));
    // The starting total is the same count as his value: loose rounds and grenades of both lists,
    // without the rounds in the gun.
    EXPECT_EQ(s->initialAmmoTotal, s->value);
    EXPECT_TRUE(Make(562)->crewsVehicle) << "a driver crews his vehicle";
}

TEST_F(SoldierCreationTest, MadeSoldierFacesHeadingZeroInATwoMetreSphereAboutHisPoint) {
    Soldier* s = Make(3);
    EXPECT_FLOAT_EQ(s->bounds.radius, 2.0f) << "sized, so that sphere tests can miss him";
    // The sphere's centre is his position plus this offset, which puts it 0.1 m above his feet.
    EXPECT_FLOAT_EQ(s->boundsOffset.z, 0.1f);
    EXPECT_FLOAT_EQ(s->Heading(true), 0.0f);
    // The sphere was placed again once he stood at his provisional point.
    EXPECT_FLOAT_EQ(s->bounds.centre.x, s->position.x);
    EXPECT_FLOAT_EQ(s->bounds.centre.y, s->position.y);
    EXPECT_FLOAT_EQ(s->bounds.centre.z, s->position.z + 0.1f);
}

// Picking up a weapon of another handling class only raises the rebuild flag. The new set is
// fetched when the next order starts, so the set and the flag must be read in that order: old set
// and flag up, then new set and flag down.
TEST_F(SoldierCreationTest, ChangedWeaponsGiveHisSetWhenHisNextOrderStarts) {
    Soldier* s = Make(3);
    Soldier* gunner = Make(8);
    const SoldierAnimationSet* rifleSet = s->animationSet;
    ASSERT_NE(s->weapons[0], nullptr);
    Weapon* other = nullptr;
    for (Weapon* w : gunner->weapons) {
        if (w != nullptr && w->HandlingClass() != s->weapons[0]->HandlingClass()) other = w;
    }
    ASSERT_NE(other, nullptr) << "the mortar gunner carries a weapon handled otherwise";
    gunner->ReleaseWeapon(other);
    // His primary is given up first, so that the pick-up has a free slot and cannot be refused for
    // want of one.
    s->ReleaseWeapon(s->weapons[0]);
    ASSERT_TRUE(s->PickUpWeapon(*other));
    EXPECT_TRUE(s->motionCommandRebuild);
    EXPECT_EQ(s->animationSet, rifleSet) << "the set waits for his next order";

    s->SetPendingOrder(Order{});
    s->pendingOrder.kind = 1;
    // The order is started through the base reference, and the soldier's own flag is still cleared
    // and his set changed.
    OrderTaker& taker = *s;
    EXPECT_TRUE(taker.StartPendingOrder());
    EXPECT_EQ(s->currentOrder.kind, 1);
    EXPECT_FALSE(s->motionCommandRebuild);
    // The set is looked up by the handling class of the weapon he holds now, in the battle's
    // shared table, so the same pointer must come back.
    EXPECT_EQ(s->animationSet, GetSoldierAnimationSet(battle->soldierAnimationSets, other->HandlingClass()));
    EXPECT_NE(s->animationSet, rifleSet);
}

TEST_F(SoldierCreationTest, ThinkTimerTakesARandomPartOfHisExperiencesPeriod) {
    for (std::int32_t level = 0; level < kExperienceLevelCount; ++level) {
        SCOPED_TRACE(level);
        const auto period = static_cast<std::int32_t>(ExperienceValue(level, 2));
        std::set<std::int32_t> seen;
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            SeedRandom(seed);
            Soldier s;
            s.experience = level;
            s.StartThinkTimer();
            EXPECT_GE(s.thinkTimer.period, 1);
            EXPECT_LE(s.thinkTimer.period, period + 1);
            seen.insert(s.thinkTimer.period);
        }
        // Thirty seeds must give more than ten different periods. Levels with a period of 30 or
        // less are left out, because so few values may repeat too often.
        if (period > 30) EXPECT_GT(seen.size(), 10u) << "drawn, not fixed";
    }
}

TEST_F(SoldierCreationTest, KindsWithCrewWeapons) {
    EXPECT_TRUE(SoldierKindHasCrewWeapon(8, 2)) << "the mortar gunner";
    EXPECT_FALSE(SoldierKindHasCrewWeapon(3, 2));
    // Row 0 names no kind, and the answer is a plain false.
    EXPECT_FALSE(SoldierKindHasCrewWeapon(0, 2));
}

// A man's own kit replaces the issue of his kind: he gets one weapon and the 45 rounds listed, not
// the rifleman's seven magazines. Thirty of the 45 go into the gun and 15 stay loose.
TEST_F(SoldierCreationTest, OverrideWithCustomNameAndOwnKit) {
    SoldierSlotOverride o;
    o.customName = true;
    o.name = "Hale";
    o.leadership = 2;
    o.appearance = 7;
    o.setsWoundLevel = true;
    o.woundLevel = 1;
    o.ownKit = true;
    o.kit.weapons[0] = {2, 4};
    o.kit.weapons[1] = {9, 1};  // no weapon kind: nothing
    o.kit.explosives = {3, 7};
    o.kit.ammunition.Add(3, 45);
    SoldierSpawnParams params;
    Soldier* s = Soldier::Create(3, 1, params, &o);
    ASSERT_NE(s, nullptr);
    // Create writes the new soldier's id back into the override, so the same object tells the
    // caller which man was made from it.
    EXPECT_EQ(o.id, s->Id());
    EXPECT_EQ(s->name, "Hale");
    EXPECT_EQ(s->leadership, 2);
    EXPECT_EQ(s->appearance, 7);
    EXPECT_EQ(s->woundLevel, 1);
    ASSERT_NE(s->weapons[0], nullptr);
    EXPECT_EQ(s->weapons[0]->typeRow, 4);
    EXPECT_EQ(s->weapons[1], nullptr);
    EXPECT_EQ(s->weapons[0]->rounds, 30);
    EXPECT_EQ(s->ammoStock->RoundsOf(3), 15);
    // The two entries of the kit's explosives end up in different lists, one among the grenades
    // and one among the special ones.
    EXPECT_EQ(s->grenades.size(), 1u);
    EXPECT_EQ(s->specialGrenades.size(), 1u);
}

TEST_F(SoldierCreationTest, JoinTeamAcrossSidesIsRefused) {
    Team* blue = AddActiveTeam(0);
    Team* red = AddActiveTeam(1);
    Soldier* s = Make(3);
    s->JoinTeam(blue, false);
    EXPECT_EQ(s->team, blue);
    EXPECT_EQ(s->firstTeam, blue);
    // The refusal must leave no half-done change, so both ends are checked: he keeps his team, and
    // the red team does not list him.
    s->JoinTeam(red, false);
    EXPECT_EQ(s->team, blue) << "a man never changes sides";
    EXPECT_FALSE(red->HasSoldier(s));
    s->LeaveTeam();
    EXPECT_EQ(s->team, nullptr);
    EXPECT_FALSE(blue->HasSoldier(s));
    // Leaving clears his team and takes him off its list, but the first team he ever joined is
    // remembered.
    EXPECT_EQ(s->firstTeam, blue);
}

TEST_F(SoldierCreationTest, MadeSoldierGivenAWalkCommandWalksHisFigureOnTheMapGround) {
    // The map is set before the soldier is made because his creation already puts him at the
    // height of the ground.
    battle->map = MakeEastwardSlopeMap().release();
    gBattleMap = battle->map;
    // The plain rifle set's walk, served by the test (1.4 m a long stride).
    FakeClipSource source;
    // Long strides of 1.4 m alternate with short ones of 0.8 m, in pairs for level, rising and
    // falling ground. The rises match one slope: 0.42 / 1.4 = 0.24 / 0.8 = 0.3.
    const float strides[6] = {1.4f, 0.8f, 1.4f, 0.8f, 1.4f, 0.8f};
    const float rises[6] = {0.0f, 0.0f, 0.42f, 0.24f, -0.42f, -0.24f};
    for (int i = 0; i < 6; ++i) {
        source.Add(std::string("ussoldierm4-walk") + GaitClipGroup::kSlopeSuffixes[i], 1000, strides[i], rises[i]);
    }
    // All the sets are fetched from the test's source before the soldier is made, so that he finds
    // the battle's table already filled with these clips.
    for (int set = 0; set < kSoldierAnimationSetCount; ++set) {
        GetSoldierAnimationSet(battle->soldierAnimationSets, set, source);
    }
    environment.SetGameTime(1000);

    Soldier* s = Make(3);
    ASSERT_NE(s->animationSet, nullptr);
    EXPECT_EQ(gFigureTerrain, battle->FigureTerrain()) << "his figure stands on the battle map";
    EXPECT_FLOAT_EQ(s->position.z, battle->map->HeightAt(s->position.x, s->position.y));

    s->position = Vector3{4.0f, 8.0f, battle->map->HeightAt(4.0f, 8.0f)};
    const Vector3 target{10.0f, 8.0f, battle->map->HeightAt(10.0f, 8.0f)};
    SoldierMotionCommand walk;
    walk.type = 0;
    walk.point = target;
    // The field holds an integer, so the float goes in as its bit pattern and not as a converted
    // number.
    walk.first = SoldierMotionCommand::FloatBits(0.0f);
    walk.second = 3;  // the walk gait
    s->motionCommand = walk;
    s->ExecuteMotionCommand(true, false, false);
    ASSERT_EQ(s->motion.mode, FigureMotion::kMoveTo);

    bool done = false;
    float halfway = 0.0f;
    // The bound of 400 steps, 20 seconds of game time, ends the loop when he does not arrive; the
    // check on done then fails.
    for (int i = 0; i < 400 && !done; ++i) {
        std::uint32_t ms = 50;
        environment.SetGameTime(environment.GameTime() + 50);
        done = s->AdvanceMoveTo(ms, nullptr, nullptr);
        // Taken after 21 steps, to show that he walks the 6 m and is not simply set down at the
        // target.
        if (i == 20) halfway = s->position.x;
    }
    ASSERT_TRUE(done);
    EXPECT_GT(halfway, 4.0f);
    EXPECT_LT(halfway, 10.0f);
    EXPECT_NEAR(s->position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(s->position.z, target.z, 1e-3f) << "on the slope, not at height 0";
    // The global is cleared so that nothing that runs after this test finds this battle's map
    // through it.
    gBattleMap = nullptr;
}

// A rifle team made in a fresh battle from one seed: its men's records.
std::vector<RecordBytes> MakeTeamRecords(std::uint32_t seed) {
    // Ids start again from the same point, so that two teams made one after the other do not
    // differ by their ids.
    ClearIdRegistries();
    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    // Seeded after the battle is made, so that draws taken while building it cannot shift those of
    // the soldiers.
    SeedRandom(seed);
    std::vector<RecordBytes> records;
    std::int32_t slot = 0;
    for (std::int32_t kindRow : {1, 3, 4, 5, 6}) {
        SoldierSpawnParams params;
        params.supply = 3;
        params.leadership = 1;
        Soldier* s = Soldier::Create(kindRow, slot++, params, nullptr);
        s->SetActive(true);
        MemoryStream stream;
        s->Write(stream);
        records.push_back(ContentOf(stream));
    }
    // The battle is gone before the function returns; the records are returned as bytes of their
    // own and do not depend on it.
    battle.reset();
    gBattle = nullptr;
    return records;
}

TEST_F(SoldierCreationTest, TeamMadeTwiceFromOneSeedWritesTheSameRecords) {
    // The fixture's own battle has to go first, since MakeTeamRecords clears the id registries and
    // makes a battle of its own.
    battle.reset();
    gBattle = nullptr;
    const std::vector<RecordBytes> first = MakeTeamRecords(1234);
    const std::vector<RecordBytes> second = MakeTeamRecords(1234);
    const std::vector<RecordBytes> other = MakeTeamRecords(99);
    EXPECT_EQ(first, second);
    // A different seed must change the records. Otherwise the equality above could hold merely
    // because no draw reached them.
    EXPECT_NE(first, other);
}

struct TextureCase {
    const char* texture;
    std::int32_t appearance;
    const char* chosen;
};

struct SoldierTextureTest : DataFolderTest {};

TEST_F(SoldierTextureTest, AppearancePicksAmongTheNumberedImages) {
    for (const char* name : {"cloth 1", "cloth 2", "cloth 3", "strap 1", "strap 3", "boots"}) {
        // The files hold only two bytes and no image, so the choice rests on which names exist.
        Write(std::string(name) + ".bmp", "BM");
    }
    // Images are counted from 1 up to the first missing number, and the appearance modulo that
    // count, plus 1, picks one. 32767 mod 3 is 1, hence "cloth 2". "strap 3" is never reached
    // because there is no "strap 2", so the count is 1 and every appearance gives "strap 1".
    const TextureCase cases[] = {
        {"cloth", 7, "cloth 2"},  // 7 mod 3 + 1
        {"cloth", 0, "cloth 1"},
        {"cloth", 32767, "cloth 2"},
        {"strap", 5, "strap 1"},  // the numbers stop at the first gap
        {"boots", 4, "boots"},    // no numbered images: the texture itself
        {"", 3, ""},
    };
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(c.texture);
        EXPECT_EQ(Soldier::TextureVariant(Resources(), c.texture, c.appearance), c.chosen);
    }
}

}  // namespace
