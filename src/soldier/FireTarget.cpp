#include "soldier/FireTarget.h"

#include "battle/LaunchRecord.h"
#include "platform/Stream.h"

void FireTarget::Write(Stream& stream) const {
    target.Write(stream);
    if (target.kind > kLastAimedKind) return;
    stream.WriteU16(CurrentAmmoIdMapping().idOfRow(ammoType));
    stream.WriteFloat(score);
}

bool FireTarget::Read(Stream& stream, std::int32_t fileVersion) {
    FireTarget read;
    if (!read.target.Read(stream, fileVersion)) return false;
    if (read.target.kind <= kLastAimedKind) {
        std::uint16_t id = 0;
        if (!stream.ReadU16(id) || !stream.ReadFloat(read.score)) return false;
        read.ammoType = CurrentAmmoIdMapping().rowOfId(id);
        if (read.ammoType < 0) return false;
    }
    *this = read;
    return true;
}
