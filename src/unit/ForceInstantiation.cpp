// Making a side's battle objects from its force tree when a battle starts.
//
// Every node is made from its own seeds: the generator is seeded with seed A
// before the node's element is made (and its roll markers rolled), and with
// seed B before it is placed, so that the same tree gives the same forces on
// both machines and in every run.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "unit/ForceNode.h"
#include "unit/FormationNode.h"
#include "unit/FormationTypes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"

namespace {

// The aircraft made so far under the formation being made (each aircraft
// takes the next index); set back at each formation and each side.
std::int32_t gAircraftIndex = 0;

// The roles of extra locations that take a team out of a squad.
constexpr std::uint8_t kRoleLastTeam = 2;
constexpr std::uint8_t kRoleSplit = 3;
constexpr std::uint8_t kRoleSplitPair = 4;
// The leave reason of a team taken out of its squad at the start.
constexpr std::int32_t kLeaveTakenOut = 2;

std::int32_t FormationNation(const ForceNode& node) {
    std::int32_t nation = 0;
    std::int32_t service = 0;
    node.GetNationAndService(nation, service);
    return nation;
}

UnitSpawnParams SpawnParams(const ForceNode& node, std::int32_t side, std::int32_t nation,
                            const UnitAttributes& attributes) {
    UnitSpawnParams params;
    SoldierSpawnParams& soldiers = params.soldiers;
    soldiers.identity.side = side;
    soldiers.identity.nation = nation;
    soldiers.identity.serviceBranch = node.serviceBranch;
    soldiers.identity.reinforcementGroup = static_cast<std::int8_t>(node.groupBytes[ForceNode::kReinforcementGroupByte]);
    soldiers.identity.aiGroup = static_cast<std::int8_t>(node.groupBytes[ForceNode::kComputerGroupByte]);
    soldiers.experience = attributes.experience;
    soldiers.motivation = attributes.motivation;
    soldiers.fitness = attributes.fitness;
    soldiers.leadership = attributes.leadership;
    soldiers.equipmentQuality = attributes.equipmentQuality;
    soldiers.supply = attributes.supply;
    soldiers.combatantLevel = node.groupBytes[ForceNode::kLevelAByte];
    params.customName = node.name;
    return params;
}

// The unit joins the formation node, its men counted into the headcount.
void JoinFormation(Unit& unit, FormationNode* node) {
    if (node != nullptr) unit.SetFormationNode(node, true, nullptr);
}

// A vehicle made from its node: its type, crew team type and number, the
// purchase state as its initial condition and flag B as the command flag
// (the vehicle files itself in the battle's vehicle list). A battle's node
// carries no state over from an earlier battle.
Vehicle* MakeForceVehicle(const ForceNode& node, const UnitSpawnParams& params) {
    return new Vehicle(node.type, node.crewTeamType, node.number, node.attributes.purchaseState, node.flagB, params,
                       nullptr, false);
}

// Hand-over point: a unit taking its seats aboard a vehicle at the start.
// Seats are assigned with the vehicles' crews and passengers; until then
// no unit starts aboard and the boarding ends on the ground.
bool TakeAboardAtStart(Vehicle& /*vehicle*/, Unit& /*unit*/) { return false; }

void PlaceAt(Unit& unit, const EditorLocation& location, std::int32_t seed, DeferredBoardings& deferred) {
    PlaceForceUnit(unit, location, &seed, deferred);
}

void MakeSquad(ForceNode& node, const UnitSpawnParams& params, FormationNode* parent, DeferredBoardings& deferred) {
    auto* squad = new Squad(node.type, node.number, HeadcountFactor(node.attributes.headcount), params);
    JoinFormation(*squad, parent);
    node.created = squad;
    const std::vector<Team*> made = squad->teams;
    std::vector<Team*> placed;
    const std::int32_t extras = std::clamp(node.extraLocationCount, 0, ForceNode::kMaxExtraLocations);
    for (std::int32_t i = 0; i < extras; ++i) {
        const EditorLocation& extra = node.extraLocations[i];
        Team* taken = nullptr;
        if (extra.slot == kRoleLastTeam && !squad->teams.empty()) {
            taken = squad->teams.back();
            taken->LeaveSquad(kLeaveTakenOut, false);
        } else if (extra.slot == kRoleSplit || extra.slot == kRoleSplitPair) {
            const bool pair = extra.slot == kRoleSplitPair;
            const std::size_t formed = pair ? 1 : 0;
            Team* candidate = formed < squad->teams.size() ? squad->teams[formed] : nullptr;
            if (candidate != nullptr && squad->Split(pair, false)) taken = candidate;
        }
        if (taken == nullptr) continue;
        PlaceForceUnit(*taken, extra, nullptr, deferred);
        placed.push_back(taken);
    }
    if (!squad->teams.empty()) {
        PlaceAt(*squad, node.location, node.seedB, deferred);
        return;
    }
    // No team is left in the squad: the teams that left it without an
    // extra location of their own stand at the squad's.
    for (Team* team : made) {
        if (std::find(placed.begin(), placed.end(), team) == placed.end()) {
            PlaceAt(*team, node.location, node.seedB, deferred);
        }
    }
}

void MakeVehicle(ForceNode& node, const UnitSpawnParams& params, FormationNode* parent,
                 DeferredBoardings& deferred) {
    Vehicle* vehicle = MakeForceVehicle(node, params);
    node.created = vehicle;
    Unit* crew = vehicle->commandingUnit != nullptr ? vehicle->commandingUnit : vehicle->crewTeam;
    if (crew != nullptr) {
        JoinFormation(*crew, parent);
        crew->SetHide(node.location.hidden);
        if (node.extraLocationCount > 0) PlaceForceUnit(*crew, node.extraLocations[0], nullptr, deferred);
    }
    SeedRandom(static_cast<std::uint32_t>(node.seedB));
    Vector3 point;
    node.location.ToPoint(point);
    // Forced: an emplacement takes its spot even where the spot is refused.
    vehicle->PlaceAt(point, node.location.facing, true);
}

void MakeFormation(ForceNode& node, std::int32_t side, std::int32_t nation, FormationNode* parent,
                   DeferredBoardings& deferred) {
    if (!node.HasEnabledLeaf()) return;
    FormationNode* made = nullptr;
    const bool known = node.type >= 0 && node.type < kFormationTypeCount;
    if (!node.children.empty() && known && kFormationTypes[node.type].echelonClass != 0) {
        made = new FormationNode(side, kFormationTypes[node.type].nationality, node.serviceBranch, node.type,
                                 node.number, node.name, node.groupBytes[ForceNode::kComputerGroupByte],
                                 node.children.front()->disabled);
    }
    // A formation without an echelon class hands its children the parent.
    FormationNode* under = made != nullptr ? made : parent;
    gAircraftIndex = 0;
    for (const auto& child : node.children) InstantiateForceNode(*child, side, nation, under, deferred);
    if (made != nullptr && parent != nullptr) made->SetParent(parent, true);
}

void ClearCreated(const ForceNodeList& list) {
    for (const auto& node : list) {
        node->created = nullptr;
        ClearCreated(node->children);
    }
}

// The boardings that waited for every vehicle of the side.
void ResolveDeferredBoardings(const DeferredBoardings& deferred) {
    for (const auto& [unit, nodeId] : deferred) {
        const ForceNode* node = ForceNode::FindById(nodeId);
        Vehicle* vehicle = node != nullptr && !node->disabled && node->created != nullptr
                               ? node->created->AsVehicle()
                               : nullptr;
        if (vehicle != nullptr && !vehicle->knockedOut &&
            unit->identity.reinforcementGroup == vehicle->identity.reinforcementGroup &&
            TakeAboardAtStart(*vehicle, *unit)) {
            continue;
        }
        Vector3 point;
        if (node != nullptr) {
            node->location.ToPoint(point);
        } else if (!unit->GetPosition(point, true)) {
            continue;
        }
        unit->ExecuteMove(point, 0.0f, false);
    }
}

}  // namespace

