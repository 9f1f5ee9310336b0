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
    if (gBattle != nullptr) gBattle->AddFormationNode(this);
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
    if (apply && node != nullptr) {
        node->headquarters = FindUnitById(headquartersId);
        node->members = std::move(found);
    }
    return true;
}

FormationNode::FormationNode(FromRecord) {
    if (gBattle != nullptr) gBattle->AddFormationNode(this);
}

FormationNode::~FormationNode() = default;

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

std::int32_t FormationNode::EchelonClass() const {
    if (formationType < 0 || formationType >= kFormationTypeCount) return 0;
    return kFormationTypes[formationType].echelonClass;
}

void FormationNode::Reevaluate() {}

void FormationNode::AddMember(Unit* unit) {
    if (unit != nullptr && std::find(members.begin(), members.end(), unit) == members.end()) members.push_back(unit);
}

void FormationNode::GetName(std::string& out, std::int32_t style) const {
    out.clear();
    BuildFormationName(formationType, out, style, number, customName, identity.nation, identity.serviceBranch);
}
