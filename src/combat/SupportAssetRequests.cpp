// How a support asset takes a request: the acknowledgement, the response
// delay from the link between spotter and asset, and ending a mission.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/SupportAsset.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "battle/Combatant.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/CommunicationLevel.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;

// Requests before this game time, or outside the running world, are the
// preplanned ones.
bool BattleIsRunning() {
    // The comparison is strict, so time 500 itself still counts as preplanned. The null test must
    // come before WorldMode().
    return GameTimeNow() > 500 && gBattle != nullptr && gBattle->WorldMode() == kRunningWorld;
}

// Without a battle host the factor comes from row 0 of the skill table, so delays can still be
// worked out.
float SkillDelayFactor() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->SkillSettings().c : SkillLevelRow(0).c;
}

}  // namespace

// Stores the request first, since ResponseDelay and the aim code work from the object's state,
// then either drops it, ends the mission or starts requestTimer. A preplanned cancel takes effect
// at once. Other preplanned requests are acknowledged and fall through to the common path, where
// the delay comes out as 0.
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
    // Past the preplanned cancel, a request needs a spotter. Clearing the flag is what drops it;
    // pendingRequest keeps its old contents.
    if (request.spotter == nullptr) {
        hasPendingRequest = false;
        return;
    }
    // ResponseDelay answers in seconds and the timer is started in milliseconds. A request made
    // while a mission is under way counts as an adjustment. The preplanned delay of 0 is raised to
    // 1, so the timer never starts with zero.
    const std::int32_t delay =
        ResponseDelay(request.spotter, request.kind == SupportRequest::kCancel, phase != kIdle, true, true) * 1000;
    requestTimer.Start(std::max(delay, 1));
    InterceptSpotterRadio(*request.spotter, request.target);
}

void SupportAsset::InterceptSpotterRadio(Team& spotter, const SupportTarget& target) {
    // A target vehicle hears a spotter who calls over the radio and takes
    // him for a shooter it cannot see.
    if (target.ref.kind != TargetRef::kVehicle || target.ref.object == nullptr) return;
    if (spotter.CountSoldiers(true) <= 0) return;
    std::int32_t comms = 0;
    spotter.GetSpotterSkill(IsAir(), nullptr, &comms);
    if (!SpotterCommsCheck(CommunicationLevelRow(comms))) return;
    Vehicle* vehicle = const_cast<Combatant*>(target.ref.object)->AsVehicle();
    if (vehicle == nullptr) return;
    // The vehicle the spotter's team is in is what gets noticed; the leader on foot stands in when
    // there is none.
    Combatant* heard = spotter.GetVehicleOf(nullptr);
    if (heard == nullptr) heard = spotter.GetSoldierLeader();
    if (heard != nullptr) vehicle->ReactToShooter(*heard);
}

// Writes a point to out in either case: the target's when found, otherwise lastTargetPoint, so the
// return value tells a fresh point from a fallback. With exact the target's real position is read;
// without it the answer is limited to what the spotter knows. A running mission uses its own
// target and spotter, an idle asset those of the pending request.
bool SupportAsset::ComputeAimPoint(Vector3& out, bool exact) const {
    const bool running = phase != kIdle;
    const SupportTarget& target = running ? missionTarget : pendingRequest.target;
    Team* spotter = running ? missionSpotter : pendingRequest.spotter;
    bool found = false;
    Vector3 point{0.0f, 0.0f, 0.0f};
    ContactMemory memory;
    switch (target.ref.kind) {
        case TargetRef::kUnit: {
            Unit* unit = target.ref.unit;
            if (unit == nullptr || unit->CountSoldiers(true) <= 0) break;
            if (exact) {
                found = unit->GetPosition(point, true);
            } else if (spotter != nullptr) {
                // The call also fills memory. A known member gives its present position; failing
                // that, a remembered position serves, with time 0 meaning nothing is remembered.
                if (const Combatant* member = spotter->FindKnownMemberOf(unit, &memory)) {
                    point = member->Position();
                    found = true;
                } else if (memory.time != 0) {
                    point = memory.position;
                    found = true;
                }
            }
            break;
        }
        case TargetRef::kVehicle: {
            const Combatant* vehicle = target.ref.object;
            if (vehicle == nullptr) break;
            // With exact set, GetContact is skipped and memory stays unfilled, which is harmless
            // because this branch reads the live position.
            if (exact || (spotter != nullptr && spotter->GetContact(vehicle, &memory))) {
                point = vehicle->Position();
                found = true;
            } else if (spotter != nullptr && memory.time != 0) {
                point = memory.position;
                found = true;
            }
            break;
        }
        case TargetRef::kLocation:
            if (const MapLocation* location = target.ref.GetLocationRecord()) {
                location->GroundPoint(point, nullptr);
                found = true;
            }
            break;
        default:
            break;
    }
    out = found ? point : lastTargetPoint;
    return found;
}

// Acts on a target that is a storey of the collapsed building, whether it belongs to a running
// mission or a waiting request. Without a commanding unit able to move, the mission and the
// request both stay as they are.
void SupportAsset::OnBuildingCollapsed(Building* building) {
    if (building == nullptr || (phase == kIdle && !hasPendingRequest)) return;
    const MapLocation* location = CurrentTarget().ref.GetLocation();
    if (location == nullptr || !location->IsStorey() || location->building != building) return;
    // The spotter's unit sees the building come down and calls the mission
    // off, when it still can.
    Unit* spotter = Spotter();
    Unit* commanding = spotter != nullptr ? spotter->GetCommandingUnit() : nullptr;
    if (commanding == nullptr || !commanding->CanMove(false)) return;
    EndMission(true, 3000 + static_cast<std::int32_t>(2000.0f * RandomUniform()));
    hasPendingRequest = false;
}

