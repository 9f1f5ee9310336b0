#include "battle/SupportAsset.h"

#include "battle/TargetRef.h"
#include "platform/Stream.h"

namespace {

// The eye level the aim point is asked for: a standing observer's.
constexpr std::int32_t kAimViewerLevel = 2;

}  // namespace

// The operations that reach the units and formation nodes are the support
// code's: combat/SupportAssetRecords.cpp, combat/SupportAssetRequests.cpp.

// The battle deletes its formation nodes and assets together, in its own
// order: an asset leaves its node's list alone.
SupportAsset::~SupportAsset() = default;

void SupportAsset::OnBuildingCollapsed(Building* /*building*/) {}

void SupportAsset::Update() {}

const TargetRef* SupportAsset::MissionTarget() const {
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
    phase = kIdle;
    missionSpotter = nullptr;
}

void SupportAsset::Acknowledge(Team* /*spotter*/, std::int32_t /*delayMs*/) {}

bool SupportAsset::HasPendingRequest(bool* isCancel, bool* isAdjustment) const {
    const bool cancel = hasPendingRequest && pendingRequest.kind == SupportRequest::kCancel;
    if (isCancel != nullptr) *isCancel = cancel;
    if (isAdjustment != nullptr) *isAdjustment = hasPendingRequest && phase != kIdle && !cancel;
    return hasPendingRequest;
}

void SupportAsset::WriteStateMessage(Stream& stream) const {
    stream.WriteI16(static_cast<std::int16_t>(Id() == -1 ? 0 : Id()));
    WriteState(stream);
}
