// The records of a vehicle's parts: mounts, components, hatches, positions
// with their tasks, and the threat memory (layouts in VehicleParts.h).
#include <cmath>

#include "vehicle/AmmoTypes.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// An index of -1 travels as 255.
std::uint8_t IndexByte(std::int32_t index) { return static_cast<std::uint8_t>(index < 0 ? 255 : index); }
// The reverse of IndexByte. Indexes 0 to 254 survive the round trip; 255 is taken by "none", so a
// saved index must stay below it.
std::int32_t IndexFromByte(std::uint8_t byte) { return byte == 255 ? -1 : byte; }

// The task kinds that carry each optional field.
bool HasCrewSlot(std::int32_t kind) { return kind == 3 || kind == 4 || kind == 5; }
// No kind has both a bearing and ammunition, which lets the task record pick between them with an
// else-if. Kind 3 carries a crew slot, ammunition and a target, kind 5 a crew slot alone, kind 9 a
// bearing alone. Write and Read share these tests, so changing one changes the layout of records
// already saved.
bool HasBearing(std::int32_t kind) { return kind == 0 || kind == 1 || kind == 9; }
bool HasAmmo(std::int32_t kind) { return kind == 3 || kind == 4 || kind == 8; }
bool HasTarget(std::int32_t kind) { return kind == 3 || kind == 8; }

// Files up to this version numbered position states above 9 as tens and
// units of ten (12 for what is now 22).
constexpr std::int32_t kLastOldPositionStateVersion = 36;
// Below these versions the fields are not in the file at all, so the readers must skip them: the
// bound weapon id before 51, the known flag before 6, the combatant's kind and id before 7.
constexpr std::int32_t kFirstBoundWeaponVersion = 51;
constexpr std::int32_t kFirstThreatKnownVersion = 6;
constexpr std::int32_t kFirstThreatCombatantVersion = 7;

}  // namespace

// ---- mounts ----

void VehicleMountState::Write(Stream& stream) const {
    // The flag bits tell Read which optional fields follow, so each condition here must stay the
    // same as the one guarding its field below.
    stream.WriteBits(remainingYaw != 0.0f ? 1 : 0, 1);
    stream.WriteBits(remainingPitch != 0.0f ? 1 : 0, 1);
    stream.WriteBits(controllingPosition != -1 ? 1 : 0, 1);
    stream.WriteBits(recoilFlag ? 1 : 0, 1);
    stream.FlushBits();
    stream.WriteFloat(azimuth);
    stream.WriteFloat(elevation);
    if (remainingYaw != 0.0f) stream.WriteFloat(remainingYaw);
    if (remainingPitch != 0.0f) stream.WriteFloat(remainingPitch);
    if (controllingPosition != -1) stream.WriteU8(IndexByte(controllingPosition));
}

// Everything is read into locals first, so a record that fails part way returns false and leaves
// the mount as it was.
bool VehicleMountState::Read(Stream& stream) {
    if (!stream.LoadBits(1)) return false;
    const bool hasYaw = stream.ReadBits(1) != 0;
    const bool hasPitch = stream.ReadBits(1) != 0;
    const bool hasController = stream.ReadBits(1) != 0;
    const bool recoil = stream.ReadBits(1) != 0;
    float angles[2] = {};
    float yawLeft = 0.0f, pitchLeft = 0.0f;
    std::uint8_t controller = 0;
    if (!ReadFiniteFloats(stream, angles, 2) || (hasYaw && !ReadFiniteFloat(stream, yawLeft)) ||
        (hasPitch && !ReadFiniteFloat(stream, pitchLeft)) || (hasController && !stream.ReadU8(controller))) {
        return false;
    }
    azimuth = angles[0];
    elevation = angles[1];
    // An absent field leaves the member at its present value; it is not set to 0 or -1 here.
    if (hasYaw) remainingYaw = yawLeft;
    if (hasPitch) remainingPitch = pitchLeft;
    if (hasController) controllingPosition = IndexFromByte(controller);
    recoilFlag = recoil;
    return true;
}

// ---- components ----

