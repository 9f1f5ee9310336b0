#pragma once
// The game events of a vehicle's movement and of its moving parts, posted
// by the vehicle's update and motion step while the battle records and
// applied to write the recorded pose back. Each is a VehicleEvent (the
// compact vehicle id after the time header); the layouts after the id, with
// the format versions that changed them:
//   31 throttle: the signed unit byte, trunc((v + 1) x 127.75) of the value
//      held to -1..1, read as b / 127.5 - 1 (before version 9: f32);
//   32 running gear: left, then right travel, each 8 bits over -1..1 (held
//      to it) in one bit group (before 17: two f32);
//   34 jolt: angle byte of the direction; strength held to 0..0.75, stored
//      as trunc(v / 0.75 x 255.5), read as b x 0.75 / 255 (before 9: f32s);
//   35 drive: a 5-byte bit group of the drive level (7 bits over
//      -1.01..1.01) and the velocity x, y (12 bits over -100..100) and z (9
//      bits over -20..20) (before 9: four f32);
//   36 tilt: angle bytes of the tilt about y, then about x (before 9: f32s);
//   37 move: an 8-byte bit group of the map position group's fields (see
//      soldier/EventEncodings.h), then the velocity x and y power-companded
//      with p 0.3 and M 35 in 6 bits each and z with p 0.3, M 10 in 4 bits
//      (before 19: six f32, position then velocity);
//   38 orientation: the quantised rotation of Quaternion::WriteQuantized
//      (before 19: f32 w, x, y, z);
//   39 motion state: i8;
//   48, 49, 50 a weapon mount's azimuth, elevation and recoil impulse: u8
//      mount index (read as a signed byte), f32;
//   89 body sway: two quantised rotations, the offset and its velocity.
// The angle bytes and the quantised values read back within their ranges;
// a float that is not a number refuses the record. Applying a record whose
// vehicle is gone, or whose mount index names no mount state of the
// vehicle, does nothing. 32 and 50 add to what the vehicle holds.
#include <cstdint>

#include "platform/Vector3.h"
#include "vehicle/VehicleEvent.h"

struct VehicleMountState;

class VehicleThrottleEvent final : public VehicleEvent {
public:
    static constexpr int kType = 31;
    VehicleThrottleEvent(std::uint32_t time, std::int32_t vehicleId, float throttle)
        : VehicleEvent(time, vehicleId), throttle(throttle) {}
    explicit VehicleThrottleEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    float throttle = 0.0f;
};

class VehicleRunningGearEvent final : public VehicleEvent {
public:
    static constexpr int kType = 32;
    VehicleRunningGearEvent(std::uint32_t time, std::int32_t vehicleId, float left, float right)
        : VehicleEvent(time, vehicleId), left(left), right(right) {}
    explicit VehicleRunningGearEvent(EventSource& source);
    void Write(Stream& stream) override;
    // In every level of detail: each wheel turns by its side's travel over
    // its radius, each track scrolls by the travel x 0.7.
    void Apply() override;
    float left = 0.0f;
    float right = 0.0f;
};

class VehicleJoltEvent final : public VehicleEvent {
public:
    static constexpr int kType = 34;
    static constexpr float kMostStrength = 0.75f;
    // How long after its time the replay still shows it.
    static constexpr std::uint32_t kFreshMs = 500;
    VehicleJoltEvent(std::uint32_t time, std::int32_t vehicleId, float direction, float strength)
        : VehicleEvent(time, vehicleId), direction(direction), strength(strength) {}
    explicit VehicleJoltEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Vehicle::Jolt, unless the replay is already kFreshMs or more past it.
    void Apply() override;
    float direction = 0.0f;
    float strength = 0.0f;
};

class VehicleDriveEvent final : public VehicleEvent {
public:
    static constexpr int kType = 35;
    VehicleDriveEvent(std::uint32_t time, std::int32_t vehicleId, float driveLevel, const Vector3& velocity)
        : VehicleEvent(time, vehicleId), driveLevel(driveLevel), velocity(velocity) {}
    explicit VehicleDriveEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The drive level and velocity, then the shown level follows.
    void Apply() override;
    float driveLevel = 0.0f;
    Vector3 velocity{0.0f, 0.0f, 0.0f};
};

class VehicleTiltEvent final : public VehicleEvent {
public:
    static constexpr int kType = 36;
    VehicleTiltEvent(std::uint32_t time, std::int32_t vehicleId, float tiltX, float tiltY)
        : VehicleEvent(time, vehicleId), tiltX(tiltX), tiltY(tiltY) {}
    explicit VehicleTiltEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The tilts, and the orientation they give at the present heading.
    void Apply() override;
    float tiltX = 0.0f;
    float tiltY = 0.0f;
};

