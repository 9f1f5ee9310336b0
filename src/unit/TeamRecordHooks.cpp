#include "unit/TeamRecordHooks.h"

#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "turns/BattleObjectLists.h"
#include "unit/Team.h"

namespace {

// The unit part's fewest bytes: the order-taking part (9), the identity
// (3), the name flag, the bit group, four ids and the pause (14), an empty
// fire order and command links, and the waypoint count.
constexpr std::uint32_t kUnitPartBytes = 9 + 3 + 1 + 14 + 1 + 1 + 4;
// A state record's fewest: the id, the active byte, morale, node, fire
// order, command links and pause, the squad id, the members' count and two
// contact records of two empty lists.
constexpr std::uint32_t kStateBytes = 2 + 1 + 1 + 2 + 1 + 1 + 4 + 2 + 1 + 4 + 4;

}  // namespace

void InstallTeamRecordHooks() {
    BattleRecordHooks& h = gBattleRecordHooks;
    h.teams.write = [](Stream& stream, Team& team) { team.Write(stream); };
    // The team files itself into the battle's lists.
    h.teams.readInVersion = &Team::ReadSaved;
    h.teams.resolveIds = [](Team& team) { team.ResolveTeamIds(); };
    h.teams.writeState = [](Stream& stream, Team& team) { team.WriteState(stream); };
    h.teams.readState = &Team::ReadState;
    h.teams.side = [](Team& team) { return team.identity.side; };
    h.teams.recordSide = [](Stream& stream) { return Unit::StateRecordSide(stream, false); };
    h.teams.fromOrderTaker = [](OrderTaker* taker) -> Team* {
        auto* unit = dynamic_cast<Unit*>(taker);
        return unit != nullptr ? unit->AsTeam() : nullptr;
    };
    // One size serves the saved and the state lists: the smaller.
    h.teams.minRecordBytes = kStateBytes < kUnitPartBytes ? kStateBytes : kUnitPartBytes;
}
