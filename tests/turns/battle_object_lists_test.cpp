// The battle's object lists as records: written, read into a new battle and
// written again (order, waiting and removed objects included), the fix-up
// pass in its order, the pooled readers, the side-state message's per-side
// lists, and hostile counts refused before anything is made. The records are
// the test doubles' own: a tag and the active flag.
#include "turns/BattleObjectLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "os/OsFakeBackend.h"
#include "platform/Compression.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/RecordDoubles.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// What the doubles' fix-ups and refreshes did, in order.
std::vector<std::string> gFixUps;

// A double of each kind: a tag and its active flag, written by the record.
template <class Base>
class Tagged : public Base {
public:
    explicit Tagged(std::int32_t t = 0) : tag(t) {}
    std::int32_t tag;
};

using TaggedSquad = Tagged<Squad>;
using TaggedTeam = Tagged<Team>;
using TaggedSoldier = Tagged<Soldier>;
using TaggedVehicle = Tagged<Vehicle>;
using TaggedMinefield = Tagged<Minefield>;

template <class T>
std::int32_t TagOf(T& object) {
    return static_cast<Tagged<T>&>(object).tag;
}

// The order-takers file themselves by the stored active flag.
template <class T>
void InstallOrderTakerHooks(ObjectRecords<T>& hooks) {
    hooks.minRecordBytes = 5;
    hooks.write = [](Stream& s, T& o) {
        s.WriteI32(TagOf(o));
        s.WriteU8(o.active ? 1 : 0);
    };
    hooks.read = [](Stream& s) -> T* {
        std::int32_t tag = 0;
        std::uint8_t activeByte = 0;
        if (!s.ReadI32(tag) || !s.ReadU8(activeByte) || activeByte > 1) return nullptr;
        auto* object = new Tagged<T>(tag);
        object->SetActive(activeByte == 1);
        return object;
    };
    hooks.fromOrderTaker = [](OrderTaker* o) { return static_cast<T*>(o); };
    hooks.writeState = [](Stream& s, T& o) { s.WriteI32(TagOf(o)); };
}

