#include "unit/FormationNode.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "platform/MemoryStream.h"
#include "turns/EventPosting.h"
#include "unit/FormationTypes.h"
#include "unit/Unit.h"

namespace {

std::int16_t WireId(std::int32_t id) { return static_cast<std::int16_t>(id == -1 ? 0 : id); }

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

bool FormationNode::ReadState(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    FormationNode* node = ResolveFormationNodeRef(id);
    if (node == nullptr) return true;
    std::int16_t headquartersId = 0;
    std::int16_t count = 0;
    if (!stream.ReadI16(headquartersId) || !stream.ReadI16(count)) return false;
    if (count < 0 || static_cast<std::uint32_t>(count) > stream.Remaining() / 2) return false;
    std::vector<Unit*> found;
    found.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        if (Unit* unit = FindUnitById(stream.ReadI16())) found.push_back(unit);
    }
    node->headquarters = FindUnitById(headquartersId);
    node->members = std::move(found);
    return true;
}

std::int32_t FormationNode::EchelonClass() const {
    if (formationType < 0 || formationType >= kFormationTypeCount) return 0;
    return kFormationTypes[formationType].echelonClass;
}

void FormationNode::Reevaluate() {}

void FormationNode::AddMember(Unit* unit) {
    if (unit != nullptr && std::find(members.begin(), members.end(), unit) == members.end()) members.push_back(unit);
}

void FormationNode::GetName(std::string& out, std::int32_t /*style*/) const { out = customName; }
