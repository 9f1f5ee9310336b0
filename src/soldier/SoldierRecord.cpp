// The soldier's saved record, its id fix-up and his state snapshot, which
// hold his ammunition stock and his fire target (whose reference resolves
// against vehicles and mounts).
//
// Records come from other players' files, turn files and the peer: a saved
// record is read into a soldier nobody knows yet, who is registered and
// listed only once the whole record was taken; a snapshot is read whole
// into a SnapshotRecord before anything of the soldier changes.
#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/JobScheduler.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "soldier/BodyKits.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierKinds.h"
#include "turns/GameEvent.h"
#include "turns/MissionParameters.h"
#include "unit/MemberIdList.h"
#include "unit/Nationalities.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

// The ids a saved record names, kept as plain numbers because the objects they point to may not
// have been read yet. ReadFromStream fills them, and ResolveReadIds turns them into pointers and
// then drops the struct. An id of 0 stands for no object, as IdOf writes it.
struct Soldier::StoredLinks {
    std::int32_t vehicle = 0;
    std::int32_t followed = 0;
    std::int32_t team = 0;
    std::int32_t firstTeam = 0;
    std::int32_t lastFiredWeapon = 0;
    std::int32_t heldGrenade = 0;
    std::int32_t weapons[3] = {0, 0, 0};
    std::int32_t patient = 0;
    std::int32_t lastTargetSoldier = 0;
    std::vector<std::int16_t> grenades, specialGrenades, equipment;
};

namespace {

// The reserved tail of every saved record.
constexpr std::uint32_t kReservedTailBytes = 91;
// Its head: a byte 1 and the think timer's saved form; then a byte 1 and
// the whole spot-check location (i32), whose low 16 bits the record's own
// field holds (a storey location's index may pass 16 bits). A record whose
// tail holds zeros there keeps the field's 16 bits, read unsigned.
constexpr std::uint32_t kKeptThinkTimerBytes = 9;
constexpr std::uint32_t kKeptSpotLocationBytes = 5;
// The bit block: 41 bits in 6 bytes.
constexpr std::uint32_t kBitBlockBytes = 6;
// Snapshot fields by the version that first holds them.
constexpr std::int32_t kSnapshotVehicleVersion = 5;
constexpr std::int32_t kSnapshotWeaponsVersion = 29;
constexpr std::int32_t kSnapshotFatigueVersion = 31;

// The ratings' ranges (experience and motivation index their tables).
constexpr std::int32_t kMostExperience = 5;
constexpr std::int32_t kMostMotivation = 5;
constexpr std::int32_t kMostFitness = 2;
constexpr std::int32_t kMostLeadership = 2;
constexpr std::int32_t kMostWoundLevel = Soldier::kWorstWound;
constexpr std::int32_t kMostWeaponChoice = 2;
constexpr std::int32_t kMostPosture = 2;
constexpr std::int32_t kMostFollowUp = 7;

// A null pointer and an object without a positive id both come out as 0, so the writers below need
// no null checks of their own.
template <class Entry>
std::uint32_t IdOf(const Entry* entry) {
    return entry != nullptr && entry->Id() > 0 ? static_cast<std::uint32_t>(entry->Id()) : 0u;
}

template <class Item>
void WriteItemIds(Stream& stream, const std::vector<Item*>& items) {
    stream.WriteU16(static_cast<std::uint16_t>(items.size()));
    for (const Item* item : items) stream.WriteU16(static_cast<std::uint16_t>(IdOf(item)));
}

// u16 count and u16 ids, the count checked against the bytes left.
bool ReadItemIds(Stream& stream, std::vector<std::int16_t>& ids) {
    std::uint16_t count = 0;
    // The count is tested before the vector is sized, so a wrong count cannot ask for memory the
    // stream could never fill. With 12 bytes left at most 6 ids fit, and a count of 10 is refused.
    if (!stream.ReadU16(count) || count > stream.Remaining() / 2) return false;
    std::vector<std::int16_t> read(count);
    for (std::int16_t& id : read) {
        if (!stream.ReadI16(id)) return false;
    }
    // The ids are handed over only after the last one was read, so a record cut short leaves the
    // caller's list as it was.
    ids = std::move(read);
    return true;
}

// Teams are looked up by unit id, so the search goes through the units and AsTeam decides whether
// the unit found counts as a team.
Team* FindTeam(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsTeam() : nullptr;
}

bool InRange(std::int32_t value, std::int32_t lo, std::int32_t hi) { return value >= lo && value <= hi; }

// A missing stock is written as a bare count of 0. ReadAmmo gives null for an empty stock, so
// after a load "no stock" and "empty stock" are the same thing.
void WriteAmmo(Stream& stream, const std::shared_ptr<AmmoStock>& stock) {
    if (stock != nullptr) {
        stock->Write(stream);
    } else {
        stream.WriteU16(0);
    }
}

// A stock read whole, or null for an empty one.
bool ReadAmmo(Stream& stream, std::shared_ptr<AmmoStock>& out) {
    // Reading goes into a fresh stock, so out keeps its old value when the read fails.
    auto stock = std::make_shared<AmmoStock>();
    if (!stock->Read(stream)) return false;
    out = stock->Empty() ? nullptr : std::move(stock);
    return true;
}

}  // namespace

