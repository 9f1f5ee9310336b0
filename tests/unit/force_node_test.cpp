// The force tree's stored form: the bit group, the version switches, the
// type look-ups by stored id, the children and the id registry, and the
// refusal of damaged trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/MemoryStream.h"
#include "unit/ForceNode.h"
#include "unit/FormationTypes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in the stored form of a node.
constexpr std::size_t kGroupAt = 4;
// The id takes 4 bytes and the bit group 7, so the type starts at 4 + 7 = 11. Offsets count from
// the start of the node; the first node of a list lies 4 bytes further on, behind the list count.
constexpr std::size_t kTypeAt = 11;

// Gives the bytes of the list as stored. They are copied out because the stream's buffer goes when
// the function returns.
Bytes Written(const ForceNodeList& list) {
    MemoryStream stream;
    WriteForceNodeList(stream, list);
    stream.CutAndRewind();
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

// Reads from an exact-size copy, so that a read past the end shows.
ForceListResult Read(const Bytes& bytes, ForceNodeList& list, std::int32_t version = 52) {
    MemoryStream stream(static_cast<std::uint32_t>(bytes.size()));
    // An empty vector may have a null data pointer, so nothing is written for it. The truncation
    // test relies on this when it cuts at 0.
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position at the end, so without this the reader would start past all the
    // data.
    stream.Seek(0, 0);
    return ReadForceNodeList(stream, list, version);
}

// Sets `width` bits of the node's bit group starting at bit `bit`.
void SetGroupBits(Bytes& bytes, std::size_t nodeAt, int bit, int width, std::uint32_t value) {
    // Goes from the value's highest bit down, with bit 0 of the group being 0x80 of its first
    // byte. Bit 14, width 2, value 3 touches the group's second byte with masks 0x02 and 0x01.
    for (int i = 0; i < width; ++i) {
        const std::size_t at = nodeAt + kGroupAt + static_cast<std::size_t>(bit + i) / 8;
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> ((bit + i) % 8));
        const bool set = ((value >> (width - 1 - i)) & 1u) != 0;
        // Clears as well as sets, so the old field is fully replaced while its neighbours in the
        // same byte keep their bits.
        bytes[at] = static_cast<std::uint8_t>(set ? (bytes[at] | mask) : (bytes[at] & ~mask));
    }
}

