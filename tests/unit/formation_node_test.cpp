// The formation nodes of saved battles and side-state messages: the list
// written, read into a fresh battle under the stored ids, its links fixed up
// and written again to the same bytes; the state record applied only to a
// node that exists; damaged records refused with nothing made.
#include "unit/FormationNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/Aircraft.h"
#include "platform/MemoryStream.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"
#include "unit/FormationTypes.h"
#include "unit/Team.h"

namespace {

using Bytes = RecordBytes;

Bytes Content(MemoryStream& s) { return ContentOf(s); }
// The stream ends where the bytes end; the tests that cut records short rely on this to make a
// reader run out of data.
std::unique_ptr<MemoryStream> ExactCopy(const Bytes& bytes) { return ExactStream(bytes); }

struct FormationNodeRecordTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ResetFormationTypes();
        // Puts the program's own reading and writing in place for formation nodes and squads only,
        // so the lists written here depend on those two kinds.
        UseOnlyProgramRecords<&BattleRecords::formationNodes, &BattleRecords::squads>();
    }
    void TearDown() override {
        BattleTest::TearDown();
        // The choice of records is shared by the whole program, so it is put back for the tests
        // that follow.
        UseProgramRecords();
    }
    // The objects the nodes name: a team (unit id 1) and an aircraft
    // (support id 1), made the same way in every battle.
    void AddNamedObjects() {
        team = AddActiveTeam(1);
        aircraft = new Aircraft();
    }
    // A company (row 5) under a battalion (row 1).
    void Populate() {
        // The objects come first because the company below points at them.
        AddNamedObjects();
        // Order matters: the battalion is made first and so gets id 1 and list place 0, the
        // company id 2 and place 1. The tests find them by these numbers.
        auto* battalion = new FormationNode();
        battalion->identity = UnitIdentity{1, 3, 2, 0, 4};
        battalion->formationType = 1;
        battalion->customName = "Task Force";
        auto* company = new FormationNode();
        company->identity = UnitIdentity{1, 3, 7, 0, -1};
        company->formationType = 5;
        // More than a signed byte can hold. The number takes one byte in the record, so reading it
        // back as signed would give -56.
        company->number = 200;
        company->headcount = 37;
        company->noHeadquarters = true;
        // The links are set directly on both ends and not through the joining calls, which leaves
        // the headcount at exactly 37.
        company->parent = battalion;
        company->headquarters = team;
        company->members = {team};
        company->supportAssets = {aircraft};
        battalion->children = {company};
    }
    // Writes all object lists of the current battle; comparing two such results shows whether a
    // battle survived the trip unchanged.
    Bytes Lists() {
        MemoryStream s;
        WriteBattleObjectLists(*battle, s);
        return Content(s);
    }
    // Replaces the battle with one read from the bytes. The old battle goes first and the id
    // registries are cleared after it, so the stored ids are free again and the named objects get
    // the same ids as before. Links are still unresolved on return; the caller runs the fix-up if
    // it needs them.
    bool ReadInto(const Bytes& bytes) {
        battle.reset();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        AddNamedObjects();
        return ReadBattleObjectLists(*battle, *ExactCopy(bytes), 52);
    }
    // One node's record alone, without the other lists around it, so that offsets can be counted
    // from its first byte.
    static Bytes NodeRecord(const FormationNode& node) {
        MemoryStream s;
        node.Write(s);
        return Content(s);
    }

    // Both pointers are set anew whenever the named objects are made, so after a read they refer
    // to the new battle's objects and not to the destroyed ones.
    Team* team = nullptr;
    Aircraft* aircraft = nullptr;
};

