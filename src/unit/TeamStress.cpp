// A team's stress and the morale figures banded from it, the panic of a
// broken team, and what the same inputs say of its fighting worth and its
// need of rest.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "battle/Battle.h"
#include "battle/TargetRef.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/MoraleStates.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kStressDecay = 30;
constexpr float kStressScale = 2.5f;
constexpr float kStressSpread = 0.7f;
// The morale figures by the leadership of the commanding unit's senior
// soldier (-2 to +2); without one, the first.
constexpr float kLeadershipFactors[5] = {1.3f, 1.15f, 1.0f, 0.85f, 0.7f};
// Cut off from the headquarters (no voice, not in close sight): a
// headquarters itself, one with a glimpse or a messenger, one with the
// other channel, one with nothing.
constexpr float kHeadquartersCutOff = 1.2f;
constexpr float kGlimpseOrMessenger = 1.4f;
constexpr float kOtherChannelOnly = 1.7f;
constexpr float kNoLinks = 2.0f;
constexpr float kSuppressionWeight = 12.0f;
// Panic: the stress total beyond which men break, the part of it that
// counts at most and the chance per counted point; the rolls a team makes
// (its share of them in a squad).
constexpr std::int64_t kPanicStress = 5000;
constexpr std::int64_t kPanicSpan = 600;
constexpr float kPanicChancePerPoint = 0.00001f;
constexpr std::int32_t kPanicRolls = 15;
// The need of rest a vehicle's target class adds (classes 0 to 8).
constexpr std::int32_t kVehicleRestValues[9] = {0, 0, 350, 250, 200, 150, 125, 100, 100};
constexpr float kOwnsVehicleRest = 175.0f;
constexpr float kWeaponRest = 75.0f;
constexpr std::int32_t kRestedMorale = 2;
constexpr float kRestedEngagement = 0.26f;

// A stress figure as a whole number, held within i32 however large the
// stress grew.
std::int32_t Whole(double value) {
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, kLow, kHigh));
}

bool HasTarget(const Soldier& soldier) { return soldier.fireTarget.target.kind != TargetRef::kNone; }

// The need of rest that heading a formation of the echelon class adds.
float CommandRest(std::int32_t echelon) {
    if (echelon <= 4) return 100.0f;
    if (echelon == 5) return 150.0f;
    if (echelon == 6) return 225.0f;
    return 300.0f;
}

}  // namespace

void Team::AddStressAmount(std::int32_t amount) {
    const float factor = RandomFactor(kStressSpread);
    stress = Whole(static_cast<float>(stress) + factor * static_cast<float>(amount) * kStressScale);
}

void Team::AddStress(std::int32_t amount) {
    AddStressAmount(amount);
    for (Soldier* member : members) {
        if (member != nullptr && !member->casualty) member->AddStress(amount);
    }
}

void Team::OnCasualty(Soldier& fallen) {
    if (squad != nullptr) {
        squad->SpreadCasualtyStress(this);
    } else if (formationNode != nullptr) {
        formationNode->SpreadStress(this, nullptr);
    }
    AddStressAmount(kCasualtyShock);
    for (Soldier* member : members) {
        if (member != nullptr && member != &fallen && !member->casualty) member->AddStress(kCasualtyShock);
    }
}