// ---- the saved record ----

void Soldier::Write(Stream& stream) const {
    // The order of the writes from here down is the format itself: ReadFromStream takes the same
    // fields in the same order and width. A field added, moved or resized here must change there
    // too, and the size constants above with it.
    Identity().Write(stream);
    WriteMotion(stream);
    OrderTaker::Write(stream);
    Combatant::Write(stream);
    ScheduledJob::Write(stream);
    stream.WriteU32(Id() > 0 ? static_cast<std::uint32_t>(Id()) : 0u);
    WriteState(stream);
    stream.WriteU32(IdOf(vehicle));

    // These two bits announce optional words further down: casualtyTime and the patient's id are
    // written only when their bit is set, and the reader uses the same bits to know whether to
    // expect them.
    const bool hasCasualtyTime = casualtyTime != 0;
    const bool hasPatient = chosenCasualty != nullptr;
    stream.WriteBits(hasCasualtyTime ? 1u : 0u, 1);
    stream.WriteBits(hasPatient ? 1u : 0u, 1);
    for (const bool flag : {routed, reAimFlag, fireFlag, readyFlag, motionCommandRebuild}) {
        stream.WriteBits(flag ? 1u : 0u, 1);
    }
    // With the 7 flags before them, these fields take 3+4+4+3+3+2+2+5+5+3 = 34 bits, 41 in all. A
    // wider field or a new one must still fit the 48 bits of kBitBlockBytes, or that constant must
    // grow.
    stream.WriteBits(static_cast<std::uint32_t>(fitness), 3);
    stream.WriteBits(static_cast<std::uint32_t>(experience), 4);
    stream.WriteBits(static_cast<std::uint32_t>(motivation), 4);
    stream.WriteBits(static_cast<std::uint32_t>(woundLevel), 3);
    stream.WriteBits(static_cast<std::uint32_t>(weaponChoice), 3);
    stream.WriteBits(static_cast<std::uint32_t>(posture), 2);
    stream.WriteBits(static_cast<std::uint32_t>(previousPosture), 2);
    stream.WriteBits(static_cast<std::uint32_t>(followUp), 5);
    // Shifted by one so that -1 can be stored without a sign: 5 bits hold 0 to 31, which read back
    // as seats -1 to 30.
    stream.WriteBits(static_cast<std::uint32_t>(seatIndex + 1), 5);
    // Shifted by 4 to make the signed rating positive: a leadership of -2 is stored as 2 and read
    // back as 2 - 4 = -2. The 3 bits could carry -4 to 3, but the reader takes only -2 to 2.
    stream.WriteBits(static_cast<std::uint32_t>(leadership + 4), 3);
    stream.FlushBits();

    stream.WriteI8(static_cast<std::int8_t>(crewPosition));
    stream.WriteI8(static_cast<std::int8_t>(actionAfterPostureChange));
    // The kind and the body kit are stored as codes, not as indices, and the reader looks each
    // code up again. The record therefore does not depend on the order of the kinds' table.
    stream.WriteU16(static_cast<std::uint16_t>(SoldierKindCode(kind)));
    stream.WriteU16(static_cast<std::uint16_t>(BodyKitCode(bodyKit)));
    // Only the low 16 bits survive here: a location of 70000 is stored as 70000 - 65536 = 4464.
    // The tail carries the full number, and the reader checks the two against each other.
    stream.WriteI16(static_cast<std::int16_t>(spotCheckLocation));
    stream.WriteI16(static_cast<std::int16_t>(roundsAtBurstStart));
    stream.WriteI16(static_cast<std::int16_t>(appearance));
    stream.WriteU32(static_cast<std::uint32_t>(stress));
    stream.WriteU32(static_cast<std::uint32_t>(exertion));
    stream.WriteU32(lastShotTime);
    stream.WriteU32(burstStartTime);
    stream.WriteU32(spotCheckTime);
    stream.WriteU32(lastPlanningTime);
    // A reserved word. The reader takes it to keep its place in the stream and ignores the value.
    stream.WriteU32(0);
    stream.WriteFloat(rangeFactor);
    stream.WriteFloat(leadFactor);
    stream.WriteFloat(deviationAngle);
    stream.WriteString(name);
    // Eight ids in a row start here, ending with the three weapons. The reader takes them as one
    // array of eight and hands them out by position, so their order matters.
    stream.WriteU32(IdOf(followedSoldier));
    stream.WriteU32(IdOf(team));
    stream.WriteU32(IdOf(firstTeam));
    stream.WriteU32(IdOf(lastFiredWeapon));
    stream.WriteU32(IdOf(heldItem));
    for (const Weapon* weapon : weapons) stream.WriteU32(IdOf(weapon));
    if (hasCasualtyTime) stream.WriteU32(casualtyTime);
    if (hasPatient) stream.WriteU32(IdOf(chosenCasualty));
    actionTimer.Write(stream);
    WriteRecordVector(stream, facePoint);
    WriteRecordVector(stream, launchVector);
    WriteRecordQuaternion(stream, dispersionRotation);
    fireTarget.Write(stream);
    WriteAmmo(stream, ammoStock);
    gearFlags.Write(stream);
    gear.Write(stream);
    motionCommand.Write(stream);
    WriteByteVector(stream, false, burstQueue);
    WriteIntVector(stream, false, planningListA);
    WriteIntVector(stream, false, planningListB);
    WriteMapPointVector(stream, pathPoints);
    WriteAimMemory(stream, aimMemory);
    WriteItemIds(stream, grenades);
    WriteItemIds(stream, specialGrenades);
    WriteItemIds(stream, equipmentItems);
    stream.WriteU8(fireOnTheMove ? 1 : 0);
    stream.WriteU32(IdOf(lastTargetSoldier));
    stream.WriteU32(lastJumpTime);
    // The think timer at the head of the reserved tail (a record whose tail
    // is zero keeps none: he thinks again on a fresh random period).
    stream.WriteU8(1);
    thinkTimer.Write(stream);
    stream.WriteU8(1);
    stream.WriteI32(spotCheckLocation);
    // Fills the tail to its fixed size: 91 - 9 - 5 = 77 zeros. A value added to the tail must be
    // taken out of this count, so that the record keeps its length.
    stream.WriteZeros(kReservedTailBytes - kKeptThinkTimerBytes - kKeptSpotLocationBytes);
}

