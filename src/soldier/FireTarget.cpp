/*
 * Saves and restores a fire target whose stored length depends on the reference kind, so both
 * directions must test the same limit.
 */
#include "soldier/FireTarget.h"

#include "platform/Stream.h"
#include "vehicle/AmmoTypes.h"

void FireTarget::Write(Stream& stream) const {
    target.Write(stream);
    if (target.kind > kLastAimedKind) return;
    stream.WriteU16(AmmoTypeId(ammoType));
    stream.WriteFloat(score);
}

bool FireTarget::Read(Stream& stream, std::int32_t fileVersion) {
    FireTarget read;
    if (!read.target.Read(stream, fileVersion)) return false;
    // For a higher kind, ammoType and score keep their zero defaults and replace any old values.
    if (read.target.kind <= kLastAimedKind) {
        std::uint16_t id = 0;
        if (!stream.ReadU16(id) || !stream.ReadFloat(read.score)) return false;
        read.ammoType = AmmoTypeIndexFromId(id);
    }
    *this = read;
    return true;
}