struct BattleObjectListsTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    Battle* battle = nullptr;

    void SetUp() override {
        ClearIdRegistries();
        gFixUps.clear();
        UseEmptyRecordDoubles();
        BattleRecords& h = gRecordDoubles;
        h.ieds.minRecordBytes = 5;
        h.ieds.write = [](Stream& s, Ied& o) {
            s.WriteI32(o.identity.side);
            s.WriteU8(gBattle->lists.armedIeds.Contains(&o) ? 1 : 0);
        };
        h.ieds.read = [](Stream& s) -> Ied* {
            std::int32_t side = 0;
            std::uint8_t armed = 0;
            if (!s.ReadI32(side) || !s.ReadU8(armed)) return nullptr;
            auto* ied = new Ied(armed == 1);
            ied->identity.side = side;
            return ied;
        };
        h.ieds.resolveIds = [](Ied& o) { gFixUps.push_back("ied " + std::to_string(o.identity.side)); };

        InstallOrderTakerHooks(h.squads);
        InstallOrderTakerHooks(h.teams);
        InstallOrderTakerHooks(h.soldiers);
        h.squads.resolveIds = [](Squad& o) { gFixUps.push_back("squad " + std::to_string(TagOf(o))); };
        h.teams.resolveIds = [](Team& o) { gFixUps.push_back("team " + std::to_string(TagOf(o))); };
        h.soldiers.resolveIds = [](Soldier& o) { gFixUps.push_back("soldier " + std::to_string(TagOf(o))); };
        h.soldiers.afterLoad = [](Soldier& o) { gFixUps.push_back("refresh " + std::to_string(TagOf(o))); };
        h.squads.side = [](Squad& o) { return TagOf(o) % 2; };
        h.teams.side = [](Team& o) { return TagOf(o) % 2; };
        h.soldiers.side = [](Soldier& o) { return static_cast<TaggedSoldier&>(o).side; };

        h.vehicles.minRecordBytes = 4;
        h.vehicles.write = [](Stream& s, Vehicle& o) { s.WriteI32(TagOf(o)); };
        h.vehicles.read = [](Stream& s) -> Vehicle* {
            std::int32_t tag = 0;
            if (!s.ReadI32(tag)) return nullptr;
            auto* vehicle = new TaggedVehicle(tag);
            gBattle->AddVehicle(vehicle);
            return vehicle;
        };
        h.vehicles.resolveIds = [](Vehicle& o) { gFixUps.push_back("vehicle " + std::to_string(TagOf(o))); };
        h.vehicles.side = [](Vehicle& o) { return o.identity.side; };
        h.vehicles.writeState = [](Stream& s, Vehicle& o) { s.WriteI32(TagOf(o)); };

        h.minefields.minRecordBytes = 4;
        h.minefields.write = [](Stream& s, Minefield& o) { s.WriteI32(o.identity.side); };
        h.minefields.read = [](Stream& s) -> Minefield* {
            std::int32_t side = 0;
            if (!s.ReadI32(side)) return nullptr;
            auto* minefield = new Minefield();  // files itself
            minefield->identity.side = side;
            return minefield;
        };
        h.minefields.side = [](Minefield& o) { return o.identity.side; };
        h.minefields.writeState = [](Stream& s, Minefield& o) { s.WriteI32(o.identity.side); };

        // Projectiles in flight: position, velocity and state.
        h.projectiles.minRecordBytes = 28;
        h.projectiles.write = [](Stream& s, Projectile& p) {
            for (float v : {p.position.x, p.position.y, p.position.z, p.velocity.x, p.velocity.y, p.velocity.z}) {
                s.WriteFloat(v);
            }
            s.WriteI32(p.state);
        };
        h.projectiles.readInSlot = [](void* slot, Stream& s, std::int32_t) -> Projectile* {
            float v[6];
            std::int32_t state = 0;
            for (float& f : v) {
                if (!s.ReadFloat(f)) return nullptr;
            }
            if (!s.ReadI32(state)) return nullptr;
            auto* p = new (slot) Projectile();
            p->position = Vector3{v[0], v[1], v[2]};
            p->velocity = Vector3{v[3], v[4], v[5]};
            p->state = state;
            return p;
        };
        h.projectiles.resolveIds = [](Projectile& p) { gFixUps.push_back("projectile " + std::to_string(p.state)); };

        battle = new Battle(Battle::kNewGamePhase);
    }
    void TearDown() override {
        delete battle;
        UseProgramRecords();
        ClearIdRegistries();
    }

    // A battle with some of every kind the hooks cover: armed and spent
    // IEDs, squads, a removed team, soldiers of both sides, waiting objects
    // of three kinds, vehicles, minefields of side 1, one projectile.
    void Populate() {
        auto* ied = new Ied(true);
        ied->identity.side = 7;
        (new Ied(false))->identity.side = 8;
        (new Ied(true))->identity.side = 9;
        for (int tag : {10, 11}) (new TaggedSquad(tag))->SetActive(true);
        // Waiting reinforcements are active objects set aside from the lists.
        auto* waitingSquad = new TaggedSquad(12);
        waitingSquad->active = true;
        battle->lists.waitingSquads.Append(waitingSquad, &DestroyListed<OrderTaker>);
        (new TaggedTeam(20))->SetActive(true);
        auto* removed = new TaggedTeam(21);
        removed->SetActive(true);
        removed->SetActive(false);
        (new TaggedTeam(22))->SetActive(true);
        for (int tag : {30, 31, 32}) {
            auto* soldier = new TaggedSoldier(tag);
            soldier->side = tag % 2;
            soldier->SetActive(true);
        }
        auto* waitingSoldier = new TaggedSoldier(33);
        waitingSoldier->active = true;
        battle->lists.waitingSoldiers.Append(waitingSoldier, &DestroyListed<OrderTaker>);
        for (int tag : {40, 41}) battle->AddVehicle(new TaggedVehicle(tag));
        battle->lists.waitingVehicles.Append(new TaggedVehicle(42), &DestroyListed<Vehicle>);
        (new Minefield())->identity.side = 1;
        (new Minefield())->identity.side = 1;
        battle->emptyMapObjectCount = 3;
        ASSERT_NE(battle->projectilePool, nullptr);
        auto* p = new (battle->projectilePool->TakeSlot()) Projectile();
        p->position = Vector3{100.0f, 200.0f, 3.0f};
        p->velocity = Vector3{850.0f, 0.0f, -1.0f};
        battle->projectiles.Append(p);
    }

    static std::vector<std::uint8_t> Bytes(MemoryStream& s) {
        return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
    }
    // The lists of the current battle read into a new one.
    bool ReadIntoNewBattle(MemoryStream& stream, std::int32_t version = 52) {
        delete battle;
        ClearIdRegistries();
        battle = new Battle(Battle::kNewGamePhase);
        stream.Seek(0, 0);
        return ReadBattleObjectLists(*battle, stream, version);
    }
};

