// The items of saved battles: every item class written in the battle's
// weapon-object list, read into a fresh battle under its stored ids as the
// class its type byte names, resolved at the fix-up and written again to the
// same bytes; the factories' choice of the crew-served forms; the type
// tables' look-ups and the gun set's weighted choice; and damaged records
// refused whole, with nothing registered or listed.
#include "vehicle/ItemRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "battle/IdRegistry.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Launcher.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/Mortar.h"
#include "vehicle/MortarTypes.h"
#include "vehicle/Vehicle.h"

namespace {

using Bytes = RecordBytes;

Bytes Content(MemoryStream& s) { return ContentOf(s); }
std::unique_ptr<MemoryStream> ExactCopy(const Bytes& bytes) { return ExactStream(bytes); }

Bytes RecordOf(const Item& item) {
    MemoryStream s;
    item.Write(s, true);
    return Content(s);
}

// The record of an item made for it, which is then taken out of the
// battle's list and deleted (its id and mount go with it).
Bytes RecordOfMade(Item* item) {
    const Bytes record = RecordOf(*item);
    if (gBattle != nullptr) gBattle->lists.items.Remove(item);
    delete item;
    return record;
}

// Reads one record; a read item is handed to the battle's list.
bool ReadsItem(const Bytes& record) {
    std::unique_ptr<Item> read = ReadItem(*ExactCopy(record), 52);
    if (read == nullptr) return false;
    gBattle->AddItem(read.release());
    return true;
}

constexpr MountIdentity kBlueMount{0, 1, 2, 0, 3};

struct ItemRecordsTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        UseOnlyProgramRecords<&BattleRecords::items>();
    }
    void TearDown() override {
        BattleTest::TearDown();
        UseProgramRecords();
    }
    // Soldier 1 and vehicle 1, as the fresh battle makes them again.
    void People() {
        rifleman = AddActiveSoldier(0, Vector3{5.0f, 5.0f, 0.0f});
        carrier = AddBattleVehicle(*battle, 0, Vector3{9.0f, 9.0f, 0.0f});
    }
    // One item of every class: a tripod, a grenade, a rifle with its grenade
    // launcher, loaded, held and carried with the tripod attached, a heavy
    // machine gun on its mount, a rocket launcher, a missile launcher on its
    // mount set up and turning, and a mortar with its last fire order.
    void Populate() {
        People();
        auto* tripod = new EquipmentItem(8);
        tripod->SetHolder(rifleman);
        (new ExplosiveItem(3))->SetHolder(rifleman);
        auto* rifle = new Gun(72, carrier, 2);
        rifle->SetHolder(rifleman);
        rifle->ammoRow = 3;
        rifle->rounds = 27;
        rifle->homeVehicleId = 7;
        rifle->projectileShown = true;
        rifle->groundKind = 99;
        rifle->Attach(tripod);
        CreateGun(1, kBlueMount, 2, nullptr);
        new Launcher(16, nullptr);
        Launcher* missile = CreateLauncher(9, MountIdentity{1, 3, 4, 2, 0}, nullptr);
        missile->GetMount()->SetActive(true);
        missile->GetMount()->deployed = true;
        missile->GetMount()->state = 1;
        missile->GetMount()->azimuth = 0.5f;
        missile->GetMount()->azimuthToGo = -0.25f;
        missile->GetMount()->position = Vector3{20.0f, 21.0f, 1.0f};
        CrewServedMortar* mortar = CreateMortar(1, kBlueMount);
        mortar->fireTarget = Vector3{300.0f, 400.0f, 2.0f};
        mortar->GetMount()->fireTimer.Start(1500);
    }
    Bytes Lists() {
        MemoryStream s;
        WriteBattleObjectLists(*battle, s);
        return Content(s);
    }
    // A fresh battle with soldier 1 and vehicle 1 when people, the lists read
    // into it.
    bool ReadInto(const Bytes& bytes, bool people = true) {
        battle.reset();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        if (people) People();
        return ReadBattleObjectLists(*battle, *ExactCopy(bytes), 52);
    }
    template <class T>
    T* ItemAt(std::size_t index) {
        return dynamic_cast<T*>(battle->lists.items[index]);
    }
    Soldier* rifleman = nullptr;
    Vehicle* carrier = nullptr;
};