// Returns the new soldier, or null when the record is refused. Until he is registered the
// unique_ptr owns him, so each early return deletes him again. The soldier returned still has ids
// in place of most of his pointers, and ResolveReadIds must run before those are used.
Soldier* Soldier::ReadFromStream(Stream& stream, std::int32_t fileVersion) {
    std::unique_ptr<Soldier> s(new Soldier(FromRecord{}));
    auto links = std::make_shared<StoredLinks>();

    UnitIdentity identity;
    // The calls stand in stream order and || stops at the first failure, so nothing is read from a
    // wrong position after a part that was refused. The longer conditions below work the same way.
    if (!identity.Read(stream, fileVersion, kNationalityCount) || !s->ReadMotion(stream) ||
        !s->OrderTaker::Read(stream, fileVersion) || !s->Combatant::Read(stream, fileVersion)) {
        return nullptr;
    }
    // The state is handed to SetActionQuietly once the record is complete, so an unknown action is
    // refused here.
    if (!IsSoldierAction(s->state)) return nullptr;
    s->SetIdentity(identity);

    std::uint8_t job = 0;
    std::uint32_t id = 0;
    // The id is compared with the limit while still unsigned, before the cast could turn a large
    // value negative. The registry is only asked at this point whether it would take the id;
    // registering waits until the whole record has been read.
    if (!stream.ReadU8(job) || !stream.ReadU32(id) || id > kMaxObjectId ||
        !gSoldierRegistry.AcceptsStoredId(static_cast<std::int32_t>(id)) || !s->ReadState(stream)) {
        return nullptr;
    }
    std::uint32_t vehicleId = 0;
    // The whole bit block is loaded at once, so this one check covers all the ReadBits calls
    // below.
    if (!stream.ReadU32(vehicleId) || !stream.LoadBits(kBitBlockBytes)) return nullptr;
    links->vehicle = static_cast<std::int32_t>(vehicleId);

    const bool hasCasualtyTime = stream.ReadBits(1) != 0;
    const bool hasPatient = stream.ReadBits(1) != 0;
    s->routed = stream.ReadBits(1) != 0;
    s->reAimFlag = stream.ReadBits(1) != 0;
    s->fireFlag = stream.ReadBits(1) != 0;
    s->readyFlag = stream.ReadBits(1) != 0;
    s->motionCommandRebuild = stream.ReadBits(1) != 0;
    s->fitness = static_cast<std::int32_t>(stream.ReadBits(3));
    s->experience = static_cast<std::int32_t>(stream.ReadBits(4));
    s->motivation = static_cast<std::int32_t>(stream.ReadBits(4));
    s->woundLevel = static_cast<std::int32_t>(stream.ReadBits(3));
    s->weaponChoice = static_cast<std::int32_t>(stream.ReadBits(3));
    s->posture = static_cast<std::int32_t>(stream.ReadBits(2));
    s->previousPosture = static_cast<std::int32_t>(stream.ReadBits(2));
    s->followUp = static_cast<std::int32_t>(stream.ReadBits(5));
    s->seatIndex = static_cast<std::int32_t>(stream.ReadBits(5)) - 1;
    s->leadership = static_cast<std::int32_t>(stream.ReadBits(3)) - 4;
    // The bit fields can hold more than the ratings allow: 3 bits give a fitness of up to 7 where
    // 2 is the most, and 2 bits give a posture of 3 where 2 is the most. Such values are refused
    // before anything can use them as an index.
    if (s->fitness > kMostFitness || s->experience > kMostExperience || s->motivation > kMostMotivation ||
        s->woundLevel > kMostWoundLevel || s->weaponChoice > kMostWeaponChoice || s->posture > kMostPosture ||
        s->previousPosture > kMostPosture || s->followUp > kMostFollowUp ||
        !InRange(s->leadership, -kMostLeadership, kMostLeadership)) {
        return nullptr;
    }

    std::int8_t crew = 0, afterPosture = 0;
    std::uint16_t kindCode = 0, bodyKitCode = 0;
    std::int16_t spotLocation = 0, burstRounds = 0, appearance = 0;
    std::uint32_t stress = 0, fatigue = 0, reserved = 0;
    if (!stream.ReadI8(crew) || !stream.ReadI8(afterPosture) || !IsSoldierAction(afterPosture) ||
        !stream.ReadU16(kindCode) || !stream.ReadU16(bodyKitCode) || !stream.ReadI16(spotLocation) ||
        !stream.ReadI16(burstRounds) || !stream.ReadI16(appearance) || !stream.ReadU32(stress) ||
        !stream.ReadU32(fatigue) || !stream.ReadU32(s->lastShotTime) || !stream.ReadU32(s->burstStartTime) ||
        !stream.ReadU32(s->spotCheckTime) || !stream.ReadU32(s->lastPlanningTime) || !stream.ReadU32(reserved) ||
        !ReadFiniteFloat(stream, s->rangeFactor) || !ReadFiniteFloat(stream, s->leadFactor) ||
        !ReadFiniteFloat(stream, s->deviationAngle) || !stream.ReadString(s->name)) {
        return nullptr;
    }
    s->crewPosition = crew;
    s->actionAfterPostureChange = afterPosture;
    // The kind found here is clamped to the kinds' table before it picks the body model further
    // down.
    s->kind = FindSoldierKindByCode(kindCode);
    s->bodyKit = FindBodyKitByCode(bodyKitCode);
    // Only a first value, still sign-extended from 16 bits. The final one is settled after the
    // tail has been read.
    s->spotCheckLocation = spotLocation;
    s->roundsAtBurstStart = burstRounds;
    s->appearance = appearance;
    s->stress = static_cast<std::int32_t>(stress);
    s->exertion = static_cast<std::int32_t>(fatigue);

    std::uint32_t ids[8] = {};
    for (std::uint32_t& linked : ids) {
        if (!stream.ReadU32(linked)) return nullptr;
    }
    links->followed = static_cast<std::int32_t>(ids[0]);
    links->team = static_cast<std::int32_t>(ids[1]);
    links->firstTeam = static_cast<std::int32_t>(ids[2]);
    links->lastFiredWeapon = static_cast<std::int32_t>(ids[3]);
    links->heldGrenade = static_cast<std::int32_t>(ids[4]);
    for (int i = 0; i < 3; ++i) links->weapons[i] = static_cast<std::int32_t>(ids[5 + i]);
    // Without its bit the time is not in the stream and nothing is read. The casualty flag is
    // later derived from this time being other than 0.
    if (hasCasualtyTime && !stream.ReadU32(s->casualtyTime)) return nullptr;
    std::uint32_t patient = 0;
    if (hasPatient && !stream.ReadU32(patient)) return nullptr;
    links->patient = static_cast<std::int32_t>(patient);

    // His aim and facing feed the shot code's arithmetic: numbers only.
    if (!s->actionTimer.Read(stream) || !ReadFiniteVector(stream, s->facePoint) ||
        !ReadFiniteVector(stream, s->launchVector) || !ReadFiniteQuaternion(stream, s->dispersionRotation) ||
        !s->fireTarget.Read(stream, fileVersion) || !ReadAmmo(stream, s->ammoStock) || !s->gearFlags.Read(stream) ||
        !s->gear.Read(stream) || !s->motionCommand.Read(stream) || !ReadByteVector(stream, false, s->burstQueue) ||
        !ReadIntVector(stream, false, s->planningListA) || !ReadIntVector(stream, false, s->planningListB) ||
        !ReadMapPointVector(stream, s->pathPoints) || !ReadAimMemory(stream, s->aimMemory) ||
        !ReadItemIds(stream, links->grenades) || !ReadItemIds(stream, links->specialGrenades) ||
        !ReadItemIds(stream, links->equipment)) {
        return nullptr;
    }
    std::uint8_t onTheMove = 0;
    std::uint32_t lastTarget = 0;
    // The last condition makes sure that the full 91-byte tail is there, which is why the reads
    // from the tail below do not check their results.
    if (!stream.ReadU8(onTheMove) || onTheMove > 1 || !stream.ReadU32(lastTarget) ||
        !stream.ReadU32(s->lastJumpTime) || stream.Remaining() < kReservedTailBytes) {
        return nullptr;
    }
    std::uint8_t thinkKept = 0;
    std::int32_t thinkRemaining = 0;
    std::int32_t thinkPeriod = 0;
    stream.ReadU8(thinkKept);
    stream.ReadI32(thinkRemaining);
    stream.ReadI32(thinkPeriod);
    std::uint8_t spotKept = 0;
    std::int32_t spotWhole = 0;
    stream.ReadU8(spotKept);
    stream.ReadI32(spotWhole);
    // Steps over the unused rest of the tail, 77 bytes, so that the stream stands right behind
    // this record for whatever is read next.
    stream.Seek(static_cast<std::int32_t>(kReservedTailBytes - kKeptThinkTimerBytes - kKeptSpotLocationBytes), 1);
    // A location index is never negative, and the whole one must agree
    // with the field's 16 bits.
    if (spotKept > 1 || (spotKept == 1 && (spotWhole < 0 || static_cast<std::uint16_t>(spotWhole) !=
                                                                 static_cast<std::uint16_t>(s->spotCheckLocation)))) {
        return nullptr;
    }
    // Without the full index the 16 bits are read as unsigned: a stored 40000 came in through
    // ReadI16 as -25536, and the cast makes it 40000 again.
    s->spotCheckLocation = spotKept == 1 ? spotWhole : static_cast<std::uint16_t>(s->spotCheckLocation);
    // An odd think timer does not refuse the record, unlike a spot-check marker above 1. The saved
    // timer is merely left out when its marker is not 1 or a time is negative.
    const bool thinkTimerKept = thinkKept == 1 && thinkRemaining >= 0 && thinkPeriod >= 0;
    s->fireOnTheMove = onTheMove != 0;
    links->lastTargetSoldier = static_cast<std::int32_t>(lastTarget);

    // The whole record was read: he joins the battle.
    if (!s->RegisterStored(s.get(), static_cast<std::int32_t>(id))) return nullptr;
    // The job byte holds two things: the low 7 bits are the job's status, and the top bit says
    // that he was queued with the scheduler. A byte of 0x83 gives status 3 and adds him to the
    // scheduler, if there is one.
    s->status = job & 0x7F;
    if ((job & 0x80) != 0 && gJobScheduler != nullptr) gJobScheduler->Add(s.get());
    s->casualty = s->casualtyTime != 0;
    s->SetActionQuietly(s->state);
    // The ids move into the soldier and wait there for ResolveReadIds.
    s->storedLinks_ = std::move(links);
    s->readFromRecord_ = true;
    // Nothing below can refuse the record any more, so the unique_ptr gives him up here. A check
    // that can fail belongs above the registration.
    Soldier* soldier = s.release();
    // Into the lists his active flag names, without the notices a soldier
    // leaving play sends: the units read before him hold ids only.
    soldier->OrderTaker::SetActive(soldier->active);
    if (gBattle != nullptr) {
        (soldier->active ? gBattle->lists.soldiers : gBattle->lists.removedSoldiers).Append(soldier);
    }
    // His body, on the battle map's ground, set up as a made soldier's is;
    // his first draw poses him at full detail.
    soldier->LoadBody(kSoldierKinds[std::clamp(soldier->kind, 0, kSoldierKindCount - 1)].model,
                      gMissionParameters.month);
    soldier->SetUpModel();
    if (thinkTimerKept) {
        // As the timer's own reader takes its saved form: due after what
        // remained, from now.
        const auto now = static_cast<std::uint32_t>(GameTimeNow());
        soldier->thinkTimer.period = thinkPeriod;
        // At a game time of 10000, with a period of 500 and 200 remaining, start becomes 9500 and
        // due 10200. The sums are done unsigned so that a wrap of the clock is not a signed
        // overflow.
        soldier->thinkTimer.start = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(thinkPeriod));
        soldier->thinkTimer.due = static_cast<std::int32_t>(now + static_cast<std::uint32_t>(thinkRemaining));
    }
    soldier->modelReady = true;
    return soldier;
}

