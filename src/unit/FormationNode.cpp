#include "unit/FormationNode.h"

#include "battle/Battle.h"

FormationNode::FormationNode() : FormationNodeIdEntry(this) {
    if (gBattle != nullptr) gBattle->AddFormationNode(this);
}

// The node's state record joins with the command tree.
void FormationNode::ReplicationTick() {}
