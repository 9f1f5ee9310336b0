#pragma once
// A node of a side's formation command tree: a platoon, a company, a
// battalion and so on, of a row of kFormationTypes, with a headquarters
// unit, member units, child nodes and attached support assets. Every node
// enters the battle's formation node list when it is made and is deleted
// with the battle; it carries an id of the formation node registry (whose
// counter goes back to 1 when the last node goes) and the timer of its state
// replication to the network peer. Every change of its membership makes
// that timer due at once.
//
// The battle uses the tree for command delays between a unit and a node
// (the sum of the link delays up the two chains to their common node), for
// spreading stress through a formation when a man falls, for strength
// summaries in the interface and for display names.
//
// Saved record (no version switches): the identity, the custom name, i16 id
// (-1 as 0), i16 stored id of the formation type, number and remote
// headquarters bytes, i16 headcount, i32 parent id and i32 headquarters unit
// id (0 none), then i16 counts with i16 ids of the members, the child nodes
// and the support assets. The ids stay ids until ResolveIds; one that names
// nothing then is dropped.
//
// Both come from other players' files and messages: every count is checked
// against the bytes left, a taken id, a bad identity or a parent chain that
// comes back to the node refuses the record (and the file with it), a state
// record naming units of the other side is read through and applied in
// nothing, and nothing is made or changed until the whole record was read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "battle/UnitIdentity.h"

class Soldier;
class Stream;
class SupportAsset;
class Unit;

class FormationNode : public FormationNodeIdEntry {
public:
    static constexpr std::int32_t kReplicationMs = 60000;

    // A new node under the next id, appended to the battle's list; its
    // identity and type are the caller's to fill, and its replication timer
    // waits a whole period.
    FormationNode();
    // A new node of a formation: empty lists, headcount 0, no parent and no
    // headquarters, reinforcement group 0, the custom name when name is not
    // empty; under the next id, appended to the battle's list, the
    // replication timer started at a random phase (two draws).
    FormationNode(std::int32_t side, std::int32_t nation, std::int32_t serviceBranch, std::int32_t formationType,
                  std::int32_t number, const std::string& name, std::int32_t aiGroup, bool remoteHeadquarters);
    ~FormationNode() override;

    // ---- records ----
    // The saved record.
    void Write(Stream& stream) const;
    // A node made from its saved record, registered under its stored id and
    // appended to the battle's list; null, with nothing made, when refused.
    static FormationNode* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The stored ids of a node read from a record back to objects; ids that
    // name nothing are dropped.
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
    // A record whose id names no node, or whose headquarters or members
    // belong to the other side, is read through and changes nothing.
    // False, with nothing changed, for a record cut short or a negative
    // count.
    static bool ReadState(Stream& stream) { return ReadState(stream, true); }
    // The same, with apply false only reading the record.
    static bool ReadState(Stream& stream, bool apply);

    // ---- membership ----
    // Appends the unit to the members unless it is one: nothing else (the
    // structure fix-up after a load).
    void AddMember(Unit* unit);
    // Joins the unit to the members, unless it is one: just after `after`
    // when that is a member, else at the end. The first unit of a node
    // without the remote flag that has neither headquarters nor members
    // becomes its headquarters. With count the headcount rises by all the
    // unit's soldiers.
    void AddUnit(Unit* unit, bool count, Unit* after);
    // The unit leaves the members (and the headquarters when it was that);
    // the headcount stays.
    void RemoveUnit(Unit* unit);
    bool HasUnit(const Unit* unit) const;
    // Moves the node under another parent (null: a top node): nothing when
    // it is the parent already or of the other side; otherwise it leaves
    // its old parent's children and joins the new one's, whose headcount
    // takes this node's with count.
    void SetParent(FormationNode* node, bool count);
    // Leaves the parent's children and has no parent.
    void Detach();
    // Attaches a battery or aircraft (once); the asset records the node
    // itself (SupportAsset::SetHeadquarters).
    void AddSupportAsset(SupportAsset* asset);
    // Appends the members, then each child's units, depth first.
    void CollectUnits(std::vector<Unit*>& list) const;
    // After a load or a replayed turn: a member without a node comes into
    // this one (a team of a squad is left alone); a member of another node
    // is dropped from this one's members.
    void FixMemberLinks();

