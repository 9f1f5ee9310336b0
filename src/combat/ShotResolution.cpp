// Shot resolution's entry. The scoring of target and ammunition pairs by its
// rule base, the shooter's sight test and the thresholds of the shot kinds
// join with the rest of the combat code; until then every shot takes the
// nearest living candidate that a round of the stock reaches (the first of
// equals), with the first such round, at a fire value of 0.5, as in line
// (the candidates are what the shooter's team sees).
#include <cstdint>

#include "battle/Combatant.h"
#include "combat/Shot.h"
#include "vehicle/Weapon.h"

namespace {

ShotResolver gResolver = nullptr;

// The interim value of every chosen pair.
constexpr float kInterimFireValue = 0.5f;

std::int32_t NearestInReach(const Shot& shot, ShotChoice& choice) {
    if (shot.weapon == nullptr || shot.candidates == nullptr) return kShotNone;
    const Weapon& weapon = *shot.weapon;
    bool found = false;
    float best = 0.0f;
    for (const TargetRef& candidate : *shot.candidates) {
        const Combatant* target = candidate.GetCombatant();
        if (target == nullptr) continue;
        if (target->CombatantKind() != Combatant::kVehicleKind && !target->IsAlive()) continue;
        const float d = (target->Position() - shot.firingPoint).Length();
        if (found && d >= best) continue;
        for (const auto& [row, rounds] : shot.ammunition.Entries()) {
            if (rounds <= 0 || weapon.AmmoIndex(row) < 0) continue;
            if (d < weapon.MinimumRange(row) || d > weapon.MaximumRange(row)) continue;
            choice.target = candidate;
            choice.ammunition = row;
            choice.score = kInterimFireValue;
            best = d;
            found = true;
            break;
        }
    }
    return found ? kShotInLine : kShotNone;
}

}  // namespace

std::int32_t ResolveShot(const Shot& shot, ShotChoice& choice) {
    if (gResolver != nullptr) return gResolver(shot, choice);
    return NearestInReach(shot, choice);
}

void SetShotResolver(ShotResolver resolver) { gResolver = resolver; }