// Second step of loading, to be called once the objects his ids name have been read, since the
// lookups find only what is already there. His orders, fire target and path points resolve their
// own references first, even when no stored links are left.
void Soldier::ResolveReadIds() {
    OrderTaker::ResolveIds();
    fireTarget.target.ResolveIds();
    for (MapPoint& point : pathPoints) point.ResolveBuilding();
    if (storedLinks_ == nullptr) return;
    const StoredLinks& l = *storedLinks_;
    vehicle = FindVehicleById(l.vehicle);
    // The record stores one vehicle id for both pointers, so the carrier is set from the vehicle.
    carrier = vehicle;
    followedSoldier = FindSoldierById(l.followed);
    chosenCasualty = FindSoldierById(l.patient);
    lastTargetSoldier = FindSoldierById(l.lastTargetSoldier);
    team = FindTeam(l.team);
    firstTeam = FindTeam(l.firstTeam);
    lastFiredWeapon = FindWeaponById(l.lastFiredWeapon);
    for (int i = 0; i < 3; ++i) weapons[i] = FindWeaponById(l.weapons[i]);
    heldItem = FindExplosiveItemById(l.heldGrenade);
    grenades = ResolveMemberIds(l.grenades, &FindExplosiveItemById);
    specialGrenades = ResolveMemberIds(l.specialGrenades, &FindExplosiveItemById);
    equipmentItems = ResolveMemberIds(l.equipment, &FindEquipmentItemById);
    // Dropping the links makes a second call stop at the null check above, so it cannot put back
    // old pointers over those that have changed in play.
    storedLinks_.reset();
}