TEST_F(FormationNodeRecordTest, NodesComeBackUnderTheirIdsWithTheirLinksAndWriteTheSameBytes) {
    Populate();
    const Bytes first = Lists();
    // Moves the clock on before reading, so that a timer started from anything but the current
    // time would show up in the check that it is not yet due.
    environment.SetGameTime(600000);
    ASSERT_TRUE(ReadInto(first));
    ASSERT_EQ(battle->lists.formationNodes.Size(), 2u);
    // Reading leaves links as ids, because a record may name a node that comes later in the list.
    // This step turns them into pointers once everything exists.
    FixUpBattleObjectLists(*battle);
    FormationNode& battalion = *battle->lists.formationNodes[0];
    FormationNode& company = *battle->lists.formationNodes[1];
    EXPECT_EQ(ResolveFormationNodeRef(2), &company);
    EXPECT_EQ(battalion.customName, "Task Force");
    EXPECT_EQ(battalion.identity, (UnitIdentity{1, 3, 2, 0, 4}));
    EXPECT_EQ(company.formationType, 5);
    EXPECT_EQ(company.number, 200);
    EXPECT_EQ(company.headcount, 37);
    EXPECT_TRUE(company.noHeadquarters);
    EXPECT_EQ(company.parent, &battalion);
    EXPECT_EQ(company.headquarters, team);
    EXPECT_EQ(company.members, std::vector<Unit*>{team});
    EXPECT_EQ(company.supportAssets, std::vector<SupportAsset*>{aircraft});
    EXPECT_EQ(battalion.children, std::vector<FormationNode*>{&company});
    EXPECT_EQ(company.replicationTimer.period, FormationNode::kReplicationMs)
        << "a read node replicates once a period, not at every step";
    EXPECT_FALSE(company.replicationTimer.IsDue());
    // Writing again covers fields that are not compared one by one above.
    EXPECT_EQ(Lists(), first);
}

TEST_F(FormationNodeRecordTest, IdsThatNameNothingAreDroppedAtTheFixUp) {
    Populate();
    const Bytes first = Lists();
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    // Done by hand instead of through ReadInto, which would make the team and the aircraft again.
    ASSERT_TRUE(ReadBattleObjectLists(*battle, *ExactCopy(first), 52));  // no team, no aircraft
    FixUpBattleObjectLists(*battle);
    const FormationNode& company = *battle->lists.formationNodes[1];
    EXPECT_EQ(company.headquarters, nullptr);
    // An unknown member is taken out of the list, not kept as a null entry. The parent survives
    // because it came from the same file.
    EXPECT_TRUE(company.members.empty());
    EXPECT_TRUE(company.supportAssets.empty());
    EXPECT_NE(company.parent, nullptr);
}

TEST_F(FormationNodeRecordTest, TheSideStateReplacesHeadquartersAndMembersOfAnExistingNodeOnly) {
    Populate();
    FormationNode& company = *battle->lists.formationNodes[1];
    MemoryStream state;
    company.WriteState(state);
    // Taken while the team is both headquarters and only member; the changes that follow give the
    // record something to undo.
    const Bytes record = Content(state);
    Team* other = AddActiveTeam(1);
    company.headquarters = other;
    company.members = {other, team};
    auto readState = ProgramBattleRecords().formationNodes.readState;
    // The flag says whether to apply the record. With false it is read and judged, but the node
    // must stay as it is.
    EXPECT_TRUE(readState(*ExactCopy(record), false));
    EXPECT_EQ(company.headquarters, other);  // only checked
    EXPECT_TRUE(readState(*ExactCopy(record), true));
    EXPECT_EQ(company.headquarters, team);
    EXPECT_EQ(company.members, std::vector<Unit*>{team});
    Bytes unknown = record;
    // The record begins with the node's id, low byte first, so this turns id 2 into 9.
    unknown[0] = 9;  // no node 9
    EXPECT_FALSE(readState(*ExactCopy(unknown), true));
    // Tries every shorter length, from nothing to one byte missing. A reader that emptied the
    // members before noticing the end would be caught by the check after the loop.
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        EXPECT_FALSE(readState(*ExactCopy(Bytes(record.begin(), record.begin() + cut)), true));
    }
    EXPECT_EQ(company.members, std::vector<Unit*>{team});
}

