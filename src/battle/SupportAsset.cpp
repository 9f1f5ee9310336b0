/*
 * Keeps an asset's pending request and its running mission apart and moves one into the other.
 * TakeOverDueRequest copies a due request into the mission fields but leaves phase alone. The
 * class must then set phase: while it stays kIdle with the pending flag cleared, MissionTarget
 * answers null and DescribeTarget false.
 */
#include "battle/SupportAsset.h"

#include "battle/TargetRef.h"
#include "platform/Stream.h"
#include "unit/Team.h"

namespace {

// The eye level the aim point is asked for: a standing observer's.
constexpr std::int32_t kAimViewerLevel = 2;

}  // namespace

// The operations that reach the units and formation nodes are the support
// code's: combat/SupportAssetRecords.cpp, combat/SupportAssetRequests.cpp
// (with OnBuildingCollapsed).

// The battle deletes its formation nodes and assets together, in its own
// order: an asset leaves its node's list alone.
SupportAsset::~SupportAsset() = default;

void SupportAsset::Update() {}

const TargetRef* SupportAsset::MissionTarget() const {
    // A request already taken over stays in pendingRequest, so without this test an idle asset
    // would answer with that old target.
    if (phase == kIdle && !hasPendingRequest) return nullptr;
    return &CurrentTarget().ref;
}

bool SupportAsset::AimPoint(Vector3& out) const {
    const TargetRef* target = MissionTarget();
    if (target == nullptr || !target->HasTarget()) return false;
    target->GetAimPoint(out, false, false, false, nullptr, kAimViewerLevel);
    return true;
}

void SupportAsset::EndMission(bool /*playCue*/, std::int32_t /*delayMs*/) {
    // The pending request is left alone, so one still waiting becomes the current target once
    // phase is idle.
    phase = kIdle;
    missionSpotter = nullptr;
}

void SupportAsset::Acknowledge(Team* /*spotter*/, std::int32_t /*delayMs*/) {}

SupportAsset::TakeOver SupportAsset::TakeOverDueRequest(std::int32_t cancelCue) {
    if (!hasPendingRequest || !requestTimer.IsDue()) return TakeOver::kNothingDue;
    hasPendingRequest = false;
    if (pendingRequest.kind == SupportRequest::kCancel) {
        // The cue has to come before EndMission, which clears missionSpotter.
        if (cancelCue > 0 && missionSpotter != nullptr) missionSpotter->PlayVoiceCue(cancelCue, 0);
        EndMission(false, 0);
        return TakeOver::kCancelled;
    }
    missionSpotter = pendingRequest.spotter;
    missionTarget = pendingRequest.target;
    missionKind = pendingRequest.kind;
    return TakeOver::kTaken;
}

std::int32_t SupportAsset::RosterStatus(std::int32_t rating) const {
    if (IsUnavailable()) return 3;
    if (!HasAmmo()) return 2;
    // With a difficulty of 60, a rating of 56 leaves 4 and gives 0, while 55 leaves 5 and gives 1.
    return DirectionDifficulty() - rating < 5 ? 0 : 1;
}

bool SupportAsset::DescribeTarget(std::int32_t* shape, Vector3* centre, Vector3* farEnd, std::int32_t* radius) const {
    if (phase == kIdle && !hasPendingRequest) return false;
    const SupportTarget& target = CurrentTarget();
    if (centre != nullptr) target.ref.GetAimPoint(*centre, false, false, false, nullptr, kAimViewerLevel);
    if (shape != nullptr) *shape = target.shape;
    // radius and farEnd are written only for their own shape, so a caller must not read them
    // before checking shape.
    if (radius != nullptr && target.shape == SupportTarget::kArea) *radius = target.extent;
    if (farEnd != nullptr && target.shape == SupportTarget::kLine) target.LineEnd(*farEnd);
    return true;
}

bool SupportAsset::HasPendingRequest(bool* isCancel, bool* isAdjustment) const {
    const bool cancel = hasPendingRequest && pendingRequest.kind == SupportRequest::kCancel;
    if (isCancel != nullptr) *isCancel = cancel;
    // A request that waits while the asset is idle is a new mission, not an adjustment.
    if (isAdjustment != nullptr) *isAdjustment = hasPendingRequest && phase != kIdle && !cancel;
    return hasPendingRequest;
}

void SupportAsset::WriteStateMessage(Stream& stream) const {
    stream.WriteI16(static_cast<std::int16_t>(Id() == -1 ? 0 : Id()));
    WriteState(stream);
}
