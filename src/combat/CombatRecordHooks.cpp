#include "combat/CombatRecordHooks.h"

#include "battle/BattleList.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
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
    // Armed and spent IEDs are read alike; the reader files each into the
    // list it is read from.
    h.ieds.write = [](Stream& stream, Ied& ied) { ied.Write(stream); };
    h.ieds.readInVersion = &Ied::ReadSaved;
    h.ieds.resolveIds = [](Ied& ied) { ied.ResolveIds(); };
    h.ieds.readerAppends = true;
    h.ieds.destroy = &DestroyListed<Ied>;
    h.ieds.side = [](Ied& ied) { return ied.side; };
    h.ieds.writeState = [](Stream& stream, Ied& ied) { ied.WriteStateMessage(stream); };
    h.ieds.readState = &Ied::ReadStateMessage;
    // The smaller of the two forms: the state message outside network play
    // is the id alone.
    h.ieds.minRecordBytes = 2;
    h.minefields.write = [](Stream& stream, Minefield& field) { field.Write(stream); };
    h.minefields.readInVersion = &Minefield::ReadSaved;
    h.minefields.readerAppends = true;
    h.minefields.destroy = &DestroyListed<Minefield>;
    h.minefields.side = [](Minefield& field) { return field.side; };
    h.minefields.writeState = [](Stream& stream, Minefield& field) { field.WriteStateMessage(stream); };
    h.minefields.readState = &Minefield::ReadStateMessage;
    // The state message's id and bit group (the saved record is longer).
    h.minefields.minRecordBytes = 3;
}
