// A team's contact stores as events: the three id lists of a record
// (vehicles, soldiers, crew-served weapons by their weapon's id) byte for
// byte, their reading before format version 38, the merge into the stores,
// applying, posting, and the hostile records refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/IdRegistry.h"
#include "soldier/Soldier.h"
#include "support/EventRecords.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "unit/TeamContactEvents.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

using namespace event_records;

// Takes raw pointers, so a test can mix vehicles, soldiers and a weapon's mount in one list as
// plain Combatants.
SightedSet SetOf(std::initializer_list<const Combatant*> objects) {
    SightedSet set;
    for (const Combatant* object : objects) set.insert(object);
    return set;
}

KnownContactsMap MapOf(std::initializer_list<KnownContact> contacts) {
    KnownContactsMap map;
    for (const KnownContact& contact : contacts) map.insert(contact.object, contact.memory);
    return map;
}

// Copies the map's entries into a vector so that a test can reach one by index, without knowing
// which object it belongs to.
std::vector<KnownContact> EntriesOf(const KnownContactsMap& map) { return {map.begin(), map.end()}; }

// Gives each test one object of each kind a record can list, plus a second soldier. The registries
// are emptied before the objects are built and again after they are gone, so ids resolve only to
// this test's objects.
struct TeamContactEventsTest : ::testing::Test {
    void SetUp() override {
        ClearIdRegistries();
        ForgetEventReaders();
        ClearEventLog();
        RegisterTeamContactEventKinds();
        team = std::make_unique<Team>();
        vehicle = std::make_unique<Vehicle>();
        soldier = std::make_unique<Soldier>();
        other = std::make_unique<Soldier>();
        // Built with true, this weapon has a mount to stand as a contact; the default-built one in
        // the merge test has none.
        gun = std::make_unique<Weapon>(true);
    }
    void TearDown() override {
        // The log is emptied while the objects its events were posted for still exist, and the
        // registries only after the last object is destroyed.
        ClearEventLog();
        ForgetEventReaders();
        gun.reset();
        other.reset();
        soldier.reset();
        vehicle.reset();
        team.reset();
        ClearIdRegistries();
    }
    // Ids are 32-bit in memory but two bytes in a record, hence the narrowing.
    static Bytes IdOf(std::int32_t id) { return U16(static_cast<std::uint32_t>(id)); }
    Bytes T() const { return IdOf(team->Id()); }
    // The stores hold the mount, while records carry the id of the gun itself; tests therefore put
    // Mount() in a set and gun->Id() in the expected bytes.
    const Combatant* Mount() const { return gun->GetMount(); }
    // One remembered contact takes 18 bytes: two of id, three floats of position and four of time.
    static Bytes Entry(std::int32_t id, float x, float y, float z, std::uint32_t time) {
        return Cat({IdOf(id), F32(x), F32(y), F32(z), U32(time)});
    }

    std::unique_ptr<Team> team;
    std::unique_ptr<Vehicle> vehicle;
    std::unique_ptr<Soldier> soldier, other;
    std::unique_ptr<Weapon> gun;
};