TEST_F(FormationNodeRecordTest, AFileWhoseNodeIsItsOwnAncestorIsRefused) {
    // Three nodes whose parents go round: the first is its own grandparent's
    // parent. And a node that is its own parent.
    for (const int length : {3, 2, 1}) {
        SCOPED_TRACE(length);
        battle.reset();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        std::vector<FormationNode*> nodes;
        for (int i = 0; i < length; ++i) nodes.push_back(new FormationNode());
        for (int i = 0; i < length; ++i) {
            // With length 3 the parents run 0 to 1, 1 to 2 and 2 to 0; with length 1 the remainder
            // is 0 and the node is its own parent. Children are filled in to match, so the loop is
            // the only thing wrong.
            nodes[i]->parent = nodes[(i + 1) % length];
            nodes[(i + 1) % length]->children.push_back(nodes[i]);
        }
        const Bytes cyclic = Lists();
        // No fix-up is run here, so the refusal has to come from the reading itself, before
        // anything walks up the parents.
        EXPECT_FALSE(ReadInto(cyclic));
    }
    // The same nodes in a line read back.
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    auto* top = new FormationNode();
    auto* middle = new FormationNode();
    auto* bottom = new FormationNode();
    middle->parent = top;
    bottom->parent = middle;
    // The counterpart to the loop above: three nodes with proper parents are accepted, so it was
    // the circle that caused the refusal.
    EXPECT_TRUE(ReadInto(Lists()));
}

TEST_F(FormationNodeRecordTest, AStateNamingUnitsOfTheOtherSideChangesNothing) {
    Populate();
    FormationNode& company = *battle->lists.formationNodes[1];
    // The company belongs to side 1, so a team of side 0 cannot serve in it.
    Team* enemy = AddActiveTeam(0);
    auto readState = ProgramBattleRecords().formationNodes.readState;
    for (const bool asHeadquarters : {false, true}) {
        SCOPED_TRACE(asHeadquarters);
        company.headquarters = asHeadquarters ? enemy : team;
        company.members = asHeadquarters ? std::vector<Unit*>{team} : std::vector<Unit*>{team, enemy};
        MemoryStream state;
        company.WriteState(state);
        // The node is put right before the record is read, so any trace of the enemy team
        // afterwards must come from the record.
        company.headquarters = team;
        company.members = {team};
        // True although nothing is applied: the record is well formed and is consumed, which is a
        // different result from the false given for a damaged one.
        EXPECT_TRUE(readState(*ExactCopy(Content(state)), true)) << "read through";
        EXPECT_EQ(company.headquarters, team);
        EXPECT_EQ(company.members, std::vector<Unit*>{team});
    }
}

TEST_F(FormationNodeRecordTest, DamagedRecordsAreRefusedWithNothingMade) {
    Populate();
    const Bytes good = NodeRecord(*battle->lists.formationNodes[1]);
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    // Occupies id 1, leaving the record's own id 2 free. An undamaged record would thus find its
    // id available, and each refusal below comes from the damage.
    auto* holder = new FormationNode();  // takes id 1
    // identity 3, name flag 1, id 2, type 2, number, remote, headcount 2,
    // parent 4, headquarters 4, then the member count.
    const std::size_t idAt = 4, membersAt = 4 + 2 + 2 + 1 + 1 + 2 + 4 + 4;
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // In the first byte 0x80 gives side 2, and 0x49 is side 1 (0x40) with nation 9. Two-byte
    // values are stored low byte first: FF FF is -1 and 00 40 is 16384 members, far more than the
    // record holds.
    const Case cases[] = {
        {"side 2", 0, {0x80}},
        {"nation 9", 0, {0x49}},
        {"an id another node holds", idAt, {1, 0}},
        {"a negative member count", membersAt, {0xFF, 0xFF}},
        {"a member count past the end", membersAt, {0x00, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the damage does not add up.
        Bytes bytes = good;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) bytes[c.at + i] = c.bytes[i];
        EXPECT_EQ(FormationNode::ReadSaved(*ExactCopy(bytes), 52), nullptr);
    }
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_EQ(FormationNode::ReadSaved(*ExactCopy(Bytes(good.begin(), good.begin() + cut)), 52), nullptr);
    }
    // Refused records must leave no half-made node behind, either in the battle's list or under id
    // 2.
    EXPECT_EQ(battle->lists.formationNodes.Size(), 1u);
    EXPECT_EQ(ResolveFormationNodeRef(1), holder);
    EXPECT_EQ(ResolveFormationNodeRef(2), nullptr);
}

}  // namespace
