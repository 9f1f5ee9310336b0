#include "combat/CombatRecordHooks.h"

#include "battle/BattleList.h"
#include "combat/FlavorObject.h"
#include "combat/RubblePile.h"
#include "turns/BattleObjectLists.h"

namespace {

// The fewest bytes of a world-object state: time, radius, position and the
// flag byte (the orientation takes more).
constexpr std::uint32_t kLeastStateBytes = 4 + 4 + 12 + 1;

}  // namespace

void InstallCombatRecordHooks() {
    BattleRecordHooks& h = gBattleRecordHooks;
    h.props.write = [](Stream& stream, FlavorObject& prop) { prop.WriteState(stream); };
    h.props.readInVersion = &FlavorObject::ReadSaved;
    h.props.readerAppends = true;
    h.props.destroy = &DestroyListed<FlavorObject>;
    h.props.minRecordBytes = kLeastStateBytes + 2 + 1 + 1 + 1;
    h.rubble.write = [](Stream& stream, RubblePile& pile) { pile.WriteState(stream); };
    h.rubble.read = &RubblePile::ReadSaved;
    h.rubble.readerAppends = true;
    h.rubble.destroy = &DestroyListed<RubblePile>;
    h.rubble.minRecordBytes = 2 + kLeastStateBytes;
}
