// The vehicles' part of the looping sounds: which vehicles qualify for each
// category this frame (battle/LoopSounds.h gives them the voices).
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/LoopSounds.h"
#include "platform/Environment.h"
#include "platform/SoundManager.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

// Squared speed (m/s) and turn rate (rad/s) above which a vehicle moves.
constexpr float kMovingSpeedSquared = 0.01f;
constexpr float kTurningRate = 0.01f;

// The speed limit applies to the squared length, so 0.01 means 0.1 m/s: at 0.09 m/s the square is
// 0.0081, and the vehicle counts as standing unless a crew is turning it.
bool IsMoving(Vehicle& vehicle) {
    if (vehicle.velocity.LengthSquared() > kMovingSpeedSquared) return true;
    // A crewed vehicle turning on the spot.
    return (vehicle.turnRate > kTurningRate || vehicle.turnRate < -kTurningRate) &&
           vehicle.commandingUnit != nullptr && vehicle.commandingUnit->CountSoldiers(false) >= 1;
}

// Builds one category's list afresh from the vehicles in play. An ended battle yields an empty
// list.
std::vector<LoopSoundCandidate> Candidates(Battle& battle, std::int32_t category, const Vector3& listener) {
    std::vector<LoopSoundCandidate> candidates;
    if (battle.Ended()) return candidates;
    BattleHost* host = GetBattleHost();
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    for (Vehicle* vehicle : battle.lists.vehicles) {
        std::int32_t loopSound = kFlamesLoopSound;
        if (category == kBurning) {
            // A burning vehicle needs no visibility or mobility test, so it can be heard while the
            // player does not see it.
            if (!vehicle->IsBurning()) continue;
        } else {
            if (vehicle->MobilityStatus() >= 2 || vehicle->IsKnownOutOfAction(localSide)) continue;
            if (!battle.IsVisibleToPlayer(vehicle, nullptr)) continue;
            const bool moving = IsMoving(*vehicle);
            // Passes a moving vehicle for kEngineMoving and a standing one for the other engine
            // category, so no vehicle sounds in both at once.
            if (moving != (category == kEngineMoving)) continue;
            loopSound = moving ? vehicle->movingLoopSound : vehicle->idleLoopSound;
        }
        const float distance = (vehicle->position - listener).Length();
        // Written as a negation so that a distance that is not a number is rejected too.
        if (!(distance < LoopSoundMaxDistance(loopSound))) continue;
        LoopSoundCandidate candidate;
        candidate.vehicleId = vehicle->Id();
        candidate.distance = distance;
        candidate.loopSound = loopSound;
        candidate.position = vehicle->position;
        candidate.throttle = vehicle->smoothedThrottle;
        candidate.speed = vehicle->velocity.Length();
        candidates.push_back(candidate);
    }
    return candidates;
}

}  // namespace

void Battle::UpdateVehicleSounds() {
    if (quiet || gEnvironment == nullptr) return;
    const Vector3 listener = gEnvironment->Sound().ListenerPosition();
    for (std::int32_t category = 0; category < kLoopSoundCategoryCount; ++category) {
        if (!vehicleSounds[category]) continue;
        // Empty lists are handed on as well, so AssignVoices learns when no vehicle qualifies any
        // more.
        vehicleSounds[category]->AssignVoices(Candidates(*this, category, listener));
    }
}
