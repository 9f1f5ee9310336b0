#include "unit/UnitRecordHooks.h"

#include "battle/IdRegistry.h"
#include "battle/UnitIdentity.h"
#include "platform/Stream.h"
#include "turns/BattleObjectLists.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"

void InstallUnitRecordHooks() {
    BattleRecordHooks& h = gBattleRecordHooks;
    // The node files itself into the battle's list.
    h.formationNodes.write = [](Stream& stream, FormationNode& node) { node.Write(stream); };
    h.formationNodes.readInVersion = &FormationNode::ReadSaved;
    h.formationNodes.resolveIds = [](FormationNode& node) { node.ResolveIds(); };
    h.formationNodes.writeState = [](Stream& stream, FormationNode& node) { node.WriteState(stream); };
    // The side state names existing nodes only.
    h.formationNodes.readState = [](Stream& stream, bool apply) {
        std::int16_t id = 0;
        if (!stream.ReadI16(id) || ResolveFormationNodeRef(id) == nullptr) return false;
        stream.Seek(-2, 1);
        return FormationNode::ReadState(stream, apply);
    };
    h.formationNodes.side = [](FormationNode& node) { return node.identity.side; };
    h.formationNodes.recordSide = [](Stream& stream) -> std::int32_t {
        std::int16_t id = 0;
        if (!stream.ReadI16(id)) return -1;
        stream.Seek(-2, 1);
        const FormationNode* node = ResolveFormationNodeRef(id);
        return node != nullptr ? node->identity.side : -1;
    };
    // Identity, name flag, id, type, number, remote, headcount, parent,
    // headquarters and three empty id lists.
    h.formationNodes.minRecordBytes = UnitIdentity::kStoredBytes + 1 + 2 + 2 + 1 + 1 + 2 + 4 + 4 + 3 * 2;

    h.squads.write = [](Stream& stream, Squad& squad) { squad.Write(stream); };
    // The squad files itself into the battle's lists.
    h.squads.readInVersion = &Squad::ReadSaved;
    h.squads.resolveIds = [](Squad& squad) { squad.ResolveIds(); };
    h.squads.writeState = [](Stream& stream, Squad& squad) { squad.WriteState(stream); };
    h.squads.readState = &Squad::ReadState;
    h.squads.side = [](Squad& squad) { return squad.identity.side; };
    h.squads.recordSide = [](Stream& stream) { return Unit::StateRecordSide(stream, true); };
    h.squads.fromOrderTaker = [](OrderTaker* taker) -> Squad* {
        auto* unit = dynamic_cast<Unit*>(taker);
        return unit != nullptr ? unit->AsSquad() : nullptr;
    };
    // The smaller of the state record (the id, the unit state's 10 bytes and
    // the team count) and the saved record.
    h.squads.minRecordBytes = 2 + 10 + 1;
}