void VehicleComponent::Write(Stream& stream) const {
    const bool damaged = damage > 0.0f;
    // The weapon is known by pointer once resolved and by itemId between Read and ResolveIds.
    // Either form can be written, and the pointer wins.
    const std::int32_t id = item != nullptr ? item->Id() : itemId;
    const bool hasItem = item != nullptr || itemId > 0;
    stream.WriteBits(damaged ? 1 : 0, 1);
    stream.WriteBits(hasItem ? 1 : 0, 1);
    stream.FlushBits();
    // The count travels in one byte and is clamped so that it cannot wrap: 300 is written as 255,
    // where a plain cast would give 44, and -2 is written as 0.
    stream.WriteU8(static_cast<std::uint8_t>(charges < 0 ? 0 : (charges > 255 ? 255 : charges)));
    if (damaged) stream.WriteFloat(damage);
    if (hasItem) {
        // An id of -1 goes out as 0, which ResolveIds takes as no weapon.
        stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
        stream.WriteI16(static_cast<std::int16_t>(boundWeaponId));
    }
}

// The weapon comes back only as an id; item stays null until ResolveIds has run.
bool VehicleComponent::Read(Stream& stream, std::int32_t fileVersion) {
    if (!stream.LoadBits(1)) return false;
    const bool damaged = stream.ReadBits(1) != 0;
    const bool hasItem = stream.ReadBits(1) != 0;
    std::uint8_t count = 0;
    float value = 0.0f;
    std::int16_t id = 0, bound = 0;
    if (!stream.ReadU8(count) || (damaged && !ReadFiniteFloat(stream, value))) return false;
    // The version test comes before the second read, so an older record has only its item id
    // consumed. Reading two more bytes there would shift everything after it.
    if (hasItem && (!stream.ReadI16(id) || (fileVersion >= kFirstBoundWeaponVersion && !stream.ReadI16(bound)))) {
        return false;
    }
    charges = count;
    damage = value;
    item = nullptr;
    itemId = hasItem ? id : 0;
    boundWeaponId = hasItem ? bound : 0;
    return true;
}

// To be called once after a Read, when the weapons can be found. It clears itemId, so a second
// call would find no id and set item back to null.
void VehicleComponent::ResolveIds() {
    item = itemId > 0 ? FindWeaponById(itemId) : nullptr;
    itemId = 0;
}

// ---- hatches ----

void VehicleHatch::Write(Stream& stream) const {
    stream.WriteU8(static_cast<std::uint8_t>(state));
    stream.WriteI32(moveStart);
    stream.WriteFloat(angle);
}

// Nothing is assigned until all three reads have succeeded.
bool VehicleHatch::Read(Stream& stream) {
    std::uint8_t s = 0;
    std::int32_t t = 0;
    float a = 0.0f;
    if (!stream.ReadU8(s) || !stream.ReadI32(t) || !ReadFiniteFloat(stream, a)) return false;
    state = s;
    moveStart = t;
    angle = a;
    return true;
}

// ---- position tasks ----

void PositionTask::Write(Stream& stream) const {
    // Exposure has three bits and kind five, so they must stay within 0 to 7 and 0 to 31. The kind
    // goes early because Read needs it to know which fields follow.
    stream.WriteBits(static_cast<std::uint32_t>(requestedExposure), 3);
    stream.WriteBits(static_cast<std::uint32_t>(kind), 5);
    stream.FlushBits();
    stream.WriteU8(IndexByte(weaponComponent));
    stream.WriteU8(IndexByte(mount));
    stream.WriteFloat(score);
    if (HasCrewSlot(kind)) stream.WriteU8(static_cast<std::uint8_t>(crewSlot));
    if (HasBearing(kind)) {
        stream.WriteFloat(bearing);
    } else if (HasAmmo(kind)) {
        // The ammunition type's id is saved instead of its row, and Read looks the row up again.
        stream.WriteI16(static_cast<std::int16_t>(AmmoTypeId(ammoRow)));
    }
    if (HasTarget(kind)) target.Write(stream);
}

