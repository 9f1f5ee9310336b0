// The blast of one explosion on everything in the battle, in a fixed order:
// the objects' own handlers draw random numbers in that order (and in list
// order within each kind), so a replayed or recomputed turn draws alike.
// Each object decides for itself what the blast does to it; the battle only
// holds back the objects out of reach of the cheap distance tests.
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "combat/ExplosionPresentation.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/ObjectBlasts.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/LocationTree.h"
#include "map/WallSegment.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// The overpressures (psi) whose ranges bound the props, walls and trees a
// blast reaches.
constexpr float kPropReachPsi = 0.1f;
constexpr float kWallReachPsi = 0.3f;
constexpr float kTreeReachPsi = 0.2f;
// Trees: the overpressure is taken at least this far from the centre, and
// so many psi push a tree of fall rate 1 over at once.
constexpr float kTreeLeastRange = 1.5f;
constexpr float kTreePsiPerFall = 80.0f;
constexpr float kTreeSpread = 0.25f;

}  // namespace

void Battle::ApplyExplosion(const Explosion& explosion, std::int32_t sparedSide, bool breach) {
    const Vector3& centre = explosion.point;
    const float charge = explosion.charge;

    for (Soldier* soldier : lists.soldiers.Snapshot()) soldier->TakeBlast(explosion, sparedSide);
    for (Vehicle* vehicle : lists.vehicles.Snapshot()) vehicle->TakeBlast(explosion, sparedSide, breach);
    for (Minefield* minefield : lists.minefields.Snapshot()) minefield->OnBlast(explosion);
    for (Ied* ied : lists.armedIeds.Snapshot()) ied->OnBlast(explosion);

    const float propReach = BlastRadiusForOverpressure(charge, kPropReachPsi);
    for (FlavorObject* prop : lists.props.Snapshot()) {
        if ((prop->position - centre).LengthSquared() <= propReach * propReach) prop->TakeBlast(explosion);
    }
    for (WeaponMount* mount : lists.activeMounts.Snapshot()) mount->TakeBlast(explosion, sparedSide);

    if (map != nullptr) {
        const float wallReach = BlastRadiusForOverpressure(charge, kWallReachPsi);
        // A wall that comes down stays in the map's list.
        for (WallSegment* wall : map->walls) {
            if ((wall->position - centre).LengthSquared() <= wallReach * wallReach) {
                wall->ApplyBlast(centre, charge, breach);
            }
        }
    }
    // A building that collapses leaves the standing list only in the step's
    // collapse pass; the copy keeps the walk safe all the same.
    const std::vector<Building*> standing = lists.standingBuildings;
    for (Building* building : standing) building->ApplyBlast(centre, charge, breach);

    if (map != nullptr) {
        const float treeReach = BlastRadiusForOverpressure(charge, kTreeReachPsi);
        for (std::uint32_t i = 0; i < map->trees.size(); ++i) {
            const LocationTree* tree = BattleMap::ViewTree(map->trees[i]);
            if (tree == nullptr) continue;
            const Vector3 trunk{tree->BaseX(), tree->BaseY(), tree->ClampToTrunkHeight(centre.z)};
            const float d = (trunk - centre).Length();
            if (!(d < treeReach)) continue;
            const float level = BlastOverpressure(charge, d, kTreeLeastRange);
            const float k = RandomSpreadFactor(kTreeSpread);
            map->PushTreeFall(i, k * level / kTreePsiPerFall);
        }
        if (explosion.crater > 0.0f) map->AddCrater(centre, explosion.crater);
    }

    ShakeCameraForBlast(charge, centre, nullptr);

    for (Soldier* soldier : lists.soldiers.Snapshot()) soldier->SettleOnGround();
    for (WeaponMount* mount : lists.activeMounts.Snapshot()) mount->SettleOnGround();
}
