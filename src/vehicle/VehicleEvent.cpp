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
    stream.WriteU8(static_cast<std::uint8_t>(id % kOneByteIds | 0x80));
    stream.WriteU8(static_cast<std::uint8_t>(id / kOneByteIds));
}

std::int16_t ReadCompactVehicleId(EventSource& source) {
    if (source.version < VehicleEvent::kFirstCompactIdVersion) {
        std::uint16_t plain = 0;
        ReadEventField(source, plain);
        return static_cast<std::int16_t>(plain);
    }
    std::uint8_t first = 0;
    ReadEventField(source, first);
    if (first < kOneByteIds) return static_cast<std::int16_t>(first);
    std::uint8_t second = 0;
    ReadEventField(source, second);
    // A negative second byte names no vehicle (the lookup finds nothing).
    return static_cast<std::int16_t>((first & 0x7f) + kOneByteIds * static_cast<std::int8_t>(second));
}

void ReadFiniteField(EventSource& source, float& value) {
    ReadEventField(source, value);
    if (!std::isfinite(value)) {
        source.ok = false;
        value = 0.0f;
    }
}

void EventRotation::Write(Stream& stream) const {
    if (fromWire) {
        stream.Write(wire, kRotationBytes);
        return;
    }
    rotation.WriteQuantized(stream);
}

void EventRotation::Read(EventSource& source) {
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