TEST_F(BattleObjectListsTest, ListsWrittenReadAndWrittenAgainGiveTheSameBytes) {
    Populate();
    MemoryStream first;
    WriteBattleObjectLists(*battle, first);

    ASSERT_TRUE(ReadIntoNewBattle(first));
    EXPECT_EQ(first.Remaining(), 0u);
    BattleLists& l = battle->lists;
    // The waiting objects came back with the active ones, after them.
    ASSERT_EQ(l.squads.Size(), 3u);
    EXPECT_EQ(TagOf(*l.squads[2]), 12);
    ASSERT_EQ(l.soldiers.Size(), 4u);
    EXPECT_EQ(TagOf(*l.soldiers[3]), 33);
    ASSERT_EQ(l.vehicles.Size(), 3u);
    EXPECT_EQ(TagOf(*l.vehicles[2]), 42);
    // The removed team stays removed.
    ASSERT_EQ(l.removedTeams.Size(), 1u);
    EXPECT_EQ(TagOf(*l.removedTeams[0]), 21);
    ASSERT_EQ(l.teams.Size(), 2u);
    EXPECT_FALSE(l.removedTeams[0]->active);
    EXPECT_EQ(l.armedIeds.Size(), 2u);
    EXPECT_EQ(l.spentIeds.Size(), 1u);
    EXPECT_EQ(l.minefields.Size(), 2u);
    EXPECT_EQ(battle->emptyMapObjectCount, 3);
    // The projectile is in a slot of the new battle's pool and still flying.
    ASSERT_EQ(battle->projectiles.Size(), 1u);
    const Projectile& p = *battle->projectiles[0];
    EXPECT_EQ(p.state, Projectile::kFlying);
    EXPECT_EQ(p.position.x, 100.0f);
    EXPECT_EQ(p.velocity.x, 850.0f);
    EXPECT_EQ(p.velocity.z, -1.0f);

    MemoryStream second;
    WriteBattleObjectLists(*battle, second);
    EXPECT_EQ(Bytes(second), Bytes(first));
    // And once more, through a second save and load.
    ASSERT_TRUE(ReadIntoNewBattle(second));
    MemoryStream third;
    WriteBattleObjectLists(*battle, third);
    EXPECT_EQ(Bytes(third), Bytes(first));
}

// A vehicle's saved record is read as the file's version says (its part
// counts are stored from version 50 on): a vehicle with the parts of its type
// reads back whole, and what follows it is read from its place.
TEST_F(BattleObjectListsTest, AVehicleIsReadAsTheFilesVersionStoresIt) {
    UseProgramRecords();
    auto* carrier = new Vehicle;
    carrier->BuildParts(2);
    ASSERT_FALSE(carrier->mountStates.empty());
    battle->AddVehicle(carrier);
    (new Minefield())->identity.side = 1;
    MemoryStream first;
    WriteBattleObjectLists(*battle, first);
    ASSERT_TRUE(ReadIntoNewBattle(first));
    EXPECT_EQ(first.Remaining(), 0u);
    ASSERT_EQ(battle->lists.vehicles.Size(), 1u);
    EXPECT_EQ(battle->lists.vehicles[0]->TypeRow(), 2);
    EXPECT_EQ(battle->lists.minefields.Size(), 1u);
    MemoryStream second;
    WriteBattleObjectLists(*battle, second);
    EXPECT_EQ(Bytes(second), Bytes(first));
}

