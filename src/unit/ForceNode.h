#pragma once
// A node of a side's force tree as scenarios store it: a formation with its
// subordinate nodes, or a vehicle, squad, team, minefield, IED, battery or
// aircraft with its type, number, attributes and set-up location. Deleting a
// node deletes its children and takes its id out of the node registry.
//
// Stored form of one node:
//   i32 id (0 for a node without one);
//   a 7-byte bit group, most significant bit first: disabled, flag B,
//   flag C, has name, has crew team type (1 bit each); kind (4); number (5,
//   4 in files before version 21); extra location count (2), experience (3),
//   motivation (3), equipment quality (3), fitness (2), leadership + 2 (3),
//   headcount (3), supply (3), purchase state (2); a zero bit, load
//   transport (1), service branch (5); reinforcement group (3), level A (3),
//   computer group (3); zero bits to the end;
//   i16 type: the stored id of the row for formations, vehicles, squads,
//   teams, IEDs, batteries and aircraft, the raw value for other kinds;
//   i16 crew team type code (only with its bit); the name (u16 length and
//   bytes, only with its bit); i32 seed A; for every kind but formations,
//   batteries and aircraft: i32 seed B and the location; each extra
//   location with its slot; the campaign record (i32 id, then for an id not
//   0 a bool byte, two small ints of one byte and the name); u32 child count
//   and each child in this same form.
// Files of version 49 and earlier take a node's service branch from its
// parent, or for a top formation from its formation type.
//
// Force trees come from scenario files other players made. The reader checks
// every count against the bytes left before it allocates, refuses trees
// nested deeper than kMaxDepth, an extra location count above 2, a service
// branch or attribute outside its range (a roll marker is in range: the node
// rolls it when it is made), a negative or repeated id and a
// location that is not a finite point, and takes a list only whole: a
// refused list leaves nothing registered and the counter as it was.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "unit/EditorLocation.h"

class ForceElement;
class ForceNode;
struct ForcePurchaseRecord;
class FormationNode;
class Stream;
class Unit;
struct AircraftTypeInfo;
struct BatteryTypeInfo;
struct VehicleType;

// The node kinds.
namespace ForceNodeKind {
constexpr std::int32_t kFormation = 2;
constexpr std::int32_t kPoolChoice = 3;
constexpr std::int32_t kVehicle = 4;
constexpr std::int32_t kSquad = 5;
constexpr std::int32_t kTeam = 6;
constexpr std::int32_t kMinefield = 7;
constexpr std::int32_t kIed = 8;
constexpr std::int32_t kBattery = 9;
constexpr std::int32_t kAircraft = 10;
}  // namespace ForceNodeKind

// The attributes of the men a node makes, as stored. The setters replace a
// roll marker by its draw at once; a marker a file still holds is rolled
// when the node is made (RollMarkers, right after the node's seed A).
struct UnitAttributes {
    std::int32_t experience = 0;        // 0 to 5
    std::int32_t motivation = 0;        // 0 to 5
    std::int32_t equipmentQuality = 0;  // 0 to 7
    std::int32_t fitness = 0;           // 0 to 2
    std::int32_t leadership = 0;        // -2 to +2
    std::int32_t headcount = 0;         // 0 to 5: 0.5 to 1.0 of the men
    std::int32_t supply = 0;            // 0 to 4
    std::int32_t purchaseState = 0;     // 0 to 3: a vehicle's initial condition

    // The values that ask for a roll (unit/AttributeRolls.h) from the
    // profile of the node's nation and service branch.
    static constexpr std::int32_t kRollExperience = 6;
    static constexpr std::int32_t kRollMotivation = 6;
    static constexpr std::int32_t kRollFitness = 3;
    static constexpr std::int32_t kRollSupply = 5;
    // Leadership is given as its value + 2; this and above ask for a roll.
    static constexpr std::int32_t kRollLeadership = 5;

    // Store the value, or a roll when it is the roll marker (each roll two
    // draws of the generator; unit/ForceNodeAttributes.cpp).
    void SetExperience(std::int32_t value, const ForceNode& node);
    void SetMotivation(std::int32_t value, const ForceNode& node);
    void SetFitness(std::int32_t value, const ForceNode& node);
    void SetSupply(std::int32_t value, const ForceNode& node);
    // valuePlusTwo is the leadership + 2 (0 to 4), or the roll marker.
    void SetLeadership(std::int32_t valuePlusTwo, const ForceNode& node);
    // These store the value as it is.
    void SetEquipmentQuality(std::int32_t value) { equipmentQuality = value; }
    void SetHeadcount(std::int32_t value) { headcount = value; }
    void SetPurchaseState(std::int32_t value) { purchaseState = value; }
    // The five rolled attributes through their setters, in the order
    // experience, motivation, fitness, leadership, supply: what a file left
    // as a roll marker becomes a draw.
    void RollMarkers(const ForceNode& node);
    // Whether a value is a roll marker still.
    bool HasRollMarker() const;

    bool operator==(const UnitAttributes&) const = default;
};

