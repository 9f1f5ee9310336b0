/*
 * Stores a soldier's lists as a count followed by fixed-size records, in matching write and read
 * pairs. Each reader takes its count through ReadCount, fills a local list of that size and moves
 * it into the caller's list as its last step, so a failed read returns false with the old list
 * intact. Both sides of a pair must agree on the count's width and the record's size, since the
 * stream states neither.
 */
#include "soldier/SoldierStreamForms.h"

#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"

namespace {

// The narrow form holds at most 65535 entries; a longer list needs the wide one.
void WriteCount(Stream& stream, bool wide, std::size_t count) {
    if (wide) {
        stream.WriteU32(static_cast<std::uint32_t>(count));
    } else {
        stream.WriteU16(static_cast<std::uint16_t>(count));
    }
}

// The count, refused when count records of recordBytes do not fit in what
// is left.
bool ReadCount(Stream& stream, bool wide, std::uint32_t recordBytes, std::uint32_t& count) {
    if (wide) {
        if (!stream.ReadU32(count)) return false;
    } else {
        std::uint16_t narrow = 0;
        if (!stream.ReadU16(narrow)) return false;
        count = narrow;
    }
    // Dividing what is left avoids the overflow that count times recordBytes could give. With 100
    // bytes left and 28-byte records, 3 passes and 4 is refused.
    return count <= stream.Remaining() / recordBytes;
}

}  // namespace

void WriteIntVector(Stream& stream, bool wideCount, const std::vector<std::int32_t>& values) {
    WriteCount(stream, wideCount, values.size());
    for (const std::int32_t value : values) stream.WriteI32(value);
}

bool ReadIntVector(Stream& stream, bool wideCount, std::vector<std::int32_t>& values) {
    std::uint32_t count = 0;
    if (!ReadCount(stream, wideCount, 4, count)) return false;
    std::vector<std::int32_t> read(count);
    for (std::int32_t& value : read) {
        if (!stream.ReadI32(value)) return false;
    }
    values = std::move(read);
    return true;
}

void WriteByteVector(Stream& stream, bool wideCount, const std::vector<std::int32_t>& values) {
    WriteCount(stream, wideCount, values.size());
    for (const std::int32_t value : values) stream.WriteU8(static_cast<std::uint8_t>(value));
}

bool ReadByteVector(Stream& stream, bool wideCount, std::vector<std::int32_t>& values) {
    std::uint32_t count = 0;
    if (!ReadCount(stream, wideCount, 1, count)) return false;
    std::vector<std::int32_t> read(count);
    for (std::int32_t& value : read) {
        std::uint8_t byte = 0;
        if (!stream.ReadU8(byte)) return false;
        // Widened without a sign: a stored 200 comes back as 200, not as a negative value.
        value = byte;
    }
    values = std::move(read);
    return true;
}

void WriteMapPointVector(Stream& stream, const std::vector<MapPoint>& points) {
    stream.WriteU32(static_cast<std::uint32_t>(points.size()));
    for (const MapPoint& point : points) point.Write(stream);
}

bool ReadMapPointVector(Stream& stream, std::vector<MapPoint>& points) {
    std::uint32_t count = 0;
    // kMapPointBytes must keep step with what MapPoint::Write stores, or this bound no longer fits
    // the records.
    if (!ReadCount(stream, true, kMapPointBytes, count)) return false;
    std::vector<MapPoint> read(count);
    for (MapPoint& point : read) {
        if (!point.Read(stream)) return false;
    }
    points = std::move(read);
    return true;
}

void WriteAimMemory(Stream& stream, const std::deque<ShotMemory>& memory) {
    stream.WriteU32(static_cast<std::uint32_t>(memory.size()));
    for (const ShotMemory& shot : memory) {
        // This order is the stored format; ReadAimMemory takes origin, aim and factor in the same
        // sequence.
        for (const float value : {shot.origin.x, shot.origin.y, shot.origin.z, shot.aim.x, shot.aim.y, shot.aim.z,
                                  shot.factor}) {
            stream.WriteFloat(value);
        }
    }
}

bool ReadAimMemory(Stream& stream, std::deque<ShotMemory>& memory) {
    std::uint32_t count = 0;
    // The cap is tested before allocating: 26 records are refused even when all their 728 bytes
    // are there.
    if (!ReadCount(stream, true, ShotMemory::kStoredBytes, count) || count > kMostShotMemories) return false;
    std::deque<ShotMemory> read(count);
    for (ShotMemory& shot : read) {
        // The aiming code computes with them: numbers only.
        if (!ReadFiniteVector(stream, shot.origin) || !ReadFiniteVector(stream, shot.aim) ||
            !ReadFiniteFloats(stream, &shot.factor, 1)) {
            return false;
        }
    }
    memory = std::move(read);
    return true;
}
