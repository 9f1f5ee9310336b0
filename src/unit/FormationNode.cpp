#include "unit/FormationNode.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/SupportAsset.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "turns/EventPosting.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "unit/Unit.h"
#include "unit/UnitNames.h"

namespace {

std::int16_t WireId(std::int32_t id) { return static_cast<std::int16_t>(id == -1 ? 0 : id); }

// An i16 count and that many i16 ids; false when cut short or the count is
// negative or more than the bytes left hold.
bool ReadIdList(Stream& stream, std::vector<std::int16_t>& ids) {
    std::int16_t count = 0;
    if (!stream.ReadI16(count) || count < 0 || static_cast<std::uint32_t>(count) > stream.Remaining() / 2) {
        return false;
    }
    ids.resize(static_cast<std::size_t>(count));
    for (std::int16_t& id : ids) {
        if (!stream.ReadI16(id)) return false;
    }
    return true;
}

template <class T>
void WriteIdList(Stream& stream, const std::vector<T*>& objects) {
    stream.WriteI16(static_cast<std::int16_t>(objects.size()));
    for (const T* object : objects) stream.WriteI16(WireId(object != nullptr ? object->Id() : -1));
}

// The objects the ids name, in order; ids that name nothing are left out.
template <class T, class Find>
std::vector<T*> Resolved(const std::vector<std::int16_t>& ids, Find find) {
    std::vector<T*> objects;
    for (std::int16_t id : ids) {
        if (T* object = find(id)) objects.push_back(object);
    }
    return objects;
}

}  // namespace

FormationNode::FormationNode() : FormationNodeIdEntry(this) {
    replicationTimer.Start(kReplicationMs);
    if (gBattle != nullptr) gBattle->AddFormationNode(this);
}

FormationNode::FormationNode(std::int32_t side, std::int32_t nation, std::int32_t serviceBranch,
                             std::int32_t type, std::int32_t nodeNumber, const std::string& name,
                             std::int32_t aiGroup, bool remoteHeadquarters)
    : FormationNodeIdEntry(this) {
    identity.side = side;
    identity.nation = nation;
    identity.serviceBranch = serviceBranch;
    identity.reinforcementGroup = 0;
    identity.aiGroup = static_cast<std::int8_t>(aiGroup);
    formationType = type;
    number = nodeNumber;
    if (!name.empty()) customName = name;
    noHeadquarters = remoteHeadquarters;
    if (gBattle != nullptr) gBattle->AddFormationNode(this);
    replicationTimer.StartRandomPhase(kReplicationMs);
}

void FormationNode::ReplicationTick() {
    BattleHost* host = GetBattleHost();
    if (host == nullptr || host->PlayMode() != PhasePlayMode::kNetwork || !replicationTimer.IsDue()) return;
    if (Battle::RecordsEvents()) {
        auto state = std::make_unique<MemoryStream>(kStateBytes);
        WriteState(*state);
        state->CutAndRewind();
        PostFormationStateEvent(Id(), GameTimeNow(), std::move(state));
    }
    replicationTimer.Restart(true);
}

void FormationNode::WriteState(Stream& stream) const {
    stream.WriteI16(WireId(Id()));
    stream.WriteI16(headquarters != nullptr ? WireId(headquarters->Id()) : 0);
    stream.WriteI16(static_cast<std::int16_t>(std::min<std::size_t>(members.size(), INT16_MAX)));
    std::size_t written = 0;
    for (const Unit* unit : members) {
        if (written++ == INT16_MAX) break;
        stream.WriteI16(unit != nullptr ? WireId(unit->Id()) : 0);
    }
}

bool FormationNode::ReadState(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    // A record for a node that is gone is read through all the same, so the
    // records after it in a side state stay in step.
    FormationNode* node = ResolveFormationNodeRef(id);
    std::int16_t headquartersId = 0;
    std::int16_t count = 0;
    if (!stream.ReadI16(headquartersId) || !stream.ReadI16(count)) return false;
    if (count < 0 || static_cast<std::uint32_t>(count) > stream.Remaining() / 2) return false;
    std::vector<Unit*> found;
    found.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        if (Unit* unit = FindUnitById(stream.ReadI16())) found.push_back(unit);
    }
    if (!apply || node == nullptr) return true;
    // A node commands units of its own side only.
    Unit* newHeadquarters = FindUnitById(headquartersId);
    const auto foreign = [node](const Unit* unit) { return unit->identity.side != node->identity.side; };
    if ((newHeadquarters != nullptr && foreign(newHeadquarters)) || std::any_of(found.begin(), found.end(), foreign)) {
        return true;
    }
    node->headquarters = newHeadquarters;
    node->members = std::move(found);
    return true;
}