// Stores the low byte first, as the file does: 9999, or 0x270F, becomes 0x0F then 0x27. A negative
// value keeps its two's complement form, so -7 becomes 0xF9, 0xFF.
void PutI16(Bytes& bytes, std::size_t at, std::int16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// An `id` of 0 stands for none and becomes -1, the value of a node without an id. A given id is
// only set in the field and not registered, so it cannot clash with the same id when the list is
// read back.
std::unique_ptr<ForceNode> Node(std::int32_t kind, std::int32_t type, std::int32_t id = 0) {
    auto node = std::make_unique<ForceNode>();
    node->kind = kind;
    node->type = type;
    node->id = id == 0 ? -1 : id;
    return node;
}

// Facing and `hidden` get fixed non-zero values, so a reader that dropped either would fail the
// comparisons of whole locations.
EditorLocation Place(std::int32_t kind, float x, float y, std::int32_t storey, std::uint8_t slot = 0) {
    EditorLocation location;
    location.kind = kind;
    location.facing = 1.25f;
    location.x = x;
    location.y = y;
    location.storey = storey;
    location.hidden = true;
    location.slot = slot;
    return location;
}

// Keeps the formation table and the id registry, which outlive any one test, from carrying over
// into the next. The lists are local to the test bodies, so their nodes are gone before `TearDown`
// resets the ids.
class ForceNodeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFormationTypes(); }
    void TearDown() override {
        ResetFormationTypes();
        ResetForceNodeIds();
    }

    // A company: a formation over a vehicle with its crew, a squad with two
    // teams taken out, a named hidden team, a minefield, an IED, a battery
    // and an aircraft; ids are not registered (they are written as ids).
    static ForceNodeList Company() {
        // Row 200 is used throughout: the service branch test relies on its own branch being 1.
        auto company = Node(ForceNodeKind::kFormation, 200, 31);
        company->name = "Able";
        company->serviceBranch = 1;
        company->number = 19;
        company->loadTransport = true;
        company->campaign = ForceNodeCampaignRecord{7, false, 0, -3, 4, "veterans"};
        company->groupBytes[0] = 3;
        auto vehicle = Node(ForceNodeKind::kVehicle, 2, 32);
        vehicle->crewTeamType = 3;
        vehicle->flagB = true;
        // The extremes matter here: leadership -2 is the lowest value, and it must survive being
        // packed into bits that hold no sign.
        vehicle->attributes = UnitAttributes{5, 4, 7, 2, -2, 5, 4, 3};
        vehicle->location = Place(0, 812.5f, -40.0f, 0);
        vehicle->extraLocationCount = 1;
        vehicle->extraLocations[0] = Place(3, 813.0f, -41.0f, 0, 0);
        vehicle->seedA = -5;
        vehicle->seedB = 1234567;
        auto squad = Node(ForceNodeKind::kSquad, 3, 33);
        // Storey 32 and the slots 2 and 4 below check that larger values than 0 and 1 come
        // through.
        squad->location = Place(2, 0.0f, 0.0f, 32);
        squad->extraLocationCount = 2;
        squad->extraLocations[0] = Place(1, 5.0f, 6.0f, 2, 2);
        squad->extraLocations[1] = Place(0, 7.0f, 8.0f, 0, 4);
        auto team = Node(ForceNodeKind::kTeam, 456);
        team->name = "Snipers";
        team->location = Place(0, 1.0f, 2.0f, 0);
        team->attributes.leadership = 2;
        auto mines = Node(ForceNodeKind::kMinefield, 4);
        auto ied = Node(ForceNodeKind::kIed, 11);
        auto battery = Node(ForceNodeKind::kBattery, 4);
        auto aircraft = Node(ForceNodeKind::kAircraft, 5);
        aircraft->groupBytes[2] = 6;
        company->children.push_back(std::move(vehicle));
        company->children.push_back(std::move(squad));
        company->children.push_back(std::move(team));
        company->children.push_back(std::move(mines));
        company->children.push_back(std::move(ied));
        company->children.push_back(std::move(battery));
        company->children.push_back(std::move(aircraft));
        // The links are set only after all children are in, and before the company moves into the
        // list. Moving the owning pointer does not move the node, so they stay right.
        for (auto& child : company->children) child->parent = company.get();
        ForceNodeList list;
        list.push_back(std::move(company));
        return list;
    }
};

