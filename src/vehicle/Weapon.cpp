/*
 * Holds the behaviour weapons share: equipment, mount, ammunition, aiming, carrying weight and the
 * stored record. Ammunition questions pass through AmmoRowOf, which turns a selector into a row,
 * and AmmoIndex, which finds that row in the weapon's own list. The mount is optional, and the
 * mount queries give a definite answer without one. Loading takes stages: WeaponHead::Read parses
 * the record, TakeHead keeps its ids, and ResolveIds turns the vehicle and attachment ids into
 * pointers, so it must wait until those objects exist. The write methods must keep the field order
 * that the reader expects.
 */
#include "vehicle/Weapon.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/SoundCues.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "platform/StringTable.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/FiringCurveTables.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/WarheadTypes.h"
#include "vehicle/WeaponRatings.h"

// Without an environment there is no string table, and the text comes back empty.
std::string WeaponText(const std::string& key, std::int32_t line) {
    if (gEnvironment == nullptr) return {};
    return gEnvironment->Strings().Lookup(key, line, false);
}

Weapon::Weapon(bool withMount) : WeaponIdEntry(this) {
    if (withMount) mount_ = std::make_unique<WeaponMount>(*this);
}

// Gives back the attachment added last and only lets go of the pointer; the item itself is not
// destroyed. Null means none were left.
EquipmentItem* Weapon::PopAttachment() {
    if (attachments.empty()) return nullptr;
    EquipmentItem* last = attachments.back();
    attachments.pop_back();
    return last;
}

// A zero ends the list for the methods below, so two zeros mean that the weapon needs no
// equipment. A kind placed after a zero would not be seen.
void Weapon::RequiredEquipment(std::int32_t (&kinds)[2]) const {
    kinds[0] = 0;
    kinds[1] = 0;
}

// Adds to what the set already holds, so the needs of several weapons can be gathered in one set.
void Weapon::CollectRequiredKinds(std::set<std::int32_t>& kinds) const {
    std::int32_t required[2];
    RequiredEquipment(required);
    for (std::int32_t kind : required) {
        if (kind == 0) break;
        kinds.insert(kind);
    }
}

// A weapon that requires nothing passes with any set, even an empty one.
bool Weapon::HasRequiredKinds(const std::set<std::int32_t>& kinds) const {
    std::int32_t required[2];
    RequiredEquipment(required);
    for (std::int32_t kind : required) {
        if (kind == 0) break;
        if (kinds.count(kind) == 0) return false;
    }
    return true;
}

// A weapon on a vehicle needs no separate equipment, whatever kinds it lists.
bool Weapon::NeedsEquipment() const {
    std::int32_t kinds[2];
    RequiredEquipment(kinds);
    return vehicle == nullptr && kinds[0] != 0;
}

// Every listed kind must be found among the attachments, and null attachments are skipped. Two
// equal kinds would be met by a single item, since matches are not used up.
bool Weapon::IsAssembled() const {
    if (vehicle != nullptr) return true;
    std::int32_t kinds[2];
    RequiredEquipment(kinds);
    for (std::int32_t kind : kinds) {
        if (kind == 0) break;
        bool attached = false;
        for (const EquipmentItem* item : attachments) attached = attached || (item != nullptr && item->kind == kind);
        if (!attached) return false;
    }
    return true;
}

bool Weapon::CanFire(bool /*needsRounds*/) const {
    if (MountIsMoving()) return false;
    return !NeedsEquipment() || !IsAssembled() || MountIsSetUp() || vehicle != nullptr;
}

float Weapon::LoadedRoundsMass() const {
    // A row the program does not know has no authored mass: it weighs
    // nothing rather than some other row's figure.
    if (rounds <= 0 || !IsKnownAmmoType(ammoRow)) return 0.0f;
    // A negative mass in the table counts as zero, so loaded rounds never make the weapon lighter.
    return static_cast<float>(rounds) * std::max(AmmoTypeAt(ammoRow).projectileMass, 0.0f);
}

float Weapon::Weight(bool withRounds) const { return TypeWeight() + (withRounds ? LoadedRoundsMass() : 0.0f); }