float HeadcountFactor(std::int32_t headcount) {
    return 0.5f + 0.1f * static_cast<float>(std::clamp(headcount, 0, 5));
}

void PlaceForceUnit(Unit& unit, const EditorLocation& location, const std::int32_t* seed,
                    DeferredBoardings& deferred) {
    if (unit.CountSoldiers(false) == 0) return;
    unit.SetHide(location.hidden);
    unit.deployToggle = location.deployed;
    if (location.kind == 2) {
        deferred.emplace_back(&unit, location.storey);
        return;
    }
    if (seed != nullptr) SeedRandom(static_cast<std::uint32_t>(*seed));
    Vector3 point;
    location.ToPoint(point);
    unit.ExecuteMove(point, location.facing, false);
}

void InstantiateForceNode(ForceNode& node, std::int32_t side, std::int32_t nation, FormationNode* parent,
                          DeferredBoardings& deferred) {
    if (node.disabled || !node.CanBeMade() || gBattle == nullptr) return;
    if (node.kind == ForceNodeKind::kFormation && node.loadTransport && !node.children.empty()) node.LoadTransport();
    SeedRandom(static_cast<std::uint32_t>(node.seedA));
    UnitAttributes attributes = node.attributes;
    attributes.RollMarkers(node);
    const UnitSpawnParams params = SpawnParams(node, side, nation, attributes);
    // (A campaign battle's veto of a node keeps every node.)
    const float factor = HeadcountFactor(attributes.headcount);
    switch (node.kind) {
        case ForceNodeKind::kFormation: MakeFormation(node, side, nation, parent, deferred); break;
        case ForceNodeKind::kVehicle: MakeVehicle(node, params, parent, deferred); break;
        case ForceNodeKind::kSquad: MakeSquad(node, params, parent, deferred); break;
        case ForceNodeKind::kTeam: {
            auto* team = new Team(node.type, node.number, factor, params);
            JoinFormation(*team, parent);
            node.created = team;
            PlaceAt(*team, node.location, node.seedB, deferred);
            break;
        }
        case ForceNodeKind::kMinefield: {
            const UnitIdentity& who = params.soldiers.identity;
            auto* minefield = new Minefield(node.type, who.side, who.nation, who.serviceBranch, who.aiGroup);
            node.created = minefield;
            minefield->MoveTo(node.location.x, node.location.y);
            break;
        }
        case ForceNodeKind::kIed: {
            const UnitIdentity& who = params.soldiers.identity;
            auto* ied = new Ied(node.type, who.side, who.nation, who.serviceBranch, who.aiGroup);
            node.created = ied;
            ied->MoveTo(Vector3(node.location.x, node.location.y, 0.0f), false);
            break;
        }
        case ForceNodeKind::kBattery: {
            auto* battery = new ArtilleryBattery(node.type);
            battery->identity = params.soldiers.identity;
            battery->customName = params.customName;
            // Tubes as the headcount allows, rounded half up.
            battery->tubes = static_cast<std::int32_t>(std::floor(static_cast<float>(battery->tubes) * factor + 0.5f));
            if (parent != nullptr) battery->SetHeadquarters(parent);
            break;
        }
        case ForceNodeKind::kAircraft: {
            auto* aircraft = new Aircraft(node.type, gAircraftIndex++);
            aircraft->identity = params.soldiers.identity;
            aircraft->customName = params.customName;
            if (parent != nullptr) aircraft->SetHeadquarters(parent);
            break;
        }
        default: break;
    }
}

std::uint32_t InstantiateForces(std::int32_t side, const ForceNodeList& list) {
    ClearCreated(list);
    DeferredBoardings deferred;
    std::uint32_t taken = 0;
    for (const auto& node : list) {
        if (!node->CanBeMade()) continue;
        ++taken;
        gAircraftIndex = 0;
        InstantiateForceNode(*node, side, FormationNation(*node), nullptr, deferred);
    }
    ResolveDeferredBoardings(deferred);
    // Riding soldiers take their seats with the battle's riding step once
    // units start aboard (TakeAboardAtStart).
    return taken;
}