// Checks the fields by name first, so that a failure says which one was lost, then compares the
// bytes of a second writing.
TEST_F(ForceNodeTest, ATreeReadsBackFieldForFieldAndWritesTheSameBytes) {
    const Bytes bytes = Written(Company());
    ForceNodeList read;
    ASSERT_EQ(Read(bytes, read), ForceListResult::kOk);
    ASSERT_EQ(read.size(), 1u);
    const ForceNode& company = *read[0];
    EXPECT_EQ(company.name, "Able");
    EXPECT_EQ(company.type, 200);
    EXPECT_EQ(company.number, 19);
    EXPECT_TRUE(company.loadTransport);
    EXPECT_EQ(company.campaign, (ForceNodeCampaignRecord{7, false, 0, -3, 4, "veterans"}));
    EXPECT_EQ(company.groupBytes[0], 3);
    ASSERT_EQ(company.children.size(), 7u);
    const ForceNode& vehicle = *company.children[0];
    // The parent link is not a value from the file: the reader has to set it to the new company,
    // not the one that was written.
    EXPECT_EQ(vehicle.parent, &company);
    EXPECT_EQ(vehicle.type, 2);
    EXPECT_EQ(vehicle.crewTeamType, 3);
    EXPECT_TRUE(vehicle.flagB);
    EXPECT_EQ(vehicle.attributes, (UnitAttributes{5, 4, 7, 2, -2, 5, 4, 3}));
    EXPECT_EQ(vehicle.location, Place(0, 812.5f, -40.0f, 0));
    EXPECT_EQ(vehicle.extraLocationCount, 1);
    EXPECT_EQ(vehicle.extraLocations[0], Place(3, 813.0f, -41.0f, 0, 0));
    EXPECT_EQ(vehicle.seedA, -5);
    EXPECT_EQ(vehicle.seedB, 1234567);
    const ForceNode& squad = *company.children[1];
    EXPECT_EQ(squad.type, 3);
    EXPECT_EQ(squad.location.storey, 32);
    EXPECT_EQ(squad.extraLocations[1], Place(0, 7.0f, 8.0f, 0, 4));
    EXPECT_EQ(company.children[2]->type, 456);
    EXPECT_EQ(company.children[2]->name, "Snipers");
    EXPECT_EQ(company.children[2]->attributes.leadership, 2);
    EXPECT_EQ(company.children[3]->type, 4);
    EXPECT_EQ(company.children[4]->type, 11);
    EXPECT_EQ(company.children[5]->type, 4);
    EXPECT_EQ(company.children[6]->type, 5);
    EXPECT_EQ(company.children[6]->groupBytes[2], 6);
    // Catches any stored field the checks above do not name, since a value lost in reading would
    // change the second writing.
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(ForceNodeTest, TypesAreStoredAsTheirTablesIds) {
    // `row` is the index a node holds in memory and `stored` the number in the file. They differ
    // for most tables, such as formation row 5 stored as 3. The minefield, IED and pool choice
    // cases have the same number for both.
    const struct {
        std::int32_t kind, row;
        std::int16_t stored;
    } cases[] = {
        {ForceNodeKind::kFormation, 5, 3},  {ForceNodeKind::kFormation, 320, 164},
        {ForceNodeKind::kVehicle, 1, 37},   {ForceNodeKind::kVehicle, 29, 57},
        {ForceNodeKind::kSquad, 3, 39},     {ForceNodeKind::kTeam, 456, 198},
        {ForceNodeKind::kIed, 12, 12},      {ForceNodeKind::kBattery, 1, 19},
        {ForceNodeKind::kAircraft, 55, 62}, {ForceNodeKind::kMinefield, 9, 9},
        {ForceNodeKind::kPoolChoice, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " row " << c.row);
        ForceNodeList list;
        list.push_back(Node(c.kind, c.row));
        const Bytes bytes = Written(list);
        // Joins the two bytes low first, with 4 skipping the list count. The cast back to 16 bits
        // restores the sign.
        EXPECT_EQ(static_cast<std::int16_t>(bytes[4 + kTypeAt] | (bytes[4 + kTypeAt + 1] << 8)), c.stored);
        ForceNodeList read;
        ASSERT_EQ(Read(bytes, read), ForceListResult::kOk);
        EXPECT_EQ(read[0]->type, c.row);
    }
}

TEST_F(ForceNodeTest, AStoredIdNoRowHasReadsAsTheDefaultRow) {
    // Vehicle id 0 is the case to note: it belongs to row 0 and must be found there, while ids
    // such as 9999 fall back to row 1. Aircraft id 1 also gives row 1, but by the fallback and not
    // as a match.
    const struct {
        std::int32_t kind;
        std::int16_t stored;
        std::int32_t row;
    } cases[] = {
        {ForceNodeKind::kVehicle, 9999, 1}, {ForceNodeKind::kVehicle, 0, 0},   {ForceNodeKind::kTeam, 999, 1},
        {ForceNodeKind::kSquad, -7, 1},     {ForceNodeKind::kFormation, 77, 1}, {ForceNodeKind::kIed, 13, 1},
        {ForceNodeKind::kBattery, 20, 1},   {ForceNodeKind::kAircraft, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.stored);
        ForceNodeList list;
        list.push_back(Node(c.kind, 1));
        Bytes bytes = Written(list);
        // The bad id is patched into the bytes because writing goes through a table row and so
        // cannot produce it.
        PutI16(bytes, 4 + kTypeAt, c.stored);
        ForceNodeList read;
        ASSERT_EQ(Read(bytes, read), ForceListResult::kOk);
        EXPECT_EQ(read[0]->type, c.row);
    }
}

// Pins the exact bits, which a round trip alone would not: a writer and reader that agreed on a
// wrong order would still pass there.
TEST_F(ForceNodeTest, TheBitGroupPacksItsFieldsMostSignificantFirst) {
    auto node = Node(ForceNodeKind::kFormation, 1);
    node->disabled = true;
    node->flagC = true;
    node->number = 19;
    node->attributes = UnitAttributes{3, 5, 7, 2, 1, 5, 4, 3};
    node->loadTransport = true;
    node->serviceBranch = 4;
    node->groupBytes[0] = 6;
    node->groupBytes[1] = 1;
    node->groupBytes[2] = 5;
    ForceNodeList list;
    list.push_back(std::move(node));
    const Bytes bytes = Written(list);
    const Bytes group(bytes.begin() + 4 + kGroupAt, bytes.begin() + 4 + kGroupAt + 7);
    // The second byte, 0x4C, is 0 10011 00: the number 19 in five bits from bit 9, then no extra
    // locations. 0x77 starts 011 101, experience 3 and motivation 5. 0x26 is 00100 110, branch 4
    // and first group byte 6. 0x34 is 001 101 00, the other two group bytes, 1 and 5, and two zero
    // bits.
    EXPECT_EQ(group, (Bytes{0xA1, 0x4C, 0x77, 0xCE, 0xCD, 0x26, 0x34}));
    // With no name, locations or children to add bytes, the node has the smallest stored size,
    // plus 4 for the list count.
    EXPECT_EQ(bytes.size(), 4u + ForceNode::kSmallestStoredBytes);
}

// A version-20 group is the version-21 group without the number's top bit.
TEST_F(ForceNodeTest, AVersion20FileHoldsTheNumberInFourBits) {
    ForceNodeList list = Company();
    list[0]->children.clear();  // every node of a file has the old group
    // 13 is 01101 in five bits, so dropping the top bit loses nothing. A number above 15 could not
    // be turned into the old form.
    list[0]->number = 13;
    const Bytes current = Written(list);
    std::vector<bool> bits;
    // Spreads the 7 bytes of the group into 56 single bits, highest first, so that one can be
    // taken out of the middle.
    for (int i = 0; i < 56; ++i) bits.push_back(((current[4 + kGroupAt + i / 8] >> (7 - i % 8)) & 1) != 0);
    // Bit 9 is the number's top bit. It must be clear, or removing it would change the number.
    ASSERT_FALSE(bits[9]);
    bits.erase(bits.begin() + 9);
    // Removing a bit moves all later fields up by one place. A zero at the end brings the group
    // back to 56 bits, so everything after it in the file keeps its offset.
    bits.push_back(false);
    Bytes old = current;
    for (int i = 0; i < 56; ++i) {
        std::uint8_t& byte = old[4 + kGroupAt + i / 8];
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (i % 8));
        byte = static_cast<std::uint8_t>(bits[i] ? (byte | mask) : (byte & ~mask));
    }
    ForceNodeList asOld;
    ASSERT_EQ(Read(old, asOld, 20), ForceListResult::kOk);
    EXPECT_EQ(asOld[0]->number, 13);
    // This field and the transport flag lie after the number, so they read correctly only if the
    // reader allows for the shift by one bit.
    EXPECT_EQ(asOld[0]->groupBytes[0], 3);
    EXPECT_TRUE(asOld[0]->loadTransport);
    // Written again, the node takes the current form, whatever version it was read from.
    EXPECT_EQ(Written(asOld), current);
    // Frees id 31. While the first node still held it, the next read would be refused for the id
    // and would prove nothing about the version.
    asOld.clear();
    ForceNodeList asNew;
    // Version 21 expects the five-bit number, so the shifted fields are misread. That may give a
    // value the reader refuses or merely a different node; both are accepted, but not the original
    // bytes.
    if (Read(old, asNew, 21) == ForceListResult::kOk) {
        EXPECT_NE(Written(asNew), current);
    }
}

