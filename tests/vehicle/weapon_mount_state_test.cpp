// A weapon mount's state record: taken back to the same bytes with its list
// and operator, checked without change, and refused whole when it names no
// mounted weapon, is cut short or holds a value out of range.
#include <gtest/gtest.h>

#include <limits>

#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "turns/BattleObjectLists.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// Writes a mount's state to bytes, changes the mount or the bytes, and reads them back, so a whole
// record compared at once shows a change in whichever recorded field it falls. The weapon is made
// with a mount and added to the battle before its id is used in a record. SetUp leaves the mount
// inactive on side 1, and Aim gives the tests a second, clearly different state. Read checks the
// bytes or, with apply set, also carries them out.
struct WeaponMountStateTest : BattleTest {
    Weapon* gun = nullptr;
    WeaponMount* mount = nullptr;
    Soldier* gunner = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        gun = new Weapon(true);
        battle->AddItem(gun);
        mount = gun->GetMount();
        mount->side = 1;
        mount->SetActive(false);
        gunner = AddActiveSoldier(1, Vector3(20.0f, 20.0f, 0.0f));
    }
    void TearDown() override {
        BattleTest::TearDown();
    }
    RecordBytes StateBytes() { return WrittenBytes(*mount); }
    bool Read(const RecordBytes& bytes, bool apply) { return ReadWeaponMountState(*ExactStream(bytes), apply); }
    // The mount set up and aimed, held by the gunner.
    void Aim() {
        mount->Deploy();
        mount->SetActive(true);
        mount->state = 3;
        mount->azimuth = 1.5f;
        mount->elevation = 0.2f;
        mount->position = Vector3(20.0f, 21.0f, 0.5f);
        mount->orientation = AxisAngleQuaternion(Vector3(0.0f, 0.0f, 1.0f), 0.4f);
        gun->SetHolder(gunner);
    }
};

TEST_F(WeaponMountStateTest, ARecordTakenBackSetsUpMovesListsAndWritesTheSameBytes) {
    Aim();
    const RecordBytes aimed = StateBytes();
    ASSERT_EQ(aimed.size(), WeaponMount::kStateRecordBytes);
    // Packed up, turned away, let go.
    mount->Undeploy();
    mount->SetActive(false);
    mount->state = 0;
    mount->azimuth = 0.0f;
    mount->position = Vector3(5.0f, 5.0f, 0.0f);
    gun->ClearHolder();
    // Taken after the changes, so the check below has a state unlike the aimed one to preserve.
    const RecordBytes packed = StateBytes();

    EXPECT_TRUE(Read(aimed, false));
    EXPECT_EQ(StateBytes(), packed) << "a check changes nothing";
    ASSERT_TRUE(Read(aimed, true));
    EXPECT_TRUE(mount->deployed);
    EXPECT_TRUE(battle->lists.activeMounts.Contains(mount));
    EXPECT_FALSE(battle->lists.inactiveMounts.Contains(mount));
    EXPECT_EQ(gun->holder, gunner);
    EXPECT_EQ(StateBytes(), aimed);
    // The way back is tried too: an inactive mount without a holder has to undo the list and the
    // holder the aimed record set.
    ASSERT_TRUE(Read(packed, true));
    EXPECT_TRUE(battle->lists.inactiveMounts.Contains(mount));
    EXPECT_EQ(gun->holder, nullptr);
    EXPECT_EQ(StateBytes(), packed);
}

TEST_F(WeaponMountStateTest, TheSideStateTakesTheMountsSideFromItsRecord) {
    const ObjectRecords<WeaponMount>& hooks = ProgramBattleRecords().mounts;
    MemoryStream stream;
    hooks.writeState(stream, *mount);
    // Writing left the position at the record's end.
    stream.Seek(0, 0);
    EXPECT_EQ(hooks.recordSide(stream), 1);
    // The side is peeked at: the position stays at 0, so the full record can still be read
    // afterwards.
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(hooks.side(*mount), 1);
}

TEST_F(WeaponMountStateTest, HostileRecordsChangeNothing) {
    Aim();
    const RecordBytes good = StateBytes();
    // Made before the table, which needs its id.
    const Weapon* plain = [&] {
        auto* w = new Weapon(false);
        battle->AddItem(w);
        return w;
    }();
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    };
    // Each case spoils one value of a good record at byte offset at. The state starts at bit 1 of
    // byte 2, so state 8 is written as 16.
    const Case cases[] = {
        {"a weapon id that names nothing", 0, 0x7f},
        {"a weapon without a mount", 0, static_cast<std::uint8_t>(plain->Id())},
        {"state 8", 2, 8 << 1},
        {"azimuth not a number", 6, 0xff},
    };
    for (const Case& c : cases) {
        RecordBytes bytes = good;
        bytes[c.at] = c.value;
        // An azimuth of 1.5, 0x3fc00000, becomes 0xffff0000.
        if (c.at == 6) bytes[5] = 0xff;  // with the byte before, a NaN's exponent and fraction
        EXPECT_FALSE(Read(bytes, true)) << c.name;
        EXPECT_EQ(StateBytes(), good) << c.name;
    }
    // Each shorter length is tried, from no bytes to one byte missing.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        ASSERT_FALSE(Read(Prefix(good, cut), true)) << cut;
    }
    EXPECT_EQ(StateBytes(), good);
    // Nothing past the id of a weapon without mount is read.
    RecordBytes unmounted = good;
    unmounted[0] = static_cast<std::uint8_t>(plain->Id());
    unmounted[1] = 0;
    auto stream = ExactStream(unmounted);
    EXPECT_FALSE(ReadWeaponMountState(*stream, true));
    // Two bytes are the id alone.
    EXPECT_EQ(stream->Position(), 2u);
}

TEST_F(WeaponMountStateTest, AnOperatorNobodyIsLeavesTheWeaponWithoutHolder) {
    Aim();
    RecordBytes bytes = StateBytes();
    // The last two bytes name the operator. Unlike an unknown weapon, an unknown operator does not
    // refuse the record, but the gunner set by Aim must still be let go.
    bytes[bytes.size() - 2] = 0x70;
    bytes[bytes.size() - 1] = 0x3f;
    ASSERT_TRUE(Read(bytes, true));
    EXPECT_EQ(gun->holder, nullptr);
}

}  // namespace
