// The contact stores: kind and id order whatever the addresses, lookups
// that read only the probe, and the memory entries' insert and replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "battle/Combatant.h"
#include "battle/IdRegistry.h"
#include "platform/MemoryStream.h"
#include "support/RecordBytes.h"
#include "support/RecordCombatant.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// Clears the id registries before and after each test, so ids start from a known state. A test's
// local objects are already destroyed when TearDown runs.
class CombatantStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ClearIdRegistries(); }
    void TearDown() override { ClearIdRegistries(); }
};

// (kind, id) of each stored object, in the order the store walks them.
template <class Store>
std::vector<std::pair<std::int32_t, std::int32_t>> Walk(const Store& store) {
    // Returns keys instead of pointers, so an expected order can be written without knowing any
    // address.
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const Combatant* object : store) out.emplace_back(object->CombatantKind(), object->CombatantId());
    return out;
}

// Puts the same objects into both stores in a scrambled order and expects one walk order from
// both: soldiers, then vehicles, then weapon mounts, by rising id within each kind.
TEST_F(CombatantStoreTest, StoresWalkByKindThenIdWhateverTheOrderOfInsertion) {
    std::vector<std::unique_ptr<Soldier>> soldiers;
    std::vector<std::unique_ptr<Vehicle>> vehicles;
    std::vector<std::unique_ptr<Weapon>> weapons;
    for (int i = 0; i < 3; ++i) {
        soldiers.push_back(std::make_unique<Soldier>());
        vehicles.push_back(std::make_unique<Vehicle>());
        weapons.push_back(std::make_unique<Weapon>(true));
    }
    // Soldier 2 is freed and its id given again, so ids and the order of
    // making no longer agree.
    soldiers[1].reset();
    soldiers[1] = std::make_unique<Soldier>();
    // Insert mounts first, then vehicles and soldiers, each in reverse.
    std::vector<const Combatant*> scrambled;
    // Mounts have the highest kind number, so this order of insertion is the exact reverse of the
    // kinds' walk order.
    for (int i = 2; i >= 0; --i) scrambled.push_back(weapons[i]->GetMount());
    for (int i = 2; i >= 0; --i) scrambled.push_back(vehicles[i].get());
    for (int i = 2; i >= 0; --i) scrambled.push_back(soldiers[i].get());

    SightedSet sighted;
    KnownContactsMap known;
    for (const Combatant* object : scrambled) {
        EXPECT_TRUE(sighted.insert(object));
        EXPECT_TRUE(known.insert(object, ContactMemory{object->Position(), 5}));
    }
    // A duplicate and a null are both refused with false. The walk compared below would also show
    // an extra entry if either had got in.
    EXPECT_FALSE(sighted.insert(scrambled[0]));
    EXPECT_FALSE(sighted.insert(nullptr));

    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::int32_t id : {soldiers[0]->Id(), soldiers[1]->Id(), soldiers[2]->Id()}) expected.emplace_back(0, id);
    for (std::int32_t id : {vehicles[0]->Id(), vehicles[1]->Id(), vehicles[2]->Id()}) expected.emplace_back(1, id);
    // A mount is expected to answer with the id of its weapon.
    for (int i = 0; i < 3; ++i) expected.emplace_back(2, weapons[i]->WeaponIdEntry::Id());
    // Pairs compare by their first member and then by their second, so a plain sort gives the kind
    // and id order, whichever ids the soldiers received.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Walk(sighted), expected);

    std::vector<std::pair<std::int32_t, std::int32_t>> knownWalk;
    // The map's entries carry the object beside its memory, so Walk, which expects bare pointers,
    // can't be used on it.
    for (const KnownContact& entry : known) {
        knownWalk.emplace_back(entry.object->CombatantKind(), entry.object->CombatantId());
    }
    EXPECT_EQ(knownWalk, expected);
}

// Both gone and kept are soldiers, so a search that asked the stored objects for their kind or id
// could touch the freed one on its way to kept. The stores must find entries from what they hold
// themselves and from the probe, which is alive.
TEST_F(CombatantStoreTest, LookupsNeverReadAnotherStoredObject) {
    auto gone = std::make_unique<Soldier>();
    Soldier kept;
    Vehicle vehicle;
    SightedSet sighted;
    KnownContactsMap known;
    // The list's type is spelled out because pointers to a soldier and to a vehicle give no common
    // type to deduce.
    for (const Combatant* object : std::initializer_list<const Combatant*>{gone.get(), &kept, &vehicle}) {
        sighted.insert(object);
        known.insert(object, ContactMemory{{1.0f, 2.0f, 0.0f}, 7});
    }
    // A stored object deleted without leaving the stores (the address
    // sanitizer sees any read of it).
    gone.reset();
    EXPECT_TRUE(sighted.contains(&kept));
    EXPECT_TRUE(sighted.erase(&kept));
    EXPECT_FALSE(sighted.contains(&kept));
    EXPECT_TRUE(sighted.contains(&vehicle));
    ASSERT_NE(known.find(&vehicle), nullptr);
    EXPECT_TRUE(known.erase(&kept));
    // Three went in and one was erased; the entry of the deleted soldier still counts.
    EXPECT_EQ(known.size(), 2u);
}