// ---- the state snapshot ----

namespace {

// A snapshot read whole, before it is applied.
struct SnapshotRecord {
    OrderTaker::NetState order;
    std::int32_t posture = 0;
    std::int32_t woundLevel = 0;
    std::int32_t team = 0;
    float heading = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    bool hasVehicle = false;
    std::int32_t vehicle = 0;
    std::uint32_t casualtyTime = 0;
    // Which of the two layouts was read. ApplySnapshotRecord goes by this and does not ask again.
    bool network = false;
    std::int32_t actionAfterPostureChange = 0;
    bool hasFatigue = false;
    std::uint32_t fatigue = 0;
    std::int32_t primaryWeapon = 0;
    std::vector<std::int16_t> specialGrenades;
    FigureMotion motion;
    // The motion and the command are filled only outside network play. In the network layout they
    // keep their defaults and are not applied.
    SoldierMotionCommand command;
    bool hasWeapons = false;
    std::int32_t weapons[3] = {0, 0, 0};
    std::shared_ptr<AmmoStock> ammo;
};

// Fills r and touches no soldier. On false r may be half filled, and the callers then drop it. The
// has... flags tell ApplySnapshotRecord which fields the version or layout really held, so that
// defaults do not overwrite what he has.
bool ReadSnapshotRecord(Stream& stream, std::int32_t fileVersion, SnapshotRecord& r) {
    std::int8_t posture = 0, wound = 0;
    std::uint16_t team = 0;
    if (!OrderTaker::ReadNetState(stream, r.order) || !stream.ReadI8(posture) || !stream.ReadI8(wound) ||
        !InRange(posture, 0, kMostPosture) || !InRange(wound, 0, kMostWoundLevel) || !stream.ReadU16(team) ||
        !ReadFiniteFloat(stream, r.heading) || !ReadFiniteVector(stream, r.position)) {
        return false;
    }
    // The state is checked only with the order's network flag set, because only then does applying
    // the snapshot pass it to SetActionQuietly.
    if (r.order.network && !IsSoldierAction(r.order.state)) return false;
    r.posture = posture;
    r.woundLevel = wound;
    r.team = static_cast<std::int16_t>(team);
    // A file of version 4 holds neither field. hasVehicle then stays false, and the soldier keeps
    // his vehicle and casualty time.
    if (fileVersion >= kSnapshotVehicleVersion) {
        std::uint16_t vehicle = 0;
        if (!stream.ReadU16(vehicle) || !stream.ReadU32(r.casualtyTime)) return false;
        r.hasVehicle = true;
        r.vehicle = static_cast<std::int16_t>(vehicle);
    }
    // The stream does not say which layout it holds: WriteSnapshot chooses by the same call.
    // Writer and reader must therefore agree on being in network play, or the fields from here on
    // are misread.
    r.network = InNetworkPlay();
    if (r.network) {
        std::int8_t afterPosture = 0;
        std::uint16_t primary = 0;
        if (!stream.ReadI8(afterPosture) || !IsSoldierAction(afterPosture) || !stream.ReadU32(r.fatigue) ||
            !stream.ReadU16(primary) || !ReadAmmo(stream, r.ammo) || !ReadItemIds(stream, r.specialGrenades)) {
            return false;
        }
        r.actionAfterPostureChange = afterPosture;
        r.hasFatigue = true;
        r.primaryWeapon = static_cast<std::int16_t>(primary);
        return true;
    }
    if (!r.motion.Read(stream) || !r.command.Read(stream)) return false;
    // The later fields were added at the end, so an older file just stops sooner: version 28 ends
    // after the command, version 30 after the ammunition, and from 31 on the fatigue follows.
    if (fileVersion >= kSnapshotWeaponsVersion) {
        for (std::int32_t& weapon : r.weapons) {
            std::uint32_t id = 0;
            if (!stream.ReadU32(id)) return false;
            weapon = static_cast<std::int32_t>(id);
        }
        if (!ReadAmmo(stream, r.ammo)) return false;
        r.hasWeapons = true;
    }
    if (fileVersion >= kSnapshotFatigueVersion) {
        if (!stream.ReadU32(r.fatigue)) return false;
        r.hasFatigue = true;
    }
    return true;
}

// Runs only on a record that was read completely, and has no way to fail. The ids are looked up at
// once, unlike in a saved record, so the teams, vehicles and weapons named must already exist.
void ApplySnapshotRecord(Soldier& s, const SnapshotRecord& r) {
    s.ApplyNetState(r.order);
    if (r.order.network) s.SetActionQuietly(s.state);
    s.posture = r.posture;
    s.woundLevel = r.woundLevel;
    s.team = FindTeam(r.team);
    // Builds the rotation by minus the heading about the z axis from half the angle. A heading of
    // 0 gives (1, 0, 0, 0), and a quarter turn gives about (0.707, 0, 0, -0.707).
    const float half = 0.5f * r.heading;
    s.orientation = Quaternion(std::cos(half), 0.0f, 0.0f, -std::sin(half));
    s.position = r.position;
    s.UpdateBounds();
    if (r.hasVehicle) {
        s.vehicle = FindVehicleById(r.vehicle);
        s.carrier = s.vehicle;
        s.casualtyTime = r.casualtyTime;
        s.casualty = r.casualtyTime != 0;
    }
    if (r.hasFatigue) s.exertion = static_cast<std::int32_t>(r.fatigue);
    // The network layout carries only the primary weapon, so weapons 1 and 2, the motion and the
    // motion command stay as they are on this side.
    if (r.network) {
        s.actionAfterPostureChange = r.actionAfterPostureChange;
        s.weapons[0] = FindWeaponById(r.primaryWeapon);
        // An empty stock was read as null, so this also takes away the ammunition he held before.
        s.ammoStock = r.ammo;
        s.specialGrenades = ResolveMemberIds(r.specialGrenades, &FindExplosiveItemById);
    } else {
        s.motion = r.motion;
        s.motionCommand = r.command;
        {
            // A replayed state puts him back without logging it again.
            ApplyingEventScope applying;
            // The motion and the command must be in place before this call, which carries the
            // command out. The braces end the scope right after it, so the changes below are made
            // outside it.
            s.ExecuteMotionCommand(true, false, false);
        }
        if (r.hasWeapons) {
            for (int i = 0; i < 3; ++i) s.weapons[i] = FindWeaponById(r.weapons[i]);
            s.ammoStock = r.ammo;
        }
    }
    // Both replica samples at the read position from now, so nothing drifts.
    s.latestSample = s.previousSample = s.position;
    s.latestSampleTime = s.previousSampleTime = static_cast<std::int32_t>(GameTimeNow());
    s.motionCommandRebuild = true;
}

}  // namespace

