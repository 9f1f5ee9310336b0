#include "combat/CombatRecordHooks.h"

#include "battle/BattleList.h"
#include "battle/SupportAsset.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/EffectPuff.h"
#include "combat/ExplosiveCharge.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/ParticleEffects.h"
#include "combat/Projectile.h"
#include "combat/RubblePile.h"
#include "turns/BattleObjectLists.h"

namespace {

// The fewest bytes of a world-object state: time, radius, position and the
// flag byte (the orientation takes more).
constexpr std::uint32_t kLeastStateBytes = 4 + 4 + 12 + 1;
// The effect records of the start-of-turn snapshot are the program's own
// format's.
constexpr std::int32_t kSnapshotVersion = 52;

// The fewest bytes of a support asset's state record: id, spotter id,
// pending flag, a request with a target of no object (6 + 4 + 2), the bit
// group, the point and a target of no object (2). Its saved record is longer.
constexpr std::uint32_t kLeastSupportStateBytes = 2 + 4 + 1 + 12 + 1 + 12 + 2;

// The battle's support lists hold both classes; each hook writes the class
// of its own list.
template <class Asset>
void InstallSupportHooks(ObjectRecordHooks<SupportAsset>& h, std::uint32_t leastClassStateBytes) {
    h.write = [](Stream& stream, SupportAsset& asset) { asset.Write(stream); };
    h.readInVersion = [](Stream& stream, std::int32_t fileVersion) -> SupportAsset* {
        return Asset::ReadSaved(stream, fileVersion);
    };
    h.resolveIds = [](SupportAsset& asset) { asset.ResolveIds(); };
    h.destroy = &DestroyListed<SupportAsset>;
    h.side = [](SupportAsset& asset) { return asset.identity.side; };
    h.writeState = [](Stream& stream, SupportAsset& asset) { asset.WriteStateMessage(stream); };
    h.readState = &Asset::ReadListedState;
    h.recordSide = [](Stream& stream) -> std::int32_t {
        std::int16_t id = 0;
        if (!stream.ReadI16(id)) return -1;
        stream.Seek(-2, 1);
        const SupportAsset* asset = FindSupportAssetById(id);
        return asset != nullptr ? asset->identity.side : -1;
    };
    h.minRecordBytes = kLeastSupportStateBytes + leastClassStateBytes;
}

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
    h.ieds.side = [](Ied& ied) { return ied.identity.side; };
    h.ieds.writeState = [](Stream& stream, Ied& ied) { ied.WriteStateMessage(stream); };
    h.ieds.readState = &Ied::ReadStateMessage;
    // The smaller of the two forms: the state message outside network play
    // is the id alone.
    h.ieds.minRecordBytes = 2;
    h.minefields.write = [](Stream& stream, Minefield& field) { field.Write(stream); };
    h.minefields.readInVersion = &Minefield::ReadSaved;
    h.minefields.readerAppends = true;
    h.minefields.destroy = &DestroyListed<Minefield>;
    h.minefields.side = [](Minefield& field) { return field.identity.side; };
    h.minefields.writeState = [](Stream& stream, Minefield& field) { field.WriteStateMessage(stream); };
    h.minefields.readState = &Minefield::ReadStateMessage;
    // The state message's id and bit group (the saved record is longer).
    h.minefields.minRecordBytes = 3;
    // The class parts: a battery's three bytes, rounds, heat and an empty
    // stock; an aircraft's five counts.
    InstallSupportHooks<ArtilleryBattery>(h.batteries, 3 + 2 + 4 + 2);
    InstallSupportHooks<Aircraft>(h.aircraft, 5 * 2);
    // Rounds and charges in flight, each read into a slot of its pool.
    h.projectiles.write = [](Stream& stream, Projectile& round) { round.Write(stream); };
    h.projectiles.readInSlot = &Projectile::ReadInSlot;
    h.projectiles.resolveIds = [](Projectile& round) { round.ResolveIds(); };
    h.projectiles.minRecordBytes = Projectile::kLeastRecordBytes;
    h.charges.write = [](Stream& stream, ExplosiveCharge& charge) { charge.Write(stream); };
    h.charges.readInSlot = &ExplosiveCharge::ReadInSlot;
    h.charges.resolveIds = [](ExplosiveCharge& charge) { charge.ResolveIds(); };
    h.charges.minRecordBytes = ExplosiveCharge::kLeastRecordBytes;
    // The smoke and dust list holds only effect puffs (they file themselves
    // there); the same records serve the battle section and the snapshot.
    h.smokeEffects.write = [](Stream& stream, PuffSprite& puff) { static_cast<EffectPuff&>(puff).WriteRecord(stream); };
    h.smokeEffects.read = [](Stream& stream) -> PuffSprite* { return ReadEffectPuff(stream, kSnapshotVersion); };
    h.smokeEffects.readInVersion = [](Stream& stream, std::int32_t fileVersion) -> PuffSprite* {
        return ReadEffectPuff(stream, fileVersion);
    };
    h.smokeEffects.readerAppends = true;
    h.smokeEffects.destroy = &DeleteParticleEffect;
    h.smokeEffects.minRecordBytes = EffectPuff::kLeastRecordBytes;
}
