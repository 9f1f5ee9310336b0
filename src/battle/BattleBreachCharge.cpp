// A unit's breaching charge: the wall between the unit and where it is
// going, within 16 m, then a 4 kg charge set there that spares the unit's
// side and breaks walls and buildings as a breach does.
#include <cmath>

#include "battle/Battle.h"
#include "battle/Waypoint.h"
#include "combat/Explosion.h"
#include "gfx/OrientedBox.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/TerrainTypes.h"
#include "platform/LineStepper.h"
#include "unit/Unit.h"

namespace {

constexpr float kProbeLength = 16.0f;
constexpr float kBreachCharge = 4.0f;

}  // namespace

bool Battle::FindBreachPoint(const Vector3& centre, const Vector3& target, Vector3& out) {
    Building* own = BuildingAtGroundPoint(centre.x, centre.y, true);
    Vector3 goal = target;
    goal.z = centre.z;
    const Vector3 toward = goal - centre;
    const float length = toward.Length();
    // A goal on the unit's centre has no direction to breach in.
    if (!(length > 0.0f)) return false;

    if (own != nullptr && !own->outerBox.IntersectsPoint(goal)) {
        // Where the way out of the unit's own building crosses its box.
        Vector3 crossing;
        if (own->outerBox.SegmentEntry(Segment(goal, centre - goal), crossing) &&
            own->CanBreachAt(static_cast<float>(CellOf(crossing.x)), static_cast<float>(CellOf(crossing.y)))) {
            out = crossing;
            out.z = centre.z;
            return true;
        }
    }

    if (map == nullptr) return false;
    const Vector3 probe = centre + toward * (kProbeLength / length);
    LineStepper walk;
    int x = 0, y = 0;
    if (!walk.Start(CellOf(centre.x), CellOf(centre.y), CellOf(probe.x), CellOf(probe.y), true, true)) return false;
    while (walk.Next(x, y)) {
        const MapCell* cell = map->CellAt(x, y);
        if (cell == nullptr) return false;
        if (!IsTerrainType(cell->terrain) || kTerrainTypes[cell->terrain].wallGround == 0) continue;
        const auto px = static_cast<float>(x);
        const auto py = static_cast<float>(y);
        if (Building* b = BuildingAtGroundPoint(px, py, false)) {
            if (b == own || !b->CanBreachAt(px, py)) continue;
        } else if (kTerrainTypes[cell->terrain].buildingGround != 0) {
            continue;
        }
        out = Vector3{px, py, 0.0f};
        map->PlaceOnGround(out);
        return true;
    }
    return false;
}

bool Battle::DetonateBreachCharge(Unit* unit, const Waypoint& waypoint) {
    if (unit == nullptr) return false;
    Vector3 centre;
    Vector3 target;
    if (!unit->GetCentre(centre) || !waypoint.GetPoint(true, target, false)) return false;
    return DetonateBreachCharge(centre, target, unit->identity.side);
}

bool Battle::DetonateBreachCharge(const Vector3& centre, const Vector3& target, std::int32_t side) {
    Vector3 at;
    if (!FindBreachPoint(centre, target, at)) return false;
    Explosion(at, kBreachCharge, kBreachCharge, false, false, 0, side, 1, 0);
    return true;
}