// The values a generated node is prepared with (ForceNode::Prepare): the
// set-up's choices, or the defaults. The element counter places each new
// element on the next cell of the set-up grid.
struct ForcePrepareValues {
    std::int32_t elementCounter = 0;
    std::int32_t experience = 2;
    std::int32_t motivation = UnitAttributes::kRollMotivation;
    std::int32_t equipmentQuality = 2;
    std::int32_t fitness = 1;
    std::int32_t leadershipPlusTwo = 3;
    std::int32_t headcount = 5;
    std::int32_t supply = 4;
    std::int32_t purchaseState = 3;
};

// Pool choice row to the seed its same-choice draws start from.
using PoolSeedMap = std::map<std::int32_t, std::uint32_t>;

// A unit placed aboard the vehicle of another node, waiting until every
// node of the side is made: the unit and the id of the vehicle's node.
using DeferredBoardings = std::vector<std::pair<Unit*, std::int32_t>>;

// What a campaign carries over from battle to battle for a node.
struct ForceNodeCampaignRecord {
    std::int32_t id = 0;  // 0 none
    bool enabled = true;
    std::int32_t spare = 0;
    std::int8_t first = 0;
    std::int8_t second = 0;
    std::string name;

    bool operator==(const ForceNodeCampaignRecord&) const = default;
};

class ForceNode;
using ForceNodeList = std::vector<std::unique_ptr<ForceNode>>;

class ForceNode {
public:
    // Nesting below a top node that a file may hold.
    static constexpr int kMaxDepth = 16;
    // Bytes of the smallest stored node (a formation without name, extra
    // locations, campaign record or children).
    static constexpr std::uint32_t kSmallestStoredBytes = 25;
    static constexpr int kMaxExtraLocations = 2;
    // Which of the three group bytes.
    static constexpr std::int32_t kReinforcementGroupByte = 0;
    static constexpr std::int32_t kLevelAByte = 1;
    static constexpr std::int32_t kComputerGroupByte = 2;

    ForceNode() = default;
    ForceNode(const ForceNode&) = delete;
    ForceNode& operator=(const ForceNode&) = delete;
    ~ForceNode();

    // The registered node with the id; 0 and -1 give null.
    static ForceNode* FindById(std::int32_t id);
    // Gives the node the next id of the counter and registers it.
    void TakeNextId();

    // Sets byte `which` (0 reinforcement group, 1 level A, 2 computer group)
    // of every leaf under the node (the node itself when it has no
    // children); which outside 0 to 2 does nothing.
    void SetLeafByte(std::uint8_t value, std::int32_t which);

    // The stored form above.
    void Write(Stream& stream) const;
    // The nation of the nearest formation at or above the node (its
    // formation type's; 0 when there is none or the type is no row) and the
    // node's own service branch (unit/ForceNodeAttributes.cpp).
    void GetNationAndService(std::int32_t& nation, std::int32_t& service) const;

    // ---- the editor's tree operations (unit/ForceNodeTree.cpp) ----
    // Applies setter `attribute` (0 experience, 1 motivation, 2 leadership
    // + 2, 3 equipment quality, 4 fitness, 5 supply, 6 headcount, 7
    // purchase state) with the value to the node and every descendant, each
    // rolling on its own; another attribute does nothing.
    void SetAttributeRecursive(std::int32_t attribute, std::int32_t value);
    // The node, then each child's subtree (pre-order).
    void CollectSubtree(std::vector<ForceNode*>& out);
    // disabled = !enabled on the node and every descendant.
    void SetEnabledRecursive(bool enabled);
    // A leaf is enabled when not disabled; an inner node when any child is
    // (every child is refreshed), its disabled flag set to match.
    bool RefreshEnabled();
    // Some leaf under the node (the node itself without children) has byte
    // `which` equal to the value.
    bool AnyLeafByteEquals(std::uint8_t value, std::int32_t which) const;
    // The value of byte `which` every leaf under the node shares, or -1.
    std::int32_t CommonLeafByte(std::int32_t which) const;
    // An enabled child with children whose first child is disabled.
    bool HasHeadlessSubformation() const;
    bool HasGrandchildren() const;
    // Children not disabled (with leavesOnly, only those without children).
    std::int32_t CountEnabledChildren(bool leavesOnly) const;
    // Some leaf under the node is not disabled (a leaf: itself).
    bool HasEnabledLeaf() const;

    // ---- generated nodes (unit/ForceNodeTree.cpp, unit/PoolChoices.cpp) ----
    // Copies kind, type, service branch, crew team type, number, flags B
    // and C, attributes, location and seeds, load transport, the extra
    // locations, the group bytes, name, created, disabled and the
    // headquarters flag.
    void CopyFrom(const ForceNode& other);
    // Prepares a generated node and (without a template) its children: an
    // id of the counter, fresh seeds, a cell of the set-up grid for an
    // element with a location, attributes from setup (or, without one, from
    // the defaults), a pool choice resolved from the record's candidates.
    // seeds may be null: one map then serves this node and its subtree.
    void Prepare(PoolSeedMap* seeds, const ForcePurchaseRecord* record, ForcePrepareValues* setup,
                 ForcePrepareValues& defaults, const ForceNode* templateNode);
    // A pool choice node (its type a row of kPoolChoices) becomes one of
    // the record's candidates for the row, by its equipment quality; its
    // crew team type follows the candidate. Nothing for another node or a
    // row the record offers no candidate for.
    void ResolvePoolChoice(const ForcePurchaseRecord& record, PoolSeedMap& seeds);

