/*
 * Saves and loads support requests with their targets, and draws how long a mission lasts. Both
 * Read methods parse into locals and assign once everything has passed, so a refused record leaves
 * the object unchanged, though the stream has moved on. A spotter travels as an id: after Read the
 * pointer is null until ResolveIds has looked it up. Older file versions differ in the width of
 * the shape and length fields and in the shape codes.
 */
#include "battle/SupportRequest.h"

#include <cmath>

#include "battle/IdRegistry.h"
#include "battle/SupportAsset.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "platform/Vector3.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

// From this version the shape is a byte, and the length 16 bits.
constexpr std::int32_t kShapeByteVersion = 40;
constexpr std::int32_t kWideLengthVersion = 47;
// Up to this version the old shape codes were one lower.
constexpr std::int32_t kOldShapeCodeVersion = 37;

// Decides whether an extent follows the shape in the stream, so Write and Read must both go by it.
bool HasExtent(std::int32_t shape) { return shape == SupportTarget::kArea || shape == SupportTarget::kLine; }

// The target kinds a support mission can aim at.
bool IsSupportTargetKind(std::int32_t kind) {
    return kind == TargetRef::kUnit || kind == TargetRef::kVehicle || kind == TargetRef::kLocation ||
           kind == TargetRef::kNone;
}

}  // namespace

void SupportTarget::Write(Stream& stream) const {
    ref.Write(stream);
    // These stream codes are separate from the enum's values; any shape other than line or area is
    // stored as 2, a point.
    const std::uint8_t code = shape == kLine ? 0 : shape == kArea ? 1 : 2;
    stream.WriteU8(code);
    if (HasExtent(shape)) stream.WriteI32(extent);
}

bool SupportTarget::Read(Stream& stream, std::int32_t fileVersion) {
    TargetRef readRef;
    if (!readRef.Read(stream, fileVersion) || !IsSupportTargetKind(readRef.kind)) return false;
    if (readRef.kind == TargetRef::kLocation && readRef.locationIndex < 0) return false;
    std::int32_t readShape = kPoint;
    if (fileVersion >= kShapeByteVersion) {
        std::uint8_t code = 0;
        if (!stream.ReadU8(code)) return false;
        readShape = code == 0 ? kLine : code == 1 ? kArea : kPoint;
    } else {
        std::int16_t code = 0;
        if (!stream.ReadI16(code)) return false;
        // In files up to version 37 a stored 1 therefore means shape 2; versions 38 and 39 store
        // the shape's value directly.
        readShape = fileVersion <= kOldShapeCodeVersion ? code + 1 : code;
    }
    std::int32_t readExtent = 0;
    if (HasExtent(readShape) && !stream.ReadI32(readExtent)) return false;
    // A 16-bit code may name no known shape; such values become a point with extent 0.
    if (!HasExtent(readShape)) readShape = kPoint;
    ref = readRef;
    shape = readShape;
    extent = readExtent;
    return true;
}

// For a line, extent holds the location index of the far end. When that index has no record the
// method fails and leaves out untouched.
bool SupportTarget::LineEnd(Vector3& out) const {
    TargetRef end;
    end.kind = TargetRef::kLocation;
    end.locationIndex = extent;
    if (end.GetLocationRecord() == nullptr) return false;
    end.PickAimSpot(nullptr, nullptr);
    end.GetAimPoint(out, false, false, true, nullptr, 2);
    return true;
}

// Draws a length within the class's range, then fits it to the asset's rate of fire when an asset
// is given. An unknown command gets the middle class, 2.
void SupportRequest::SetDuration(std::int32_t command, const SupportAsset* asset) {
    auto draw = [](std::int32_t base, float span) {
        return base + static_cast<std::int32_t>(span * RandomUniform());
    };
    switch (command) {
        case kLengthUntilCancelled:
            lengthClass = 0;
            length = 9999;
            break;
        case kLengthLong:
            lengthClass = 1;
            length = draw(22, 10.0f);
            break;
        case kLengthShort:
            lengthClass = 3;
            length = draw(6, 6.0f);
            break;
        case kLengthBrief:
            lengthClass = 4;
            length = draw(2, 3.0f);
            break;
        default:
            lengthClass = 2;
            length = draw(12, 7.0f);
            break;
    }
    if (asset != nullptr) {
        // Grows with the square root of the fire rate; the 0.5 rounds to nearest. A rate of 4
        // turns length 10 into 8 (8.2 + 0.5, truncated). The 9999 of an open-ended mission is
        // scaled too.
        length = static_cast<std::int32_t>(std::sqrt(static_cast<double>(asset->FireRate())) * 0.41 * length + 0.5);
    }
}

void SupportRequest::Write(Stream& stream) const {
    stream.WriteU8(static_cast<std::uint8_t>(tubesFiring));
    stream.WriteU8(static_cast<std::uint8_t>(kind));
    stream.WriteU16(static_cast<std::uint16_t>(length));
    stream.WriteU8(static_cast<std::uint8_t>(targetClass));
    stream.WriteU8(static_cast<std::uint8_t>(delayMinutes));
    // Falling back to spotterId lets a request that was read but not yet resolved be written again
    // with its id.
    const std::int32_t id = spotter != nullptr ? spotter->Id() : spotterId;
    stream.WriteI32(id == -1 ? 0 : id);
    target.Write(stream);
}

bool SupportRequest::Read(Stream& stream, std::int32_t fileVersion) {
    std::uint8_t tubes = 0;
    std::uint8_t readKind = 0;
    std::uint16_t readLength = 0;
    std::uint8_t readClass = 0;
    std::uint8_t delay = 0;
    std::int32_t id = 0;
    if (!stream.ReadU8(tubes) || !stream.ReadU8(readKind)) return false;
    if (fileVersion >= kWideLengthVersion) {
        if (!stream.ReadU16(readLength)) return false;
    } else {
        std::uint8_t shortLength = 0;
        if (!stream.ReadU8(shortLength)) return false;
        readLength = shortLength;
    }
    if (!stream.ReadU8(readClass) || !stream.ReadU8(delay) || !stream.ReadI32(id)) return false;
    // A mission kind or target class no mission has refuses the request.
    if (readKind > kCancel || readClass > 2) return false;
    SupportTarget readTarget;
    if (!readTarget.Read(stream, fileVersion)) return false;
    spotter = nullptr;
    spotterId = id;
    target = readTarget;
    tubesFiring = tubes;
    kind = readKind;
    length = readLength;
    targetClass = readClass;
    delayMinutes = delay;
    // Neither field is in the stream, so both are reset and not left over from an earlier request.
    lengthClass = 0;
    flag = 0;
    return true;
}

// Run once after each Read, when the units exist. The id is cleared here, so a second call would
// look up id 0 in its place. An id whose unit is not a team leaves the spotter null.
void SupportRequest::ResolveIds() {
    Unit* unit = FindUnitById(spotterId);
    spotter = unit != nullptr ? unit->AsTeam() : nullptr;
    spotterId = 0;
    target.ref.ResolveIds();
}
