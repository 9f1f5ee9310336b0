/*
 * Writes and reads the part every vehicle event shares and answers whether a poster may log now.
 * Write and the EventSource constructor are mirror images: time header first, then the id through
 * the compact pair, so a change to one needs the same change in the other. Target turns the stored
 * id into a vehicle anew on each call. EventRotation travels on its own and prefers the bytes it
 * was read from to encoding its rotation again.
 */
#include "vehicle/VehicleEvent.h"

#include <cassert>
#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace {
constexpr std::int32_t kOneByteIds = 128;
constexpr std::uint32_t kRotationBytes = 5;
}  // namespace

VehicleEvent::VehicleEvent(std::uint32_t time, std::int32_t id)
    : GameEvent(time), vehicleId(static_cast<std::int16_t>(id == -1 ? 0 : id)) {}

VehicleEvent::VehicleEvent(EventSource& source) : GameEvent(source) { vehicleId = ReadCompactVehicleId(source); }

void VehicleEvent::Write(Stream& stream) {
    GameEvent::Write(stream);
    WriteCompactVehicleId(stream, vehicleId);
}

Vehicle* VehicleEvent::Target() const { return FindVehicleById(vehicleId); }

void WriteCompactVehicleId(Stream& stream, std::int32_t id) {
    assert(id >= -1 && id <= static_cast<std::int32_t>(kMaxVehicleId));
    if (id < 0 || id > static_cast<std::int32_t>(kMaxVehicleId)) id = 0;
    if (id < kOneByteIds) {
        stream.WriteU8(static_cast<std::uint8_t>(id));
        return;
    }
    // Id 300 goes out as 172 (300 % 128 = 44, with bit 7 set) and then 2; the reader rebuilds it
    // as 44 + 128 * 2 = 300.
    stream.WriteU8(static_cast<std::uint8_t>(id % kOneByteIds | 0x80));
    stream.WriteU8(static_cast<std::uint8_t>(id / kOneByteIds));
}

std::int16_t ReadCompactVehicleId(EventSource& source) {
    std::int32_t id = 0;
    if (source.version < VehicleEvent::kFirstCompactIdVersion) {
        std::uint16_t plain = 0;
        ReadEventField(source, plain);
        id = plain;
    } else {
        std::uint8_t first = 0;
        ReadEventField(source, first);
        id = first;
        if (first >= kOneByteIds) {
            std::uint8_t second = 0;
            ReadEventField(source, second);
            id = (first & 0x7f) + kOneByteIds * static_cast<std::int8_t>(second);
        }
    }
    // No vehicle has an id outside 1 .. kMaxVehicleId: such an id (a negative
    // second byte, an old u16 beyond it) names none, as 0 does.
    if (id < 0 || id > static_cast<std::int32_t>(kMaxVehicleId)) id = 0;
    return static_cast<std::int16_t>(id);
}


void EventRotation::Write(Stream& stream) const {
    if (fromWire) {
        stream.Write(wire, kRotationBytes);
        return;
    }
    rotation.WriteQuantized(stream);
}

void EventRotation::Read(EventSource& source) {
    // After an earlier failed read the rotation keeps its value and the stream is not touched, so
    // fields can be read in a row and source.ok checked once at the end.
    if (!source.ok) return;
    if (!source.stream.ReadExact(wire, kRotationBytes)) {
        source.ok = false;
        return;
    }
    MemoryStream bits(kRotationBytes);
    bits.Write(wire, kRotationBytes);
    bits.CutAndRewind();
    rotation.ReadQuantized(bits);
    fromWire = true;
}

bool PostingVehicleEvents() { return !ApplyingEvent() && Battle::RecordsEvents(); }
