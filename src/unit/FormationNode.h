#pragma once
// A node of a side's formation command tree. Every node enters the battle's
// formation node list when it is made and is deleted with the battle; it
// carries an id of the formation node registry and the timer of its state
// replication to the network peer.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"

class Stream;
class Unit;

class FormationNode : public FormationNodeIdEntry {
public:
    // A new node under the next id, appended to the battle's list.
    FormationNode();
    ~FormationNode() override = default;

    // In network play, when the replication timer is due: while the battle
    // records events the node's state goes to the peer and the replay as
    // event 83; either way the timer restarts from its due time.
    virtual void ReplicationTick();
    static constexpr std::uint32_t kStateBytes = 1024;
    // The state record: i16 node id (-1 as 0), i16 headquarters unit id
    // (0 none), i16 member count, each member's i16 unit id.
    void WriteState(Stream& stream) const;
    // A state record applied to the node its id names: its headquarters and
    // members become the units the ids name (ids naming none are left out).
    // An id naming no node reads nothing more. False, with nothing changed,
    // for a record cut short or a negative count.
    static bool ReadState(Stream& stream);
    // The node's periodic re-evaluation (every 15 s of game time).
    virtual void Reevaluate();

    // The unit that heads it, unless its no-headquarters flag is set.
    Unit* GetHeadquarters() const { return noHeadquarters ? nullptr : headquarters; }
    // Its formation type's echelon class (0 for a type outside the table).
    std::int32_t EchelonClass() const;

    // Appends the unit to the members unless it is one.
    void AddMember(Unit* unit);
    // The node's name in a style (1 to 4): its own name, until the names
    // made from the formation type, number and nation join with the unit
    // names.
    void GetName(std::string& out, std::int32_t style) const;

    GameTimer replicationTimer;
    // The units of the node, in order (views).
    std::vector<Unit*> members;
    FormationNode* parent = nullptr;
    Unit* headquarters = nullptr;
    // Row of kFormationTypes.
    std::int32_t formationType = 0;
    bool noHeadquarters = false;
    // The side whose command tree it belongs to and the nation it fights
    // as (a row of the nation table).
    std::int32_t side = 0;
    std::int32_t nation = 0;
    // The name the scenario gave the node (empty for none).
    std::string customName;
};
