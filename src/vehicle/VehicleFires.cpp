// A burning vehicle's fires in the step: they follow their parts, grow and
// smoke, and the ammunition aboard may cook off.
#include <cmath>

#include "battle/Battle.h"
#include "combat/RawRandomFactor.h"
#include "combat/VehicleFire.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
// One step in this many looks at the cook-off.
constexpr float kCookOffChecks = 100.0f;
// The chance per ms per kilogram of filler and cubic metre of hull.
constexpr float kCookOffRate = 0.0018f;
// The share of every stock that goes up: (0.95 u)^2 + 0.1.
constexpr float kShareSpread = 0.95f;
constexpr float kLeastShare = 0.1f;
constexpr std::int32_t kAllPositions = -1;

}  // namespace

void Vehicle::UpdateFires(bool follow, std::uint32_t ms) {
    if (fires.empty()) return;
    // Following fires stand on the model posed where the step left it, not
    // where it was last drawn.
    if (follow) ClearPosedFlags();
    for (const VehicleFirePtr& fire : fires) fire->Update(follow);
    if (ms == 0 || gBattle == nullptr || gBattle->WorldMode() != kRunningWorld) return;
    CookOff(ms);
}

float Vehicle::HullVolume() const {
    float aim = type != nullptr ? type->aimHeight : 0.0f;
    if (!(aim > 0.0f)) aim = 2.0f * hullHalfSize.z;
    return (2.0f * hullHalfSize.x) * (2.0f * hullHalfSize.y) * aim;
}

float Vehicle::CookOff(std::uint32_t ms) {
    const float u = kCookOffChecks * RawFraction();
    if (std::floor(u) != 0.0f) return 0.0f;
    const float filler = readyAmmo.FillerMass() + stowedAmmo.FillerMass() + cargoAmmo.FillerMass();
    if (!(filler > 0.0f)) return 0.0f;
    // A hull without volume (or of no finite size) never cooks off, rather
    // than at once.
    const float volume = HullVolume();
    if (!(volume > 0.0f) || !std::isfinite(volume)) return 0.0f;
    const float p = static_cast<float>(ms) * (filler * kCookOffRate / volume) * crewCasualtyFactor;
    const float u2 = RawFraction();
    if (!(u2 < p)) return 0.0f;
    const float u3 = RawFraction();
    const float share = (kShareSpread * u3) * (kShareSpread * u3) + kLeastShare;
    float mass = readyAmmo.TakeShare(share);
    mass += stowedAmmo.TakeShare(share);
    mass += cargoAmmo.TakeShare(share);
    if (!(mass > 0.0f)) return 0.0f;
    RollCrewCasualties(kAllPositions, mass, false);
    // The rounds go up inside: an explosion of that filler at the hull's
    // middle.
    Explode(mass, false, nullptr);
    return mass;
}

void Vehicle::RepositionFires() {
    for (const VehicleFirePtr& fire : fires) fire->Reposition();
}
