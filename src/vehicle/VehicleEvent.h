#pragma once
// The common part of every vehicle event: the vehicle's id after the time
// header, in a compact form (streams of format version 16 and older hold a
// plain u16):
//   id 0 to 127: one byte, the id;
//   otherwise: (id mod 128) with bit 7 set, then id / 128 as a signed byte.
// So ids reach 16,383 (kMaxVehicleId, which the vehicle registry keeps to).
// A vehicle without an id, and -1, travel as 0.
//
// Besides the id, the small helpers the vehicle kinds share: the quantised
// rotation as an event keeps it, and the gate their posters ask. Records
// come from other players' files and batches, so their floats are read with
// the shared finite-float reader (soldier/EventEncodings.h).
#include <cstdint>

#include "gfx/Quaternion.h"
#include "soldier/EventEncodings.h"
#include "turns/GameEvent.h"

class Vehicle;

class VehicleEvent : public GameEvent {
public:
    static constexpr std::int32_t kFirstCompactIdVersion = 17;
    VehicleEvent(std::uint32_t time, std::int32_t vehicleId);
    explicit VehicleEvent(EventSource& source);
    // The time header and the compact id (the kind writes its type byte
    // first).
    void Write(Stream& stream) override;
    // The vehicle of the id, or null.
    Vehicle* Target() const;

    std::int16_t vehicleId = 0;
};

void WriteCompactVehicleId(Stream& stream, std::int32_t id);
std::int16_t ReadCompactVehicleId(EventSource& source);

// A quantised rotation as an event keeps it: the rotation itself, and when it
// was read, the five bytes it came in, which it writes back unchanged (a
// rotation decoded and encoded again may move by a step).
struct EventRotation {
    Quaternion rotation = Quaternion::Identity();
    bool fromWire = false;
    std::uint8_t wire[5] = {};

    EventRotation() = default;
    explicit EventRotation(const Quaternion& q) : rotation(q) {}
    void Write(Stream& stream) const;
    void Read(EventSource& source);
};

// Whether a vehicle operation logs its change now: the battle records events
// and no applied event is making the change.
bool PostingVehicleEvents();