TEST_F(BattleObjectListsTest, TheFixUpPassRunsInItsOrder) {
    Populate();
    MemoryStream stream;
    WriteBattleObjectLists(*battle, stream);
    ASSERT_TRUE(ReadIntoNewBattle(stream));
    gFixUps.clear();
    FixUpBattleObjectLists(*battle);
    const std::vector<std::string> expected = {
        "ied 7",     "ied 9",     "ied 8",                                   // armed, then spent
        "squad 10",  "squad 11",  "squad 12",                                // the waiting squad with them
        "team 20",   "team 22",   "team 21",                                 // then the removed team
        "soldier 30", "soldier 31", "soldier 32", "soldier 33",
        "refresh 30", "refresh 31", "refresh 32", "refresh 33",              // after every soldier
        "vehicle 40", "vehicle 41", "vehicle 42",
        "projectile 0",
    };
    EXPECT_EQ(gFixUps, expected);
}

TEST_F(BattleObjectListsTest, TheSideStateHoldsOnlyTheLocalSidesObjects) {
    Populate();
    struct Recorder : MessageSender {
        bool SendMessage(int kind, MemoryStream* payload, bool) override {
            kinds.push_back(kind);
            if (payload != nullptr) {
                payload->Seek(0, 0);
                bytes.assign(payload->Data(), payload->Data() + payload->Size());
            }
            return true;
        }
        std::vector<int> kinds;
        std::vector<std::uint8_t> bytes;
    } recorder;
    battle->SetMessageSender(&recorder);
    for (const std::int32_t side : {0, 1}) {
        SCOPED_TRACE(side);
        host.localSide = side;
        recorder.kinds.clear();
        battle->SendSideState();
        ASSERT_EQ(recorder.kinds, (std::vector<int>{kMsgSideState}));
        MemoryStream packed;
        packed.Write(recorder.bytes.data(), static_cast<std::uint32_t>(recorder.bytes.size()));
        packed.Seek(0, 0);
        MemoryStream state;
        ASSERT_EQ(ExpandMessageBlock(packed, state), ExpandCheck::kOk);
        // Thirteen groups: IEDs, formation nodes, squads, removed squads,
        // teams, removed teams, soldiers, vehicles, batteries, aircraft,
        // minefields, active and inactive mounts. The doubles' state
        // records are their tags (the minefields' their side).
        std::vector<std::vector<std::int32_t>> groups;
        for (int g = 0; g < 13; ++g) {
            std::int16_t count = -1;
            ASSERT_TRUE(state.ReadI16(count)) << g;
            std::vector<std::int32_t> tags;
            for (int i = 0; i < count; ++i) tags.push_back(state.ReadI32());
            groups.push_back(tags);
        }
        EXPECT_EQ(state.Remaining(), 0u);
        using G = std::vector<std::int32_t>;
        EXPECT_EQ(groups[0], G{});  // IEDs have no state writer in the doubles
        EXPECT_EQ(groups[2], side == 0 ? G{10} : G{11});  // the waiting squad stays out
        EXPECT_EQ(groups[4], side == 0 ? (G{20, 22}) : G{});
        EXPECT_EQ(groups[5], side == 0 ? G{} : G{21});
        EXPECT_EQ(groups[6], side == 0 ? (G{30, 32}) : G{31});
        EXPECT_EQ(groups[7], side == 0 ? (G{40, 41}) : G{});
        // A side without minefields still carries a count of 0.
        EXPECT_EQ(groups[10], side == 0 ? G{} : (G{1, 1}));
    }
}