// Versions 49 and 50 are tested on the same bytes, so only the version passed to the reader can
// make the difference.
TEST_F(ForceNodeTest, UpToVersion49TheServiceBranchComesFromAboveWhateverWasStored) {
    ForceNodeList list = Company();
    list[0]->serviceBranch = 9;  // formation type 200's own branch is 1
    // 7 is neither the company's stored 9 nor the type's 1, so the results show which source each
    // child's branch came from.
    for (auto& child : list[0]->children) child->serviceBranch = 7;
    const Bytes bytes = Written(list);
    ForceNodeList old;
    ASSERT_EQ(Read(bytes, old, 49), ForceListResult::kOk);
    // The stored 9 gives way to the branch of formation type 200, and the children below take that
    // 1 in place of their 7.
    EXPECT_EQ(old[0]->serviceBranch, 1);
    for (const auto& child : old[0]->children) EXPECT_EQ(child->serviceBranch, 1);
    // The nodes of the first read hold ids 31 to 33, and the same ids are about to be read again.
    old.clear();
    ForceNodeList current;
    ASSERT_EQ(Read(bytes, current, 50), ForceListResult::kOk);
    EXPECT_EQ(current[0]->serviceBranch, 9);
    EXPECT_EQ(current[0]->children[2]->serviceBranch, 7);
}

