// A formation's infantry put aboard its vehicles as the battle starts: each
// team or squad child that a vehicle child has room for is set to start
// aboard it, whole or, when no vehicle has room for a whole squad, team by
// team.
#include <algorithm>
#include <vector>

#include "unit/ForceNode.h"
#include "unit/Nationalities.h"
#include "unit/SquadTypes.h"
#include "unit/TeamTypes.h"
#include "vehicle/VehicleTypes.h"

namespace {

// With this location kind, storey holds the id of the carrying vehicle's node.
constexpr std::int32_t kAboard = 2;
constexpr std::uint8_t kRoleLastTeam = 2;

// A vehicle child with the places it has left; free falls with each load taken.
struct Carrier {
    ForceNode* node;
    std::int32_t free;
};

struct Element {
    ForceNode* node;
    std::int32_t size;
};

// One team of a squad that may board apart from the others. count is the squad's number of teams,
// needed to find which extra location belongs to index.
struct SplitTeam {
    ForceNode* squad;
    std::int32_t index;
    std::int32_t size;
    std::int32_t count;
};

// Without a crew team every position is free. With one, the crew-only positions it can't fill come
// off the passenger positions: 8 open, 3 crew-only and a crew of 2 give 8 - 1 = 7, while a crew of
// 5 leaves all 8. An unknown vehicle type has no room.
std::int32_t FreePlaces(const ForceNode& vehicle) {
    const VehicleType* type = VehicleTypeAt(vehicle.type);
    if (type == nullptr) return 0;
    if (vehicle.crewTeamType == 0) return type->CountPositionDefs(PositionCount::kAll);
    const std::int32_t crewOnly = type->CountPositionDefs(PositionCount::kCrewOnly);
    return type->CountPositionDefs(PositionCount::kOpenToPassengers) -
           std::max(crewOnly - TeamTypeHeadcount(vehicle.crewTeamType), 0);
}

// Only the squad type is range-checked here; callers must keep index below the type's team count.
std::int32_t SquadTeamType(const ForceNode& squad, std::int32_t index) {
    if (squad.type < 0 || squad.type >= kSquadTypeCount) return 0;
    return kSquadTypes[static_cast<std::size_t>(squad.type)].teamTypes[index];
}

void SetAboard(EditorLocation& location, const ForceNode& vehicle) {
    location.kind = kAboard;
    location.storey = vehicle.id;
}

// Matches loads to vehicles by first fit in child order. A squad can stand in both elements_ and
// splitTeams_, so each Take method removes it from the other list as needed, or its men would
// board twice. The lists point into the formation's children, which must not change while a Loader
// lives.
class Loader {
public:
    explicit Loader(ForceNode& formation) {
        for (const auto& child : formation.children) {
            ForceNode& node = *child;
            if (node.disabled) continue;
            if (node.kind == ForceNodeKind::kVehicle) {
                carriers_.push_back({&node, FreePlaces(node)});
            } else if (node.kind == ForceNodeKind::kTeam) {
                elements_.push_back({&node, TeamTypeHeadcount(node.type)});
            } else if (node.kind == ForceNodeKind::kSquad) {
                AddSquad(node);
            }
        }
    }

    // The first pass gives each vehicle at most one load, which spreads the men out; the second
    // fills the room left. With two vehicles of 10 places and two teams of 5, each vehicle gets
    // one team, where filling in turn would put both in the first.
    void Run() {
        for (Carrier& carrier : carriers_) {
            if (TakeFirstElementThatFits(carrier)) continue;
            TakeFirstSplitTeamThatFits(carrier);
        }
        for (Carrier& carrier : carriers_) {
            // Each success erases an entry, so the loop ends even when loads of size 0 leave free
            // unchanged.
            while (carrier.free > 0 && TakeFirstElementThatFits(carrier)) {
            }
            while (carrier.free > 0 && TakeFirstSplitTeamThatFits(carrier)) {
            }
        }
    }

private:
    void AddSquad(ForceNode& node) {
        const std::int32_t teams = SquadTypeTeamCount(node.type);
        std::int32_t size = 0;
        for (std::int32_t i = 0; i < teams; ++i) size += TeamTypeHeadcount(SquadTeamType(node, i));
        elements_.push_back({&node, size});
        std::int32_t nation = 0;
        std::int32_t service = 0;
        node.GetNationAndService(nation, service);
        // Only a squad of fewer than two teams in a service with squadsSplit 0 is kept to boarding
        // whole.
        if (NationServiceRecord(nation, service).squadsSplit == 0 && teams < 2) return;
        for (std::int32_t i = 0; i < teams; ++i) {
            splitTeams_.push_back({&node, i, TeamTypeHeadcount(SquadTeamType(node, i)), teams});
        }
    }

    bool TakeFirstElementThatFits(Carrier& carrier) {
        for (auto at = elements_.begin(); at != elements_.end(); ++at) {
            if (at->size > carrier.free) continue;
            ForceNode& node = *at->node;
            SetAboard(node.location, *carrier.node);
            carrier.free -= at->size;
            elements_.erase(at);
            // node refers to the tree's node, not to the erased element, so it is still valid
            // here.
            std::erase_if(splitTeams_, [&](const SplitTeam& team) { return team.squad == &node; });
            return true;
        }
        return false;
    }

    bool TakeFirstSplitTeamThatFits(Carrier& carrier) {
        for (auto at = splitTeams_.begin(); at != splitTeams_.end(); ++at) {
            if (at->size > carrier.free) continue;
            ForceNode& squad = *at->squad;
            const std::int32_t extras = std::min(at->count - 1, ForceNode::kMaxExtraLocations);
            // The copies are made once, before any team of the squad boards, so teams still
            // waiting keep the squad's original place instead of inheriting a vehicle.
            if (squad.extraLocationCount == 0 && extras > 0) {
                for (std::int32_t i = 0; i < extras; ++i) {
                    EditorLocation copy = squad.location;
                    copy.slot = kRoleLastTeam;
                    squad.extraLocations[i] = copy;
                }
                squad.extraLocationCount = extras;
            }
            // Team 0 stays with the squad's own location; extra location j
            // takes the squad's last team but j.
            const std::int32_t extra = at->count - 1 - at->index;
            // In a squad of three, team 2 uses extra location 0 and team 1 uses extra location 1.
            if (at->index == 0) {
                SetAboard(squad.location, *carrier.node);
            } else if (extra >= 0 && extra < squad.extraLocationCount) {
                SetAboard(squad.extraLocations[extra], *carrier.node);
            }
            carrier.free -= at->size;
            // With one team aboard, the squad can no longer board whole; its other teams stay
            // listed and may go to other vehicles.
            std::erase_if(elements_, [&](const Element& element) { return element.node == &squad; });
            splitTeams_.erase(at);
            return true;
        }
        return false;
    }

    std::vector<Carrier> carriers_;
    std::vector<Element> elements_;
    std::vector<SplitTeam> splitTeams_;
};

}  // namespace

// The request flag is cleared before the other checks, so a second call does nothing, even if the
// first found the node disabled or empty. Only direct children are loaded; a formation further
// down needs its own call.
void ForceNode::LoadTransport() {
    if (!loadTransport) return;
    loadTransport = false;
    if (disabled || children.empty()) return;
    // A vehicle is named by its node's id: one without takes the next.
    for (const auto& child : children) {
        if (child->kind == ForceNodeKind::kVehicle && child->id <= 0) child->TakeNextId();
    }
    Loader loader(*this);
    loader.Run();
}
