// The direct-fire choice of target and ammunition (combat/DirectFire.h).
#include "combat/DirectFire.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "combat/PenetrationModel.h"
#include "map/WeightedRules.h"
#include "platform/RandomHelpers.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/WarheadTypes.h"

namespace {

// A shoulder that is 1 up to s[0] and 0 from s[1]. The two early returns also keep equal bounds
// from reaching the division.
float Falling(float x, const std::array<float, 2>& s) {
    if (x <= s[0]) return 1.0f;
    if (x >= s[1]) return 0.0f;
    return (s[1] - x) / (s[1] - s[0]);
}

// The complement of Falling, so over the same bounds the two add up to 1.
float Rising(float x, const std::array<float, 2>& s) { return 1.0f - Falling(x, s); }

// Peaks at 1 where x equals b and is 0 at both feet, so it needs a < b < c.
float Triangle(float x, float a, float b, float c) {
    if (x <= a || x >= c) return 0.0f;
    if (x <= b) return (x - a) / (b - a);
    return (c - x) / (c - b);
}

float Triangle(float x, const std::array<float, 3>& t) { return Triangle(x, t[0], t[1], t[2]); }

}  // namespace

const FireInputSets& FireSets() {
    static const FireInputSets sets;
    return sets;
}

// Levels outside 0 to 5 take the nearest end's factor, and levels 3 to 5 share one.
float FireAtWillExperienceFactor(std::int32_t experience) {
    static constexpr float kFactors[6] = {1.0f, 1.5f, 1.9f, 1.97f, 1.97f, 1.97f};
    return kFactors[std::clamp(experience, 0, 5)];
}

float FireThreshold(const FireThresholdInputs& in, bool* coverArc) {
    // Cleared before the switch, so the kinds that do not set it report false.
    if (coverArc != nullptr) *coverArc = false;
    // A launcher lifts the restraint for kinds 6 and 7 and the default; kinds 3 and 4 read
    // in.restraint directly.
    const bool r = in.restraint && !in.launcher;
    switch (in.kind) {
    case 3:
    case 4:
        if (in.ridingVehicle) return 0.5f;
        return in.restraint ? 6.1f : 5.2f;
    case 6:
    case 7: {
        float v = in.fireAtWillBase;
        // Restraint lifts the value to at least 3.7. A base of 1.0 becomes 3.7, then 2.95 when
        // riding and 2.2 for kind 7 as well.
        if (r) v = std::max(v, 1.7f) + 2.0f;
        if (in.ridingVehicle) v -= 0.75f;
        if (in.kind == 7) {
            v -= 0.75f;
            if (coverArc != nullptr) *coverArc = true;
        }
        return std::clamp(v, in.computerSide ? 0.1f : 0.75f, 6.5f);
    }
    case 8:
        return 1.0f;
    case 9:
        return in.computerSide ? 6.1f : 6.9f;
    case 11:
        return 4.2f;
    case 12:
        return 5.0f;
    case 13:
        return 5.7f;
    default:
        return r ? 1.5f : 0.75f;
    }
}

void SufficiencyClasses(float s, std::span<float, 2> out) {
    out[0] = Falling(s, FireSets().sufficiency);
    out[1] = Rising(s, FireSets().sufficiency);
}

// The two classes have separate bounds, so unlike the sufficiency pair their weights need not add
// up to 1.
void PreferenceClasses(float a, std::span<float, 2> out) {
    out[0] = Falling(a, FireSets().preferenceLow);
    out[1] = Rising(a, FireSets().preferenceHigh);
}

void EffectClasses(float e, std::span<float, 4> out) {
    const FireInputSets& s = FireSets();
    out[0] = Falling(e, s.effectNone);
    out[1] = Triangle(e, s.effectLow);
    out[2] = Triangle(e, s.effectMedium);
    out[3] = Rising(e, s.effectHigh);
}

// clang-format off
const std::array<int, 64> kFireRules = {
    // scarce, low preference: threat 0 .. 3, effect none .. high
    0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 1, 1,  0, 0, 1, 3,
    // scarce, high preference
    0, 0, 0, 0,  0, 0, 1, 2,  0, 0, 2, 4,  0, 1, 5, 6,
    // plenty, low preference
    0, 0, 1, 1,  0, 0, 1, 1,  0, 1, 2, 3,  0, 2, 3, 4,
    // plenty, high preference
    0, 1, 2, 3,  0, 2, 3, 5,  0, 3, 5, 6,  0, 5, 6, 7,
};
// clang-format on