// The soldier's id leads the snapshot. ReadSnapshotMessage reads it to find him, while
// ReadSnapshot starts behind it, so a caller of ReadSnapshot must have taken the id already.
void Soldier::WriteSnapshot(Stream& stream) const {
    stream.WriteU16(static_cast<std::uint16_t>(Id() > 0 ? Id() : 0));
    WriteNetState(stream);
    stream.WriteI8(static_cast<std::int8_t>(posture));
    stream.WriteI8(static_cast<std::int8_t>(woundLevel));
    stream.WriteU16(static_cast<std::uint16_t>(IdOf(team)));
    stream.WriteFloat(Heading(true));
    WriteRecordVector(stream, position);
    stream.WriteU16(static_cast<std::uint16_t>(IdOf(vehicle)));
    stream.WriteU32(casualtyTime);
    if (InNetworkPlay()) {
        // This branch must match the network branch of ReadSnapshotRecord field by field. It
        // returns early because the fields below belong to the other layout.
        stream.WriteI8(static_cast<std::int8_t>(actionAfterPostureChange));
        stream.WriteU32(static_cast<std::uint32_t>(exertion));
        stream.WriteU16(static_cast<std::uint16_t>(IdOf(weapons[0])));
        WriteAmmo(stream, ammoStock);
        WriteItemIds(stream, specialGrenades);
        return;
    }
    // Outside network play the fullest layout is written, weapons and fatigue included, so it has
    // to be read back with a version of at least 31.
    WriteMotion(stream);
    motionCommand.Write(stream);
    for (const Weapon* weapon : weapons) stream.WriteU32(IdOf(weapon));
    WriteAmmo(stream, ammoStock);
    stream.WriteU32(static_cast<std::uint32_t>(exertion));
}

bool Soldier::ReadSnapshot(Stream& stream, std::int32_t fileVersion) {
    // Reading into a local record first means that a refused snapshot leaves the soldier
    // unchanged, though the stream has moved on.
    SnapshotRecord record;
    if (!ReadSnapshotRecord(stream, fileVersion, record)) return false;
    ApplySnapshotRecord(*this, record);
    return true;
}

bool Soldier::ReadSnapshotMessage(Stream& stream, std::int32_t fileVersion, bool apply) {
    std::int16_t id = 0;
    SnapshotRecord record;
    if (!stream.ReadI16(id) || !ReadSnapshotRecord(stream, fileVersion, record)) return false;
    // The record has been read to its end by now even if nobody has this id or apply is false, so
    // the stream is ready for the next message. Both cases still return true; false means only
    // that the data could not be read.
    Soldier* soldier = FindSoldierById(id);
    if (apply && soldier != nullptr) ApplySnapshotRecord(*soldier, record);
    return true;
}
