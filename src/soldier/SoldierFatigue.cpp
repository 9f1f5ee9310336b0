// A soldier's bodily state and the figures his team picks men by: fatigue
// kept up every step, the cost of sending him on a task, his stress figures,
// the height he is aimed at, what shelters a blast point from him, and
// digging in where he stands.
#include <algorithm>
#include <cmath>
#include <set>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/ConcealmentClasses.h"
#include "map/DirectionOctants.h"
#include "map/LineOfSight.h"
#include "map/MapPosition.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierRoles.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// Fatigue gained per ms of frame step, by soldier gait (rows) and fitness.
constexpr std::int32_t kFatigueRates[5][3] = {
    {0, 0, 0}, {15, 10, 5}, {40, 16, 8}, {40, 30, 20}, {130, 100, 70},
};
// Fatigue lost per ms at rest, by fitness.
constexpr std::int32_t kRecoveryRates[3] = {-4, -7, -10};
// How hard stress bites, by experience (rows) and motivation.
constexpr float kTemperaments[6][6] = {
    {3.0f, 2.5f, 2.0f, 1.4f, 1.0f, 0.6f}, {2.5f, 2.0f, 1.4f, 1.0f, 0.8f, 0.4f},
    {2.0f, 1.4f, 1.0f, 0.8f, 0.6f, 0.3f}, {1.4f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f},
    {1.0f, 0.8f, 0.6f, 0.4f, 0.3f, 0.2f}, {0.8f, 0.6f, 0.4f, 0.3f, 0.2f, 0.2f},
};
// A cost, not a flag: RateForTask leaves it in place for a man it turns down, so he still compares
// as dearer than the men it rates.
constexpr std::int32_t kUnsuitable = 99999;
constexpr float kFarthestTask = 25.0f;
constexpr std::int32_t kDugInTerrainType = 7;
// One uphill radian adds 9 / pi to the fatigue factor: 1 every 20 degrees.
constexpr float kSlopeFatigue = 2.864789f;

// Rounds toward zero, so gains and recoveries both shrink in size: 62.5 gives 62 and -3.5 gives
// -3.
std::int32_t Truncated(float v) { return static_cast<std::int32_t>(std::trunc(v)); }

// The octants' neighbouring cells.
constexpr std::int32_t kOctantOffsets[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

}  // namespace

// Works out a whole-number rate per ms, positive while he moves and negative or zero at normal
// suppression while he rests, then applies it over the frame step. Each factor truncates its
// result before the next one is applied, so changing their order can change the sum.
void Soldier::UpdateFatigue() {
    const std::uint32_t step = FrameStepMs();
    const std::int32_t f = std::clamp(fitness, 0, 2);
    std::int32_t r = 0;
    if (IsMoving()) {
        const std::int32_t mode = MoveMode(false);
        // A mode outside the table falls to gait 0, whose row is all zeros: he then neither tires
        // nor recovers while moving.
        const std::int32_t gait = mode >= 0 && mode < kMovementModeCount ? kMovementModes[mode].soldierGait : 0;
        r = kFatigueRates[std::clamp(gait, 0, 4)][f];
        const float slope =
            gBattleMap != nullptr ? gBattleMap->SlopeAngleAlong(position.x, position.y, Heading(true), 0.5f) : 0.0f;
        if (slope > 0.0f) r = Truncated(static_cast<float>(r) * (slope * kSlopeFatigue + 1.0f));
        // A load of 75 doubles the rate; 37.5 turns a rate of 40 into 60.
        r = Truncated(static_cast<float>(r) * (CarriedLoad(true) / 75.0f + 1.0f));
        BattleHost* host = GetBattleHost();
        if (host != nullptr && side != host->LocalSide() &&
            (host->PlayMode() == PhasePlayMode::kRealTime || host->PlayMode() == PhasePlayMode::kTurns)) {
            r = Truncated(static_cast<float>(r) * 0.7f);
        }
    } else {
        Unit* unit = CommandingUnit();
        const float suppression = unit != nullptr ? unit->GetSuppression() : 0.0f;
        // Suppression slows his recovery: at fitness 1 and suppression 50, -7 * 0.501 is -3.507,
        // truncated to -3. At 100 the product is so small that it truncates to 0 and he recovers
        // nothing.
        r = Truncated(static_cast<float>(kRecoveryRates[f]) * (1.001f - suppression / 100.0f));
    }
    // The rate must be widened before the multiplication: a negative 32-bit rate times the
    // unsigned step would wrap to a huge positive number. The 64-bit sum also lets the clamp catch
    // an overflow, and resting stops at 0.
    const std::int64_t next = static_cast<std::int64_t>(exertion) + static_cast<std::int64_t>(r) * step;
    exertion = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, INT32_MAX));
}