TEST_F(TeamContactEventsTest, RecordsListVehiclesSoldiersAndWeaponsAndReadBackToTheSameBytes) {
    // Each kind goes in its list, by id, however the objects were stored.
    SightedSet sighted = SetOf({other.get(), Mount(), vehicle.get(), soldier.get()});
    KnownContactsMap known = MapOf({{soldier.get(), {Vector3{1.0f, 2.0f, 3.0f}, 4000}},
                                    {Mount(), {Vector3{5.0f, 6.0f, 0.5f}, 1}},
                                    {vehicle.get(), {Vector3{7.0f, 8.0f, 9.0f}, 65000}}});
    // The expected bytes below put soldier before other although the set was filled with other
    // first. This checks the premise that the expected order is ascending by id.
    ASSERT_LT(soldier->Id(), other->Id());
    // After the team id come three lists, each a 16-bit count followed by its ids. Here that is 2
    // + 4 + 6 + 4 = 16 bytes behind the record's header.
    const Bytes sightedRecord = Record(11, Cat({T(), U16(1), IdOf(vehicle->Id()), U16(2), IdOf(soldier->Id()),
                                                IdOf(other->Id()), U16(1), IdOf(gun->Id())}));
    // Same three lists, but each item is a whole entry, so the body is 2 + 3 * (2 + 18) = 62
    // bytes.
    const Bytes knownRecord = Record(12, Cat({T(), U16(1), Entry(vehicle->Id(), 7, 8, 9, 65000), U16(1),
                                              Entry(soldier->Id(), 1, 2, 3, 4000), U16(1),
                                              Entry(gun->Id(), 5, 6, 0.5f, 1)}));
    TeamSightedEvent sightedEvent(kTime, team->Id(), sighted);
    TeamContactsEvent knownEvent(kTime, team->Id(), known);
    EXPECT_EQ(RecordOf(sightedEvent), sightedRecord);
    EXPECT_EQ(RecordOf(knownEvent), knownRecord);
    for (const Bytes* record : {&sightedRecord, &knownRecord}) {
        // Starts at 99 so that the zero expected below has to be written by the read; an untouched
        // variable would fail.
        std::uint32_t left = 99;
        EventPtr read = ReadRecord(*record, 52, &left);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(RecordOf(*read), *record);
    }

    EventPtr readSighted = ReadRecord(sightedRecord);
    // The sets compare by object pointer, so equality shows that each id was resolved to the very
    // object it was written from.
    EXPECT_EQ(dynamic_cast<TeamSightedEvent&>(*readSighted).sighted, sighted)
        << "a weapon's id reads back as its mount";
    EventPtr readKnown = ReadRecord(knownRecord);
    const KnownContactsMap& map = dynamic_cast<TeamContactsEvent&>(*readKnown).contacts;
    ASSERT_EQ(map.size(), 3u);
    ASSERT_NE(map.find(Mount()), nullptr);
    EXPECT_EQ(map.find(Mount())->time, 1u);
    ASSERT_NE(map.find(vehicle.get()), nullptr);
    EXPECT_EQ(map.find(vehicle.get())->position.z, 9.0f);
}

TEST_F(TeamContactEventsTest, RecordsBeforeVersion38HaveNoWeaponList) {
    // The body ends after the soldier list, with no weapon count. Version 37 consumes it whole,
    // while version 38 goes on to look for that count and finds no bytes.
    const Bytes sighted = Record(11, Cat({T(), U16(0), U16(1), IdOf(soldier->Id())}));
    const Bytes known = Record(12, Cat({T(), U16(1), Entry(vehicle->Id(), 1, 1, 1, 9), U16(0)}));
    std::uint32_t left = 99;
    EventPtr set = ReadRecord(sighted, 37, &left);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(dynamic_cast<TeamSightedEvent&>(*set).sighted, SetOf({soldier.get()}));
    EventPtr map = ReadRecord(known, 37, &left);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(dynamic_cast<TeamContactsEvent&>(*map).contacts.size(), 1u);
    // The same bytes at version 38 want a third list.
    EXPECT_EQ(ReadRecord(sighted, 38), nullptr);
}

TEST_F(TeamContactEventsTest, MergingLeavesOutIdsThatFindNothingAndObjectsAlreadyStored) {
    ContactRecord record;
    // The set passed in already holds this soldier, and 999 belongs to no object, so these three
    // ids add nothing.
    record.ids[ContactRecord::kSoldiers] = {static_cast<std::int16_t>(soldier->Id()), 999,
                                            static_cast<std::int16_t>(soldier->Id())};
    // A soldier's id in the vehicle list names no vehicle.
    record.ids[ContactRecord::kVehicles] = {static_cast<std::int16_t>(other->Id() + 100)};
    // Of these only the gun's id finds a weapon; 0 and -1 are skipped without spoiling the rest of
    // the list.
    record.ids[ContactRecord::kWeapons] = {static_cast<std::int16_t>(gun->Id()), 0, -1};
    // Three entries leave one in the map: the vehicle's first, with time 10. Its second, with time
    // 20, does not overwrite it, and 777 finds nothing.
    record.entries[ContactRecord::kVehicles] = {{static_cast<std::int16_t>(vehicle->Id()), {{1, 2, 3}, 10}},
                                                {static_cast<std::int16_t>(vehicle->Id()), {{4, 5, 6}, 20}},
                                                {777, {{0, 0, 0}, 30}}};
    SightedSet set = SetOf({soldier.get()});
    KnownContactsMap map;
    // Ids go to the set and entries to the map, independently: the vehicle appears only in the map
    // and the mount only in the set.
    MergeContactMaps(record, &set, &map);
    EXPECT_EQ(set, SetOf({soldier.get(), Mount()}));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(EntriesOf(map)[0].memory.time, 10u) << "the first entry of an object stands";

    // A weapon without a mount is no contact.
    auto rifle = std::make_unique<Weapon>();
    ContactRecord plain;
    plain.ids[ContactRecord::kWeapons] = {static_cast<std::int16_t>(rifle->Id())};
    SightedSet none;
    // The map pointer may be null when a record has only ids to merge.
    MergeContactMaps(plain, &none, nullptr);
    EXPECT_TRUE(none.empty());
}