float FireScore(std::span<const float, 2> sufficiency, std::span<const float, 2> preference,
                std::span<const float, 4> threat, std::span<const float, 4> effect) {
    // One slot for each rule value, 0 to 7. The arguments follow the table's nesting, effect
    // varying fastest: plenty, high preference, threat 3 and high effect select the last entry, 7.
    std::array<float, 8> classes{};
    ScatterAddWeighted4(kFireRules, sufficiency, preference, threat, effect, classes);
    return DistributionCentroid(classes);
}

float ShotSufficiency(std::int32_t rounds, float sustainedRate, std::int32_t warheadClass, bool computerSide,
                      bool primaryTarget) {
    // Widened to 64 bits so that tripling a large count cannot overflow. The half-again bonus
    // truncates: 5 rounds count as 7.
    std::int64_t n = rounds;
    if (computerSide) n *= 3;
    else if (primaryTarget) n = static_cast<std::int64_t>(static_cast<double>(n) * 1.5);
    // The first round is not counted, so one round or none gives 0 or less and returns 0 below.
    // The floor of 1 keeps a tiny or zero rate from inflating the quotient.
    const float x = static_cast<float>(n - 1) / std::max(sustainedRate, 1.0f);
    // The quadratics below all pass close to 0 at 0.15 and close to 1 at their limit, so neither
    // cut makes a noticeable step. A changed coefficient needs its limit checked again.
    if (x <= 0.15f) return 0.0f;
    float limit, a, b, c;
    switch (warheadClass) {
    case 0:
        limit = 3.0f, a = 0.0307f, b = 0.2542f, c = -0.0388f;
        break;
    case 1:
        limit = 4.3f, a = -0.0248f, b = 0.3514f, c = -0.0522f;
        break;
    case 3:
        limit = 7.0f, a = -0.0194f, b = 0.2846f, c = -0.0423f;
        break;
    default:
        limit = 6.0f, a = -0.0248f, b = 0.3236f, c = -0.048f;
        break;
    }
    if (x >= limit) return 1.0f;
    // Warhead class 1 with 20 rounds at a rate of 10, without either bonus, gives x = 1.9 and
    // about 0.53.
    return std::clamp((a * x + b) * x + c, 0.0f, 1.0f);
}

// Every curve starts at 1 for no turn. At 180 degrees curves 0 to 4 come to about 0.70, 0.50,
// 0.60, 0.20 and 0.10; curve 3 is the default case.
float TurnFactor(std::int32_t curve, float deg) {
    switch (curve) {
    case 0:
        return (-0.0000052f * deg - 0.000714f) * deg + 1.0f;
    case 1:
        return (-0.00001234568f * deg - 0.00055556f) * deg + 1.0f;
    case 2:
        return 1.0f - 0.002222f * deg;
    case 4:
        // pow of a negative angle with this fractional exponent would be NaN, so such angles
        // return early.
        if (!(deg > 0.0f)) return 1.0f;
        return 1.0f - 1.2621f * std::exp(-640.44f * std::pow(deg, -1.4531f));
    case 5:
        return 1.0f + deg * (-0.00037f + deg * (-0.000177f + deg * (0.00000155f - 0.00000000406f * deg)));
    default:
        return 1.0f - 0.00444f * deg;
    }
}

// Neighbouring bands overlap and their weights can total more than 1: at 200 they are 0, 0.5, 1,
// 0.27, 0, 0, 0.
void RangeBandMemberships(float d, std::span<float, 7> out) {
    out[0] = Falling(d, {1.0f, 150.0f});
    out[1] = Triangle(d, 1.0f, 100.0f, 300.0f);
    out[2] = Triangle(d, 50.0f, 200.0f, 600.0f);
    out[3] = Triangle(d, 125.0f, 400.0f, 1200.0f);
    out[4] = Triangle(d, 300.0f, 800.0f, 2400.0f);
    out[5] = Triangle(d, 600.0f, 1600.0f, 4800.0f);
    out[6] = Rising(d, {1200.0f, 3200.0f});
}

