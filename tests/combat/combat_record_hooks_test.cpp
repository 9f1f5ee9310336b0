// The props and rubble piles of saved battles: the battle's two lists
// written, read into a fresh battle under their stored ids and written again
// to the same bytes; a prop of a file before version 52 with its one
// destroyed byte; damaged records refused without leaving an object
// registered.
#include "combat/CombatRecordHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "battle/BattleList.h"
#include "combat/FlavorObject.h"
#include "combat/RubblePile.h"
#include "map/FlavorPlacement.h"
#include "platform/MemoryStream.h"
#include "support/BattleTest.h"
#include "turns/BattleObjectLists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes are copied out, so the result stays valid after the stream is gone; the callers below
// pass a local stream and return this.
Bytes Content(MemoryStream& s) { return Bytes(s.Data(), s.Data() + s.Size()); }

// An exact-size copy, so that a read past the end shows.
std::unique_ptr<MemoryStream> ExactCopy(const Bytes& bytes) {
    // The stream is made with the byte count as its size, so a truncated record has no spare room
    // behind it.
    auto s = std::make_unique<MemoryStream>(static_cast<std::uint32_t>(bytes.size()));
    // An empty vector may hand out a null pointer, so nothing is written for it. The zero-length
    // cut of the damaged-record test comes this way.
    if (!bytes.empty()) s->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position behind the last byte; reading has to start at the first.
    s->Seek(0, 0);
    return s;
}

struct CombatRecordsTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        // The hooks outlive a single test, so the table is emptied before the combat hooks go in
        // and again in TearDown.
        ResetBattleRecordHooks();
        InstallCombatRecordHooks();
    }
    void TearDown() override {
        BattleTest::TearDown();
        ResetBattleRecordHooks();
    }
    // A standing rock, a barrel destroyed at 61 s and two piles, one turned.
    void Populate() {
        FlavorPlacement rock;
        rock.kind = 15;
        rock.x = 30;
        rock.y = 40;
        rock.rotation = 3;
        // Both coordinates are passed as -1 and the position comes from the placement instead: the
        // round-trip test expects x to be 30.
        battle->lists.props.Append(new FlavorObject(rock, -1.0f, -1.0f, nullptr), &DestroyListed<FlavorObject>);
        FlavorPlacement barrel;
        barrel.kind = 2;
        barrel.variant = 1;
        auto* broken = new FlavorObject(barrel, 5.0f, 6.0f, nullptr);
        // Both fields are set by hand so that the record holds values a new prop does not have,
        // which a reader that skipped them would lose.
        broken->destroyed = 1;
        broken->destructionTime = 61000;
        battle->lists.props.Append(broken, &DestroyListed<FlavorObject>);
        const float heading = 2.0f;
        battle->AddRubble(Vector3{10.0f, 11.0f, 1.5f}, false, nullptr, &heading);
        battle->AddRubble(Vector3{12.0f, 11.0f, 0.5f}, false, nullptr, &heading)->velocity = {0.0f, 0.0f, -1.0f};
    }
    Bytes Lists() {
        MemoryStream s;
        WriteBattleObjectLists(*battle, s);
        return Content(s);
    }
    bool ReadInto(const Bytes& bytes, std::int32_t version = 52) {
        // The old battle is destroyed and the registries emptied before the new one is filled. The
        // records carry their own ids, and an id still taken would make the read fail.
        battle.reset();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        // The temporary stream lives until the end of the full expression, so it outlasts the
        // read.
        return ReadBattleObjectLists(*battle, *ExactCopy(bytes), version);
    }
    // The record of one prop by itself, without whatever the battle's lists write around it.
    static Bytes PropRecord(const FlavorObject& prop) {
        MemoryStream s;
        prop.WriteState(s);
        return Content(s);
    }
};