TEST_F(CombatantStoreTest, AnEntryIsKeptByInsertAndReplacedByAssign) {
    Soldier soldier;
    KnownContactsMap known;
    EXPECT_EQ(known.find(&soldier), nullptr);
    EXPECT_TRUE(known.insert(&soldier, ContactMemory{{1.0f, 1.0f, 0.0f}, 100}));
    // The second insert is refused and must leave the old memory whole, so time stays 100 and x
    // stays 1.
    EXPECT_FALSE(known.insert(&soldier, ContactMemory{{9.0f, 9.0f, 0.0f}, 900}));
    ASSERT_NE(known.find(&soldier), nullptr);
    EXPECT_EQ(known.find(&soldier)->time, 100u);
    EXPECT_FLOAT_EQ(known.find(&soldier)->position.x, 1.0f);
    // Unlike insert, assign overwrites the memory of an object already present, and the size stays
    // 1.
    known.assign(&soldier, ContactMemory{{9.0f, 9.0f, 0.0f}, 900});
    EXPECT_EQ(known.find(&soldier)->time, 900u);
    EXPECT_EQ(known.size(), 1u);
    EXPECT_FALSE(known.insert(nullptr, ContactMemory{}));
    EXPECT_EQ(known.find(nullptr), nullptr);
}

TEST_F(CombatantStoreTest, ObjectsWithoutAnIdStayApart) {
    // Every soldier id is taken, so the next two get none (-1).
    std::vector<std::unique_ptr<Soldier>> filler;
    while (gSoldierRegistry.Size() < gSoldierRegistry.MaxId()) filler.push_back(std::make_unique<Soldier>());
    // These two are made once the registry is full. Both share the key kind 0, id -1, so kind and
    // id alone can't tell them apart.
    Soldier first;
    Soldier second;
    // Asserted rather than expected: if either soldier had an id of its own, the rest would prove
    // nothing about equal keys.
    ASSERT_EQ(first.Id(), -1);
    ASSERT_EQ(second.Id(), -1);
    SightedSet sighted;
    EXPECT_TRUE(sighted.insert(&first));
    EXPECT_TRUE(sighted.insert(&second));
    EXPECT_EQ(sighted.size(), 2u);
    // Erasing one of two objects with equal keys must take out that very object and not the first
    // that matches by kind and id.
    EXPECT_TRUE(sighted.erase(&second));
    EXPECT_TRUE(sighted.contains(&first));
    EXPECT_FALSE(sighted.contains(&second));
}

// Runs 6 rounds of 1500 random inserts and erases on the set and on a std::set side by side. Each
// single answer is compared as it comes, and the whole content after each round.
TEST_F(CombatantStoreTest, TheSetAnswersAsAPlainSetThroughInsertsErasesCopiesAndClears) {
    // More objects than the set has key shares, of three kinds, put in and
    // taken out in a fixed shuffled order, with copies and a clear between:
    // every lookup answers as a plain set of the same objects does.
    std::vector<std::unique_ptr<Soldier>> soldiers;
    std::vector<std::unique_ptr<Vehicle>> vehicles;
    std::vector<std::unique_ptr<Weapon>> weapons;
    std::vector<const Combatant*> objects;
    // With the vehicles and mounts below this makes 690 objects. The vectors own them, while the
    // list and both sets hold bare pointers.
    for (int i = 0; i < 600; ++i) objects.push_back(soldiers.emplace_back(std::make_unique<Soldier>()).get());
    for (int i = 0; i < 60; ++i) objects.push_back(vehicles.emplace_back(std::make_unique<Vehicle>()).get());
    for (int i = 0; i < 30; ++i) objects.push_back(weapons.emplace_back(std::make_unique<Weapon>(true))->GetMount());
    SightedSet sighted;
    std::set<const Combatant*> plain;
    // Membership is asked for each object, present or not; the size then rules out entries that
    // are counted twice or belong to no object in the list.
    const auto agree = [&](const SightedSet& set, const std::set<const Combatant*>& reference) {
        for (const Combatant* object : objects) {
            if (set.contains(object) != (reference.count(object) != 0)) return false;
        }
        return set.size() == reference.size();
    };
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence on
    // every run, so a failing round can be repeated.
    std::uint32_t state = 12345u;
    const auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after short cycles, so they are dropped
        // before the value is cut to 0..999.
        return (state >> 8) % 1000u;
    };
    for (int round = 0; round < 6; ++round) {
        for (int n = 0; n < 1500; ++n) {
            // The draw goes to 999 and there are 690 objects, so indices 0 to 309 come up twice as
            // often as the others; each object can still be drawn.
            const Combatant* object = objects[next() % objects.size()];
            // 550 of the 1000 values insert and the rest erase, so repeated inserts and erases of
            // absent objects both occur.
            if (next() < 550u) {
                EXPECT_EQ(sighted.insert(object), plain.insert(object).second);
            } else {
                EXPECT_EQ(sighted.erase(object), plain.erase(object) != 0);
            }
        }
        ASSERT_TRUE(agree(sighted, plain)) << "round " << round;
        const SightedSet copy = sighted;
        EXPECT_TRUE(agree(copy, plain));
        EXPECT_TRUE(copy == sighted);
        // The two remaining rounds start from the cleared set, which shows that it can be filled
        // again.
        if (round == 3) {
            sighted.clear();
            plain.clear();
            EXPECT_TRUE(agree(sighted, plain));
            // The plain set is empty by now, so the copy is measured against its own walk:
            // iteration, contains and size must agree with one another.
            EXPECT_TRUE(agree(copy, std::set<const Combatant*>(copy.begin(), copy.end())));
        }
    }
    EXPECT_FALSE(sighted.contains(nullptr));
}