// Gives the delay in seconds. Each stage truncates to whole seconds before the next, so reordering
// or merging the factors changes results. With q 100, g 0, experience 2 and both later factors at
// 1, the base 32 becomes 25; a cancel then takes 2 and an adjustment 10, before any random spread.
std::int32_t SupportAsset::ResponseDelay(Team* spotter, bool isCancel, bool isAdjustment, bool randomize,
                                         bool preplannedCheck) const {
    if (preplannedCheck && !BattleIsRunning()) return 0;
    const double q = LinkQuality(spotter);
    std::int32_t spotterExperience = 0;
    std::int32_t comms = 0;
    const double g = SpotterSkillGap(spotter, &spotterExperience, &comms);
    const std::int32_t t2 = BaseResponseSeconds(q, g);
    const auto t3 = static_cast<std::int32_t>(t2 * (1.0 - 0.1 * spotterExperience));
    const auto t4 = static_cast<std::int32_t>(t3 * CommunicationLevelRow(comms).delayFactor);
    auto result = static_cast<std::int32_t>(t4 * SkillDelayFactor());
    // Cancel is tested first, so calling off a running mission gets the 0.1 factor and not the 0.4
    // as well.
    if (isCancel) {
        result = static_cast<std::int32_t>(result * 0.1);
    } else if (isAdjustment) {
        result = static_cast<std::int32_t>(result * 0.4);
    }
    if (randomize) result = static_cast<std::int32_t>(result * RandomFactor(0.2f));
    return result;
}

// Two fitted polynomials, written in nested form. The link part t1 falls from 298 at q 0 to 14 at
// q 100 and is truncated before it is added. With q 100, a gap of 0 gives 32 seconds and a gap of
// 1 gives 118.
std::int32_t SupportAsset::BaseResponseSeconds(double q, double g) {
    const auto t1 = static_cast<std::int32_t>((((1.8707e-05 * q - 0.0038079) * q + 0.239577) * q - 7.42493) * q + 298.291);
    return static_cast<std::int32_t>(((2.6431 * g - 22.886) * g + 105.7) * g + 18.687 + t1);
}

// Scales a given number of seconds by skill, random spread and communications, leaving out link
// quality and experience. SpotterSkillGap is called here just to obtain comms.
std::int32_t SupportAsset::ScaledDelay(Team* spotter, std::int32_t seconds, bool randomize) const {
    auto s = static_cast<std::int32_t>(seconds * SkillDelayFactor());
    if (randomize) s = static_cast<std::int32_t>(s * RandomFactor(0.2f));
    std::int32_t comms = 0;
    SpotterSkillGap(spotter, nullptr, &comms);
    return static_cast<std::int32_t>(s * CommunicationLevelRow(comms).delayFactor);
}

std::int32_t SupportAsset::LinkQuality(Team* spotter) const {
    // Who speaks for the spotter: one who may control artillery doubles the
    // base; one whose role fits this kind of asset calls it directly,
    // without going up the command tree.
    std::array<bool, 3> roles{false, false, false};
    if (spotter != nullptr) spotter->FindSpeakingSoldier(&roles);
    const bool direct = IsAir() ? roles[2] : roles[1];
    std::int32_t distance = 0;
    if (!direct && spotter != nullptr && headquarters != nullptr) distance = headquarters->CommandDelay(spotter);
    // The doubled base is a reserve against penalties, not a better top score: 200 - 0 - 11 is
    // held to 100, while 100 - 30 - 11 gives 59.
    const std::int32_t quality = (roles[0] ? 200 : 100) - distance - HeadquartersLinkPenalty();
    return std::clamp(quality, 0, 100);
}

// A null spotter means the current mission's spotter. Either output pointer may be null.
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
    // The lower experience of the two counts, so a skilled spotter cannot make up for a green
    // asset. A rating above the difficulty gives a gap of 0, never a negative one.
    if (experienceOut != nullptr) *experienceOut = std::min(spotterExperience, experience);
    return std::max(DirectionDifficulty() - rating, 0);
}

// Returns what is taken off the link quality, from 0 to 50. A missing or inactive headquarters
// unit costs the full 50, but a node marked noHeadquarters costs 11.
std::int32_t SupportAsset::HeadquartersLinkPenalty() const {
    if (headquarters == nullptr) return 50;
    if (headquarters->noHeadquarters) return 11;
    Unit* unit = headquarters->headquarters;
    if (unit == nullptr || !unit->IsActive()) return 50;
    std::array<std::uint8_t, 4> flags{};
    unit->GetMemberFlags(flags);
    // flags[2] outranks flags[3]. With flags[0] or flags[1] set the cost is 0, 7 or 11; with
    // neither it is 4, 45 or 50.
    if (flags[0] != 0 || flags[1] != 0) return flags[2] != 0 ? 0 : flags[3] != 0 ? 7 : 11;
    return flags[2] != 0 ? 4 : flags[3] != 0 ? 45 : 50;
}