void Team::UpdateMorale() {
    stress = std::max(stress - kStressDecay, 0);
    std::int64_t sumStress = 0;
    float sumTemperament = 0.0f;
    std::int32_t n = 0;
    for (const Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        std::int32_t own = 0;
        float temperament = 0.0f;
        member->GetStressFigures(own, temperament);
        sumStress += own;
        sumTemperament += temperament;
        ++n;
    }
    if (n == 0) {
        moraleStressA = 0;
        moraleStressB = 0;
    } else {
        const std::int64_t a = sumStress / n;
        float f = sumTemperament / static_cast<float>(n);
        const Soldier* senior = GetCommandingUnit()->GetSeniorSoldier(false, true);
        f *= senior != nullptr ? kLeadershipFactors[std::clamp(senior->leadership, -2, 2) + 2] : kLeadershipFactors[0];
        const float g = std::min(f, 1.0f);
        std::int32_t v = Whole(static_cast<float>(stress) + kSuppressionWeight * g * GetSuppressionSum());
        CommandLinkState link;
        GetCommandLink(link, false);
        if (link.sight != 2 && link.voice == 0) {
            float k = kNoLinks;
            if (IsFormationHeadquarters()) {
                k = kHeadquartersCutOff;
            } else if (link.sight == 1 || link.third == 1) {
                k = kGlimpseOrMessenger;
            } else if (link.third == 2) {
                k = kOtherChannelOnly;
            }
            v = Whole(static_cast<float>(v) * k);
        }
        moraleStressA = Whole(static_cast<float>(a) * f);
        moraleStressB = Whole(static_cast<float>(v) * f);
    }

    if (squad != nullptr) {
        squad->UpdateMorale();
    } else {
        Unit::UpdateMorale();
    }

    if (n == 0 || MoraleStateAt(GetMoraleState()).mayPanic == 0) return;
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    if (living.empty()) return;
    std::int32_t s1 = 0;
    std::int32_t s2 = 0;
    if (squad != nullptr) {
        squad->GetMoraleStress(s1, s2);
    } else {
        GetMoraleStress(s1, s2);
    }
    const float p = PanicChance(s1, s2);
    std::int32_t rolls = kPanicRolls;
    if (squad != nullptr) {
        const std::int32_t c = squad->CountSoldiers(true);
        if (c > 0) rolls = static_cast<std::int32_t>(living.size()) * kPanicRolls / c;
    }
    for (std::int32_t roll = 0; roll < rolls; ++roll) {
        const float u = RandomUniform();
        if (!(p > u)) continue;
        const float u2 = RandomUniform();
        const auto i = std::min(living.size() - 1, static_cast<std::size_t>(u2 * static_cast<float>(living.size())));
        living[i]->Panic();
        if (living.size() < 2) break;
        living[i] = living.back();
        living.pop_back();
    }
}

float Team::PanicChance(std::int32_t s1, std::int32_t s2) {
    const std::int64_t over = std::min(static_cast<std::int64_t>(s1) + s2 - kPanicStress, kPanicSpan);
    return static_cast<float>(over) * kPanicChancePerPoint;
}

float Team::GetCombatValue() {
    if (const Vehicle* ride = GetVehicleOf(nullptr)) {
        return ride->status < 2 && ride->MobilityStatus() == 0 ? 1.0f : 0.0f;
    }
    const float fatigue = 1.0f - 0.1f * static_cast<float>(GetFatigueLevel());
    const float morale = MoraleStateAt(GetMoraleState()).combatValueFactor;
    return fatigue * morale * (1.0f - 0.009f * GetSuppression());
}

float Team::GetEngagedFraction() {
    const Vehicle* ride = GetVehicleOf(nullptr);
    if (ride == nullptr) {
        if (const Soldier* holder = FindWeaponHolder()) return HasTarget(*holder) ? 1.0f : 0.0f;
    }
    std::int32_t count = 0;
    for (const Soldier* member : members) {
        if (member == nullptr || !HasTarget(*member)) continue;
        if (ride != nullptr) return 1.0f;
        const Weapon* weapon = member->ReadyWeapon();
        if (weapon != nullptr && weapon->IsCrewServed()) return 1.0f;
        ++count;
    }
    // A team without members has nobody engaged.
    if (members.empty()) return 0.0f;
    return static_cast<float>(count) / static_cast<float>(members.size());
}

float Team::GetRestScore(bool* flag) {
    if (flag != nullptr) *flag = false;
    float s = 75.0f * GetCombatValue() - 150.0f * GetEngagedFraction();
    if (const Vehicle* ride = GetVehicleOf(nullptr)) {
        const std::int32_t c = ride->targetClass;
        if (c >= 0 && c < static_cast<std::int32_t>(std::size(kVehicleRestValues))) {
            s -= static_cast<float>(kVehicleRestValues[c]);
        }
    } else if (gBattle != nullptr && gBattle->UnitHasVehicle(this)) {
        s -= kOwnsVehicleRest;
    } else if (FindWeaponHolder() != nullptr) {
        s -= kWeaponRest;
        if (flag != nullptr) *flag = true;
    }
    if (IsFormationHeadquarters()) {
        if (flag != nullptr) *flag = true;
        s -= CommandRest(formationNode->EchelonClass());
    }
    return s;
}

bool Team::IsRested() {
    if (const Vehicle* ride = GetVehicleOf(nullptr)) return ride->BelongsToUnit(this, true);
    return GetMoraleState() <= kRestedMorale && GetEngagedFraction() <= kRestedEngagement;
}
