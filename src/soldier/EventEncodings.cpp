/*
 * Packs and unpacks the angles, positions, ids and companded floats of motion events. Readers that
 * take an event source choose the old or packed layout by its version and report bad data through
 * its ok flag, which callers must check. Those that take a bare stream work inside a bit group
 * that the caller has loaded. Heights travel relative to the ground, so writer and reader need the
 * same map surface.
 */
#include "soldier/EventEncodings.h"

#include <cmath>

#include "map/BattleMap.h"
#include "platform/NumericHelpers.h"
#include "platform/Stream.h"

namespace {

constexpr float kMapLow = -1.0f;
constexpr float kMapHigh = 4000.0f;
// Two fields of 18 bits and one of 12 make 48 bits, the 6 bytes loaded for a group; changing a
// width means changing that count too. The steps are about 1.5 cm across the map and 0.8 cm in
// height.
constexpr int kMapBits = 18;
constexpr float kHeightLow = -1.0f;
constexpr float kHeightHigh = 30.0f;
constexpr int kHeightBits = 12;
constexpr std::uint32_t kGroupBytes = 6;

}  // namespace

float NotNan(float v) { return std::isnan(v) ? 0.0f : v; }

void WriteAngleByte(Stream& stream, float angle) {
    float a = NotNan(angle);
    if (!std::isfinite(a)) a = 0.0f;
    WrapAngleTwoPi(a);
    // The factor 255.5 keeps a byte stable when it is read and written again: 127 reads as 127/255
    // of a turn, scales to 127.25 and truncates to 127. With 255 a rounding error could drop it to
    // 126.
    const float scaled = std::trunc(a * (255.5f / kTwoPi));
    stream.WriteU8(static_cast<std::uint8_t>(std::fmin(std::fmax(scaled, 0.0f), 255.0f)));
}

float ReadAngleByte(EventSource& source) {
    if (source.version < kFirstPackedMotionVersion) {
        float angle = 0.0f;
        ReadEventField(source, angle);
        if (!std::isfinite(angle)) source.ok = false;
        return angle;
    }
    std::uint8_t b = 0;
    ReadEventField(source, b);
    // Byte 255 reads just below a whole turn, which writes 255 again (a
    // whole turn would wrap to 0).
    return std::fmin(static_cast<float>(b) / 255.0f * kTwoPi, std::nextafter(kTwoPi, 0.0f));
}

void WriteMapPositionGroup(Stream& stream, const Vector3& position) {
    WriteMapPositionFields(stream, position);
    stream.FlushBits();
}

void WriteMapPositionFields(Stream& stream, const Vector3& position) {
    // x and y are limited before the ground is looked up, so that the height refers to the point
    // being written. With ground at 12 and z at 13.5 the height sent is 1.5.
    const float x = std::fmax(NotNan(position.x), 0.0f);
    const float y = std::fmax(NotNan(position.y), 0.0f);
    const float h = std::fmax(NotNan(position.z - EventGroundHeight(x, y)), kHeightLow);
    stream.WriteQuantized(x, kMapLow, kMapHigh, kMapBits);
    stream.WriteQuantized(y, kMapLow, kMapHigh, kMapBits);
    stream.WriteQuantized(h, kHeightLow, kHeightHigh, kHeightBits);
}

Vector3 ReadMapPositionGroup(EventSource& source) {
    Vector3 p{0.0f, 0.0f, 0.0f};
    // Once an earlier field has failed, nothing more is read and the origin is returned.
    if (!source.ok) return p;
    if (source.version < kFirstPackedMotionVersion) {
        ReadEventField(source, p.x);
        ReadEventField(source, p.y);
        ReadEventField(source, p.z);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) source.ok = false;
        return p;
    }
    // The whole group must be loaded before any field is taken from it.
    if (!source.stream.LoadBits(kGroupBytes)) {
        source.ok = false;
        return p;
    }
    return ReadMapPositionFields(source.stream);
}

Vector3 ReadMapPositionFields(Stream& stream) {
    Vector3 p{0.0f, 0.0f, 0.0f};
    p.x = stream.ReadQuantized(kMapLow, kMapHigh, kMapBits);
    p.y = stream.ReadQuantized(kMapLow, kMapHigh, kMapBits);
    const float h = stream.ReadQuantized(kHeightLow, kHeightHigh, kHeightBits);
    // Needs the decoded x and y first, as the height counts from the ground there.
    p.z = EventGroundHeight(p.x, p.y) + h;
    return p;
}

void WriteObjectId24(Stream& stream, std::int32_t id) {
    // In the packed form -1 and 0 share one value and both read back as 0. Bits above the 24th are
    // dropped; 0x123456 goes out as 0x12, then 0x3456.
    const std::uint32_t v = id == -1 ? 0u : static_cast<std::uint32_t>(id);
    stream.WriteU8(static_cast<std::uint8_t>(v >> 16));
    stream.WriteU16(static_cast<std::uint16_t>(v));
}

std::int32_t ReadObjectId24(EventSource& source) {
    if (source.version < kFirstPackedMotionVersion) {
        std::int32_t id = 0;
        ReadEventField(source, id);
        return id;
    }
    std::uint8_t high = 0;
    std::uint16_t low = 0;
    ReadEventField(source, high);
    ReadEventField(source, low);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(high) << 16 | low);
}

void WritePowerQuantized(Stream& stream, float value, float exponent, float bound, int bits) {
    const float top = std::pow(bound, exponent);
    float v = NotNan(value);
    // The sign is set aside because a negative base under a fractional power gives NaN. With
    // exponent 0.5 and bound 100, top is 10 and -25 is sent as -5.
    const float sign = v < 0.0f ? -1.0f : 1.0f;
    // An infinite magnitude stays infinite under the power and clamps to top.
    const float companded = sign * std::pow(std::fabs(v), exponent);
    stream.WriteQuantized(companded, -top, top, bits);
}

float ReadPowerQuantized(Stream& stream, float exponent, float bound, int bits) {
    // Exponent, bound and bits must match those of the writer, or the code is scaled to another
    // value.
    const float top = std::pow(bound, exponent);
    const float q = stream.ReadQuantized(-top, top, bits);
    const float sign = q < 0.0f ? -1.0f : 1.0f;
    return sign * std::pow(std::fabs(q), 1.0f / exponent);
}

float EventGroundHeight(float x, float y) { return gBattleMap != nullptr ? gBattleMap->HeightAt(x, y) : 0.0f; }

void ReadFiniteField(EventSource& source, float& value) {
    // A bad value clears ok but does not stop the caller, so a vector's remaining fields are still
    // asked for.
    ReadEventField(source, value);
    if (!std::isfinite(value)) {
        source.ok = false;
        value = 0.0f;
    }
}

void ReadFiniteVector(EventSource& source, Vector3& v) {
    ReadFiniteField(source, v.x);
    ReadFiniteField(source, v.y);
    ReadFiniteField(source, v.z);
}

void WriteVectorField(Stream& stream, const Vector3& v) { v.Write(stream); }
