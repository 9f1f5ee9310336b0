#pragma once
// A node of a side's formation command tree. Every node enters the battle's
// formation node list when it is made and is deleted with the battle; it
// carries an id of the formation node registry and the timer of its state
// replication to the network peer.
//
// Saved record (no version switches): the identity, the custom name, i16 id
// (-1 as 0), i16 stored id of the formation type, number and remote
// headquarters bytes, i16 headcount, i32 parent id and i32 headquarters unit
// id (0 none), then i16 counts with i16 ids of the members, the child nodes
// and the support assets. The ids stay ids until ResolveIds; one that names
// nothing then is dropped.
//
// Both come from other players' files and messages: every count is checked
// against the bytes left, a taken id or a bad identity refuses the record,
// and nothing is made or changed until the whole record was read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "battle/UnitIdentity.h"

class Stream;
class SupportAsset;
class Unit;

class FormationNode : public FormationNodeIdEntry {
public:
    // A new node under the next id, appended to the battle's list.
    FormationNode();
    ~FormationNode() override;

    // The saved record.
    void Write(Stream& stream) const;
    // A node made from its saved record, registered under its stored id and
    // appended to the battle's list; null, with nothing made, when refused.
    static FormationNode* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The stored ids of a node read from a record back to objects.
    void ResolveIds();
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
    // A record whose id names no node is read through and changes nothing.
    // False, with nothing changed, for a record cut short or a negative
    // count.
    static bool ReadState(Stream& stream) { return ReadState(stream, true); }
    // The same, with apply false only reading the record.
    static bool ReadState(Stream& stream, bool apply);
    // The node's periodic re-evaluation (every 15 s of game time).
    virtual void Reevaluate();

    // The unit that heads it, unless its no-headquarters flag is set.
    Unit* GetHeadquarters() const { return noHeadquarters ? nullptr : headquarters; }
    // Its formation type's echelon class (0 for a type outside the table).
    std::int32_t EchelonClass() const;

    // Appends the unit to the members unless it is one.
    void AddMember(Unit* unit);
    // Sets out to the node's name in a style of the unit names
    // (unit/UnitNames.h): its formation type's name with its number in the
    // customs of its nation and service branch, or its custom name.
    void GetName(std::string& out, std::int32_t style) const;

    GameTimer replicationTimer;
    // The units of the node, in order (views).
    std::vector<Unit*> members;
    FormationNode* parent = nullptr;
    Unit* headquarters = nullptr;
    // Row of kFormationTypes.
    std::int32_t formationType = 0;
    // Remote headquarters: the node has no headquarters unit of its own on
    // the map.
    bool noHeadquarters = false;
    // The side whose command tree it belongs to, the nation it fights as
    // and its computer group (its reinforcement group is always 0).
    UnitIdentity identity;
    // The name the scenario gave the node (empty for none).
    std::string customName;
    // Its number for its name (0 to 255) and the soldiers counted into it.
    std::int32_t number = 0;
    std::int32_t headcount = 0;
    std::vector<FormationNode*> children;
    // The artillery batteries and aircraft attached to it.
    std::vector<SupportAsset*> supportAssets;

private:
    struct FromRecord {};
    FormationNode(FromRecord);
    // The ids of a node read from a record, until ResolveIds.
    struct StoredLinks {
        std::int32_t parent = 0;
        std::int32_t headquarters = 0;
        std::vector<std::int16_t> members, children, supportAssets;
    };
    std::unique_ptr<StoredLinks> storedLinks_;
};
