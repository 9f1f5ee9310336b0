// The standing buildings filed for a pass of many look-ups.
#include "battle/StandingBuildingGrid.h"

#include <vector>

#include "battle/Battle.h"
#include "gfx/Sphere.h"
#include "map/Building.h"
#include "model/WorldObject.h"

namespace {

// The innermost grid that lives, or null.
StandingBuildingGrid* gStandingGrid = nullptr;

}  // namespace

StandingBuildingGrid::StandingBuildingGrid(const Battle& battle) : battle_(&battle), outer_(gStandingGrid) {
    const std::vector<Building*>& standing = battle.lists.standingBuildings;
    const std::vector<WorldObject*> objects(standing.begin(), standing.end());
    grid_.Build(objects);
    count_ = standing.size();
    changes_ = Building::GeometryChanges();
    gStandingGrid = this;
}

StandingBuildingGrid::~StandingBuildingGrid() {
    if (gStandingGrid == this) gStandingGrid = outer_;
}

bool StandingBuildingGrid::Serves(const Battle& battle) {
    const StandingBuildingGrid* grid = gStandingGrid;
    return grid != nullptr && grid->battle_ == &battle && grid->count_ == battle.lists.standingBuildings.size() &&
           grid->changes_ == Building::GeometryChanges();
}

bool StandingBuildingGrid::Near(const Battle& battle, float x, float y, std::vector<std::uint32_t>& out) {
    if (!Serves(battle)) return false;
    const StandingBuildingGrid* grid = gStandingGrid;
    Sphere point;
    point.centre = Vector3{x, y, 0.0f};
    point.radius = 0.0f;
    return grid->grid_.Candidates(point, out);
}

bool StandingBuildingGrid::NoneNear(const Battle& battle, float x, float y, float radius) {
    if (!Serves(battle)) return false;
    std::vector<std::uint32_t> near;
    return gStandingGrid->grid_.Candidates(Sphere(Vector3{x, y, 0.0f}, radius), near) && near.empty();
}
