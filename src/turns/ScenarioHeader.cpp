#include "turns/ScenarioHeader.h"

#include "platform/Stream.h"

bool ScenarioHeader::Read(Stream& stream) {
    if (!stream.ReadString(title)) return false;
    return stream.ReadU8(side);
}

void ScenarioHeader::Write(Stream& stream) const {
    stream.WriteString(title);
    stream.WriteU8(side);
}