bool PositionTask::Read(Stream& stream, std::int32_t fileVersion) {
    if (!stream.LoadBits(1)) return false;
    // A fresh task is filled and copied over this one at the end, so fields its kind does not
    // carry get their defaults and not what an earlier task left.
    PositionTask read;
    read.requestedExposure = static_cast<std::int32_t>(stream.ReadBits(3));
    read.kind = static_cast<std::int32_t>(stream.ReadBits(5));
    std::uint8_t component = 0, mountByte = 0, slot = 0;
    if (!stream.ReadU8(component) || !stream.ReadU8(mountByte) || !ReadFiniteFloat(stream, read.score)) return false;
    read.weaponComponent = IndexFromByte(component);
    read.mount = IndexFromByte(mountByte);
    if (HasCrewSlot(read.kind)) {
        if (!stream.ReadU8(slot)) return false;
        read.crewSlot = slot;
    }
    if (HasBearing(read.kind)) {
        if (!ReadFiniteFloat(stream, read.bearing)) return false;
    } else if (HasAmmo(read.kind)) {
        std::int16_t id = 0;
        if (!stream.ReadI16(id)) return false;
        // The unsigned cast undoes the signed storage: an id of 40000 travels as -25536 and is
        // looked up as 40000 again.
        read.ammoRow = AmmoTypeIndexFromId(static_cast<std::uint16_t>(id));
    }
    if (HasTarget(read.kind) && !read.target.Read(stream, fileVersion)) return false;
    *this = read;
    return true;
}

void PositionTask::ResolveIds() {
    if (HasTarget(kind)) target.ResolveIds();
}

// ---- positions ----

void VehiclePosition::Write(Stream& stream) const {
    const bool occupied = occupant != nullptr || occupantId > 0;
    stream.WriteBits(occupied ? 1 : 0, 1);
    stream.WriteBits(hasTask ? 1 : 0, 1);
    stream.WriteBits(static_cast<std::uint32_t>(exposure), 6);
    stream.FlushBits();
    // An empty position is the header bits alone, with no task after them even when the task bit
    // is set. Read returns at the same point, and the two must agree.
    if (!occupied) return;
    const std::int32_t id = occupant != nullptr ? occupant->Id() : occupantId;
    stream.WriteU8(static_cast<std::uint8_t>(lastPose));
    stream.WriteI8(static_cast<std::int8_t>(state));
    stream.WriteU16(static_cast<std::uint16_t>(id == -1 ? 0 : id));
    stream.WriteFloat(figureHeading);
    stream.WriteFloat(figureHeadingTarget);
    stream.WriteFloat(moveProgress);
    timer->Write(stream);
    if (hasTask) task.Write(stream);
}

bool VehiclePosition::Read(Stream& stream, std::int32_t fileVersion) {
    if (!stream.LoadBits(1)) return false;
    const bool occupied = stream.ReadBits(1) != 0;
    const bool taskFlag = stream.ReadBits(1) != 0;
    std::int32_t readExposure = static_cast<std::int32_t>(stream.ReadBits(6));
    // Six bits can hold up to 63, but only 0 to 2 are accepted; a larger value becomes 0 and does
    // not fail the read.
    if (readExposure > 2) readExposure = 0;
    if (!occupied) {
        // Pose, state, headings and timer keep their present values when the position is empty.
        occupant = nullptr;
        occupantId = 0;
        hasTask = taskFlag;
        exposure = readExposure;
        return true;
    }
    std::uint8_t pose = 0;
    std::int8_t readState = 0;
    std::uint16_t id = 0;
    float floats[3] = {};
    GameTimer readTimer;
    PositionTask readTask;
    if (!stream.ReadU8(pose) || !stream.ReadI8(readState) || !stream.ReadU16(id) ||
        !ReadFiniteFloats(stream, floats, 3) || !readTimer.Read(stream) ||
        (taskFlag && !readTask.Read(stream, fileVersion))) {
        return false;
    }
    std::int32_t s = readState;
    // States up to 9, negative ones included, are the same in both numberings. Above that the tens
    // count double and the units stay: 31 becomes 3 * 20 + 1 = 61.
    if (fileVersion <= kLastOldPositionStateVersion && s > 9) s = (s / 10) * 20 + s % 10;
    occupant = nullptr;
    occupantId = id;
    hasTask = taskFlag;
    exposure = readExposure;
    lastPose = pose;
    state = s;
    figureHeading = floats[0];
    figureHeadingTarget = floats[1];
    moveProgress = floats[2];
    // The values go into the timer this position already points to, so the pointer must be set
    // before a read.
    timer->period = readTimer.period;
    timer->start = readTimer.start;
    timer->due = readTimer.due;
    if (taskFlag) task = readTask;
    return true;
}

