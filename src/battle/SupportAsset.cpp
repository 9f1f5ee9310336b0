#include "battle/SupportAsset.h"

#include "platform/Stream.h"

// The operations that reach the units, vehicles and formation nodes (and
// every virtual one, so that the class's table is made with them) are the
// support code's: combat/SupportAssetRecords.cpp, combat/SupportAssetRequests.cpp.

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