TEST_F(ItemRecordsTest, EveryItemClassComesBackAsItsClassUnderItsIdsAndWritesTheSameBytes) {
    Populate();
    const Bytes first = Lists();
    ASSERT_TRUE(ReadInto(first));
    FixUpBattleObjectLists(*battle);
    ASSERT_EQ(battle->lists.items.Size(), 7u);

    auto* tripod = ItemAt<EquipmentItem>(0);
    ASSERT_NE(tripod, nullptr);
    EXPECT_EQ(tripod->kind, 8);
    EXPECT_FLOAT_EQ(tripod->Weight(true), 30.9f);
    EXPECT_EQ(FindEquipmentItemById(1), tripod);
    EXPECT_EQ(tripod->holder, rifleman);

    auto* grenade = ItemAt<ExplosiveItem>(1);
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->type, 3);
    EXPECT_EQ(grenade->ModelName(), "m67-grenade");

    auto* rifle = ItemAt<Gun>(2);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(dynamic_cast<CrewServedGun*>(rifle), nullptr);
    EXPECT_EQ(rifle->GetMount(), nullptr);
    EXPECT_EQ(rifle->typeRow, 3);
    EXPECT_EQ(rifle->variantRow, 13);
    EXPECT_EQ(rifle->holder, rifleman);
    EXPECT_EQ(rifle->vehicle, carrier);
    EXPECT_EQ(rifle->ammoRow, 3);
    EXPECT_EQ(rifle->rounds, 27);
    EXPECT_EQ(rifle->homeVehicleId, 7);
    EXPECT_TRUE(rifle->projectileShown);
    EXPECT_EQ(rifle->groundKind, 99);
    ASSERT_EQ(rifle->attachments.size(), 1u);
    EXPECT_EQ(rifle->attachments[0], tripod);
    EXPECT_EQ(FindWeaponById(1), rifle);

    auto* heavy = ItemAt<Gun>(3);
    ASSERT_NE(heavy, nullptr);
    ASSERT_NE(heavy->GetMount(), nullptr);
    EXPECT_TRUE(heavy->IsCrewServed());
    EXPECT_EQ(heavy->GetMount()->nation, 1);
    EXPECT_EQ(heavy->GetMount()->serviceBranch, 2);
    EXPECT_TRUE(battle->lists.inactiveMounts.Contains(heavy->GetMount()));

    auto* rockets = ItemAt<Launcher>(4);
    ASSERT_NE(rockets, nullptr);
    EXPECT_EQ(rockets->typeRow, 16);
    EXPECT_EQ(rockets->GetMount(), nullptr);

    auto* missile = ItemAt<Launcher>(5);
    ASSERT_NE(missile, nullptr);
    WeaponMount* mount = missile->GetMount();
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(missile->typeRow, 9);
    EXPECT_EQ(mount->side, 1);
    EXPECT_EQ(mount->reinforcementGroup, 2);
    EXPECT_TRUE(mount->deployed);
    EXPECT_EQ(mount->state, 1);
    EXPECT_FLOAT_EQ(mount->azimuth, 0.5f);
    EXPECT_FLOAT_EQ(mount->azimuthToGo, -0.25f);
    EXPECT_FLOAT_EQ(mount->position.y, 21.0f);
    EXPECT_TRUE(battle->lists.activeMounts.Contains(mount));
    EXPECT_EQ(FindWeaponMount(missile->Id()), mount);

    auto* mortar = ItemAt<CrewServedMortar>(6);
    ASSERT_NE(mortar, nullptr);
    EXPECT_EQ(mortar->typeRow, 1);
    EXPECT_EQ(mortar->Family(), CrewWeapon::kMortar);
    EXPECT_FLOAT_EQ(mortar->fireTarget.x, 300.0f);
    EXPECT_EQ(mortar->GetMount()->fireTimer.period, 1500);

    EXPECT_EQ(Lists(), first);
}