const AmmoType& Weapon::AmmoTypeRecord(std::int32_t selector) const { return AmmoTypeAt(AmmoRowOf(selector)); }

// The list ends at row 0 or at its full length, whichever comes first, so a full list needs no
// closing entry.
void Weapon::CollectAmmoTypes(std::set<std::int32_t>& rows) const {
    const WeaponAmmoEntry* list = AmmoList();
    if (list == nullptr) return;
    for (std::int32_t i = 0; i < kWeaponAmmoEntries && list[i].row != 0; ++i) rows.insert(list[i].row);
}

void Weapon::PlayFireSound(const Vector3& position, bool withSecond) const {
    std::int32_t first = 0, second = 0;
    FireSounds(first, second);
    PlaySoundCue(first, position, false, 0, false, 2);
    if (withSecond) PlaySoundCue(second, position, false, 0, false, 2);
}

// A click on a crew-served weapon goes to its holder if it has one, otherwise to the team found
// for its mount, which takes a battle to look up.
void Weapon::ForwardPick() {
    if (!IsCrewServed()) return;
    if (holder != nullptr) {
        holder->OnClick();
        return;
    }
    if (gBattle == nullptr) return;
    if (Team* crew = gBattle->FindCrewTeam(GetMount(), false)) crew->OnPicked();
}

// ---- the mount operations ----

bool Weapon::MountIsTurning() const { return mount_ != nullptr && mount_->state == WeaponMount::kTurning; }

bool Weapon::MountIsSetUp() const { return mount_ != nullptr && mount_->deployed; }

void Weapon::MountSetUp() {
    if (mount_ == nullptr) return;
    // A weapon too heavy to carry stays set up: its crew stops moving it.
    if (IsTowed()) {
        // A mount that is no longer alive keeps its state, so a knocked-out one is not turned back
        // into a usable one.
        if (mount_->IsAlive()) mount_->state = 0;
        return;
    }
    // Nothing is repeated on a mount that is already deployed, and its state, a turn in progress
    // for example, is left alone.
    if (mount_->deployed) return;
    mount_->state = 0;
    mount_->Deploy();
    mount_->SetActive(true);
}

void Weapon::MountPackUp() {
    if (mount_ == nullptr) return;
    // A weapon too heavy to carry is moved by its crew as it stands.
    if (IsTowed()) {
        // IsReadyToFire refuses this state, so the weapon cannot fire until MountSetUp resets it.
        if (mount_->IsAlive()) mount_->state = WeaponMount::kMovingWithCrew;
        return;
    }
    if (!mount_->deployed) return;
    mount_->Undeploy();
    mount_->SetActive(false);
}

bool Weapon::MountIsMoving() const { return mount_ != nullptr && mount_->state == WeaponMount::kMovingWithCrew; }

// Only a towed weapon that has a mount is not portable; a weapon without one counts as portable,
// and likewise as intact below.
bool Weapon::MountIsPortable() const { return mount_ == nullptr || !IsTowed(); }

bool Weapon::MountIsIntact() const { return mount_ == nullptr || mount_->IsAlive(); }

bool Weapon::MountIsKnockedOut() const { return mount_ != nullptr && mount_->state == WeaponMount::kKnockedOut; }

// Turns a spot given relative to the weapon into a world position and heading, both in place. The
// mount is the reference if there is one, else the holder; with neither, the values stay as they
// came.
void Weapon::SpotToWorld(Vector3& point, float& heading) const {
    const WorldObject* anchor = nullptr;
    if (mount_ != nullptr) {
        anchor = mount_.get();
    } else if (holder != nullptr) {
        anchor = holder;
    }
    if (anchor == nullptr) return;
    // The rotation must come before the shift, because the offset is measured in the anchor's own
    // frame.
    point.Rotate(anchor->orientation);
    point += anchor->position;
    heading += anchor->Heading(false);
    WrapAngleTwoPi(heading);
    // Spots inside a building keep their place; others stay on the map.
    if (gBattleMap == nullptr || (gBattle != nullptr && gBattle->BuildingAt(point, false) != nullptr)) return;
    constexpr float kEdge = 0.001f;
    // On a map 100 wide x ends up between 0.001 and 99.999. The max keeps the upper bound from
    // falling below the lower one on a tiny map, which std::clamp does not allow.
    const float w = std::max(kEdge, static_cast<float>(gBattleMap->width) - kEdge);
    const float h = std::max(kEdge, static_cast<float>(gBattleMap->height) - kEdge);
    point.x = std::clamp(point.x, kEdge, w);
    point.y = std::clamp(point.y, kEdge, h);
}

