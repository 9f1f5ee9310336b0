// The small per-frame services of the battle that the interface and the
// scene call (highlights and contact icons), and the frame update's steps
// that belong to work still to come: each does nothing until its own code
// replaces it here.
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "gfx/GlHelpers.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"

namespace {

// The shadow renderer's depth pass, in which nothing is marked.
constexpr std::int32_t kDepthPass = 1;

}  // namespace

void Battle::SetHighlightedObjects(const MapLocation* first, const MapLocation* second, const MapLocation* third) {
    if (first == highlighted[0] && second == highlighted[1] && third == highlighted[2]) return;
    highlighted[0] = first;
    highlighted[1] = second == first ? nullptr : second;
    highlighted[2] = third == first || third == second ? nullptr : third;
    viewDirty = true;
}

void Battle::AddContactMarker(std::int32_t id, const Vector3& point, std::int32_t kind) {
    BattleHost* host = GetBattleHost();
    if (host != nullptr && !host->ShowsContactMarkers()) return;
    if (gShadowPassMode == kDepthPass) return;
    const MapLocation* location = map != nullptr ? map->LocationAt(point) : nullptr;
    const std::int32_t index = location != nullptr ? static_cast<std::int32_t>(location->index) : -1;
    contactMarkers.insert(ContactMarker{index, id, kind});
}

// Each of these is replaced by its own code when that joins the battle.