TEST_F(BattleObjectListsTest, HostileListsAreRefusedBeforeAnythingIsMade) {
    // Lists before the projectiles: the first of them is the armed IEDs.
    struct Case {
        const char* name;
        std::vector<std::int32_t> words;  // i32 values as written
        std::int32_t version;
    };
    const Case cases[] = {
        {"negative count", {-1}, 52},
        {"count beyond the bytes", {0x7FFFFFFF}, 52},
        {"count of two, one record", {2, 7, 1}, 52},
        {"a prop list though props have no list", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5}, 52},
        {"a negative empty-object count", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -4}, 52},
        {"a projectile count past its bytes", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1000}, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream stream;
        for (std::int32_t w : c.words) stream.WriteI32(w);
        EXPECT_FALSE(ReadIntoNewBattle(stream, c.version));
        EXPECT_TRUE(battle->lists.soldiers.Empty());
        EXPECT_TRUE(battle->projectiles.Empty());
    }
    // Twenty empty lists: a file of version 47 has no empty-object count,
    // one of version 48 on is one word short.
    {
        MemoryStream empty;
        for (int i = 0; i < 20; ++i) empty.WriteI32(0);
        EXPECT_TRUE(ReadIntoNewBattle(empty, 47));
        EXPECT_EQ(empty.Remaining(), 0u);
        MemoryStream again;
        for (int i = 0; i < 20; ++i) again.WriteI32(0);
        EXPECT_FALSE(ReadIntoNewBattle(again, 48));
    }
    // Without hooks a kind reads only an empty list.
    UseEmptyRecordDoubles();
    MemoryStream stream;
    stream.WriteI32(1);
    stream.WriteI32(0);
    EXPECT_FALSE(ReadIntoNewBattle(stream));
    EXPECT_TRUE(battle->lists.armedIeds.Empty());
}

TEST_F(BattleObjectListsTest, CountsAreCheckedAgainstTheSmallestRecord) {
    const struct {
        std::int32_t count;
        std::uint32_t minBytes;
        std::uint32_t bytesLeft;
        bool fits;
    } cases[] = {
        {0, 100, 0, true},   {-1, 1, 1000, false},     {10, 28, 280, true},
        {10, 28, 279, false}, {0x7FFFFFFF, 0xFFFFFFFF, 1000, false}, {5, 0, 5, true},
    };
    for (const auto& c : cases) {
        MemoryStream stream;
        for (std::uint32_t i = 0; i < c.bytesLeft; ++i) stream.WriteU8(0);
        stream.Seek(0, 0);
        EXPECT_EQ(ListCountFits(stream, c.count, c.minBytes), c.fits) << c.count << " " << c.minBytes;
    }
}

// A record held in place, as the launch queue holds its records: 6 bytes
// in files of version 23 on, 4 before (the second field reads as 0).
struct PlacedRecord {
    std::int32_t due = 0;
    std::int16_t cue = 0;
};

bool ReadPlaced(Stream& s, PlacedRecord& r, std::int32_t version) {
    if (!s.ReadI32(r.due)) return false;
    return version < 23 || s.ReadI16(r.cue);
}

TEST(InPlaceLists, ReadBackAndRefusedBeforeTheListIsResized) {
    const std::vector<PlacedRecord> out = {{100, 3}, {250, -1}, {900, 0}};
    MemoryStream stream;
    WriteInPlaceList<PlacedRecord>(stream, out, [](Stream& s, const PlacedRecord& r) {
        s.WriteI32(r.due);
        s.WriteI16(r.cue);
    });
    stream.Seek(0, 0);
    std::vector<PlacedRecord> in;
    ASSERT_TRUE(ReadInPlaceList<PlacedRecord>(stream, in, 6, ReadPlaced, 52));
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[1].due, 250);
    EXPECT_EQ(in[1].cue, -1);

    // The older, shorter record.
    MemoryStream old;
    old.WriteI32(2);
    old.WriteI32(5);
    old.WriteI32(6);
    old.Seek(0, 0);
    ASSERT_TRUE(ReadInPlaceList<PlacedRecord>(old, in, 4, ReadPlaced, 22));
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[1].due, 6);
    EXPECT_EQ(in[1].cue, 0);

    // Counts the bytes cannot hold leave the list as it was.
    for (const std::int32_t count : {-1, 3, 0x7FFFFFFF}) {
        MemoryStream bad;
        bad.WriteI32(count);
        bad.WriteI32(1);
        bad.WriteI16(1);
        bad.WriteI32(2);
        bad.Seek(0, 0);
        EXPECT_FALSE(ReadInPlaceList<PlacedRecord>(bad, in, 6, ReadPlaced, 52)) << count;
        EXPECT_EQ(in.size(), 2u);
    }
}

}  // namespace