TEST_F(TeamContactEventsTest, ApplyingReplacesTheStoresAndPostingLogsThem) {
    team->sighted = SetOf({vehicle.get()});
    team->knownContacts = MapOf({{vehicle.get(), {{1, 1, 1}, 5}}});
    // Applying replaces rather than merges: the vehicle sighted beforehand is gone afterwards, and
    // only the soldier remains.
    ReadRecord(Record(11, Cat({T(), U16(0), U16(1), IdOf(soldier->Id()), U16(0)})))->Apply();
    // Three empty lists are a valid record and clear the store.
    ReadRecord(Record(12, Cat({T(), U16(0), U16(0), U16(0)})))->Apply();
    EXPECT_EQ(team->sighted, SetOf({soldier.get()}));
    EXPECT_TRUE(team->knownContacts.empty());
    // A team id that finds nothing changes nothing.
    ReadRecord(Record(11, Cat({U16(999), U16(0), U16(0), U16(0)})))->Apply();
    EXPECT_EQ(team->sighted, SetOf({soldier.get()}));

    team->knownContacts = MapOf({{Mount(), {{2, 3, 4}, 70}}});
    PostTeamSightedEvent(team->Id(), 61000);
    PostTeamContactsEvent(team->Id(), 61000);
    // No team has this id, so nothing is logged and the size stays at two.
    PostTeamContactsEvent(999, 61000);
    ASSERT_EQ(gEventLog.Size(), 2u);
    // The time 61000 is 0xEE48, written low byte first as 0x48, 0xee.
    EXPECT_EQ(RecordOf(*gEventLog[0]),
              Cat({{11, 0, 0x48, 0xee}, T(), U16(0), U16(1), IdOf(soldier->Id()), U16(0)}));
    EXPECT_EQ(RecordOf(*gEventLog[1]),
              Cat({{12, 0, 0x48, 0xee}, T(), U16(0), U16(0), U16(1), Entry(gun->Id(), 2, 3, 4, 70)}));
}

TEST_F(TeamContactEventsTest, HostileRecordsAreRefused) {
    // Each record ends before the bytes its own counts promise. For example, two soldier ids need
    // four bytes where three follow, and two entries need 36 where 18 follow.
    const struct {
        const char* name;
        Bytes record;
    } cases[] = {
        {"11 vehicle count past the end", Record(11, Cat({T(), U16(1000), U16(1)}))},
        {"11 weapon list missing", Record(11, Cat({T(), U16(0), U16(0)}))},
        {"11 soldier ids cut short", Record(11, Cat({T(), U16(0), U16(2), U16(1), {1}}))},
        {"12 entries past the end", Record(12, Cat({T(), U16(2), Entry(1, 0, 0, 0, 0)}))},
        {"12 entry cut short", Record(12, Cat({T(), U16(0), U16(1), IdOf(1), F32(1), F32(2)}))},
        {"12 team id cut short", Record(12, {1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A short record gives no event at all, not one holding the items read so far.
        EXPECT_EQ(ReadRecord(c.record), nullptr);
    }
}

}  // namespace