TEST_F(ForceNodeTest, WhatStandsUnderADisabledNodeIsDisabled) {
    ForceNodeList list = Company();
    // Only the company is marked, so the children's flags must come from the node above them.
    list[0]->disabled = true;
    ForceNodeList read;
    ASSERT_EQ(Read(Written(list), read), ForceListResult::kOk);
    for (const auto& child : read[0]->children) EXPECT_TRUE(child->disabled);
}

TEST_F(ForceNodeTest, ReadIdsAreRegisteredUntilTheirNodesGo) {
    {
        ForceNodeList read;
        ASSERT_EQ(Read(Written(Company()), read), ForceListResult::kOk);
        EXPECT_EQ(ForceNode::FindById(31), read[0].get());
        EXPECT_EQ(ForceNode::FindById(33), read[0]->children[1].get());
        EXPECT_EQ(read[0]->children[2]->id, -1);  // stored as 0: no id
        EXPECT_EQ(ForceNode::FindById(0), nullptr);
        EXPECT_EQ(ForceNode::FindById(-1), nullptr);
        // One past the highest id read, 33. Asking does not use the number up: the node below
        // still gets 34.
        EXPECT_EQ(NextForceNodeId(), 34);
        ForceNode fresh;
        fresh.TakeNextId();
        EXPECT_EQ(fresh.id, 34);
        EXPECT_EQ(ForceNode::FindById(34), &fresh);
        // Erasing the entry destroys the vehicle, and its id leaves the registry with it. No
        // separate call is needed.
        read[0]->children.erase(read[0]->children.begin());
        EXPECT_EQ(ForceNode::FindById(32), nullptr);
    }
    // The block has ended, so the whole list is gone and the ids of parent and child alike must no
    // longer be found.
    EXPECT_EQ(ForceNode::FindById(31), nullptr);
    EXPECT_EQ(ForceNode::FindById(33), nullptr);
    ResetForceNodeIds();
    EXPECT_EQ(NextForceNodeId(), 1);
}

TEST_F(ForceNodeTest, LeafBytesReachEveryLeafAndNoInnerNode) {
    ForceNodeList list = Company();
    // The value comes first and the index of the byte second. The call starts at the company and
    // goes down to the nodes without children.
    list[0]->SetLeafByte(5, ForceNode::kComputerGroupByte);
    // Index 3 is past the last group byte and must be ignored. The checks below still expect the 5
    // from the call before.
    list[0]->SetLeafByte(4, 3);  // no such byte
    EXPECT_EQ(list[0]->groupBytes[2], 0);
    // The aircraft started with 6 in this byte, so an existing value is overwritten too.
    for (const auto& child : list[0]->children) EXPECT_EQ(child->groupBytes[2], 5);
}

// Where the company's nodes start in its stored form.
struct CompanyOffsets {
    // The company starts right behind the 4-byte list count. The other two offsets depend on the
    // lengths of the strings and are measured by the test.
    std::size_t company = 4, vehicle = 0, squad = 0;
};

