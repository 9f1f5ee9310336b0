/*
 * Stores and restores force trees, and keeps the registry that finds a node by its id.
 * ReadForceNodeList drives ForceTreeReader, which goes down the stream depth first and fills nodes
 * that are still unregistered; ids enter the registry and move the counter only after the whole
 * tree was taken. Write and WriteForceNodeList call each other to put out the same fields in the
 * same order, so a change to one side needs its match on the other. The registry holds plain
 * pointers: the lists own the nodes, and a node's destructor removes its entry.
 */
#include "unit/ForceNode.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "combat/AircraftLoadouts.h"
#include "combat/BatteryTypes.h"
#include "combat/IedKinds.h"
#include "platform/Stream.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "unit/SquadTypes.h"
#include "unit/TeamTypes.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The registered nodes by id, and the id the next new node takes.
std::map<std::int32_t, ForceNode*> gForceNodes;
std::int32_t gNextForceNodeId = 1;

// Flags, kind, number and extra count take 16 bits, the attributes 22, the zero bit and load
// transport 2, the branch 5 and the three groups 9: 54 of 56 bits. With a 4-bit number 53 are
// used, and the group keeps its size.
constexpr std::uint32_t kBitGroupBytes = 7;
// The number takes 5 bits from this version on, 4 before.
constexpr std::int32_t kFiveBitNumberVersion = 21;
// Up to this version the stored service branch is replaced by the parent's.
constexpr std::int32_t kLastInheritedBranchVersion = 49;

// Formations, batteries and aircraft have no location of their own.
bool HasOwnLocation(std::int32_t kind) {
    return kind != ForceNodeKind::kFormation && kind != ForceNodeKind::kBattery &&
           kind != ForceNodeKind::kAircraft;
}

// The row of the kind's type table with the stored id (the table's row 1
// when none has it); a kind without a table keeps the value.
std::int32_t RowOfStoredType(std::int32_t kind, std::int32_t stored) {
    switch (kind) {
        case ForceNodeKind::kFormation: return FindFormationTypeRow(stored);
        case ForceNodeKind::kSquad: return FindSquadTypeByCode(stored);
        case ForceNodeKind::kTeam: return FindTeamTypeByCode(stored);
        case ForceNodeKind::kVehicle: return FindVehicleTypeRow(stored);
        case ForceNodeKind::kIed: return IedKindFromId(stored);
        case ForceNodeKind::kBattery: return FindBatteryTypeRow(stored);
        case ForceNodeKind::kAircraft: return FindAircraftLoadoutRow(stored);
        default: return stored;
    }
}

// Goes the other way from RowOfStoredType, so both switches must name the same kinds; pool choices
// and minefields pass through unchanged in both.
std::int32_t StoredIdOfType(std::int32_t kind, std::int32_t row) {
    switch (kind) {
        case ForceNodeKind::kFormation: return FormationTypeId(row);
        case ForceNodeKind::kSquad: return SquadTypeCode(row);
        case ForceNodeKind::kTeam: return TeamTypeCode(row);
        case ForceNodeKind::kVehicle: return VehicleTypeStoredId(row);
        case ForceNodeKind::kIed: return IedKindId(row);
        case ForceNodeKind::kBattery: return BatteryTypeId(row);
        case ForceNodeKind::kAircraft: return AircraftLoadoutId(row);
        default: return row;
    }
}

// A value or its roll marker, which the node keeps until it is made
// (UnitAttributes::RollMarkers): every fitness and leadership the bits hold.
bool AttributesInRange(const UnitAttributes& a) {
    // The fields come from unsigned bits, so only the upper ends need a test: experience 6 is the
    // marker and passes, 7 is refused; supply 5 passes, 6 is refused.
    return a.experience <= UnitAttributes::kRollExperience && a.motivation <= UnitAttributes::kRollMotivation &&
           a.headcount <= 5 && a.supply <= UnitAttributes::kRollSupply;
}

// Serves one list read: ids_ gathers across the recursion, and its node pointers hold only while
// the tree being read lives, so they must not be used after a refusal.
class ForceTreeReader {
public:
    ForceTreeReader(Stream& stream, std::int32_t version) : stream_(stream), version_(version) {}

