// How a support asset takes a request: the acknowledgement, the response
// delay from the link between spotter and asset, and ending a mission.
#include <algorithm>
#include <cmath>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/SupportAsset.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;

// Requests before this game time, or outside the running world, are the
// preplanned ones.
bool BattleIsRunning() {
    return GameTimeNow() > 500 && gBattle != nullptr && gBattle->WorldMode() == kRunningWorld;
}

float SkillDelayFactor() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->SkillSettings().c : SkillLevelRow(0).c;
}

}  // namespace

void SupportAsset::SubmitRequest(const SupportRequest& request) {
    pendingRequest = request;
    hasPendingRequest = true;
    if (!BattleIsRunning()) {
        if (request.kind == SupportRequest::kCancel) {
            EndMission(false, 0);
            hasPendingRequest = false;
            return;
        }
        if (request.spotter != nullptr) Acknowledge(request.spotter, 2500 + static_cast<std::int32_t>(500.0f * RandomUniform()));
    }
    if (request.spotter == nullptr) {
        hasPendingRequest = false;
        return;
    }
    const std::int32_t delay =
        ResponseDelay(request.spotter, request.kind == SupportRequest::kCancel, phase != kIdle, true, true) * 1000;
    requestTimer.Start(std::max(delay, 1));
    // A vehicle the spotter's radio can be heard by reacts to him; that
    // waits for the vehicles' threat reactions and the communications table.
}

std::int32_t SupportAsset::ResponseDelay(Team* spotter, bool isCancel, bool isAdjustment, bool randomize,
                                         bool preplannedCheck) const {
    if (preplannedCheck && !BattleIsRunning()) return 0;
    const double q = LinkQuality(spotter);
    std::int32_t spotterExperience = 0;
    const double g = SpotterSkillGap(spotter, &spotterExperience, nullptr);
    const std::int32_t t2 = BaseResponseSeconds(q, g);
    const auto t3 = static_cast<std::int32_t>(t2 * (1.0 - 0.1 * spotterExperience));
    // The communications level's delay factor is 1 until the levels' table
    // joins with the teams' spotting skill.
    const std::int32_t t4 = t3;
    auto result = static_cast<std::int32_t>(t4 * SkillDelayFactor());
    if (isCancel) {
        result = static_cast<std::int32_t>(result * 0.1);
    } else if (isAdjustment) {
        result = static_cast<std::int32_t>(result * 0.4);
    }
    if (randomize) result = static_cast<std::int32_t>(result * RandomFactor(0.2f));
    return result;
}

std::int32_t SupportAsset::BaseResponseSeconds(double q, double g) {
    const auto t1 = static_cast<std::int32_t>((((1.8707e-05 * q - 0.0038079) * q + 0.239577) * q - 7.42493) * q + 298.291);
    return static_cast<std::int32_t>(((2.6431 * g - 22.886) * g + 105.7) * g + 18.687 + t1);
}

std::int32_t SupportAsset::LinkQuality(Team* spotter) const {
    // The speaking soldier's support-call roles join with the soldiers'
    // roles; until then he speaks without one, and the command distance up
    // the formation tree to the asset's headquarters always counts.
    const std::int32_t distance =
        spotter != nullptr && headquarters != nullptr ? headquarters->CommandDelay(spotter) : 0;
    const std::int32_t quality = 100 - distance - HeadquartersLinkPenalty();
    return std::clamp(quality, 0, 100);
}

std::int32_t SupportAsset::SpotterSkillGap(Team* spotter, std::int32_t* experienceOut,
                                           std::int32_t* commsOut) const {
    if (spotter == nullptr) spotter = missionSpotter;
    if (spotter == nullptr) {
        // Nobody directs it: the asset's own experience, no gap and no
        // communications gear.
        if (experienceOut != nullptr) *experienceOut = experience;
        if (commsOut != nullptr) *commsOut = 0;
        return 0;
    }
    std::int32_t spotterExperience = 0;
    const std::int32_t rating = spotter->GetSpotterSkill(IsAir(), &spotterExperience, commsOut);
    if (experienceOut != nullptr) *experienceOut = std::min(spotterExperience, experience);
    return std::max(DirectionDifficulty() - rating, 0);
}

std::int32_t SupportAsset::HeadquartersLinkPenalty() const {
    if (headquarters == nullptr) return 50;
    if (headquarters->noHeadquarters) return 11;
    Unit* unit = headquarters->headquarters;
    if (unit == nullptr || !unit->IsActive()) return 50;
    // The headquarters unit's member flags join with the units' command
    // links: none set reads as the link with no staff at hand.
    return 50;
}