    // ---- making the battle's forces (unit/ForceInstantiation.cpp) ----
    // A formation with load transport set, enabled and with children, puts
    // its teams and squads (or teams split off squads) aboard its vehicle
    // children as their free places allow; the flag is cleared
    // (unit/ForceNodeTransport.cpp).
    void LoadTransport();

    // Whether an element can be made of the node: a vehicle node only when
    // its type row is buildable (other players' scenarios may name a type
    // whose definitions are not filled in); every other kind.
    bool CanBeMade() const;

    // ---- payloads (unit/ForceNodePayloads.cpp) ----
    // The type row the node's kind names: a vehicle node's vehicle type, a
    // battery's (kind 9) and an aircraft's (kind 10) support asset type;
    // null for any other kind and for a type outside its table.
    const VehicleType* VehiclePayload() const;
    const BatteryTypeInfo* SupportPayload9() const;
    const AircraftTypeInfo* SupportPayload10() const;

    std::int32_t id = -1;
    std::int32_t kind = 0;
    // Row of the kind's type table; the stored value for other kinds.
    std::int32_t type = 0;
    std::int32_t serviceBranch = 0;  // row of the service branches
    std::int32_t crewTeamType = 0;   // a vehicle's crew: row of kTeamTypes
    std::int32_t number = 0;
    ForceNode* parent = nullptr;
    ForceNodeList children;
    bool disabled = false;
    bool flagB = false;  // handed to a vehicle when it is made
    bool flagC = false;
    ForceNodeCampaignRecord campaign;
    UnitAttributes attributes;
    EditorLocation location;
    std::int32_t seedA = 0;  // seeds the generator when the element is made
    std::int32_t seedB = 0;  // ... and when it is placed
    bool loadTransport = false;
    std::int32_t extraLocationCount = 0;
    EditorLocation extraLocations[kMaxExtraLocations];
    // Reinforcement group (0 present from the start), level A and the
    // computer's group, each 0 to 7.
    std::uint8_t groupBytes[3] = {0, 0, 0};
    std::string name;
    // The battle object made from the node while forces are made.
    ForceElement* created = nullptr;
    // Set on a formation's first element when a tree is built from a
    // formation type; whether the editor's list shows the node's children.
    // Neither is stored.
    bool headquarters = false;
    bool expanded = false;
};

// The answer of reading a force list: why a list was refused.
enum class ForceListResult {
    kOk,
    kShort,         // the stream ended inside the list
    kBadCount,      // a count the bytes left cannot hold
    kTooDeep,       // children nested deeper than kMaxDepth
    kBadValue,      // a field outside its range (extra locations, branch, attribute, point)
    kBadId,         // a negative id, or one that is already taken
};

// A u32 count and that many nodes with their children, read as a file of
// `version` stores them. The list is taken only whole; on refusal it is left
// empty and no id was registered.
ForceListResult ReadForceNodeList(Stream& stream, ForceNodeList& list, std::int32_t version);
// A u32 count and each node.
void WriteForceNodeList(Stream& stream, const ForceNodeList& list);

// When no node is registered, the next id starts again at 1.
void ResetForceNodeIds();
// The id the next new node takes.
std::int32_t NextForceNodeId();

// Makes the battle objects of a side's force list (unit/ForceInstantiation.cpp):
// every enabled leaf its team, squad, vehicle, minefield, IED, battery or
// aircraft standing at its location, every formation with children its
// formation node, then the boardings waiting for vehicles. Answers the
// count of top nodes taken; a node that cannot be made (CanBeMade) makes
// nothing and is not counted. The list's created pointers name what was
// made until the list goes.
std::uint32_t InstantiateForces(std::int32_t side, const ForceNodeList& list);
// One node and what stands under it, with the nation of its top formation
// and the formation node it serves under (null for none).
void InstantiateForceNode(ForceNode& node, std::int32_t side, std::int32_t nation, FormationNode* parent,
                          DeferredBoardings& deferred);
// A made unit at its location: nothing for a unit without soldiers; it
// takes the hide and deploy flags; aboard a vehicle it waits in deferred;
// else (the generator reseeded with seed when given) it moves there.
void PlaceForceUnit(Unit& unit, const EditorLocation& location, const std::int32_t* seed,
                    DeferredBoardings& deferred);
// The share of its men a unit is built with for headcount 0 to 5: 0.5 to
// 1.0 (held to the range).
float HeadcountFactor(std::int32_t headcount);
// Empties the record's type lists and deletes its trees (unit/ForcePurchaseRecord.cpp).
void ClearForceLists(ForcePurchaseRecord& record);