TEST_F(ItemRecordsTest, IdsThatNameNothingAtTheFixUpGiveNoneAndDropTheAttachment) {
    Populate();
    const Bytes first = Lists();
    // No soldier, no vehicle; the tripod's id is taken away before the fix-up.
    ASSERT_TRUE(ReadInto(first, false));
    FindEquipmentItemById(1)->Unregister();
    FixUpBattleObjectLists(*battle);
    auto* rifle = ItemAt<Gun>(2);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->holder, nullptr);
    EXPECT_EQ(rifle->vehicle, nullptr);
    EXPECT_TRUE(rifle->attachments.empty());
}

TEST_F(ItemRecordsTest, AReadIdRaisesTheCounterPastItAndIdZeroRegistersNothing) {
    const Bytes probe = RecordOfMade(new Gun(4, nullptr, 2));
    struct Case {
        std::uint16_t id;
        std::uint32_t counter;
    };
    for (const Case c : {Case{40, 41}, Case{5, 12}, Case{0, 12}}) {
        SCOPED_TRACE(c.id);
        ClearIdRegistries();
        // Eleven weapons gone leave the counter at 12.
        for (int i = 0; i < 11; ++i) RecordOfMade(new Gun(4, nullptr, 2));
        ASSERT_EQ(gWeaponRegistry.NextId(), 12u);
        Bytes record = probe;
        // The weapon id sits after the type byte, the holder and the flags.
        record[4] = static_cast<std::uint8_t>(c.id & 0xFF);
        record[5] = static_cast<std::uint8_t>(c.id >> 8);
        ASSERT_TRUE(ReadsItem(record));
        auto* gun = dynamic_cast<Gun*>(battle->lists.items[battle->lists.items.Size() - 1]);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->Id(), c.id == 0 ? -1 : c.id);
        EXPECT_EQ(gWeaponRegistry.NextId(), c.counter);
    }
}

TEST_F(ItemRecordsTest, AGunWithoutVariantWritesZeroAndUnknownTypeIdsReadAsRowOne) {
    Bytes record = RecordOfMade(new Gun(4, nullptr, 2));
    ASSERT_GE(record.size(), 4u);
    EXPECT_EQ(record[record.size() - 2], 0);
    EXPECT_EQ(record[record.size() - 1], 0);
    // The gun's own type id, and its loaded ammunition's (after the type
    // byte, the holder, the bit group, the weapon and vehicle ids), become
    // ones no row carries.
    record[record.size() - 4] = 0xEE;
    record[record.size() - 3] = 0xEE;
    record[8] = 0x40;
    record[9] = 0x40;
    ASSERT_TRUE(ReadsItem(record));
    auto* gun = dynamic_cast<Gun*>(battle->lists.items[0]);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->typeRow, 1);
    EXPECT_EQ(gun->variantRow, 0);
    EXPECT_EQ(gun->ammoRow, 1);
}

TEST_F(ItemRecordsTest, ATypeByteOfEightOrMoreConsumesOnlyItself) {
    for (const std::uint8_t type : {8, 9, 200, 255}) {
        const Bytes bytes = {type, 1, 2, 3, 4, 5, 6, 7};
        auto s = ExactCopy(bytes);
        EXPECT_EQ(ReadItem(*s, 52), nullptr);
        EXPECT_EQ(s->Remaining(), 7u);
    }
}

