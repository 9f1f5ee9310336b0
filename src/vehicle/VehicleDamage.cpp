// What hits and blasts leave a vehicle: its damage status with the crew's
// bail-out timer, its riders' wounds and their teams' shock, the crew's
// nerve, and its speed factor.
#include <algorithm>
#include <cmath>

#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/VehicleStateEvents.h"

namespace {

// The longest wait (ms) before a damaged crew bails out.
constexpr float kStatusDelayMs = 40000.0f;
// The shock of the vehicle's damage on its riders' teams.
constexpr std::int32_t kOutOfActionShock = 500;
constexpr std::int32_t kDamagedShock = 1000;
// The action, posture and follow-up that end a rider's missile guidance.
constexpr std::int32_t kGuidanceBrokenAction = 51;
constexpr std::int32_t kGuidanceBrokenPosture = 4;
constexpr std::int32_t kGuidanceBrokenFollowUp = 8;

// What is left of the timer: 1 when it is not running, 0 once overdue.
std::int32_t TimeLeft(const GameTimer& timer) {
    // The 1 matters to SetDamageStatus, whose new delay is at least 1 ms: no delay is below it, so
    // a stopped timer is not started again once the vehicle has a status. The 0 of an overdue
    // timer works the same way.
    if (!timer.enabled || timer.period == 0) return 1;
    const std::int32_t left = TimeDifference(static_cast<std::uint32_t>(timer.due), GameTimeNow());
    return std::max(left, 0);
}

}  // namespace

void Vehicle::SetDamageStatus(std::int32_t severity) {
    // Status 3 is final here: no shock, new timer or event follows.
    if (status == 3) return;
    if (severity == 2) knockedOut = true;
    StressOccupantTeams(severity != 0 ? kOutOfActionShock : kDamagedShock);
    // The smallest of two draws (severity 1) or three (0 and 2) leans the wait toward short times:
    // draws of 0.6, 0.25 and 0.5 give 0.25 * 40000 = 10000 ms.
    float smallest = RandomUniform();
    const float second = RandomUniform();
    smallest = std::min(smallest, second);
    if (severity != 1) {
        const float third = RandomUniform();
        smallest = std::min(smallest, third);
    }
    const std::int32_t delay = std::max(static_cast<std::int32_t>(smallest * kStatusDelayMs), 1);
    // Later damage can only bring the bail-out forward: with 12000 ms left, a delay of 8000
    // restarts the timer and one of 20000 does not. This test needs the status from before it is
    // raised below.
    if (status == 0) {
        statusTimer.Start(delay);
    } else if (delay < TimeLeft(statusTimer)) {
        statusTimer.Start(delay);
    }
    if (severity != 0) {
        status = 2;
    } else if (status == 0) {
        status = 1;
    }
    PostVehicleStatusEvent(*this);
}

// Gives each team aboard the amount once, however many of its soldiers ride. A casualty does not
// bring his team in, but an unhurt teammate still does.
void Vehicle::StressOccupantTeams(std::int32_t amount) {
    std::vector<Team*> visited;
    for (const VehiclePosition& position : positions) {
        const Soldier* soldier = position.occupant;
        if (soldier == nullptr || soldier->casualty || soldier->team == nullptr) continue;
        if (std::find(visited.begin(), visited.end(), soldier->team) != visited.end()) continue;
        visited.push_back(soldier->team);
        soldier->team->AddStressAmount(amount);
    }
}

void Vehicle::RollCrewCasualties(std::int32_t filter, float severity, bool scaled) {
    // Written as a negation so that a NaN severity also ends here.
    if (!(severity > 0.0f)) return;
    if (scaled) severity *= crewCasualtyFactor;
    severity = std::min(severity, 1.0f);
    // The two bounds meet at severity 0.5 (0.75), and the second keeps the chance from passing 1.
    // At 0.4 a draw below 0.4 wounds badly and one from 0.4 up to 0.6 lightly; at 0.8 the light
    // band ends at 0.9.
    const float light = std::min(1.5f * severity, (severity + 1.0f) / 2.0f);
    bool ownCrewHit = false;
    bool ownAboard = false;
    for (const VehiclePosition& position : positions) {
        Soldier* soldier = position.occupant;
        if (soldier == nullptr) continue;
        if (filter != -1 && position.mount != filter) continue;
        const bool own = BelongsToUnit(soldier->team, true);
        const float u = RandomUniform();
        if (u < severity) {
            const float second = RandomUniform();
            soldier->TakeWound(second < std::max(severity, 0.5f) ? 3 : 2);
            if (own) ownCrewHit = true;
        } else if (u < light) {
            soldier->TakeWound(1);
        }
        if (soldier->IsGuidingMissile()) {
            const float guidance = RandomUniform();
            if (guidance < 3.0f * severity) {
                soldier->SetAction(kGuidanceBrokenAction, kGuidanceBrokenPosture, kGuidanceBrokenFollowUp);
            }
        }
        if (own) ownAboard = true;
    }
    // The filter limits wounds, not shock: every team with an unhurt rider takes it, 500 at
    // severity 0.5. The nerve roll comes last because it needs to know whether the vehicle's own
    // crew was aboard and hit.
    StressOccupantTeams(static_cast<std::int32_t>(1000.0f * severity));
    RollCrewNerve(severity, ownAboard, ownCrewHit);
}

void Vehicle::RollCrewNerve(float severity, bool ownAboard, bool ownCrewHit) {
    if (!ownAboard || commandingUnit == nullptr || status != 0 || MobilityStatus() == 3) return;
    const Soldier* leader = commandingUnit->GetSoldierLeader();
    if (leader == nullptr) return;
    // The side factor comes before the bonus for a hit crew, so it does not shrink that bonus:
    // severity 0.4 gives 0.2, then 0.08, then 0.28 before the leader's experience counts.
    float chance = 0.5f * severity;
    BattleHost* host = GetBattleHost();
    const std::int32_t mode = host != nullptr ? host->PlayMode() : PhasePlayMode::kRealTime;
    if (!IsLocalSide() && (mode == PhasePlayMode::kRealTime || mode == PhasePlayMode::kTurns)) chance *= 0.4f;
    if (ownCrewHit) chance += 0.2f;
    chance *= ExperienceValue(leader->experience, kNerveFactorColumn);
    const float u = RandomUniform();
    if (u < chance) SetDamageStatus(0);
}

void Vehicle::ReduceSpeedFactor(float amount) {
    // Losses below 0.001 are dropped, not saved up, and post no event.
    if (!(amount >= 0.001f)) return;
    speedFactor = std::max(speedFactor - amount, 0.0f);
    PostVehicleSpeedFactorEvent(*this);
}
