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
// branch or attribute outside its range, a negative or repeated id and a
// location that is not a finite point, and takes a list only whole: a
// refused list leaves nothing registered and the counter as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "unit/EditorLocation.h"

class ForceElement;
class ForceNode;
class Stream;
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

// The attributes of the men a node makes, as stored (the roll markers are
// replaced by their draws before a node is saved).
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

    bool operator==(const UnitAttributes&) const = default;
};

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

// Creates the battle units of a side's force list (with the units subsystem);
// answers the count of nodes taken. A node that cannot be made (CanBeMade)
// is refused and not counted.
std::uint32_t InstantiateForces(std::int32_t side, const ForceNodeList& list);
