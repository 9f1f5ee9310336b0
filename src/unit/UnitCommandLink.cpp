// What a unit answers of its links to the headquarters above it.
#include <array>
#include <cstdint>

#include "unit/Unit.h"

void Unit::GetCommandLink(CommandLinkState& out, bool self) {
    if (!self || !IsFormationHeadquarters()) {
        out = commandLink;
        return;
    }
    std::array<std::uint8_t, 4> flags{};
    GetMemberFlags(flags);
    out = CommandLinkState{};
    out.sight = 2;
    out.voice = 2;
    out.third = flags[3] != 0 ? 1 : flags[2] != 0 ? 2 : 0;
}