// ---- what soldiers and teams ask ----

std::int32_t Weapon::PriorityClass() const {
    // Heavy is tested first, so a heavy weapon that is also secondary gets 6.
    if (IsHeavyWeapon()) return 6;
    return IsSecondary() ? 4 : 5;
}

// The plain answer: the soldier reloads in the posture he is in.
bool Weapon::ReloadPosture(std::int32_t posture, std::int32_t& out) const {
    out = posture;
    return true;
}

bool Weapon::IsReadyToFire() const {
    // A weapon without a mount has nothing to wait for. With one, any state not listed below, 0
    // included, counts as ready.
    if (mount_ == nullptr) return true;
    switch (mount_->state) {
        case WeaponMount::kTurning:
        case WeaponMount::kSettingUp:
        case WeaponMount::kMovingWithCrew:
        case WeaponMount::kAbandoned:
        case WeaponMount::kKnockedOut:
            return false;
        default:
            return true;
    }
}

std::int32_t Weapon::AimTimeLaw(float range, std::int32_t experience, bool crewCarriedOnly) {
    // In single precision, as the range and the factors are: 100 m gives
    // 1900 ms exactly and 3500 m 5202 ms.
    const float d = std::min(range, 3500.0f);
    float t = 0.0f;
    // The two laws nearly meet at 100 m, where the second would give about 1897 ms against 1900.
    // The short-range law gives 800 ms at no distance and 1500 ms at 50 m.
    if (d <= 100.0f) {
        t = d * (17.0f - 0.06f * d) + 800.0f;
    } else {
        t = 3306.5071f * (d * d - 126.8802f * d) / (d * d - 403.9553f * d + 1008306.0f) + 1906.436f;
    }
    std::int32_t ms = static_cast<std::int32_t>(t);
    // The floor goes in before the experience factor, so the final time can differ from 1500 ms; a
    // factor of 0.8 would give about 1200.
    if (crewCarriedOnly) ms = std::max(ms, 1500);
    return static_cast<std::int32_t>(static_cast<float>(ms) * ExperienceValue(experience, kAimFactorColumn));
}

std::int32_t Weapon::Randomised(std::int32_t t) {
    // The spread factor lies between 1 and 1.2; the second draw decides
    // whether it lengthens or shortens the time.
    const float f = 1.0f + static_cast<float>(RandomDraw()) * 6.1037e-06f;
    const bool lengthen = (RandomDraw() & 1) != 0;
    // Multiplying and dividing by the same factor keeps the spread even in proportion: with a
    // factor near 1.2, 1000 ms becomes about 1200 or about 833.
    return static_cast<std::int32_t>(lengthen ? static_cast<float>(t) * f : static_cast<float>(t) / f);
}

std::int32_t Weapon::AimTime(float range, std::int32_t experience, bool randomise) const {
    // A towed weapon counts as crew-carried here and so gets the longer minimum time.
    const std::int32_t t = AimTimeLaw(range, experience, !MountIsPortable());
    return randomise ? Randomised(t) : t;
}

std::int32_t Weapon::ViewDevice() const { return kPlainViewDevice; }

float Weapon::MinimumRange(std::int32_t ammunition) const {
    // Follows the chain from selector to ammunition row, to that row's round class, to the class's
    // minimum range.
    return RoundClassAt(AmmoTypeAt(AmmoRowOf(ammunition)).roundClass).minimumRange;
}

float Weapon::MaximumRange(std::int32_t /*ammunition*/) const { return 0.0f; }