// Adds up a cost in which lower is better. The result is filled in before the first test, so each
// early return leaves the soldier named with the unsuitable cost. A casualty, a man with a ready
// weapon and a man with both weapon slots taken are refused.
void Soldier::RateForTask(const Item* item, const Vector3* point, bool withLoad, TaskResult& out) const {
    out.soldier = const_cast<Soldier*>(this);
    out.cost = kUnsuitable;
    if (casualty || ReadyWeapon() != nullptr || (weapons[0] != nullptr && weapons[1] != nullptr)) return;
    // Without a point the distance counts as 0, so the range test passes. A man exactly 25 away is
    // still rated, at 62.
    const float d = point != nullptr ? (*point - position).Length() : 0.0f;
    if (d > kFarthestTask) return;
    std::int32_t c = Truncated(d * 2.5f);
    const Weapon* primary = weapons[0];
    const Weapon* secondary = weapons[1];
    // Both slots full was refused above, so here he holds one weapon at most.
    if (primary == nullptr && secondary == nullptr) {
        c -= 50;
    } else if ((primary != nullptr && primary->IsSecondary()) ||
               (primary == nullptr && secondary != nullptr && secondary->IsSecondary())) {
        c -= 30;
    }
    if (withLoad) c = Truncated(static_cast<float>(c) + CarriedLoad(false) * 2.2f);
    if (woundLevel == 1) c += 15;
    if (CrewWeapon() != nullptr) c += 60;
    const SoldierRole& role = GetSoldierRole(Role());
    // Null for a null item as well as for one that is no weapon; both are then charged as items
    // that are not crew-served.
    const auto* itemWeapon = dynamic_cast<const Weapon*>(item);
    if (item != nullptr && role.antitank) {
        const auto wide = [](const Weapon* w) { return w != nullptr && WeaponWideAim(*w); };
        if (!wide(itemWeapon)) {
            c += 15;
        } else if (primary != nullptr ? wide(primary) : wide(secondary)) {
            c += 10;
        } else {
            c -= 50;
        }
    }
    // Role 1 is tested before the command level, so its own level has no effect here. For a
    // crew-served weapon only a free man pays, 25, 50 or 75; for anything else a man with a crew
    // position pays 25 more than a free one of the same standing.
    const bool soldierRole = Role() == 1;
    const bool commandLevel0 = role.commandLevel == 0;
    const bool free = crewPosition == 99;
    if (itemWeapon != nullptr && itemWeapon->IsCrewServed()) {
        if (free) c += soldierRole ? 25 : commandLevel0 ? 50 : 75;
    } else if (soldierRole) {
        c += free ? 0 : 25;
    } else if (commandLevel0) {
        c += free ? 25 : 50;
    } else {
        c += free ? 50 : 75;
    }
    if (IsMoving()) c += 30;
    // May be negative, which is a valid and good cost: a free, empty-handed man of role 1,
    // standing 10 away with no other charges, comes to 25 - 50 = -25.
    out.cost = c;
}

bool WeaponWideAim(const Weapon& /*weapon*/) {
    // Guns never aim wide; the launchers' wide-aim column joins with their
    // rows, and until then none of them does either.
    return false;
}

// Hands out the two figures separately, without multiplying them. Experience and motivation are
// clamped to the table's edges; experience 0 with motivation 5 gives 0.6.
void Soldier::GetStressFigures(std::int32_t& outStress, float& temperament) const {
    outStress = stress;
    temperament = kTemperaments[std::clamp(experience, 0, 5)][std::clamp(motivation, 0, 5)];
}

// Postures other than 0 and 1 share the lowest height. For posture 1 the first match wins: a
// building or obstacle comes before a wall, and a wall before the ground he faces.
float Soldier::AimHeight() {
    if (posture == 0) return 1.2f;
    if (posture != 1) return 0.24f;
    if (IsInBuilding(true) || (gBattle != nullptr && gBattle->ObstacleAt(position) != nullptr)) return 0.8f;
    const MapLocation* location = CachedLocation();
    if (location != nullptr && gBattle != nullptr && gBattle->WallAtLocation(*location) != nullptr) return 1.05f;
    if (gBattleMap != nullptr) {
        std::int32_t groundClass = 0;
        gBattleMap->TerrainFactorAt(position.x, position.y, OctantOfAngle(Heading(true)), posture, nullptr,
                                    &groundClass, nullptr);
        // The range check must come first, since the class indexes the table.
        if (groundClass >= 0 && groundClass < kConcealmentClassCount && kConcealmentClasses[groundClass].laterByte) {
            return 0.95f;
        }
    }
    return 0.8f;
}