class VehicleMoveEvent final : public VehicleEvent {
public:
    static constexpr int kType = 37;
    static constexpr std::int32_t kFirstPackedVersion = 19;
    VehicleMoveEvent(std::uint32_t time, std::int32_t vehicleId, const Vector3& position, const Vector3& velocity)
        : VehicleEvent(time, vehicleId), position(position), velocity(velocity) {}
    explicit VehicleMoveEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The later replicated sample becomes the earlier, the event the later;
    // the vehicle stands at the position with the velocity.
    void Apply() override;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
};

class VehicleOrientationEvent final : public VehicleEvent {
public:
    static constexpr int kType = 38;
    VehicleOrientationEvent(std::uint32_t time, std::int32_t vehicleId, const Quaternion& rotation)
        : VehicleEvent(time, vehicleId), rotation(rotation) {}
    explicit VehicleOrientationEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    EventRotation rotation;
};

class VehicleMotionStateEvent final : public VehicleEvent {
public:
    static constexpr int kType = 39;
    VehicleMotionStateEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t motionState)
        : VehicleEvent(time, vehicleId), motionState(motionState) {}
    explicit VehicleMotionStateEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    std::int32_t motionState = 0;
};

// The common part of 48 to 50: the index of one of the vehicle's mount
// states and a value.
class VehicleMountEvent : public VehicleEvent {
public:
    VehicleMountEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t mount, float value)
        : VehicleEvent(time, vehicleId), mount(static_cast<std::int8_t>(mount)), value(value) {}
    explicit VehicleMountEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The mount state the index names, or null.
    VehicleMountState* TargetMount() const;
    std::int8_t mount = 0;
    float value = 0.0f;
};

class VehicleMountAzimuthEvent final : public VehicleMountEvent {
public:
    static constexpr int kType = 48;
    using VehicleMountEvent::VehicleMountEvent;
    void Write(Stream& stream) override;
    void Apply() override;
};

class VehicleMountElevationEvent final : public VehicleMountEvent {
public:
    static constexpr int kType = 49;
    using VehicleMountEvent::VehicleMountEvent;
    void Write(Stream& stream) override;
    void Apply() override;
};

class VehicleMountRecoilEvent final : public VehicleMountEvent {
public:
    static constexpr int kType = 50;
    using VehicleMountEvent::VehicleMountEvent;
    void Write(Stream& stream) override;
    // The impulse adds to the recoil spring's velocity.
    void Apply() override;
};

class VehicleSwayEvent final : public VehicleEvent {
public:
    static constexpr int kType = 89;
    VehicleSwayEvent(std::uint32_t time, std::int32_t vehicleId, const Quaternion& offset, const Quaternion& velocity)
        : VehicleEvent(time, vehicleId), offset(offset), velocity(velocity) {}
    explicit VehicleSwayEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    EventRotation offset;
    EventRotation velocity;
};

void RegisterVehicleMotionEventKinds();

// The posters of the vehicle's own code, each at the game time while the
// battle records (PostingVehicleEvents), from the vehicle's present values:
void PostVehicleThrottleEvent(Vehicle& vehicle);
void PostVehicleRunningGearEvent(Vehicle& vehicle, float left, float right);
void PostVehicleJoltEvent(Vehicle& vehicle, float direction, float strength);
void PostVehicleTiltEvent(Vehicle& vehicle);
void PostVehicleMoveEvent(Vehicle& vehicle);
void PostVehicleOrientationEvent(Vehicle& vehicle);
void PostVehicleMotionStateEvent(Vehicle& vehicle);
void PostVehicleMountAimEvents(Vehicle& vehicle, std::int32_t mount);  // 48 and 49
void PostVehicleMountYawEvent(Vehicle& vehicle, std::int32_t mount);    // 48
void PostVehicleMountPitchEvent(Vehicle& vehicle, std::int32_t mount);  // 49
// 36 from the hull's pitch and roll (the tilts about y and x).
void PostVehiclePitchRollEvent(Vehicle& vehicle);
void PostVehicleMountRecoilEvent(Vehicle& vehicle, std::int32_t mount, float impulse);
void PostVehicleSwayEvent(Vehicle& vehicle);
// 35 goes through PostVehicleDriveEvent (turns/EventPosting.h), which logs
// it with this once the kind is registered: the drive level and velocity of
// the vehicle the id names (none: no event).
void LogVehicleDriveEvent(std::int32_t vehicleId, std::uint32_t time);