FormationNode::FormationNode(FromRecord) {
    // The record keeps no timer: a read node waits one period from now (no
    // draws), so it does not replicate at every step to catch up.
    replicationTimer.Start(kReplicationMs);
    if (gBattle != nullptr) gBattle->AddFormationNode(this);
}

FormationNode::~FormationNode() {
    Unregister();
    gFormationNodeRegistry.ResetCounterIfEmpty();
}

void FormationNode::Write(Stream& stream) const {
    identity.Write(stream);
    WriteCustomName(stream, customName);
    stream.WriteI16(WireId(Id()));
    stream.WriteI16(static_cast<std::int16_t>(FormationTypeId(formationType)));
    stream.WriteU8(static_cast<std::uint8_t>(number));
    stream.WriteU8(noHeadquarters ? 1 : 0);
    stream.WriteI16(static_cast<std::int16_t>(headcount));
    stream.WriteI32(parent != nullptr ? WireId(parent->Id()) : 0);
    stream.WriteI32(headquarters != nullptr ? WireId(headquarters->Id()) : 0);
    WriteIdList(stream, members);
    WriteIdList(stream, children);
    WriteIdList(stream, supportAssets);
}

FormationNode* FormationNode::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    UnitIdentity identity;
    std::string name;
    std::int16_t id = 0, type = 0, headcount = 0;
    std::uint8_t number = 0, remote = 0;
    auto links = std::make_unique<StoredLinks>();
    if (!identity.Read(stream, fileVersion, kNationalityCount) || !ReadCustomName(stream, name) ||
        !stream.ReadI16(id) || !stream.ReadI16(type) || !stream.ReadU8(number) || !stream.ReadU8(remote) ||
        !stream.ReadI16(headcount) || !stream.ReadI32(links->parent) || !stream.ReadI32(links->headquarters) ||
        !ReadIdList(stream, links->members) || !ReadIdList(stream, links->children) ||
        !ReadIdList(stream, links->supportAssets)) {
        return nullptr;
    }
    if (id != 0 && !gFormationNodeRegistry.AcceptsStoredId(id)) return nullptr;
    // A node may not be its own ancestor: the chain of the nodes read so far
    // must not lead back to it (a cycle is refused when its last node is
    // read).
    if (id != 0 && ChainReaches(links->parent, id)) return nullptr;
    auto* node = new FormationNode(FromRecord{});
    if (id != 0) node->RegisterStored(node, id);
    node->identity = identity;
    node->customName = std::move(name);
    node->formationType = FindFormationTypeRow(type);
    node->number = number;
    node->noHeadquarters = remote != 0;
    node->headcount = headcount;
    node->storedLinks_ = std::move(links);
    return node;
}

bool FormationNode::ChainReaches(std::int32_t id, std::int32_t storedId) {
    // Each step goes to another registered node, so a chain longer than the
    // registry holds nodes has come round a cycle of nodes read before.
    for (std::size_t steps = 0; id != 0 && steps <= gFormationNodeRegistry.Size(); ++steps) {
        if (id == storedId) return true;
        const FormationNode* node = ResolveFormationNodeRef(id);
        if (node == nullptr) return false;
        if (node->storedLinks_ != nullptr) {
            id = node->storedLinks_->parent;
        } else {
            id = node->parent != nullptr ? node->parent->Id() : 0;
        }
    }
    return id != 0;
}

void FormationNode::ResolveIds() {
    if (storedLinks_ == nullptr) return;
    const StoredLinks& links = *storedLinks_;
    parent = ResolveFormationNodeRef(links.parent);
    headquarters = FindUnitById(links.headquarters);
    members = Resolved<Unit>(links.members, FindUnitById);
    children = Resolved<FormationNode>(links.children, ResolveFormationNodeRef);
    supportAssets = Resolved<SupportAsset>(links.supportAssets, FindSupportAssetById);
    storedLinks_.reset();
}

std::int32_t FormationNode::EchelonClass() const { return FormationEchelonClass(formationType); }

void FormationNode::GetName(std::string& out, std::int32_t style) const {
    out.clear();
    BuildFormationName(formationType, out, style, number, customName, identity.nation, identity.serviceBranch);
}