void Weapon::GetRatings(std::int32_t targetClass, std::int32_t (&out)[7]) const {
    RatingsOf(RatingClass(), targetClass, out);
}

std::int32_t Weapon::AmmoRowOf(std::int32_t selector) const {
    if (selector == kLoadedAmmo) return LoadedRow();
    if (selector == kDefaultAmmo) return DefaultAmmo();
    // Anything that is not one of the two selectors is taken to be a row number already.
    return selector;
}

float Weapon::ListedSpeed(std::int32_t selector) const {
    const std::int32_t i = AmmoIndex(AmmoRowOf(selector));
    // A weapon without a list gives index -1, so the list is read only when it exists. 100 stands
    // in for a round that is not listed.
    return i >= 0 ? AmmoList()[i].speed : 100.0f;
}

std::int32_t Weapon::DefaultAmmo() const {
    const WeaponAmmoEntry* list = AmmoList();
    // The first entry of the list is the default round; 0 means that there is no list.
    return list != nullptr ? list[0].row : 0;
}

// Both 0 and the -1 that a stored record gives for no ammunition fall back to the default round.
std::int32_t Weapon::CurrentAmmo() const { return ammoRow > 0 ? ammoRow : DefaultAmmo(); }

std::int32_t Weapon::AmmoIndex(std::int32_t row) const {
    const WeaponAmmoEntry* list = AmmoList();
    if (list == nullptr) return -1;
    for (std::int32_t i = 0; i < kWeaponAmmoEntries && list[i].row != 0; ++i) {
        if (list[i].row == row) return i;
    }
    return -1;
}

void Weapon::ResolveIds() {
    Item::ResolveIds();
    vehicle = FindVehicleById(storedVehicleId);
    // Cleared first, so that resolving a second time does not double the attachments. Ids that
    // find no item are dropped.
    attachments.clear();
    for (std::int32_t id : storedAttachmentIds) {
        if (EquipmentItem* item = FindEquipmentItemById(id)) attachments.push_back(item);
    }
}

bool WeaponHead::Read(Stream& stream) {
    std::uint16_t holder = 0, storedId = 0, carrier = 0, ammoId = 0, loaded = 0, home = 0;
    std::uint8_t count = 0;
    if (!stream.ReadU16(holder) || !stream.LoadBits(1)) return false;
    projectileShown = stream.ReadBits(1) != 0;
    groundKind = static_cast<std::int32_t>(stream.ReadBits(7));
    // Each attachment id takes two bytes, so a count of 3 needs at least 6 bytes left. The test
    // rejects a cut-off record before any ids are read.
    if (!stream.ReadU16(storedId) || !stream.ReadU16(carrier) || !stream.ReadU16(ammoId) || !stream.ReadU16(loaded) ||
        !stream.ReadU16(home) || !stream.ReadU8(count) || stream.Remaining() < 2u * count) {
        return false;
    }
    // Id 0 is a weapon that had none; any other must be free to take.
    if (storedId != 0 && !gWeaponRegistry.AcceptsStoredId(storedId)) return false;
    // Stays -1 when the record names no ammunition.
    std::int32_t row = -1;
    if (ammoId != 0) {
        row = AmmoTypeIndexFromId(ammoId);
    }
    std::vector<std::int32_t> ids(count);
    for (std::int32_t& id : ids) {
        std::uint16_t value = 0;
        if (!stream.ReadU16(value)) return false;
        id = value;
    }
    // The ids, ammunition and rounds are taken over only from here on, after the last read has
    // succeeded.
    holderId = holder;
    id = storedId;
    vehicleId = carrier;
    ammoRow = row;
    rounds = loaded;
    homeVehicleId = home;
    attachmentIds = std::move(ids);
    return true;
}

// The vehicle and the attachments stay plain ids until ResolveIds runs. The weapon's own id is not
// taken here but through RegisterStoredId.
void Weapon::TakeHead(const WeaponHead& head) {
    storedHolderId = head.holderId;
    projectileShown = head.projectileShown;
    groundKind = head.groundKind;
    storedVehicleId = head.vehicleId;
    ammoRow = head.ammoRow;
    rounds = head.rounds;
    homeVehicleId = head.homeVehicleId;
    storedAttachmentIds = head.attachmentIds;
}

