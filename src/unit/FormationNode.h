#pragma once
// A node of a side's formation command tree. Every node enters the battle's
// formation node list when it is made and is deleted with the battle; it
// carries an id of the formation node registry and the timer of its state
// replication to the network peer.
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"

class FormationNode : public FormationNodeIdEntry {
public:
    // A new node under the next id, appended to the battle's list.
    FormationNode();
    ~FormationNode() override = default;

    // On a network host, when the replication timer is due: the node's
    // state goes to the peer as an event and the timer restarts.
    virtual void ReplicationTick();

    GameTimer replicationTimer;
};