TEST_F(ItemRecordsTest, TheFactoriesBuildTheCrewServedFormsOnlyOffVehicles) {
    People();
    struct Case {
        const char* what;
        std::function<Weapon*()> make;
        bool mounted;
    };
    const Case cases[] = {
        {"tripod machine gun", [] { return CreateGun(1, kBlueMount, 2, nullptr); }, true},
        {"tripod machine gun on a vehicle", [this] { return CreateGun(1, kBlueMount, 2, carrier); }, false},
        {"rifle", [] { return CreateGun(3, kBlueMount, 2, nullptr); }, false},
        {"grenade launcher variant", [] { return CreateGun(72, kBlueMount, 2, nullptr); }, false},
        {"gun set (gun 31 is no crew weapon)", [] { return CreateGun(78, kBlueMount, 2, nullptr); }, false},
        {"missile launcher", [] { return CreateLauncher(9, kBlueMount, nullptr); }, true},
        {"missile launcher on a vehicle", [this] { return CreateLauncher(9, kBlueMount, carrier); }, false},
        {"rocket launcher", [] { return CreateLauncher(16, kBlueMount, nullptr); }, false},
        {"mortar", [] { return CreateMortar(2, kBlueMount); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon* weapon = c.make();
        EXPECT_EQ(weapon->GetMount() != nullptr, c.mounted);
        if (c.mounted) {
            // Light weapons start packed, in the inactive list.
            EXPECT_FALSE(weapon->GetMount()->deployed);
            EXPECT_TRUE(battle->lists.inactiveMounts.Contains(weapon->GetMount()));
        }
        const Bytes record = RecordOf(*weapon);
        EXPECT_EQ(record[0], Item::kGunRecord + 2 * weapon->Family() + (c.mounted ? 1 : 0));
    }
}

TEST(GunTypeTables, VariantsSetsAndStoredIds) {
    std::int32_t variant = -1;
    EXPECT_EQ(ResolveGunVariant(72, variant), 3);
    EXPECT_EQ(variant, 13);
    EXPECT_EQ(ResolveGunVariant(76, variant), 46);
    EXPECT_EQ(variant, 50);
    EXPECT_EQ(ResolveGunVariant(77, variant), 0);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(ResolveGunVariant(15, variant), 15);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(PickWeaponFromSet(15, 0), 15);

    EXPECT_EQ(GunTypeIndexFromId(9), 1);
    EXPECT_EQ(GunTypeIndexFromId(16), 56);
    EXPECT_EQ(GunTypeIndexFromId(0), 0);
    EXPECT_EQ(GunTypeIndexFromId(60000), 1);
    EXPECT_EQ(LauncherTypeIndexFromId(10), 21);
    EXPECT_EQ(LauncherTypeIndexFromId(60000), 1);
    EXPECT_EQ(MortarTypeIndexFromId(2), 2);
    EXPECT_EQ(MortarTypeIndexFromId(3), 1);
    EXPECT_EQ(ExplosiveTypeIndexFromId(20), 17);
    // Every stored id names one row only, so a saved row comes back as itself.
    for (std::int32_t row = 0; row < kGunTypeCount; ++row) EXPECT_EQ(GunTypeIndexFromId(GunTypeStoredId(row)), row);
    for (std::int32_t row = 0; row < kLauncherTypeCount; ++row) {
        EXPECT_EQ(LauncherTypeIndexFromId(LauncherTypeStoredId(row)), row);
    }
}

TEST(GunTypeTables, TheSetsWeightedChoiceFollowsTheUnitSystem) {
    struct Case {
        std::int32_t unitSystem;
        double shareOf29;
    };
    for (const Case c : {Case{0, 19.0 / 20.0}, Case{2, 0.5}, Case{4, (1.0 / 19.0) / (1.0 + 1.0 / 19.0)}}) {
        SCOPED_TRACE(c.unitSystem);
        ResetRandom();
        int of29 = 0;
        constexpr int kDraws = 4000;
        for (int i = 0; i < kDraws; ++i) {
            const std::int32_t gun = PickWeaponFromSet(78, c.unitSystem);
            ASSERT_TRUE(gun == 29 || gun == 31);
            if (gun == 29) ++of29;
        }
        EXPECT_NEAR(static_cast<double>(of29) / kDraws, c.shareOf29, 0.03);
    }
    ResetRandom();
}

// ---- hostile records ----

struct HostileItemsTest : ItemRecordsTest {
    // Equipment attached to a weapon without being listed.
    std::unique_ptr<EquipmentItem> parts[2];
    // Nothing of a refused record may stay registered or listed.
    void ExpectNothingLeft() {
        EXPECT_TRUE(gWeaponRegistry.Empty());
        EXPECT_TRUE(gEquipmentRegistry.Empty());
        EXPECT_TRUE(gExplosiveRegistry.Empty());
        EXPECT_EQ(battle->lists.activeMounts.Size() + battle->lists.inactiveMounts.Size(), 0u);
    }
};

// The lists written after the weapon objects: the empty-object count, the
// projectiles and the charges (an i32 each).
constexpr std::size_t kListsAfterItems = 12;

TEST_F(HostileItemsTest, EveryCutOfEveryRecordIsRefusedWithNothingLeft) {
    const std::function<Item*()> makers[] = {
        [] { return new EquipmentItem(8); },
        [] { return new ExplosiveItem(3); },
        [this] {
            // Two attachments that stay out of the list (their records would
            // come first).
            Gun* gun = new Gun(72, nullptr, 2);
            for (auto& part : parts) {
                part.reset(new EquipmentItem(1));
                battle->lists.items.Remove(part.get());
                gun->Attach(part.get());
            }
            gun->ammoRow = 9;
            return gun;
        },
        [] { return CreateGun(1, kBlueMount, 2, nullptr); },
        [] { return CreateLauncher(9, kBlueMount, nullptr); },
        [] { return CreateMortar(1, kBlueMount); },
    };
    for (const auto& make : makers) {
        const std::size_t recordBytes = RecordOfMade(make()).size();
        ClearIdRegistries();
        make();
        const Bytes whole = Lists();
        // Every cut inside the last record (and the lists after it).
        for (std::size_t cut = kListsAfterItems + 1; cut <= kListsAfterItems + recordBytes - 1; ++cut) {
            SCOPED_TRACE(cut);
            Bytes bytes = whole;
            bytes.resize(bytes.size() - cut);
            EXPECT_FALSE(ReadInto(bytes, false));
            EXPECT_EQ(battle->lists.items.Size(), 0u);
            ExpectNothingLeft();
        }
    }
}

TEST_F(HostileItemsTest, DamagedRecordsAreRefusedWithNothingLeft) {
    auto weaponRecord = [](const std::function<Weapon*()>& make) { return RecordOfMade(make()); };
    struct Case {
        const char* what;
        std::function<Bytes()> record;
    };
    const Case cases[] = {
        {"equipment kind past the table",
         [] {
             Bytes r = RecordOfMade(new EquipmentItem(8));
             r[5] = 19;
             return r;
         }},
        {"attachment count past the bytes",
         [&] {
             Bytes r = weaponRecord([] { return new Gun(3, nullptr, 2); });
             r[14] = 200;
             return r;
         }},
        {"weapon id out of range",
         [&] {
             Bytes r = weaponRecord([] { return new Gun(3, nullptr, 2); });
             r[4] = 0xFF;
             r[5] = 0xFF;
             return r;
         }},
        {"mount side 3",
         [&] {
             Bytes r = weaponRecord([] { return CreateGun(1, kBlueMount, 2, nullptr); });
             r[15 + 4] |= 0xC0;  // the identity's two side bits, after head and body
             return r;
         }},
        {"mount state past 7",
         [&] {
             Bytes r = weaponRecord([] { return CreateLauncher(9, kBlueMount, nullptr); });
             // The state byte follows the world-object state, the combatant
             // part and the set-up flag; the five angles and the timer end it.
             r[r.size() - 8 - 20 - 1] = 8;
             return r;
         }},
        {"mortar target not a number",
         [&] {
             Bytes r = weaponRecord([] { return CreateMortar(1, kBlueMount); });
             const float nan = std::numeric_limits<float>::quiet_NaN();
             std::memcpy(&r[r.size() - 4], &nan, 4);
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes record = c.record();
        ClearIdRegistries();
        EXPECT_EQ(ReadItem(*ExactCopy(record), 52), nullptr);
        ExpectNothingLeft();
    }
}

TEST_F(HostileItemsTest, AnIdTwiceRefusesTheSecondRecord) {
    const Bytes first = RecordOfMade(new ExplosiveItem(3));
    Bytes second = RecordOfMade(new ExplosiveItem(4));
    // Both grenades under the first one's id.
    second[3] = first[3];
    second[4] = first[4];
    ClearIdRegistries();
    EXPECT_TRUE(ReadsItem(first));
    EXPECT_FALSE(ReadsItem(second));
    EXPECT_EQ(gExplosiveRegistry.Size(), 1u);
    EXPECT_EQ(battle->lists.items.Size(), 1u);
}

}  // namespace
