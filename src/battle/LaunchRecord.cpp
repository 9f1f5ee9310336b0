/*
 * Saves and loads one queued launch, including the shorter records of older format versions. Write
 * produces the newest layout; Read goes by the version and leaves the fields it lacked at their
 * defaults. A loaded record holds a spotter id but no pointer until ResolveIds has run.
 */
#include "battle/LaunchRecord.h"

#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "vehicle/AmmoTypes.h"

namespace {

bool ReadVector(Stream& stream, Vector3& v) {
    return stream.ReadFloat(v.x) && stream.ReadFloat(v.y) && stream.ReadFloat(v.z);
}

void WriteVector(Stream& stream, const Vector3& v) {
    stream.WriteFloat(v.x);
    stream.WriteFloat(v.y);
    stream.WriteFloat(v.z);
}

}  // namespace

// The sizes are sums of the stored fields: 2 + 4 + 4 + 12 + 12 = 34, plus 4 + 2 for spotter and
// first cue = 40, plus 2 = 42. They must change together with Read and Write.
std::uint32_t LaunchRecord::BytesInVersion(std::int32_t version) {
    if (version < kSpotterVersion) return kBytesBeforeVersion23;
    if (version < kSecondCueVersion) return kBytesVersion23;
    return kBytes;
}

void LaunchRecord::Write(Stream& stream) const {
    stream.WriteU16(AmmoTypeId(kind));
    stream.WriteI32(static_cast<std::int32_t>(dueTime));
    stream.WriteFloat(parameter);
    WriteVector(stream, origin);
    WriteVector(stream, velocity);
    stream.WriteI32(spotterId == -1 ? 0 : spotterId);
    stream.WriteI16(static_cast<std::int16_t>(firstCue));
    stream.WriteI16(static_cast<std::int16_t>(secondCue));
}

bool LaunchRecord::Read(Stream& stream, std::int32_t version) {
    // Copying this local over the record at the end also sets spotter to null, so an old unit
    // cannot stay paired with a new id.
    LaunchRecord read;
    std::uint16_t ammoId = 0;
    std::int32_t due = 0;
    if (!stream.ReadU16(ammoId) || !stream.ReadI32(due) || !stream.ReadFloat(read.parameter) ||
        !ReadVector(stream, read.origin) || !ReadVector(stream, read.velocity)) {
        return false;
    }
    if (version >= kSpotterVersion) {
        std::int16_t cue = 0;
        if (!stream.ReadI32(read.spotterId) || !stream.ReadI16(cue)) return false;
        read.firstCue = cue;
        if (version >= kSecondCueVersion) {
            if (!stream.ReadI16(cue)) return false;
            read.secondCue = cue;
        }
    }
    read.kind = AmmoTypeIndexFromId(ammoId);
    // Undoes the signed cast in Write, so due times above 2147483647 survive.
    read.dueTime = static_cast<std::uint32_t>(due);
    *this = read;
    return true;
}

void LaunchRecord::ResolveIds() {
    spotter = FindUnitById(spotterId);
    if (spotter == nullptr) spotterId = 0;
}

void WriteLaunchRecord(Stream& stream, const LaunchRecord& record) { record.Write(stream); }

bool ReadLaunchRecord(Stream& stream, LaunchRecord& record, std::int32_t version) {
    return record.Read(stream, version);
}
