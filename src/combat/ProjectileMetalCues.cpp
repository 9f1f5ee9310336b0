// The sounds of a round meeting a vehicle's metal: a ringing strike for a
// round stopped or turned by the armour, a penetration for one that went
// through. Both grow with the log of the round's mass times its speed
// squared, with one uniform draw between neighbouring cues.
#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "platform/Random.h"
#include "vehicle/AmmoTypes.h"

namespace {

constexpr std::int32_t kLightStrikeCue = 98;
constexpr std::int32_t kHeavyStrikeCue = 101;
constexpr float kLightStrikeLog = 8.2f;
constexpr float kHeavyStrikeLog = 15.2f;

constexpr std::int32_t kLightPenetrationCue = 102;
constexpr std::int32_t kHeavyPenetrationCue = 109;
constexpr float kLightPenetrationLog = 7.0f;
constexpr float kHeavyPenetrationLog = 16.0f;

constexpr float kCueSpread = 0.6f;

}  // namespace

float Projectile::MetalImpactLog() const {
    const float mass = AmmoTypeAt(ammunition).projectileMass;
    return std::log(mass * velocity.LengthSquared());
}

std::int32_t Projectile::MetalHitCue() {
    const float l = MetalImpactLog();
    // A massless or motionless round gives a log that is no number or
    // minus infinity: the lightest strike.
    if (!(l >= kLightStrikeLog)) return kLightStrikeCue;
    if (l >= kHeavyStrikeLog) return kHeavyStrikeCue;
    const float u = RandomUniform();
    const float fit = (((l * 0.0090006f - 0.39302f) * l + 6.3043f) * l - 43.686f) * l + 110.42f;
    const auto i = static_cast<std::int32_t>(std::trunc(fit + kCueSpread * u));
    if (i >= 0 && i <= 2) return kLightStrikeCue + i;
    return kHeavyStrikeCue;
}

std::int32_t Projectile::MetalPenetrationCue() {
    const float l = MetalImpactLog();
    if (!(l >= kLightPenetrationLog)) return kLightPenetrationCue;
    if (l > kHeavyPenetrationLog) return kHeavyPenetrationCue;
    const float u = RandomUniform();
    const float fit = ((l * 0.018288f - 0.60024f) * l + 7.063f) * l - 26.66f;
    const auto cue = static_cast<std::int32_t>(std::trunc(fit + kCueSpread * u + kLightPenetrationCue));
    // The fit dips just below the lightest cue above its lower end and
    // passes the heaviest below its upper end; the cues either side of the
    // range are not penetration sounds.
    return std::clamp(cue, kLightPenetrationCue, kHeavyPenetrationCue);
}