    ForceListResult ReadList(ForceNodeList& out, ForceNode* parent, bool inheritedDisabled, int depth) {
        std::uint32_t count = 0;
        if (!stream_.ReadU32(count)) return ForceListResult::kShort;
        // Dividing keeps the test from overflowing, as count times the node size could. With 60
        // bytes left, 60 / 25 gives 2, so a count of 3 is refused before reserve sees it.
        if (count > stream_.Remaining() / ForceNode::kSmallestStoredBytes) return ForceListResult::kBadCount;
        // Top nodes have depth 0, so a node at depth 16 may exist but must have a child count of
        // 0.
        if (count > 0 && depth > ForceNode::kMaxDepth) return ForceListResult::kTooDeep;
        out.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The node is on the heap before its children are read, so the addresses kept in
            // parent and ids_ stay valid when the pointer moves into the list.
            auto node = std::make_unique<ForceNode>();
            node->parent = parent;
            const ForceListResult result = ReadNode(*node, inheritedDisabled, depth);
            if (result != ForceListResult::kOk) return result;
            out.push_back(std::move(node));
        }
        return ForceListResult::kOk;
    }

    // The ids read, to register once the whole list was taken.
    const std::vector<std::pair<ForceNode*, std::int32_t>>& Ids() const { return ids_; }