TEST_F(ForceNodeTest, DamagedTreesAreRefusedWholeLeavingNothingRegistered) {
    const Bytes good = Written(Company());
    CompanyOffsets at;
    {
        // Builds the company alone, with the same name and campaign text, as their lengths decide
        // its stored size. A change to either string in `Company` has to be made here too.
        ForceNodeList only;
        only.push_back(Node(ForceNodeKind::kFormation, 200, 31));
        only[0]->name = "Able";
        only[0]->campaign = ForceNodeCampaignRecord{7, false, 0, -3, 4, "veterans"};
        // The count of the children is the last thing in the company, so the size of this list
        // without children is where the first child would start.
        at.vehicle = Written(only).size();  // the first child follows the child count
        ForceNodeList vehicleOnly;
        vehicleOnly.push_back(std::move(Company()[0]->children[0]));
        // The squad follows the vehicle directly. The 4 taken off is the vehicle list's own count,
        // which is not there inside the tree.
        at.squad = at.vehicle + Written(vehicleOnly).size() - 4;
    }
    // Guard the offsets: the vehicle's and the squad's ids sit there.
    ASSERT_EQ(good[at.vehicle], 32);
    ASSERT_EQ(good[at.squad], 33);

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything and get the offsets as
        // an argument.
        void (*damage)(Bytes&, const CompanyOffsets&);
        ForceListResult expected;
    };
    // Counts and ids are stored low byte first, so changing their last byte makes them huge or
    // negative: the list count 1 becomes 0x7F000001. The byte just before the vehicle is the top
    // of the child count. The repeated id turns the squad's 33 into the vehicle's 32.
    const Case cases[] = {
        {"huge list count", [](Bytes& b, const CompanyOffsets&) { b[3] = 0x7F; }, ForceListResult::kBadCount},
        {"huge child count",
         [](Bytes& b, const CompanyOffsets& o) { b[o.vehicle - 1] = 0xFF; }, ForceListResult::kBadCount},
        {"negative id", [](Bytes& b, const CompanyOffsets& o) { b[o.squad + 3] = 0xFF; }, ForceListResult::kBadId},
        {"repeated id", [](Bytes& b, const CompanyOffsets& o) { b[o.squad] = 32; }, ForceListResult::kBadId},
        {"three extra locations",
         [](Bytes& b, const CompanyOffsets& o) { SetGroupBits(b, o.squad, 14, 2, 3); }, ForceListResult::kBadValue},
        // Roll markers (experience 6, supply 5) are kept; past them is refused.
        {"experience 7", [](Bytes& b, const CompanyOffsets& o) { SetGroupBits(b, o.squad, 16, 3, 7); },
         ForceListResult::kBadValue},
        {"motivation 7", [](Bytes& b, const CompanyOffsets& o) { SetGroupBits(b, o.squad, 19, 3, 7); },
         ForceListResult::kBadValue},
        {"headcount 6", [](Bytes& b, const CompanyOffsets& o) { SetGroupBits(b, o.squad, 30, 3, 6); },
         ForceListResult::kBadValue},
        {"supply 6", [](Bytes& b, const CompanyOffsets& o) { SetGroupBits(b, o.squad, 33, 3, 6); },
         ForceListResult::kBadValue},
        {"service branch 16", [](Bytes& b, const CompanyOffsets& o) { SetGroupBits(b, o.vehicle, 40, 5, 16); },
         ForceListResult::kBadValue},
        {"location x not a number",
         [](Bytes& b, const CompanyOffsets& o) {
             // id, group, type, crew, seed A, seed B, then the location's bits and facing
             const std::size_t x = o.vehicle + 4 + 7 + 2 + 2 + 4 + 4 + 1 + 4;
             // The sum above is 28, so x lies 28 bytes into the vehicle. It has to be kept in step
             // with the stored order of the fields.
             const float nan = std::numeric_limits<float>::quiet_NaN();
             std::memcpy(&b[x], &nan, 4);
         },
         ForceListResult::kBadValue},
        {"name past the end",
         [](Bytes& b, const CompanyOffsets& o) {
             // The length takes two bytes at 4 + 7 + 2 = 13. Filling both with 0xFF asks for more
             // text than the file holds.
             b[o.company + 13] = 0xFF;  // the company's name length, after its type
             b[o.company + 14] = 0xFF;
         },
         ForceListResult::kShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so the cases do not add up.
        Bytes bytes = good;
        c.damage(bytes, at);
        ForceNodeList read;
        EXPECT_EQ(Read(bytes, read), c.expected);
        EXPECT_TRUE(read.empty());
        // The company with id 31 comes before the damage in most cases, so this shows that nodes
        // already read leave nothing behind in the registry.
        EXPECT_EQ(ForceNode::FindById(31), nullptr);
        // The counter must not move either: after a refused list, numbering still starts at 1.
        EXPECT_EQ(NextForceNodeId(), 1);
    }
    // Tries every shorter length, from an empty file to one byte missing. Which error comes back
    // depends on where the cut falls, so the test asks only that it is not a success.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        ForceNodeList read;
        EXPECT_NE(Read(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), read),
                  ForceListResult::kOk);
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(ForceNode::FindById(31), nullptr);
    }
}