// Like the component's, this works once per read, because occupantId is cleared after the lookup.
void VehiclePosition::ResolveIds() {
    occupant = occupantId > 0 ? FindSoldierById(occupantId) : nullptr;
    occupantId = 0;
    if (hasTask) task.ResolveIds();
}

// Takes over a read record field by field. The timer values are copied through the pointers, so
// each position keeps its own timer object. A newly saved field must be added here as well.
void VehiclePosition::TakeRecord(const VehiclePosition& read) {
    occupant = read.occupant;
    occupantId = read.occupantId;
    exposure = read.exposure;
    figureHeading = read.figureHeading;
    figureHeadingTarget = read.figureHeadingTarget;
    lastPose = read.lastPose;
    moveProgress = read.moveProgress;
    state = read.state;
    hasTask = read.hasTask;
    if (read.hasTask) task = read.task;
    timer->period = read.timer->period;
    timer->start = read.timer->start;
    timer->due = read.timer->due;
}

// ---- threat memory ----

void ThreatEntry::Write(Stream& stream) const {
    stream.WriteFloat(bearing);
    stream.WriteU8(static_cast<std::uint8_t>(level));
    stream.WriteU8(static_cast<std::uint8_t>(effectiveness));
    stream.WriteU8(known ? 1 : 0);
    if (known) WriteRecordVector(stream, position);
    if (combatant != nullptr) {
        const std::int32_t id = combatant->CombatantId();
        // The kind is shifted up by one so that 0 can mean no combatant; after a 0 no id follows.
        stream.WriteU8(static_cast<std::uint8_t>(combatant->CombatantKind() + 1));
        stream.WriteI32(id == -1 ? 0 : id);
    } else {
        stream.WriteU8(0);
    }
    stream.WriteI32(time);
}

bool ThreatEntry::Read(Stream& stream, std::int32_t fileVersion) {
    ThreatEntry read;
    std::uint8_t lvl = 0, eff = 0, knownByte = 0, kindByte = 0;
    if (!ReadFiniteFloat(stream, read.bearing) || !stream.ReadU8(lvl) || !stream.ReadU8(eff)) return false;
    // When the version test skips a read, the byte keeps its 0: the threat counts as not known,
    // and no position is read for it.
    if (fileVersion >= kFirstThreatKnownVersion && !stream.ReadU8(knownByte)) return false;
    read.known = knownByte != 0;
    if (read.known && !ReadFiniteVector(stream, read.position)) return false;
    if (fileVersion >= kFirstThreatCombatantVersion && !stream.ReadU8(kindByte)) return false;
    // The shifted kind runs from 1 to 3; anything above refuses the whole record before this entry
    // is touched.
    if (kindByte > 3) return false;
    if (kindByte > 0 && !stream.ReadI32(read.combatantId)) return false;
    if (!stream.ReadI32(read.time)) return false;
    read.level = lvl;
    read.effectiveness = eff;
    // Undoes the shift: 1 becomes kind 0, and 0 becomes -1, which ResolveIds treats as none.
    read.combatantKind = kindByte - 1;
    if (kindByte == 0) read.combatantId = 0;
    *this = read;
    return true;
}

void ThreatEntry::ResolveIds() {
    combatant = nullptr;
    switch (combatantKind) {
        case Combatant::kSoldierKind:
            combatant = FindSoldierById(combatantId);
            break;
        case Combatant::kVehicleKind:
            combatant = FindVehicleById(combatantId);
            break;
        case Combatant::kWeaponKind:
            combatant = FindWeaponMount(combatantId);
            break;
        default:
            break;
    }
    // A combatant that is not found turns the entry into one without a combatant; its bearing,
    // level and time are kept.
    if (combatant == nullptr) combatantKind = -1;
}