private:
    ForceListResult ReadNode(ForceNode& node, bool inheritedDisabled, int depth) {
        std::int32_t storedId = 0;
        if (!stream_.ReadI32(storedId)) return ForceListResult::kShort;
        // The largest value is refused because the counter is later raised to id + 1, which would
        // overflow.
        if (storedId < 0 || storedId == std::numeric_limits<std::int32_t>::max()) return ForceListResult::kBadId;
        // The id waits in ids_ while node.id stays -1, so a node destroyed on refusal leaves the
        // registry alone. A stored 0 leaves the node without an id.
        if (storedId != 0) ids_.emplace_back(&node, storedId);

        if (!stream_.LoadBits(kBitGroupBytes)) return ForceListResult::kShort;
        node.disabled = stream_.ReadBits(1) != 0;
        node.flagB = stream_.ReadBits(1) != 0;
        node.flagC = stream_.ReadBits(1) != 0;
        const bool hasName = stream_.ReadBits(1) != 0;
        const bool hasCrew = stream_.ReadBits(1) != 0;
        node.kind = static_cast<std::int32_t>(stream_.ReadBits(4));
        node.number = static_cast<std::int32_t>(stream_.ReadBits(version_ < kFiveBitNumberVersion ? 4 : 5));
        node.extraLocationCount = static_cast<std::int32_t>(stream_.ReadBits(2));
        UnitAttributes& a = node.attributes;
        a.experience = static_cast<std::int32_t>(stream_.ReadBits(3));
        a.motivation = static_cast<std::int32_t>(stream_.ReadBits(3));
        a.equipmentQuality = static_cast<std::int32_t>(stream_.ReadBits(3));
        a.fitness = static_cast<std::int32_t>(stream_.ReadBits(2));
        a.leadership = static_cast<std::int32_t>(stream_.ReadBits(3)) - 2;
        a.headcount = static_cast<std::int32_t>(stream_.ReadBits(3));
        a.supply = static_cast<std::int32_t>(stream_.ReadBits(3));
        a.purchaseState = static_cast<std::int32_t>(stream_.ReadBits(2));
        stream_.ReadBits(1);
        node.loadTransport = stream_.ReadBits(1) != 0;
        node.serviceBranch = static_cast<std::int32_t>(stream_.ReadBits(5));
        for (std::uint8_t& group : node.groupBytes) group = static_cast<std::uint8_t>(stream_.ReadBits(3));
        // Two bits can hold 3, but extraLocations has two entries; the test must come before the
        // loop that indexes it.
        if (node.extraLocationCount > ForceNode::kMaxExtraLocations || !AttributesInRange(a)) {
            return ForceListResult::kBadValue;
        }

        std::int16_t type = 0;
        if (!stream_.ReadI16(type)) return ForceListResult::kShort;
        node.type = RowOfStoredType(node.kind, type);
        if (hasCrew) {
            std::int16_t crew = 0;
            if (!stream_.ReadI16(crew)) return ForceListResult::kShort;
            node.crewTeamType = FindTeamTypeByCode(crew);
        }
        if (hasName && !stream_.ReadString(node.name)) return ForceListResult::kShort;
        if (!stream_.ReadI32(node.seedA)) return ForceListResult::kShort;
        if (HasOwnLocation(node.kind)) {
            if (!stream_.ReadI32(node.seedB)) return ForceListResult::kShort;
            const ForceListResult result = ReadLocation(node.location, false);
            if (result != ForceListResult::kOk) return result;
        }
        for (std::int32_t i = 0; i < node.extraLocationCount; ++i) {
            const ForceListResult result = ReadLocation(node.extraLocations[i], true);
            if (result != ForceListResult::kOk) return result;
        }
        if (!ReadCampaignRecord(node.campaign)) return ForceListResult::kShort;

        // The parent's branch was itself replaced before its children are read, so a top
        // formation's first branch passes down level by level.
        if (version_ <= kLastInheritedBranchVersion) {
            if (node.parent != nullptr) {
                node.serviceBranch = node.parent->serviceBranch;
            } else if (node.kind == ForceNodeKind::kFormation && node.type >= 0 && node.type < kFormationTypeCount) {
                node.serviceBranch = kFormationTypes[node.type].branches[0];
            }
        }
        if (node.serviceBranch < 0 || node.serviceBranch > kServiceBranchCount) return ForceListResult::kBadValue;
        // What stands under a disabled node takes no part either.
        node.disabled = node.disabled || inheritedDisabled;
        // Children come last, when this node's branch and disabled flag are settled, since both
        // pass down. The flag lands on each descendant, so clearing it later on the parent alone
        // leaves them disabled.
        return ReadList(node.children, &node, node.disabled, depth + 1);
    }

    ForceListResult ReadLocation(EditorLocation& location, bool withSlot) {
        // Testing the size first tells a stream that ended (kShort) from a location that was
        // refused (kBadValue), as the location readers answer only true or false.
        const std::uint32_t needed = EditorLocation::kStoredBytes + (withSlot ? 1u : 0u);
        if (stream_.Remaining() < needed) return ForceListResult::kShort;
        const bool read = withSlot ? location.ReadWithSlot(stream_) : location.Read(stream_);
        return read ? ForceListResult::kOk : ForceListResult::kBadValue;
    }

    bool ReadCampaignRecord(ForceNodeCampaignRecord& record) {
        if (!stream_.ReadI32(record.id)) return false;
        if (record.id == 0) return true;
        std::uint8_t enabled = 0;
        if (!stream_.ReadU8(enabled) || !stream_.ReadI8(record.first) || !stream_.ReadI8(record.second)) {
            return false;
        }
        record.enabled = enabled != 0;
        return stream_.ReadString(record.name);
    }

    Stream& stream_;
    const std::int32_t version_;
    std::vector<std::pair<ForceNode*, std::int32_t>> ids_;
};

}  // namespace

ForceNode::~ForceNode() {
    children.clear();
    if (id > 0) {
        auto at = gForceNodes.find(id);
        // The entry goes only if it points here, so another node registered under the same id
        // stays findable.
        if (at != gForceNodes.end() && at->second == this) gForceNodes.erase(at);
    }
}

ForceNode* ForceNode::FindById(std::int32_t id) {
    if (id == 0 || id == -1) return nullptr;
    auto at = gForceNodes.find(id);
    return at == gForceNodes.end() ? nullptr : at->second;
}

void ForceNode::TakeNextId() {
    id = gNextForceNodeId++;
    gForceNodes[id] = this;
}

void ForceNode::SetLeafByte(std::uint8_t value, std::int32_t which) {
    if (which < 0 || which > 2) return;
    if (children.empty()) {
        groupBytes[which] = value;
        return;
    }
    for (const auto& child : children) child->SetLeafByte(value, which);
}

