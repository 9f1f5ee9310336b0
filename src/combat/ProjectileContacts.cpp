// What a round in flight meets among the battle's soldiers: whether the
// step's path touches a man's body and what the touch does. Vehicles and
// crew-served weapons keep the base's contact until their own hit tests
// join here.
#include "battle/Battle.h"
#include "combat/Projectile.h"
#include "gfx/Segment.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"

namespace {

Segment StepPath(const Projectile& round) { return Segment(round.previousPosition, round.position - round.previousPosition); }

}  // namespace

bool Projectile::CollidesWith(WorldObject& other) {
    if (&other == this) return false;
    if (other.Kind() != Soldier::kKind) return WorldObject::CollidesWith(other);
    auto& soldier = static_cast<Soldier&>(other);
    const Segment path = StepPath(*this);
    if (path.DistanceSquaredTo(other.bounds.centre) > other.bounds.radius * other.bounds.radius) return false;
    if (!HasForeignOwner(soldier.side)) return false;
    if (shooterLocation != nullptr && shooterLocation->IsStorey() && shooterLocation->building != nullptr &&
        gBattle != nullptr && gBattle->BuildingAt(soldier.position, true) == shooterLocation->building &&
        soldier.CachedLocation() != shooterLocation) {
        return false;
    }
    return soldier.ShapeIntersects(&path, &path);
}

bool Projectile::OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) {
    if (other.Kind() != Soldier::kKind) return WorldObject::OnContact(other, ms, notify, result);
    if (state != kFlying) return false;
    std::int32_t passes = 0;
    other.OnContact(*this, ms, false, &passes);
    if (passes == 0) {
        state = kImpact;
        pendingImpact = true;
    }
    return false;
}