void ThreatClasses(std::span<const std::int32_t, 7> ratings, float distance, bool engaging,
                   std::span<float, 4> out) {
    std::array<float, 7> bands{};
    RangeBandMemberships(distance, bands);
    std::fill(out.begin(), out.end(), 0.0f);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        // Clamped because the level indexes the four output classes; engaging raises it by one but
        // not past 3.
        std::int32_t level = std::clamp(ratings[i], 0, 3);
        if (engaging) level = std::min(level + 1, 3);
        out[static_cast<std::size_t>(level)] += bands[i];
    }
}

float OpenGroundCap(std::int32_t u, bool buildingStorey, bool computerSide) {
    if (buildingStorey) {
        if (u == 2) return computerSide ? 0.75f : 0.5f;
        if (u == 3) return computerSide ? 0.5f : 0.25f;
        // A cap of 2 means no cap, since TargetPreference limits its result to 1 anyway.
        return 2.0f;
    }
    if (u == 1) return computerSide ? 0.75f : 0.5f;
    if (u == 2) return computerSide ? 0.5f : 0.0f;
    if (u == 3) return computerSide ? 0.25f : 0.0f;
    return 2.0f;
}

std::vector<std::int32_t> OrderShotAmmunition(std::span<const std::int32_t> rows, std::span<const bool> antiArmour) {
    std::deque<std::int32_t> order;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool aa = i < antiArmour.size() && antiArmour[i];
        // Pushing to the front reverses the anti-armour rows among themselves: rows 4, 7, 9, 2
        // with 7 and 2 flagged come out as 2, 7, 4, 9. ChooseShot notices anti-armour rounds as it
        // walks its list, so they must come first for the others to be discounted.
        if (aa) order.push_front(rows[i]);
        else order.push_back(rows[i]);
    }
    return {order.begin(), order.end()};
}

bool KeepsShotPair(float v, float threshold, bool primaryTarget, bool restrained) {
    // A primary target may fall short of the threshold and still be kept, unless fire is
    // restrained.
    return v >= threshold || (primaryTarget && v > 0.01f && !restrained);
}

float WeighShotPair(float v, const ShotWeighing& weighing, bool primaryTarget, bool antiArmourAvailable,
                    bool antiArmourRound) {
    // Brings the score from the rules' 0 to 7 scale to at most 1.
    float w = std::min(v / 7.0f, 1.0f);
    if (antiArmourAvailable && !antiArmourRound) w *= 0.6667f;
    if (primaryTarget) {
        const float k = weighing.heavyWeapon ? 0.6f : 0.4f;
        // Compresses the weight into the range from k to 1, so a primary target has a floor of 0.4
        // or 0.6 against 0.27 or 0.17 for the others. A score of 3.5 becomes 0.5, then 0.7 for a
        // primary target without a heavy weapon.
        w = (1.0f - k) * w + k;
    } else if (weighing.coverArc) {
        w = 0.73f * w + 0.27f;
    } else {
        w = 0.83f * w + 0.17f;
    }
    if (weighing.orderedFire) w *= 0.8f;
    return w;
}

std::int32_t ChooseVisiblePair(std::vector<WeighedShotPair> pairs,
                               const std::function<bool(const TargetRef&)>& inSight, ShotChoice& choice) {
    bool failed = false;
    while (!pairs.empty()) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < pairs.size(); ++i) {
            // The strict comparison leaves ties to the pair added first.
            if (pairs[i].value > pairs[best].value) best = i;
        }
        const WeighedShotPair& p = pairs[best];
        const bool seen = !inSight || inSight(p.target);
        // The best pair is recorded even when out of sight, as a fallback; after that only a
        // visible pair replaces it. With no pairs at all, choice is left untouched.
        if (seen || !failed) {
            choice.target = p.target;
            choice.ammunition = p.ammunition;
            choice.score = p.value;
        }
        if (seen) return kShotInLine;
        failed = true;
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return failed ? kShotOutOfLine : kShotNone;
}

