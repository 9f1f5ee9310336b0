// The soldier on the screen: his figure drawn with a model detail and an
// animation rate chosen by his distance from the camera, the weapon and
// grenade in his hands, the ground marker under a man of a selected unit,
// a click on him, and the building storey the player sees him in.
#include <algorithm>
#include <limits>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "gfx/GlHelpers.h"
#include "map/Building.h"
#include "model/SoldierAnimationSet.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Weapon.h"

namespace {

// Model detail thresholds (m) in the shadow casters' pass and in the others,
// and the animation detail thresholds.
constexpr float kShadowCasterDetail[Soldier::kModelDetailLevels] = {-1.0f, -1.0f, 12.0f, 25.0f, 55.0f, 300.0f};
constexpr float kModelDetail[Soldier::kModelDetailLevels] = {14.0f, 30.0f, 60.0f, 120.0f, 190.0f, 1200.0f};
constexpr std::int32_t kAnimationLevels = 7;
constexpr float kAnimationDetail[kAnimationLevels] = {17.0f, 25.0f, 30.0f, 70.0f, 250.0f, 350.0f, 800.0f};
// The zoom floor of the model detail outside the shadow casters' pass.
constexpr float kModelZoomFloor = 0.18f;
// Animation detail: full, and the least.
constexpr std::int32_t kFullAnimationDetail = 7;
constexpr std::int32_t kLeastAnimationDetail = 3;
// Every frame within 100 m (scaled), then by (5.8 d + 420) ms up to 600 m,
// 3900 ms beyond.
constexpr float kEveryFrameDistance = 100.0f;
constexpr float kFarDistance = 600.0f;
constexpr float kFarIntervalMs = 3900.0f;
// The depth pass of the shadow renderer.
constexpr std::int32_t kShadowCasterPass = 1;

bool HoldsNothingHeavy(const SoldierAnimationSet* set) { return set == nullptr || AnimationSetHoldKind(*set) == 0; }

}  // namespace

std::int32_t AnimationIntervalFrames(float scaledDistance, float frameTimeMs) {
    // A frame never counts as less than 1 ms.
    const float t = std::max(frameTimeMs, 1.0f);
    std::int32_t n = 1;
    if (scaledDistance <= kEveryFrameDistance) {
        n = 1;
    } else if (scaledDistance < kFarDistance) {
        n = static_cast<std::int32_t>((5.8f * scaledDistance + 420.0f) / t);
    } else {
        n = static_cast<std::int32_t>(kFarIntervalMs / t);
    }
    return std::max(n, 1);
}

void Soldier::Draw(float opacity) {
    if (!IsSeenByPlayer(true)) return;
    const std::int32_t pass = gShadowPassMode;
    std::int32_t level = 0;
    if (gBattle != nullptr) {
        level = pass == kShadowCasterPass
                    ? gBattle->LodLevel(kModelDetailLevels, kShadowCasterDetail, position, false, false, 0.0f, nullptr)
                    : gBattle->LodLevel(kModelDetailLevels, kModelDetail, position, true, true, kModelZoomFloor,
                                        nullptr);
    }
    const bool shown = level < kModelDetailLevels;
    if (shown) {
        modelDetail = level;
        model.SelectVariantClamped(level);
        ChooseAnimationRate();
        UpdatePose();
        model.Draw(&position, opacity);
        DrawHeldItems(pass);
    }
    if (pass != kShadowCasterPass) {
        drawn = true;
        if (vehicle == nullptr && gBattle != nullptr && (IsTeamSelected() || IsHighlightedUnit())) {
            Vector3 facing(1.0f, 0.0f, 0.0f);
            facing.Rotate(orientation);
            gBattle->DrawBaseMarker(position, facing, 0, woundLevel, CommandingUnit(), false);
        }
    }
    if (shown) CommitPendingPose();
}

void Soldier::ChooseAnimationRate() {
    const bool ready = modelReady;
    modelReady = false;
    const bool clockStopped = gEnvironment != nullptr && !gEnvironment->ClockRunning();
    if (ready && clockStopped) {
        animationDetail = kFullAnimationDetail;
        animationInterval = 1;
    } else {
        float d = 0.0f;
        const std::int32_t a =
            gBattle != nullptr ? gBattle->LodLevel(kAnimationLevels, kAnimationDetail, position, false, false, 0.0f, &d)
                               : 0;
        animationDetail = std::max(kFullAnimationDetail - a, kLeastAnimationDetail);
        animationInterval = AnimationIntervalFrames(d, gBattle != nullptr ? gBattle->frameTimeMs : 30.0f);
    }
    // Full detail poses every bone; a pose is recomputed once the interval
    // of frames has passed on the game clock.
    model.boneLevelLimit =
        animationDetail >= kFullAnimationDetail ? std::numeric_limits<std::int32_t>::max() : animationDetail;
    const float frame = std::max(gBattle != nullptr ? gBattle->frameTimeMs : 30.0f, 1.0f);
    model.posePeriod = std::max(1, static_cast<std::int32_t>(static_cast<float>(animationInterval - 1) * frame) + 1);
}

void Soldier::DrawHeldItems(std::int32_t /*pass*/) {
    Weapon* primary = weapons[0];
    if (primary != nullptr && !primary->IsDeployed() && primary->vehicle == nullptr && followedSoldier == nullptr &&
        HoldsNothingHeavy(animationSet)) {
        primary->PoseInHands(this, true);
    }
    if (heldItem != nullptr) heldItem->PoseInHands(this, true);
}

bool Soldier::IsTeamSelected() const {
    BattleHost* host = GetBattleHost();
    if (host == nullptr || team == nullptr) return false;
    const Unit* commanding = CommandingUnit();
    const Unit* selected = host->SelectedUnit();
    if (selected != nullptr && (selected == team || selected == commanding)) return true;
    if (const std::vector<ForceElement*>* further = host->FurtherSelected()) {
        for (const ForceElement* element : *further) {
            if (element == team || element == commanding) return true;
        }
    }
    return false;
}

bool Soldier::IsHighlightedUnit() const { return false; }

void Soldier::OnClick() {
    if (team != nullptr) team->OnPicked();
}

void Soldier::MarkBuildingStorey() {
    if (gBattle == nullptr) return;
    Building* building = gBattle->BuildingAt(position, false);
    if (building == nullptr || !gBattle->IsVisibleToPlayer(this, nullptr)) return;
    if (casualtyTime != 0 && !IsLocalSide()) return;
    const bool open = gBattle->BuildingAtGroundPoint(position.x, position.y, false) != nullptr;
    building->MarkStoreyOccupied(position.z, open);
}

void Soldier::BodyCapsule(Capsule& out) const {
    Vector3 towards = position;
    if (IsMoving()) {
        towards = motion.moveTarget;
    } else if (!pathPoints.empty()) {
        towards = pathPoints.front().GroundHeight();
    }
    Vector3 axis = towards - position;
    const float length = axis.Length();
    axis = length > 0.0f ? axis * (kBodyAxisLength / length) : Vector3(kBodyAxisLength, 0.0f, 0.0f);
    out = Capsule(Segment(position, axis), kCapsuleRadius);
}
