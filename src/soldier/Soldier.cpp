/*
 * Keeps a soldier's derived state in step with his action, position and weapons, and answers where
 * he is and whether he is busy. A raised motionCommandRebuild is settled by StartPendingOrder,
 * which calls RefreshAnimationSet before the order begins. After a load, ResolveIds must run
 * before RestoreAfterLoad, because the animation set is chosen through the weapon pointers. The
 * battle, map and query pointers can be null and are tested before they are followed.
 */
#include "soldier/Soldier.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/SoldierBlast.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BattleQueries.h"
#include "map/MapLocation.h"
#include "model/SoldierAnimationSet.h"
#include "model/WorldObjectQuery.h"
#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierEvents.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"
#include "model/WorldObjectQuery.h"
#include "unit/MovementModes.h"

void Soldier::SetActionQuietly(std::int32_t next) {
    if (!IsSoldierAction(next)) return;
    state = next;
    // These three flags mirror the row and must change together with state; IsOccupied reads
    // planningRoute without looking at the table.
    const SoldierActionRow& row = kSoldierActions[next];
    actionBlocks = row.blocksPassage != 0;
    moving = row.moving != 0;
    planningRoute = row.planning != 0;
}

std::int32_t Soldier::StateTextLine() const {
    return IsSoldierAction(state) ? kSoldierActions[state].stateText : 0;
}

void Soldier::SetActive(bool isActive) {
    // Taken before the base call so that the old flag is compared: only a change from active to
    // inactive posts the event, and a repeated deactivation posts none.
    const bool leaves = active && !isActive;
    OrderTaker::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetSoldierActive(isActive, this);
    if (leaves && Battle::RecordsEvents()) PostEvent(new SoldierDeactivateEvent(GameTimeNow(), Id()));
}

// His state and position join with the soldier's records and motion.
// A read soldier's fix-up is his reader's; any other has only the order
// part's.
void Soldier::ResolveIds() {
    if (!readFromRecord_) {
        OrderTaker::ResolveIds();
        return;
    }
    // Cleared first, so a further call takes the ordinary path above.
    readFromRecord_ = false;
    ResolveReadIds();
}

void Soldier::TakeBlast(const Explosion& explosion, std::int32_t sparedSide) {
    ApplyBlastToSoldier(*this, explosion, sparedSide);
}

void Soldier::SettleOnGround() {
    if (vehicle != nullptr || gBattleMap == nullptr) return;
    // Over a building he keeps his height, since PlaceOnGround would move him off his floor.
    if (gBattleQueries != nullptr && gBattleQueries->BuildingAtGroundPoint(position.x, position.y, true) != nullptr) {
        return;
    }
    gBattleMap->PlaceOnGround(position);
    UpdateBounds();
}

void Soldier::AddGearCounts(EquipmentCounts& counts) const {
    for (const std::int32_t kind : equipment) {
        // Kinds outside the table are skipped, as they would index past the array.
        if (kind >= 0 && kind < kEquipmentKindCount) ++counts[static_cast<std::size_t>(kind)];
    }
}

MapLocation* Soldier::CachedLocation() {
    return cachedLocation_.At(gBattle != nullptr ? gBattle->map : nullptr, position);
}

Combatant* Soldier::ActingCombatant() {
    if (vehicle != nullptr) return vehicle;
    return this;
}

bool Soldier::IsInBuilding(bool exact) {
    if (exact) return gBattle != nullptr && gBattle->BuildingAt(position, false) != nullptr;
    const MapLocation* location = CachedLocation();
    if (location == nullptr || !location->IsStorey() || location->building == nullptr) return false;
    const Building& building = *location->building;
    // With firstLocation 40 and storeyCount 3, index 42 gives 2 and is inside, while 43 gives 3,
    // the roof, and is outside.
    return static_cast<std::int64_t>(location->index) - building.firstLocation < building.storeyCount;
}

bool Soldier::IsOccupied() const {
    // Tested first because a casualty may still have path points or a pending order.
    if (casualtyTime != 0 || casualty) return false;
    return !pathPoints.empty() || IsMoving() || planningRoute || moveOrderPending || PendingOrderMoves();
}

void Soldier::MovementCapsule(Capsule& out) const {
    const Vector3 to = pathPoints.empty() ? position : pathPoints.front().point;
    // Segment takes a start and an offset, not two end points: from x = 1 to x = 3 the offset is
    // 2.
    out = Capsule(Segment(position, to - position), kCapsuleRadius);
}

void Soldier::StandingShape(Capsule& out) const {
    out = Capsule(Segment(position, Vector3(0.0f, 0.0f, kStandingHeight)), kCapsuleRadius);
}

UnitIdentity Soldier::Identity() const {
    UnitIdentity identity;
    identity.side = side;
    identity.nation = nation;
    identity.serviceBranch = serviceBranch;
    // The identity holds both groups in 8 bits, so they must lie within -128 to 127 to come back
    // unchanged through SetIdentity.
    identity.reinforcementGroup = static_cast<std::int8_t>(reinforcementGroup);
    identity.aiGroup = static_cast<std::int8_t>(aiGroup);
    return identity;
}

void Soldier::SetIdentity(const UnitIdentity& identity) {
    side = identity.side;
    nation = identity.nation;
    serviceBranch = identity.serviceBranch;
    reinforcementGroup = identity.reinforcementGroup;
    aiGroup = identity.aiGroup;
}

void Soldier::RestoreAfterLoad() {
    // A casualty's body shows its final pose at once.
    constexpr std::uint32_t kFallenPoseMs = 5000;
    // Must live until the motion command has run, which keeps the restored motion out of the event
    // log.
    ApplyingEventScope applying;
    RefreshAnimationSet();
    // Draws its clips from the set chosen just above. Backdating follows because it acts on the
    // animations started here.
    ExecuteMotionCommand(true, false, false);
    if (casualty || casualtyTime != 0) model.BackdateNewAnimations(kFallenPoseMs);
}

bool Soldier::Query(std::int32_t key, std::int32_t* out) {
    switch (key) {
        case kQueryPickable:
            return true;
        case kQueryOwnerSide:
            if (out != nullptr) *out = side;
            return true;
        case kQueryHeightClass:
            if (out != nullptr) *out = heightClass;
            return true;
        default:
            return false;
    }
}

std::uint32_t Soldier::PackedPosition() const {
    return gBattle != nullptr ? gBattle->PackedPositionAt(position) : 0;
}

bool Soldier::StartPendingOrder() {
    if (motionCommandRebuild) RefreshAnimationSet();
    return OrderTaker::StartPendingOrder();
}

void Soldier::RefreshAnimationSet() {
    std::int32_t set = 0;
    if (weapons[0] != nullptr) {
        set = weapons[0]->HandlingClass();
    } else if (!equipmentItems.empty()) {
        set = equipmentItems.front()->HandlingClass();
    }
    // A handling class without a set falls back to set 0, the same as a man with neither primary
    // weapon nor equipment.
    if (set < 0 || set >= kSoldierAnimationSetCount) set = 0;
    animationSet = gBattle != nullptr ? GetSoldierAnimationSet(gBattle->soldierAnimationSets, set) : nullptr;
    motionCommandRebuild = false;
}