TEST_F(CombatRecordsTest, PropsAndRubbleComeBackUnderTheirIdsAndWriteTheSameBytes) {
    Populate();
    const Bytes first = Lists();
    // This and the two size checks are ASSERTs because the lines below index into the lists.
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
    // The second pile had id 2 when it was written. Finding it by that id shows that the registry
    // was filled from the record, not just the list.
    EXPECT_EQ(FindRubbleById(2), battle->lists.rubble[1]);
    EXPECT_NEAR(battle->lists.rubble[0]->yaw, 2.0f, 1e-5f);
    EXPECT_EQ(battle->lists.rubble[1]->velocity.z, -1.0f);
    // The bytes cover fields not checked above, so a value lost in reading shows up here if it is
    // written out differently.
    EXPECT_EQ(Lists(), first);
}

TEST_F(CombatRecordsTest, APropOfAnOlderFileHoldsOnlyItsDestroyedByte) {
    FlavorPlacement barrel;
    barrel.kind = 2;
    for (const std::uint8_t destroyed : {0, 1}) {
        SCOPED_TRACE(destroyed);
        Bytes record;
        {
            // The inner block destroys the prop before the registries are cleared and its id is
            // read back.
            FlavorObject made(barrel, 1.0f, 1.0f, nullptr);
            record = PropRecord(made);
        }
        ClearIdRegistries();
        // The time and the destroyed byte become the one byte of the older form.
        record.resize(record.size() - 5);
        // Four bytes of time and one destroyed byte were cut off and one byte is put back, so the
        // older record is 4 bytes shorter.
        record.push_back(destroyed);
        std::unique_ptr<MemoryStream> s = ExactCopy(record);
        std::unique_ptr<FlavorObject> read(FlavorObject::ReadSaved(*s, 51));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->destroyed, destroyed);
        // The older form stores no time: a destroyed prop gets 0 and a standing one -1, the value
        // that means not destroyed.
        EXPECT_EQ(read->destructionTime, destroyed != 0 ? 0 : -1);
        // A reader that still expected the time would fail or leave the stream elsewhere.
        EXPECT_EQ(s->Remaining(), 0u);
    }
}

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
    ClearIdRegistries();
    // Counted from the end: 2 bytes of id, 1 of type, 1 of variant, 4 of time and 1 destroyed byte
    // make 9. The type is therefore at propId + 2.
    const std::size_t propId = prop.size() - 9;  // before type, variant, time and the byte
    struct Case {
        const char* what;
        std::function<bool(Bytes&, Bytes&)> spoil;  // true: read the prop
    };
    const Case cases[] = {
        {"a prop type past the table", [&](Bytes& p, Bytes&) {
             p[propId + 2] = 28;
             return true;
         }},
        {"a prop without an id", [&](Bytes& p, Bytes&) {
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
             // A quiet NaN as a little-endian float. It is copied behind the 2-byte id and two
             // 4-byte floats, so it lands on the third float of the position.
             const std::uint8_t nan[4] = {0x00, 0x00, 0xC0, 0x7F};
             std::copy(std::begin(nan), std::end(nan), r.begin() + 2 + 8);
             return false;
         }},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so that one case's damage does not carry over to the next.
        Bytes p = prop, r = pile;
        const bool isProp = c.spoil(p, r);
        std::unique_ptr<MemoryStream> s = ExactCopy(isProp ? p : r);
        if (isProp) {
            EXPECT_EQ(FlavorObject::ReadSaved(*s, 52), nullptr) << c.what;
        } else {
            EXPECT_EQ(RubblePile::ReadSaved(*s), nullptr) << c.what;
        }
        EXPECT_TRUE(gFlavorObjectRegistry.Empty()) << c.what;
        EXPECT_TRUE(gRubbleRegistry.Empty()) << c.what;
    }
    // Cuts the record at every length from 0 to one byte short of whole; none of them may yield a
    // prop.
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
    // The first pile stays alive here and so keeps its id taken for the second read.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RubblePile::ReadSaved(*ExactCopy(pile)), nullptr);
    // The refused read must not have replaced or removed the entry of the pile that holds the id.
    EXPECT_EQ(FindRubbleById(first->Id()), first.get());
}

}  // namespace
