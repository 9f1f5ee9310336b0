#include "unit/FormationNode.h"

#include <algorithm>

#include "battle/Battle.h"
#include "unit/FormationTypes.h"

FormationNode::FormationNode() : FormationNodeIdEntry(this) {
    if (gBattle != nullptr) gBattle->AddFormationNode(this);
}

// The node's state record joins with the command tree.
void FormationNode::ReplicationTick() {}

std::int32_t FormationNode::EchelonClass() const {
    if (formationType < 0 || formationType >= kFormationTypeCount) return 0;
    return kFormationTypes[formationType].echelonClass;
}

void FormationNode::Reevaluate() {}

void FormationNode::AddMember(Unit* unit) {
    if (unit != nullptr && std::find(members.begin(), members.end(), unit) == members.end()) members.push_back(unit);
}

void FormationNode::GetName(std::string& out, std::int32_t /*style*/) const { out = customName; }
