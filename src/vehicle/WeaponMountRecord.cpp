// The full record of a weapon mount, written after its weapon's body in the
// record of a crew-served form (vehicle/Weapon.h).
#include "battle/UnitIdentity.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "unit/Nationalities.h"
#include "vehicle/WeaponMount.h"

namespace {

// The states a mount can be in (0 idle to 7 knocked out).
constexpr std::uint8_t kMostState = 7;

}  // namespace

void WeaponMount::WriteRecord(Stream& stream) const {
    UnitIdentity identity;
    identity.side = side;
    identity.nation = nation;
    identity.serviceBranch = serviceBranch;
    identity.reinforcementGroup = static_cast<std::int8_t>(reinforcementGroup);
    identity.Write(stream);
    Combatant::Write(stream);
    WriteState(stream);
    stream.WriteU8(deployed ? 1 : 0);
    stream.WriteU8(static_cast<std::uint8_t>(state));
    const float angles[5] = {azimuth, elevation, azimuthToGo, elevationToGo, headingToGo};
    for (float angle : angles) stream.WriteFloat(angle);
    fireTimer.Write(stream);
}

bool WeaponMount::ReadRecord(Stream& stream, std::int32_t fileVersion) {
    // Only a mount made for the record is read into: a refused record drops
    // the weapon being read with it.
    UnitIdentity identity;
    std::uint8_t setUp = 0, readState = 0;
    float angles[5] = {};
    if (!identity.Read(stream, fileVersion, kNationalityCount) || !Combatant::Read(stream, fileVersion) ||
        !WorldObject::ReadState(stream) || !stream.ReadU8(setUp) || setUp > 1 || !stream.ReadU8(readState) ||
        readState > kMostState || !ReadFiniteFloats(stream, angles, 5) || !fireTimer.Read(stream)) {
        return false;
    }
    side = identity.side;
    nation = identity.nation;
    serviceBranch = identity.serviceBranch;
    reinforcementGroup = identity.reinforcementGroup;
    deployed = setUp != 0;
    state = readState;
    azimuth = angles[0];
    elevation = angles[1];
    azimuthToGo = angles[2];
    elevationToGo = angles[3];
    headingToGo = angles[4];
    return true;
}

void WeaponMount::StartRead() { SetActive(deployed); }