TEST_F(ForceNodeTest, AnIdAnotherNodeHoldsRefusesTheList) {
    ForceNodeList first;
    first.push_back(Node(ForceNodeKind::kTeam, 1));
    // Takes id 1 and registers it, unlike the `clash` node below, which only carries the number.
    first[0]->TakeNextId();  // id 1
    ForceNodeList read;
    ForceNodeList clash;
    clash.push_back(Node(ForceNodeKind::kTeam, 1, 1));
    EXPECT_EQ(Read(Written(clash), read), ForceListResult::kBadId);
    // The refusal must not disturb the holder: id 1 still leads to the first node and the next
    // free id is still 2.
    EXPECT_EQ(ForceNode::FindById(1), first[0].get());
    EXPECT_EQ(NextForceNodeId(), 2);
}

TEST_F(ForceNodeTest, TreesNestedTooDeeplyAreRefused) {
    // `depth` counts the levels below the top node, so the chain has `depth` + 1 nodes.
    auto nest = [](int depth) {
        ForceNodeList list;
        list.push_back(Node(ForceNodeKind::kFormation, 1));
        ForceNode* at = list[0].get();
        for (int i = 0; i < depth; ++i) {
            at->children.push_back(Node(ForceNodeKind::kFormation, 1));
            // Steps down to the new child, which becomes the parent of the next. Its address is
            // fixed on the heap, whatever the list does.
            at = at->children.back().get();
        }
        return Written(list);
    };
    ForceNodeList read;
    EXPECT_EQ(Read(nest(ForceNode::kMaxDepth), read), ForceListResult::kOk);
    // Emptied so that the last check speaks only of the refused read.
    read.clear();
    // One level more than the limit. Together with the read above, this fixes the limit as
    // inclusive.
    EXPECT_EQ(Read(nest(ForceNode::kMaxDepth + 1), read), ForceListResult::kTooDeep);
    EXPECT_TRUE(read.empty());
}

}  // namespace

namespace {

// A scenario may name any vehicle type; one whose definitions are not filled
// in makes no vehicle and is not counted among the nodes taken.
TEST_F(ForceNodeTest, VehicleNodesOfTypesThatCannotBeBuiltAreRefused) {
    ForceNodeList list;
    list.push_back(Node(ForceNodeKind::kVehicle, 1));
    list.push_back(Node(ForceNodeKind::kVehicle, 10));
    list.push_back(Node(ForceNodeKind::kVehicle, 0));
    list.push_back(Node(ForceNodeKind::kVehicle, 28));
    list.push_back(Node(ForceNodeKind::kTeam, 456));
    // One answer for each node in the order added: vehicle types 10 and 0 cannot be made, while
    // types 1 and 28 and the team can.
    const bool made[] = {true, false, false, true, true};
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->CanBeMade(), made[i]) << i;
    // Two of the five are refused, which leaves 3. They stand before two nodes that can be made,
    // so a refusal must skip that node and not end the run.
    EXPECT_EQ(InstantiateForces(0, list), 3u);
}

}  // namespace
