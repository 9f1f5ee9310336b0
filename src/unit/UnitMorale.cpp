// A unit's morale state from its stress, and what losing the ability to move
// does to it.
#include <cmath>
#include <cstdint>

#include "app/SkillLevel.h"
#include "battle/BattleHost.h"
#include "battle/FireOrder.h"
#include "unit/MoraleStates.h"
#include "unit/Unit.h"

namespace {

constexpr std::int32_t kPanicCue = 156;
constexpr std::int32_t kRallyCue = 161;
// The worst state a stress total reaches; the state of a unit that may not
// move while nothing presses it.
constexpr std::int32_t kWorstBandedState = 5;
constexpr std::int32_t kUnpressedState = 6;
// Evade's faster threat class.
constexpr std::int32_t kFasterEvasion = 2;

}  // namespace

void Unit::UpdateMorale() {
    std::int32_t a = 0;
    std::int32_t b = 0;
    GetMoraleStress(a, b);
    BattleHost* host = GetBattleHost();
    const float factor = host != nullptr ? host->SkillSettings().b : SkillLevelRow(0).b;
    // Held within the thresholds' range before it becomes a whole number.
    const double scaled = std::floor((static_cast<double>(a) + static_cast<double>(b)) * factor);
    const auto total = static_cast<std::int32_t>(std::fmax(-1.0e9, std::fmin(scaled, 1.0e9)));
    std::int32_t state = 0;
    while (state < kWorstBandedState && total >= kMoraleStates[static_cast<std::size_t>(state) + 1].stressThreshold) {
        ++state;
    }
    if (b == 0 && MoraleStateAt(state).canMove == 0) state = kUnpressedState;
    const bool couldMove = MoraleStateAt(morale).canMove != 0;
    const bool canMove = MoraleStateAt(state).canMove != 0;
    if (canMove && !couldMove) {
        MaybePlayVoiceCue(kRallyCue, false, 1.0f);
    } else if (!canMove && couldMove) {
        OnLostMovement();
    }
    morale = state;
}

void Unit::OnLostMovement() {
    fireOrder = FireOrder{};
    fireOrder.type = FireOrder::kNone;
    MaybePlayVoiceCue(kPanicCue, false, 1.0f);
    if (GetVehicleOf(nullptr) != nullptr) {
        SetRestTime(0);
        return;
    }
    // Running for cover leaves a hauled heavy weapon behind.
    if (Evade(nullptr, false, false, kFasterEvasion, true, false) && IsHaulingHeavyWeapon()) AbandonHeavyWeapons();
}