// A concealed object's record takes 9 bytes: one of packed bits, four of value and four of
// distance. The first byte holds hideMark 2, spottedLevel 5 and levelA 3 from the top bits down:
// 128 + 40 + 3 = 0xab. The value is stored lowest byte first, hence 0x44 next.
TEST(CombatantRecord, BitsValueAndTheDistanceOnlyWhileConcealed) {
    RecordCombatant part(Combatant::kSoldierKind);
    part.hideMark = 2;
    part.spottedLevel = 5;
    part.levelA = 3;
    part.value = 0x11223344;
    part.nearestThreat = 42.5f;
    const std::vector<std::uint8_t> bytes = WrittenBytes(part);
    ASSERT_EQ(bytes.size(), 9u);
    EXPECT_EQ(bytes[0], 0xab);  // 10 101 011
    EXPECT_EQ(bytes[1], 0x44);

    MemoryStream in(16);
    FillExactly(in, bytes);
    RecordCombatant read(Combatant::kSoldierKind);
    ASSERT_TRUE(read.Read(in, 52));
    // Writing the object back and comparing bytes covers every stored field at once.
    EXPECT_EQ(WrittenBytes(read), bytes);
    EXPECT_FLOAT_EQ(read.nearestThreat, 42.5f);
    // The period is not among the 9 bytes; reading a concealed record has to set it.
    EXPECT_EQ(read.concealmentTimer.period, Combatant::kConcealmentPeriodMs);

    part.hideMark = 0;
    EXPECT_EQ(WrittenBytes(part).size(), 5u);
    MemoryStream open(16);
    FillExactly(open, WrittenBytes(part));
    // A stale distance is planted so that the read must replace it: a record without concealment
    // is 1 + 4 = 5 bytes and brings no distance of its own.
    read.nearestThreat = 3.0f;
    ASSERT_TRUE(read.Read(open, 52));
    EXPECT_EQ(read.nearestThreat, Combatant::kNoThreat);
}

TEST(CombatantRecord, OldFilesStoreNoWeaponMountRecord) {
    RecordCombatant mount(Combatant::kWeaponKind);
    // Values other than zero, so the reset done by the read can be seen.
    mount.hideMark = 1;
    mount.value = 9;
    MemoryStream empty(4);
    empty.CutAndRewind();
    // The stream is empty, so success at version 37 means that no byte was asked for.
    ASSERT_TRUE(mount.Read(empty, 37));
    EXPECT_EQ(mount.hideMark, 0);
    EXPECT_EQ(mount.value, 0);
    EXPECT_EQ(mount.nearestThreat, Combatant::kNoThreat);
    // A soldier's record is stored in every version.
    RecordCombatant soldier(Combatant::kSoldierKind);
    // The same empty stream fails for a soldier, which shows that the kind decides and not the
    // version alone.
    EXPECT_FALSE(soldier.Read(empty, 37));
}

TEST(CombatantRecord, CutOrNotANumberIsRefusedWithNothingChanged) {
    RecordCombatant part(Combatant::kVehicleKind);
    part.hideMark = 1;
    part.value = 5;
    part.nearestThreat = 10.0f;
    std::vector<std::uint8_t> bytes = WrittenBytes(part);
    // Tries each length from 0 to 8 bytes. From 5 on, the bits and the value have arrived whole
    // and just the distance is short, yet the target must still hold 77 and no mark: nothing may
    // be stored before everything has been read.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream in(16);
        FillExactly(in, Prefix(bytes, cut));
        RecordCombatant target(Combatant::kVehicleKind);
        target.value = 77;
        EXPECT_FALSE(target.Read(in, 52)) << cut;
        EXPECT_EQ(target.value, 77);
        EXPECT_EQ(target.hideMark, 0);
    }
    const std::uint8_t nan[4] = {0x00, 0x00, 0xc0, 0x7f};
    // Overwrites the distance at the end and keeps the length, so the content is the one reason
    // left to refuse the record.
    std::copy(nan, nan + 4, bytes.end() - 4);
    MemoryStream in(16);
    FillExactly(in, bytes);
    RecordCombatant target(Combatant::kVehicleKind);
    EXPECT_FALSE(target.Read(in, 52));
    EXPECT_EQ(target.hideMark, 0);
}

}  // namespace
