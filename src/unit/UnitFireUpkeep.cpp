// The periodic upkeep of a unit's fire order on its timers: lost and
// finished targets, face orders that are reached, and crews that button up
// under fire. Nothing here is sent: the host runs the same update.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/FireOrder.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// A unit target stays ordered this long out of sight, give or take the
// spread.
constexpr std::int64_t kLostTargetMs = 45000;
constexpr std::int32_t kLostSpread = 5000;
// A turn of the turn-based modes is one minute of game time.
constexpr std::int64_t kTurnMs = 60000;
constexpr std::int64_t kFirstBandMs = 15000;
constexpr std::int64_t kSecondBandMs = 30000;
constexpr std::int64_t kLatestInTurnMs = 55000;
// Area fire needs sight from the unit's location to the target's at this
// eye level at both ends, through both kinds of smoke.
constexpr std::int32_t kAreaFireEyeLevel = 4;
constexpr std::int32_t kBothSmokes = 3;
// A vehicle on its face order's heading within this (0.1 degree).
constexpr float kFacingReached = 0.00174533f;
// Crews button up above this suppression, unless the hatch class keeps the
// hatches open under fire.
constexpr float kHatchSuppression = 10.0f;
constexpr std::int32_t kHatchesStayOpen = 2;

void EndOrder(FireOrder& order) { order = FireOrder{}; }

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The map location of the index, or null outside the map's list.
const MapLocation* LocationAtIndex(std::int32_t index) {
    if (gBattleMap == nullptr || index < 0) return nullptr;
    const auto& locations = gBattleMap->locationGrid.locations;
    if (static_cast<std::size_t>(index) >= locations.size()) return nullptr;
    return &locations[static_cast<std::size_t>(index)];
}

}  // namespace

std::int64_t Unit::TargetLostExpiry(std::int64_t lostMs, std::int32_t spread, std::int32_t playMode) {
    std::int64_t expiry = lostMs + kLostTargetMs + spread;
    if (playMode == PhasePlayMode::kRealTime || playMode == PhasePlayMode::kNetwork) return expiry;
    const std::int64_t turn = FloorDiv(expiry, kTurnMs);
    if (FloorDiv(lostMs, kTurnMs) != turn) {
        const std::int64_t into = expiry - turn * kTurnMs;
        if (into < kFirstBandMs) {
            expiry = turn * kTurnMs - 1;
        } else if (into < kSecondBandMs) {
            expiry = turn * kTurnMs + kSecondBandMs;
        }
    }
    const std::int64_t start = FloorDiv(expiry, kTurnMs) * kTurnMs;
    if (expiry - start > kLatestInTurnMs) expiry = start + kLatestInTurnMs;
    return expiry;
}

void Unit::KeepFireOrder() {
    const std::uint32_t now = GameTimeNow();
    switch (fireOrder.type) {
        case FireOrder::kTargetUnit: {
            Unit* target = fireOrder.unit;
            if (target == nullptr || target->CountSoldiers(true) == 0) {
                EndOrder(fireOrder);
                return;
            }
            if (FindKnownMemberOf(target) != nullptr) {
                fireOrder.value = 0;
                return;
            }
            if (fireOrder.value == 0) {
                // Time 0 is no loss at all: a loss at the very start counts
                // from the first millisecond.
                fireOrder.value = static_cast<std::int32_t>(now != 0 ? now : 1);
                return;
            }
            const float u = RandomUniform();
            const std::int32_t spread = static_cast<std::int32_t>(std::floor(u * 10001.0f)) - kLostSpread;
            BattleHost* host = GetBattleHost();
            const std::int32_t mode = host != nullptr ? host->PlayMode() : PhasePlayMode::kRealTime;
            if (static_cast<std::int64_t>(now) >= TargetLostExpiry(fireOrder.value, spread, mode)) EndOrder(fireOrder);
            return;
        }
        case FireOrder::kTargetVehicle: {
            Vehicle* target = fireOrder.vehicle;
            if (target == nullptr || target->IsKnownOutOfAction(identity.side) || !GetContact(target, nullptr)) {
                EndOrder(fireOrder);
            }
            return;
        }
        case FireOrder::kAreaFire: {
            if (!HasAmmoForWeapons()) {
                EndOrder(fireOrder);
                return;
            }
            if (gBattleMap == nullptr) return;
            const MapLocation* target = LocationAtIndex(fireOrder.location);
            if (target == nullptr) {
                // A location the map does not have cannot be fired at.
                EndOrder(fireOrder);
                return;
            }
            LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
            if (sight == nullptr) return;
            const MapLocation* from = GetMajorityLocation();
            if (from == nullptr ||
                !sight->TestLocations(*from, kAreaFireEyeLevel, *target, kAreaFireEyeLevel, false, kBothSmokes,
                                      nullptr)) {
                EndOrder(fireOrder);
            }
            return;
        }
        default:
            return;
    }
}

void Unit::CheckFacing() {
    float angle = 0.0f;
    if (fireOrder.type == FireOrder::kFace) {
        angle = fireOrder.heading;
    } else if (fireOrder.type == FireOrder::kCountedFire && fireOrder.direction != -1.0f) {
        angle = fireOrder.direction;
    } else {
        return;
    }
    if (const Vehicle* ride = GetVehicleOf(nullptr)) {
        float difference = angle - ride->heading;
        WrapAnglePi(difference);
        if (std::fabs(difference) <= kFacingReached) DropFacingOrder();
        return;
    }
    std::vector<Soldier*> members;
    GetSoldiers(members, true);
    for (const Soldier* member : members) {
        if (!member->readyFlag && !member->casualty) return;
    }
    DropFacingOrder();
}

void Unit::CloseHatchesUnderFire() {
    if (!crewsExposed || !(GetSuppression() > kHatchSuppression)) return;
    const Vehicle* ride = GetVehicleOf(nullptr);
    if (ride == nullptr) return;
    if (ride->type != nullptr && ride->type->HatchClass() == kHatchesStayOpen) return;
    crewsExposed = false;
}