void ForceNode::Write(Stream& stream) const {
    // A node without an id holds -1 and is stored as 0, which the reader turns back into -1.
    stream.WriteI32(id < 0 ? 0 : id);
    // The same clamped number goes into the bits and drives the loop below, so the reader finds as
    // many locations as announced.
    const std::int32_t extras = std::clamp(extraLocationCount, 0, kMaxExtraLocations);
    stream.WriteBits(disabled ? 1u : 0u, 1);
    stream.WriteBits(flagB ? 1u : 0u, 1);
    stream.WriteBits(flagC ? 1u : 0u, 1);
    // This bit and the next announce the name and crew code written further down, so their
    // conditions must match the ones there.
    stream.WriteBits(name.empty() ? 0u : 1u, 1);
    stream.WriteBits(kind == ForceNodeKind::kVehicle ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(kind), 4);
    // The number takes 5 bits whatever version was read, and the node's own branch follows:
    // reading this back with a version of 49 or less would replace the branches.
    stream.WriteBits(static_cast<std::uint32_t>(number), 5);
    stream.WriteBits(static_cast<std::uint32_t>(extras), 2);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.experience), 3);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.motivation), 3);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.equipmentQuality), 3);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.fitness), 2);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.leadership + 2), 3);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.headcount), 3);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.supply), 3);
    stream.WriteBits(static_cast<std::uint32_t>(attributes.purchaseState), 2);
    stream.WriteBits(0, 1);
    stream.WriteBits(loadTransport ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(serviceBranch), 5);
    for (std::uint8_t group : groupBytes) stream.WriteBits(group, 3);
    stream.WriteBits(0, 2);  // the group's last two bits
    stream.FlushBits();
    stream.WriteI16(static_cast<std::int16_t>(StoredIdOfType(kind, type)));
    if (kind == ForceNodeKind::kVehicle) stream.WriteI16(static_cast<std::int16_t>(TeamTypeCode(crewTeamType)));
    if (!name.empty()) stream.WriteString(name);
    stream.WriteI32(seedA);
    if (HasOwnLocation(kind)) {
        stream.WriteI32(seedB);
        location.Write(stream);
    }
    for (std::int32_t i = 0; i < extras; ++i) extraLocations[i].WriteWithSlot(stream);
    stream.WriteI32(campaign.id);
    if (campaign.id != 0) {
        stream.WriteU8(campaign.enabled ? 1 : 0);
        stream.WriteI8(campaign.first);
        stream.WriteI8(campaign.second);
        stream.WriteString(campaign.name);
    }
    WriteForceNodeList(stream, children);
}

ForceListResult ReadForceNodeList(Stream& stream, ForceNodeList& list, std::int32_t version) {
    // The old nodes go first and free their ids; otherwise reading the same file into its list
    // again would meet its own ids as taken.
    list.clear();
    ForceTreeReader reader(stream, version);
    ForceNodeList read;
    const ForceListResult result = reader.ReadList(read, nullptr, false, 0);
    if (result != ForceListResult::kOk) return result;
    // This pass only tests, against the registry and within the list, so a repeated id in the last
    // node still leaves nothing registered.
    std::set<std::int32_t> seen;
    for (const auto& [node, id] : reader.Ids()) {
        if (ForceNode::FindById(id) != nullptr || !seen.insert(id).second) return ForceListResult::kBadId;
    }
    for (const auto& [node, id] : reader.Ids()) {
        node->id = id;
        gForceNodes[id] = node;
        // With the counter at 1, ids 4, 9 and 2 leave it at 10.
        gNextForceNodeId = std::max(gNextForceNodeId, id + 1);
    }
    // Moving the vector hands over the node pointers, so the addresses just registered and the
    // parent links stay valid.
    list = std::move(read);
    return ForceListResult::kOk;
}

void WriteForceNodeList(Stream& stream, const ForceNodeList& list) {
    stream.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const auto& node : list) node->Write(stream);
}

void ResetForceNodeIds() {
    // With nodes still registered, a restart would hand out ids in use, and TakeNextId would
    // overwrite their entries.
    if (gForceNodes.empty()) gNextForceNodeId = 1;
}

std::int32_t NextForceNodeId() { return gNextForceNodeId; }

bool ForceNode::CanBeMade() const { return kind != ForceNodeKind::kVehicle || IsBuildableVehicleRow(type); }