// Id 0 marks a weapon that was stored without one, which is accepted with nothing to register.
bool Weapon::RegisterStoredId(std::int32_t id) { return id == 0 || RegisterStored(this, id); }

WeaponMount& Weapon::MakeMount() {
    // Destroys any mount the weapon had, so pointers and references to the old one must not be
    // kept across this call.
    mount_ = std::make_unique<WeaponMount>(*this);
    return *mount_;
}

// From the shown flag on, the fields follow the order in which WeaponHead::Read takes them; a
// change on one side needs the same change on the other.
void Weapon::WriteWeaponHead(Stream& stream) const {
    WriteHead(stream);
    stream.WriteBits(projectileShown ? 1u : 0u, 1);
    // Only seven bits are kept, to share one byte with the flag: 130 would be stored as 2.
    stream.WriteBits(static_cast<std::uint32_t>(groundKind) & 0x7Fu, 7);
    stream.FlushBits();
    stream.WriteU16(StoredItemId(WeaponIdEntry::Id()));
    stream.WriteU16(vehicle != nullptr ? StoredItemId(vehicle->VehicleIdEntry::Id()) : 0);
    stream.WriteU16(ammoRow > 0 ? AmmoTypeId(ammoRow) : 0);
    stream.WriteU16(static_cast<std::uint16_t>(rounds));
    stream.WriteU16(static_cast<std::uint16_t>(homeVehicleId));
    // The count is a byte: a weapon never holds more than a few parts.
    const std::size_t count = attachments.size() < 255 ? attachments.size() : 255;
    stream.WriteU8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        // A null attachment is written as id 0 rather than left out, so that the number of ids
        // matches the count before them.
        stream.WriteU16(attachments[i] != nullptr ? StoredItemId(attachments[i]->EquipmentIdEntry::Id()) : 0);
    }
}

void Weapon::WriteBody(Stream& stream) const {
    stream.WriteU16(static_cast<std::uint16_t>(GunTypeStoredId(typeRow)));
    stream.WriteU16(0);
}

void Weapon::Write(Stream& stream, bool withType) const {
    if (withType) {
        const std::int32_t family = Family() >= kGun && Family() <= kMortar ? Family() : kGun;
        // Every family has two neighbouring tags, the second for a weapon with a mount: family
        // value 2 with a mount gives kGunRecord + 5. A family outside the range is stored as a
        // gun.
        stream.WriteU8(static_cast<std::uint8_t>(kGunRecord + 2 * family + (mount_ != nullptr ? 1 : 0)));
    }
    WriteWeaponHead(stream);
    WriteBody(stream);
    // Present only with a mount, between body and tail; the odd step in the type tag is what
    // announces it.
    if (mount_ != nullptr) mount_->WriteRecord(stream);
    WriteTail(stream);
}

// ---- family answers ----

CrewSpot Weapon::CrewSpot(std::int32_t /*index*/) const { return {}; }

Weapon::CrewSlotRecord Weapon::CrewSlot(std::int32_t position) const {
    // The posts that work the weapon for its holder (kind 1: the loader, the
    // assistant) operate it; the holder's own post (2) and the senior
    // soldier's (3) do not.
    constexpr std::int32_t kOperatingSpot = 1;
    CrewSlotRecord slot;
    // A position without a spot gets the record's default values rather than an error.
    if (position < 0 || position >= CrewSpotCount()) return slot;
    // The leading colons are needed because the method of the same name hides the type inside the
    // class.
    const ::CrewSpot spot = CrewSpot(position);
    slot.kind = spot.kind;
    slot.operating = spot.kind == kOperatingSpot;
    slot.freeStance = slot.operating;
    slot.sideOffset = spot.lateral;
    slot.forwardOffset = spot.forward;
    slot.facingDegrees = spot.facingDegrees;
    return slot;
}