std::int32_t Soldier::BlastCover(const Vector3& point) {
    if (gBattle == nullptr) return 0;
    // His eye: where a rider sits, else his head as the simulation poses it
    // (BodyPoints poses the figure, asks again once when the head is not
    // found, and commits the pending display pose, so his place is as it
    // was).
    Vector3 eye = position;
    if (!IsPassenger()) {
        Vector3 pelvis;
        BodyPoints(eye, pelvis);
    }
    const Vector3 along = point - eye;
    const float length = along.Length();
    // Starts the segment 0.01 beyond the point, away from the eye, so that a surface the point
    // lies on is crossed rather than merely touched. With the eye at 0 and the point at 10 it runs
    // from 10.01 back to 0. The length test avoids a division by zero.
    const Vector3 start = length > 0.0f ? point + along * (0.01f / length) : point;
    return gBattle->PathBlockerClass(Segment(start, eye - start));
}

void Soldier::DigIn() {
    if (vehicle != nullptr || gBattleMap == nullptr) return;
    const std::uint32_t packed = PackedPosition();
    if (IsInteriorPosition(packed)) return;
    BattleMap& map = *gBattleMap;
    const std::int32_t cx = CellOf(position.x);
    const std::int32_t cy = CellOf(position.y);
    // Keys pack a cell as x * 32768 + y, so cell 3, 5 is 98309 and unpacks by division and
    // remainder. The set visits them in ascending order.
    std::set<std::int32_t> cells;
    const Weapon* primary = weapons[0];
    if (primary != nullptr && primary->IsCrewServed()) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            for (std::int32_t dy = -1; dy <= 1; ++dy) cells.insert((cx + dx) * 32768 + (cy + dy));
        }
    } else {
        const std::int32_t o = std::clamp(OctantOfAngle(Heading(true)), 0, 7);
        cells.insert(cx * 32768 + cy);
        cells.insert((cx + kOctantOffsets[o][0]) * 32768 + (cy + kOctantOffsets[o][1]));
    }
    bool changed = false;
    for (const std::int32_t key : cells) {
        const std::int32_t x = key / 32768;
        const std::int32_t y = key % 32768;
        // A cell at x = -1 gives a negative key and is dropped here, before the map is asked.
        if (key < 0 || y < 0) continue;
        const MapCell* cell = map.CellAt(x, y);
        // The type is checked before it indexes the table. A cell that is already dug in takes the
        // same test, so that type's own diggable value decides whether its height shifts again.
        if (cell == nullptr || !IsTerrainType(cell->terrain) || kTerrainTypes[cell->terrain].diggable == 0) continue;
        map.SetGroundType(x, y, kDugInTerrainType);
        map.grid.Set(x, y, map.grid.At(x, y) + kTerrainTypes[kDugInTerrainType].heightOffset);
        // Follows both writes, so that the rebuild works from the new type and height.
        map.RebuildArea(x, y, x, y, false, true, true);
        changed = true;
    }
    if (changed && gBattle != nullptr) {
        if (LineOfSight* sight = gBattle->Sight()) {
            sight->groundChangedAt = static_cast<std::int32_t>(Terrain::CurrentGameTime());
        }
    }
    // Must follow the digging, as it reads the changed height; the bounds are then updated from
    // the new position. A deployed weapon's mount stands at its own x and y, so it needs its own
    // height and bounds.
    position.z = map.HeightAt(position.x, position.y);
    UpdateBounds();
    if (primary != nullptr && primary->IsDeployed() && primary->GetMount() != nullptr) {
        WeaponMount* mount = primary->GetMount();
        mount->position.z = map.HeightAt(mount->position.x, mount->position.y);
        mount->UpdateBounds();
    }
}

std::int32_t Soldier::TeamThreatOctant() {
    // Without a team: the octant of his heading.
    if (team != nullptr) return team->ThreatOctant();
    return OctantOfAngle(Heading(true));
}