std::int32_t ChooseShot(const ShotWeighing& weighing, std::span<const ShotTargetOption> targets,
                        const std::function<bool(const TargetRef&)>& inSight, ShotChoice& choice) {
    std::vector<WeighedShotPair> pairs;
    for (const ShotTargetOption& t : targets) {
        std::array<float, 2> preference{};
        PreferenceClasses(t.preference, preference);
        bool antiArmourAvailable = false;
        for (const ShotAmmoOption& a : t.ammunition) {
            // Skipped before the flag is set, so an anti-armour round that is out of range does
            // not discount the others.
            if (!a.inRange) continue;
            if (t.armoured && a.antiArmour) antiArmourAvailable = true;
            std::array<float, 4> effect{};
            EffectClasses(a.effect, effect);
            std::array<float, 2> sufficiency{};
            SufficiencyClasses(a.sufficiency, sufficiency);
            const float score = FireScore(sufficiency, preference, t.threat, effect);
            // The factor is applied before the threshold test, so the same varied score decides
            // both whether the pair is kept and how it is weighed.
            const float v = score * RandomFactor(0.1f);
            if (!KeepsShotPair(v, weighing.threshold, t.primary, weighing.restrained)) continue;
            pairs.push_back({t.target, a.ammunition,
                             WeighShotPair(v, weighing, t.primary, antiArmourAvailable, a.antiArmour)});
        }
    }
    return ChooseVisiblePair(std::move(pairs), inSight, choice);
}

std::int32_t TurnCurveFor(bool onMove, bool hasBearing, std::int32_t stanceClass, bool mountCovers) {
    // Movement takes precedence over a bearing, and a bearing over the stance.
    if (onMove) return 4;
    if (hasBearing) return 5;
    switch (stanceClass) {
    case 0:
    case 2:
        return 0;
    case 1:
        return mountCovers ? 0 : 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}

float TurnDegrees(float x0, float y0, float x1, float y1, float facing) {
    constexpr float kTwoPi = 6.28318531f;
    constexpr float kPi = 3.14159265f;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    float angle = 0.0f;
    if (dx != 0.0f || dy != 0.0f) {
        angle = std::atan2(dy, dx);
        if (angle < 0.0f) angle += kTwoPi;
    }
    float diff = angle - facing;
    // One wrap is enough while facing lies within 0 to 2 pi like angle: 350 degrees against a
    // facing of 10 differs by 340, which wraps to -20 and returns 20.
    if (diff > kPi) diff -= kTwoPi;
    else if (diff < -kPi) diff += kTwoPi;
    return std::fabs(diff) * 57.29578f;
}

float TargetPreference(const PreferenceFacts& f) {
    if (f.isPrimary) return f.orderedFire ? 0.0f : 1.0f;
    float p = 1.0f;
    if (f.hasPrimary) p *= 0.25f * f.moraleSpread;
    if (f.aimsElsewhere) p *= 0.85f;
    float turn = TurnFactor(f.turnCurve, f.turnDegrees);
    // Softens the turn penalty for a stationary computer side: a factor of 0.2 becomes 0.68.
    if (f.computerSide && !f.onMove) turn = 0.4f * turn + 0.6f;
    p *= turn;
    if (f.targetsShooter) p *= 1.15f;
    if (f.vehicleStatus >= 2) p *= 0.8f;
    // Applied after the 1.15 bonus, so the bonus cannot lift an unarmoured target over its cap.
    if (!f.armoured) p = std::min(p, OpenGroundCap(f.openGroundUse, f.buildingStorey, f.computerSide));
    return std::min(p, 1.0f);
}

bool IsAntiArmourAmmo(const AmmoType& ammo) {
    const WarheadType& warhead = WarheadTypeAt(ammo.warhead);
    const std::int32_t size = PenetratorKindOf(warhead).secondValue;
    if (size == 2) return true;
    // The smaller size qualifies only together with warhead class 3 or 4.
    return size == 1 && (warhead.WarheadClass() == 3 || warhead.WarheadClass() == 4);
}

bool SkippedByDirectFire(const AmmoType& ammo) { return IsSmokeOrIllumination(WarheadTypeAt(ammo.warhead)); }

bool UnsuitedToSoldiers(const AmmoType& ammo) {
    if (RoundClassEffectAt(RoundClassAt(ammo.roundClass).effectClass).Special()) return true;
    return PenetratorKindOf(WarheadTypeAt(ammo.warhead)).firstFlag != 0;
}

void MergeThreatRatings(std::span<std::int32_t, 7> ratings, std::span<const std::int32_t, 7> other) {
    // Keeps the higher rating in each range band, so the order in which sources are merged does
    // not matter.
    for (std::size_t i = 0; i < ratings.size(); ++i) ratings[i] = std::max(ratings[i], other[i]);
}
