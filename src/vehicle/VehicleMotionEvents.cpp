/*
 * Turns changes in a vehicle's motion into timed records and puts them back into a vehicle on
 * playback. A poster captures present values in an event, Write stores its kind byte, the common
 * vehicle header and the packed body, the constructor taking an EventSource reads the header and
 * body back, and Apply sets them on the vehicle found by Target. Write and the reading constructor
 * must agree on field order and bit widths, while the version branches keep older layouts
 * readable. Most records replace a value, but running gear and recoil add to one, so applying
 * those twice counts them twice.
 */
#include "vehicle/VehicleMotionEvents.h"

#include <cmath>

#include "battle/GameTimer.h"
#include "platform/Stream.h"
#include "soldier/EventEncodings.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "vehicle/Vehicle.h"

namespace {

// Inside VehicleMoveEvent this name is hidden by the class's own kFirstPackedVersion, which is 19,
// so this constant governs the throttle, jolt and drive records but not the move record.
constexpr std::int32_t kFirstPackedVersion = kFirstPackedMotionVersion;  // 31, 34, 35, 36
constexpr std::int32_t kFirstByteGearVersion = 17;

// fmax and fmin return the other operand when one is not a number, so the result lies within
// lo..hi whatever comes in.
float Held(float v, float lo, float hi) { return std::fmin(std::fmax(NotNan(v), lo), hi); }

// The drive record's bit group.
constexpr std::uint32_t kDriveBytes = 5;
// Slightly wider than 1, so that full drive either way lies inside the coded range and not on its
// edge.
constexpr float kDriveLevelBound = 1.01f;
constexpr float kDriveSpeedBound = 100.0f;
constexpr float kDriveClimbBound = 20.0f;
// The move record's bit group and its power-companded velocity.
constexpr std::uint32_t kMoveBytes = 8;
constexpr float kMovePower = 0.3f;
constexpr float kMoveSpeedBound = 35.0f;
constexpr float kMoveClimbBound = 10.0f;
constexpr int kMoveSpeedBits = 6;
constexpr int kMoveClimbBits = 4;
// The track's texture scrolls by this much per metre of travel.
constexpr float kTrackScroll = 0.7f;

// The uncompressed form, three floats in the order x, y, z, as the older drive and move records
// hold it.
void ReadVector(EventSource& source, Vector3& v) {
    ReadFiniteField(source, v.x);
    ReadFiniteField(source, v.y);
    ReadFiniteField(source, v.z);
}

}  // namespace

// ---- 31 throttle ----

VehicleThrottleEvent::VehicleThrottleEvent(EventSource& source) : VehicleEvent(source) {
    if (source.version < kFirstPackedVersion) {
        ReadFiniteField(source, throttle);
        return;
    }
    std::uint8_t b = 0;
    ReadEventField(source, b);
    // Byte 0 gives -1 and byte 255 gives 1, so both ends of the range come back exactly.
    throttle = static_cast<float>(b) / 127.5f - 1.0f;
}

void VehicleThrottleEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    // Held first: 1.004 would otherwise wrap round to full reverse.
    const float v = Held(throttle, -1.0f, 1.0f);
    // For 0.5 this is 1.5 x 127.75 = 191.6, stored as 191 and read back as about 0.498. Full
    // throttle gives 255.5, cut to 255.
    stream.WriteU8(static_cast<std::uint8_t>(std::fmin(std::trunc((v + 1.0f) * 127.75f), 255.0f)));
}

void VehicleThrottleEvent::Apply() {
    if (Vehicle* v = Target()) v->throttle = throttle;
}

// ---- 32 running gear ----

VehicleRunningGearEvent::VehicleRunningGearEvent(EventSource& source) : VehicleEvent(source) {
    if (source.version < kFirstByteGearVersion) {
        ReadFiniteField(source, left);
        ReadFiniteField(source, right);
        return;
    }
    // The header may already have failed to read, in which case no bits are taken and both travels
    // stay 0.
    if (!source.ok) return;
    // Two values of 8 bits make the 2 bytes loaded here. They have to be loaded before
    // ReadQuantized can draw on them.
    if (!source.stream.LoadBits(2)) {
        source.ok = false;
        return;
    }
    left = source.stream.ReadQuantized(-1.0f, 1.0f, 8);
    right = source.stream.ReadQuantized(-1.0f, 1.0f, 8);
}

void VehicleRunningGearEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteQuantized(Held(left, -1.0f, 1.0f), -1.0f, 1.0f, 8);
    stream.WriteQuantized(Held(right, -1.0f, 1.0f), -1.0f, 1.0f, 8);
    // Closes the bit group, so that whatever is written next starts on a byte of its own.
    stream.FlushBits();
}

// Adds the travel to what the wheels and tracks already show, in each level of detail, so that a
// change of level does not make them jump.
void VehicleRunningGearEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    const auto turn = [](std::vector<VehicleWheel>& wheels, float travel) {
        for (VehicleWheel& wheel : wheels) {
            // Distance over radius is the angle in radians: 0.5 of travel on a wheel of radius 0.4
            // turns it by 1.25. The test avoids dividing by zero for a wheel that has no size.
            if (wheel.radius > 0.0f) wheel.turnAngle += travel / wheel.radius;
        }
    };
    for (VehicleModelState& model : v->lodModels) {
        turn(model.leftWheels, left);
        turn(model.rightWheels, right);
        for (ModelNode* track : model.leftTracks) track->ScrollTextureU(left * kTrackScroll);
        for (ModelNode* track : model.rightTracks) track->ScrollTextureU(right * kTrackScroll);
    }
}

// ---- 34 jolt ----

VehicleJoltEvent::VehicleJoltEvent(EventSource& source) : VehicleEvent(source) {
    // Read ahead of the version test because the direction comes first in old and new records
    // alike; only the strength differs below.
    direction = ReadAngleByte(source);
    if (source.version < kFirstPackedVersion) {
        ReadFiniteField(source, strength);
        return;
    }
    std::uint8_t b = 0;
    ReadEventField(source, b);
    strength = static_cast<float>(b) * kMostStrength / 255.0f;
}

void VehicleJoltEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    WriteAngleByte(stream, direction);
    const float s = Held(strength, 0.0f, kMostStrength);
    // A strength of 0.3 gives 0.4 x 255.5 = 102.2, stored as 102, which reads back as 102 x 0.75 /
    // 255 = 0.3. The cap holds the full 0.75, which gives 255.5, to 255.
    stream.WriteU8(static_cast<std::uint8_t>(std::fmin(std::trunc(s / kMostStrength * 255.5f), 255.0f)));
}

void VehicleJoltEvent::Apply() {
    // A jolt at 10000 is still shown while the playback target is 10499 and skipped from 10500 on,
    // so a jump far ahead does not set off old jolts.
    if (gPlaybackTargetTime >= time + kFreshMs) return;
    if (Vehicle* v = Target()) v->Jolt(direction, strength);
}

// ---- 35 drive ----

VehicleDriveEvent::VehicleDriveEvent(EventSource& source) : VehicleEvent(source) {
    if (source.version < kFirstPackedVersion) {
        ReadFiniteField(source, driveLevel);
        ReadVector(source, velocity);
        return;
    }
    if (!source.ok) return;
    // The widths below add up to the group: 7 + 12 + 12 + 9 = 40 bits, or 5 bytes. Changing one
    // means changing kDriveBytes and Write as well.
    if (!source.stream.LoadBits(kDriveBytes)) {
        source.ok = false;
        return;
    }
    Stream& s = source.stream;
    driveLevel = s.ReadQuantized(-kDriveLevelBound, kDriveLevelBound, 7);
    velocity.x = s.ReadQuantized(-kDriveSpeedBound, kDriveSpeedBound, 12);
    velocity.y = s.ReadQuantized(-kDriveSpeedBound, kDriveSpeedBound, 12);
    velocity.z = s.ReadQuantized(-kDriveClimbBound, kDriveClimbBound, 9);
}

void VehicleDriveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteQuantized(NotNan(driveLevel), -kDriveLevelBound, kDriveLevelBound, 7);
    stream.WriteQuantized(NotNan(velocity.x), -kDriveSpeedBound, kDriveSpeedBound, 12);
    stream.WriteQuantized(NotNan(velocity.y), -kDriveSpeedBound, kDriveSpeedBound, 12);
    stream.WriteQuantized(NotNan(velocity.z), -kDriveClimbBound, kDriveClimbBound, 9);
    stream.FlushBits();
}

void VehicleDriveEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    v->driveLevel = driveLevel;
    v->velocity = velocity;
    // Called once the new level is in place, since it works from the vehicle's own state.
    v->SmoothDriveLevel();
}

// ---- 36 tilt ----

VehicleTiltEvent::VehicleTiltEvent(EventSource& source) : VehicleEvent(source) {
    // The record holds y before x, the reverse of the order in which the other constructor takes
    // them.
    tiltY = ReadAngleByte(source);
    tiltX = ReadAngleByte(source);
}

void VehicleTiltEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    WriteAngleByte(stream, tiltY);
    WriteAngleByte(stream, tiltX);
}

void VehicleTiltEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    v->tiltX = tiltX;
    v->tiltY = tiltY;
    // Tilt records carry no heading, so the present one is fetched before the orientation is
    // rebuilt from all three angles. The bounds are then renewed, as they depend on the
    // orientation.
    const float heading = v->Heading(false);
    v->orientation.FromEulerAngles(tiltX, tiltY, heading);
    v->UpdateBounds();
}

// ---- 37 move ----

VehicleMoveEvent::VehicleMoveEvent(EventSource& source) : VehicleEvent(source) {
    // The limit here is the class's own, 19. Records older than that hold six plain floats.
    if (source.version < kFirstPackedVersion) {
        ReadVector(source, position);
        ReadVector(source, velocity);
        return;
    }
    if (!source.ok) return;
    if (!source.stream.LoadBits(kMoveBytes)) {
        source.ok = false;
        return;
    }
    Stream& s = source.stream;
    // The velocity below takes 6 + 6 + 4 = 16 of the group's 64 bits, which leaves 48 for the
    // position. The position must be read first, as Write puts it first.
    position = ReadMapPositionFields(s);
    velocity.x = ReadPowerQuantized(s, kMovePower, kMoveSpeedBound, kMoveSpeedBits);
    velocity.y = ReadPowerQuantized(s, kMovePower, kMoveSpeedBound, kMoveSpeedBits);
    velocity.z = ReadPowerQuantized(s, kMovePower, kMoveClimbBound, kMoveClimbBits);
}

void VehicleMoveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    WriteMapPositionFields(stream, position);
    WritePowerQuantized(stream, velocity.x, kMovePower, kMoveSpeedBound, kMoveSpeedBits);
    WritePowerQuantized(stream, velocity.y, kMovePower, kMoveSpeedBound, kMoveSpeedBits);
    WritePowerQuantized(stream, velocity.z, kMovePower, kMoveClimbBound, kMoveClimbBits);
    stream.FlushBits();
}

void VehicleMoveEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    // The old later sample has to be saved before it is overwritten. This shift relies on moves
    // being applied in time order; otherwise the two samples would change places.
    v->earlierSample = v->laterSample;
    v->laterSample = {time, position};
    v->position = position;
    v->UpdateBounds();
    v->velocity = velocity;
    // Its fires move with it, on its model posed at the new place.
    if (v->IsBurning()) {
        // Without clearing the flags, the fires would be placed on the model as it was posed at
        // the former position.
        v->ClearPosedFlags();
        v->RepositionFires();
    }
}

// ---- 38 orientation ----

VehicleOrientationEvent::VehicleOrientationEvent(EventSource& source) : VehicleEvent(source) {
    // Uses the move record's limit, because both layouts changed in the same version. The older
    // form stores w first.
    if (source.version < VehicleMoveEvent::kFirstPackedVersion) {
        Quaternion& q = rotation.rotation;
        ReadFiniteField(source, q.w);
        ReadFiniteField(source, q.x);
        ReadFiniteField(source, q.y);
        ReadFiniteField(source, q.z);
        return;
    }
    rotation.Read(source);
}

void VehicleOrientationEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    rotation.Write(stream);
}

void VehicleOrientationEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    v->orientation = rotation.rotation;
    v->UpdateBounds();
}

// ---- 39 motion state ----

VehicleMotionStateEvent::VehicleMotionStateEvent(EventSource& source) : VehicleEvent(source) {
    std::uint8_t b = 0;
    ReadEventField(source, b);
    // Going through a signed byte keeps negative states: -1 is written as 255 and comes back as
    // -1. States outside -128..127 do not survive the record.
    motionState = static_cast<std::int8_t>(b);
}

void VehicleMotionStateEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(motionState));
}

void VehicleMotionStateEvent::Apply() {
    if (Vehicle* v = Target()) v->motionState = motionState;
}

// ---- 48 to 50 mount aim and recoil ----

VehicleMountEvent::VehicleMountEvent(EventSource& source) : VehicleEvent(source) {
    std::uint8_t b = 0;
    ReadEventField(source, b);
    mount = static_cast<std::int8_t>(b);
    ReadFiniteField(source, value);
}

// Writes no kind byte, since this class has no kind of its own. Each derived Write puts its kType
// down first and then calls this one.
void VehicleMountEvent::Write(Stream& stream) {
    VehicleEvent::Write(stream);
    stream.WriteU8(static_cast<std::uint8_t>(mount));
    stream.WriteFloat(value);
}

// Guards the three mount records against an index the vehicle does not have. A stored byte of 200
// reads as -56 and gives null, as does an index past the last mount. The pointer leads into the
// vehicle's own mountStates, so use it at once and do not keep it.
VehicleMountState* VehicleMountEvent::TargetMount() const {
    Vehicle* v = Target();
    if (v == nullptr || mount < 0 || static_cast<std::size_t>(mount) >= v->mountStates.size()) return nullptr;
    return &v->mountStates[static_cast<std::size_t>(mount)];
}

void VehicleMountAzimuthEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleMountEvent::Write(stream);
}

void VehicleMountAzimuthEvent::Apply() {
    if (VehicleMountState* m = TargetMount()) m->azimuth = value;
}

void VehicleMountElevationEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleMountEvent::Write(stream);
}

void VehicleMountElevationEvent::Apply() {
    if (VehicleMountState* m = TargetMount()) m->elevation = value;
}

void VehicleMountRecoilEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleMountEvent::Write(stream);
}

void VehicleMountRecoilEvent::Apply() {
    // Added and not assigned, so that impulses arriving close together build up on the motion the
    // spring already has.
    if (VehicleMountState* m = TargetMount()) m->recoil.velocity += value;
}

// ---- 89 sway ----

VehicleSwayEvent::VehicleSwayEvent(EventSource& source) : VehicleEvent(source) {
    // Both rotations must be read in the order Write stores them; nothing in the record tells them
    // apart.
    offset.Read(source);
    velocity.Read(source);
}

void VehicleSwayEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    offset.Write(stream);
    velocity.Write(stream);
}

void VehicleSwayEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    v->bodySway.offset = offset.rotation;
    v->bodySway.velocity = velocity.rotation;
}

// ---- registration and posting ----

void RegisterVehicleMotionEventKinds() {
    RegisterEventKind<VehicleThrottleEvent>();
    RegisterEventKind<VehicleRunningGearEvent>();
    RegisterEventKind<VehicleJoltEvent>();
    RegisterEventKind<VehicleDriveEvent>();
    RegisterEventKind<VehicleTiltEvent>();
    RegisterEventKind<VehicleMoveEvent>();
    RegisterEventKind<VehicleOrientationEvent>();
    RegisterEventKind<VehicleMotionStateEvent>();
    RegisterEventKind<VehicleMountAzimuthEvent>();
    RegisterEventKind<VehicleMountElevationEvent>();
    RegisterEventKind<VehicleMountRecoilEvent>();
    RegisterEventKind<VehicleSwayEvent>();
}

// Differs from the posters below in taking its time from the caller and in not asking
// PostingVehicleEvents itself.
void LogVehicleDriveEvent(std::int32_t vehicleId, std::uint32_t time) {
    if (Vehicle* v = FindVehicleById(vehicleId)) {
        PostEvent(new VehicleDriveEvent(time, vehicleId, v->driveLevel, v->velocity));
    }
}

void PostVehicleThrottleEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) PostEvent(new VehicleThrottleEvent(GameTimeNow(), vehicle.Id(), vehicle.throttle));
}

// The travel is passed in because it is the distance of one step, which cannot be read from the
// wheels' accumulated angles.
void PostVehicleRunningGearEvent(Vehicle& vehicle, float left, float right) {
    if (PostingVehicleEvents()) PostEvent(new VehicleRunningGearEvent(GameTimeNow(), vehicle.Id(), left, right));
}

void PostVehicleJoltEvent(Vehicle& vehicle, float direction, float strength) {
    if (PostingVehicleEvents()) PostEvent(new VehicleJoltEvent(GameTimeNow(), vehicle.Id(), direction, strength));
}

void PostVehicleTiltEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) {
        PostEvent(new VehicleTiltEvent(GameTimeNow(), vehicle.Id(), vehicle.tiltX, vehicle.tiltY));
    }
}

void PostVehicleMoveEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) {
        PostEvent(new VehicleMoveEvent(GameTimeNow(), vehicle.Id(), vehicle.position, vehicle.velocity));
    }
}

void PostVehicleOrientationEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) {
        PostEvent(new VehicleOrientationEvent(GameTimeNow(), vehicle.Id(), vehicle.orientation));
    }
}

void PostVehicleMotionStateEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) {
        PostEvent(new VehicleMotionStateEvent(GameTimeNow(), vehicle.Id(), vehicle.motionState));
    }
}

void PostVehicleMountAimEvents(Vehicle& vehicle, std::int32_t mount) {
    // The index is checked before mountStates is read; a bad one posts nothing.
    if (!PostingVehicleEvents() || mount < 0 || static_cast<std::size_t>(mount) >= vehicle.mountStates.size()) return;
    const VehicleMountState& m = vehicle.mountStates[static_cast<std::size_t>(mount)];
    // One time is taken for both records, so that azimuth and elevation belong to the same instant
    // on playback.
    const std::uint32_t now = GameTimeNow();
    PostEvent(new VehicleMountAzimuthEvent(now, vehicle.Id(), mount, m.azimuth));
    PostEvent(new VehicleMountElevationEvent(now, vehicle.Id(), mount, m.elevation));
}

void PostVehicleMountYawEvent(Vehicle& vehicle, std::int32_t mount) {
    if (!PostingVehicleEvents() || mount < 0 || static_cast<std::size_t>(mount) >= vehicle.mountStates.size()) return;
    const float yaw = vehicle.mountStates[static_cast<std::size_t>(mount)].azimuth;
    PostEvent(new VehicleMountAzimuthEvent(GameTimeNow(), vehicle.Id(), mount, yaw));
}

void PostVehicleMountPitchEvent(Vehicle& vehicle, std::int32_t mount) {
    if (!PostingVehicleEvents() || mount < 0 || static_cast<std::size_t>(mount) >= vehicle.mountStates.size()) return;
    const float pitch = vehicle.mountStates[static_cast<std::size_t>(mount)].elevation;
    PostEvent(new VehicleMountElevationEvent(GameTimeNow(), vehicle.Id(), mount, pitch));
}

void PostVehiclePitchRollEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) {
        // The constructor takes the tilt about x first, so roll goes before pitch. Playback then
        // stores them in tiltX and tiltY, not in roll and pitch.
        PostEvent(new VehicleTiltEvent(GameTimeNow(), vehicle.Id(), vehicle.roll, vehicle.pitch));
    }
}

void PostVehicleMountRecoilEvent(Vehicle& vehicle, std::int32_t mount, float impulse) {
    // No index check is needed to post, as no mount state is read here; Apply ignores an index
    // that names none.
    if (PostingVehicleEvents()) PostEvent(new VehicleMountRecoilEvent(GameTimeNow(), vehicle.Id(), mount, impulse));
}

void PostVehicleSwayEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) {
        PostEvent(new VehicleSwayEvent(GameTimeNow(), vehicle.Id(), vehicle.bodySway.offset, vehicle.bodySway.velocity));
    }
}