    // ---- queries ----
    // The unit that heads it, unless its remote-headquarters flag is set.
    Unit* GetHeadquarters() const { return noHeadquarters ? nullptr : headquarters; }
    // The parent's headquarters unit, or null.
    Unit* GetParentHeadquarters() const;
    // Whether its command is in touch: always for a remote headquarters;
    // never without a headquarters unit or with one out of play; always
    // while that unit is a reinforcement not yet arrived; otherwise while
    // any of its command links is above 0.
    bool HeadquartersInContact() const;
    // The senior soldier of the headquarters unit while it is active (the
    // leader without one), else null; lowCommand (when given) takes whether
    // his role's command level is below 4.
    Soldier* GetCommander(bool* lowCommand = nullptr) const;
    // Its formation type's echelon class (0 for a type outside the table).
    std::int32_t EchelonClass() const;
    bool HasEchelonClass3() const { return EchelonClass() == 3; }
    // Sets out to the node's name in a style of the unit names
    // (unit/UnitNames.h): its formation type's name with its number in the
    // customs of its nation and service branch, or its custom name.
    void GetName(std::string& out, std::int32_t style) const;

    // ---- command, strength and stress ----
    // The command delay from the unit (with commanding, its commanding
    // unit: a team's squad) up to this node: 0 for this node's own
    // headquarters, the unit's link delay for another member; else the link
    // delays up the unit's chain of nodes to the first node this node's
    // chain shares, then those of this node's chain up to that node, and 50
    // more when the chains share none.
    std::int32_t CommandDelay(Unit* unit, bool commanding = true) const;
    // The headcount of its living soldiers over its members and children,
    // and the means weighted by it: experience, fatigue and morale 0 to 5
    // (morale state 6 counts as 3), suppression 0 to 100.
    std::int32_t GetStrengthSummary(std::int32_t& experience, std::int32_t& fatigue, std::int32_t& morale,
                                    float& suppression) const;
    // A man of the unit (or of the child node) fell: a node of echelon
    // class 3 to 6 first passes the news up to its parent, then stresses
    // its other units and children: 40 for classes 3 and 4, 5 for class 5,
    // 1 for class 6. A node of another class stops the spreading.
    void SpreadStress(Unit* unit, FormationNode* fromChild);
    static std::int32_t StressForEchelon(std::int32_t echelonClass);
    // Unit::AddStress for every member but the excepted one, then the same
    // for every child but the excepted one and all their units.
    void AddStressToUnits(std::int32_t amount, const Unit* exceptUnit, const FormationNode* exceptChild);
    // On the battle's 15-second formation timer: a node without the remote
    // flag whose headquarters gives no commander takes its first member
    // with a senior soldier as headquarters.
    virtual void ReviewHeadquarters();

    GameTimer replicationTimer;
    // The units of the node, in order (views).
    std::vector<Unit*> members;
    FormationNode* parent = nullptr;
    Unit* headquarters = nullptr;
    // Row of kFormationTypes.
    std::int32_t formationType = 0;
    // Remote headquarters: the node has no headquarters unit of its own on
    // the map. None of its units becomes headquarters by itself, a missing
    // headquarters costs less in command delays and its command is always
    // in touch.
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
    explicit FormationNode(FromRecord);
    // Every membership change asks for replication.
    void MarkChanged();
    // Whether a parent chain read from records that starts at id comes back
    // to the node of storedId.
    static bool ChainReaches(std::int32_t id, std::int32_t storedId);
    // The ids of a node read from a record, until ResolveIds.
    struct StoredLinks {
        std::int32_t parent = 0;
        std::int32_t headquarters = 0;
        std::vector<std::int16_t> members, children, supportAssets;
    };
    std::unique_ptr<StoredLinks> storedLinks_;
};

// The delay of one command link: with no unit 20 for a remote headquarters,
// else 50; 50 for a unit out of play; 0 for a top node's headquarters;
// otherwise by the unit's command links (voice or radio, sight 2, the
// third channel), from 10 for voice in sight with the third channel to 50.
std::int32_t CommandLinkDelay(Unit* unit, bool remote);