const FiringCurve* Weapon::FiringCurve(std::int32_t ammunition) const {
    const std::int32_t entry = AmmoIndex(AmmoRowOf(ammunition));
    // A round that is not on the list uses the curve of the first entry.
    return BuiltFiringCurve(Family(), TypeIndex(), entry >= 0 ? entry : 0);
}

bool Weapon::SolveAimElevation(const Vector3& from, const Vector3& to, std::uint32_t& flightTime, Vector3& aimPoint,
                               std::int32_t ammunition) const {
    // The fall-back distances, tried in order when the distance itself does
    // not solve (a target just past the curve's reach, or above it).
    static constexpr float kRetryFactors[] = {0.95f, 0.85f, 0.75f, 0.5f, 1.5f, 3.0f};
    // Half a degree above the line when nothing solves.
    constexpr float kLineLift = 0.00872665f;

    // The distance is the straight line to the target, height included, and the height difference
    // is passed to the curve separately.
    const float c = (to - from).Length();
    const float h = to.z - from.z;
    const std::int32_t row = ammunition == kAnyAmmo ? CurrentAmmo() : AmmoRowOf(ammunition);
    const ::FiringCurve* curve = FiringCurve(row);
    const std::uint32_t before = flightTime;
    float elevation = 0.0f;
    // The returned value reports only this first attempt. The caller still gets an aim point and a
    // flight time after a false result, taken from a fall-back.
    bool solved = curve != nullptr && curve->Solve(c, h, &elevation, &flightTime, nullptr, nullptr);
    const bool first = solved;
    if (!solved) {
        // The failed attempt may have written to the flight time, so the caller's own value is put
        // back before the retries, and again if they all fail.
        flightTime = before;
        for (const float factor : kRetryFactors) {
            // Only the distance is scaled, not the height. For 1000 m the tries are 950, 850, 750,
            // 500, 1500 and 3000 m, and the first that solves supplies elevation and flight time.
            if (curve != nullptr && curve->Solve(c * factor, h, &elevation, &flightTime, nullptr, nullptr)) {
                solved = true;
                break;
            }
        }
        if (!solved) {
            // The extra metre keeps the angle defined and moderate when the target is right at the
            // muzzle.
            elevation = std::atan2(h, c + 1.0f) + kLineLift;
            flightTime = before;
        }
    }
    // The point lies over the target, at the height where the elevated line passes it: from height
    // 2 over 100 m with a tangent of 0.1 it is 12.
    aimPoint = Vector3{to.x, to.y, from.z + c * std::tan(elevation)};
    return first;
}

std::int32_t Weapon::MoveClass() const {
    // The weights of a man's load and of what a crew can still carry.
    constexpr float kShortMoveKg = 40.0f;
    constexpr float kCarriedKg = 100.0f;
    // Weighed without rounds, so the class does not change as the weapon is fired. 40 kg exactly
    // is already class 2 and 100 kg exactly class 3.
    const float w = Weight(false);
    if (w < kShortMoveKg) return 1;
    return w < kCarriedKg ? 2 : 3;
}

std::int32_t Weapon::HolderPackingExtra() const {
    // A towed or emplaced weapon is packed by its own drill, not carried.
    if (!MountIsPortable()) return 0;
    // A team about to board a vehicle close by loads the weapon as it is.
    if (holder != nullptr) {
        Unit* unit = holder->CommandingUnit();
        // Only the first waypoint is looked at; a vehicle further along the route does not save
        // the packing.
        if (unit != nullptr && !unit->waypoints.empty()) {
            const Waypoint& first = unit->waypoints.front();
            if (!first.destinationIsLocation && first.vehicle != nullptr &&
                (first.vehicle->position - holder->position).LengthSquared() <= 20.0f * 20.0f) {
                return 0;
            }
        }
    }
    const float w = Weight(false);
    // Nothing is added up to 40 kg and 600 at most from 80 kg on, with a straight line between: 60
    // kg gives 300.
    return static_cast<std::int32_t>(std::lround(600.0f * std::clamp((w - 40.0f) / 40.0f, 0.0f, 1.0f)));
}
