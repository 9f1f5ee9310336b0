/*
 * Packs the link state into one byte and unpacks it with the same shifts, so both methods must
 * change together.
 */
#include "unit/CommandLinkState.h"

#include "platform/Stream.h"

void CommandLinkState::Write(Stream& stream) const {
    // Flag set, sight 2, voice 1 and third 2 give 0x80 + 0x40 + 0x08 + 0x02 = 0xCA.
    const auto bits = static_cast<std::uint32_t>((flag ? 1u : 0u) << 7 | (static_cast<std::uint32_t>(sight) & 3u) << 5 |
                                                 (static_cast<std::uint32_t>(voice) & 3u) << 3 |
                                                 (static_cast<std::uint32_t>(third) & 7u));
    stream.WriteU8(static_cast<std::uint8_t>(bits));
}

bool CommandLinkState::Read(Stream& stream) {
    std::uint8_t bits = 0;
    if (!stream.ReadU8(bits)) return false;
    flag = (bits & 0x80) != 0;
    sight = (bits >> 5) & 3;
    voice = (bits >> 3) & 3;
    third = bits & 7;
    return true;
}
