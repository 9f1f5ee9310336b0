/*
 * Answers questions about a squad or a single team by walking its soldiers afresh at each call,
 * and carries out moves and turns on them. GetTeam supplies the teams, GetSoldiers flattens them
 * into one list, and the queries for centre, facing, vehicle and location are worked out from that
 * list. A squad's teams come from the battle's team list, so without a battle a squad has no
 * soldiers and its answers fall back to their empty case. A single team is its own team 0, which
 * lets the same loops serve both kinds.
 */
#include "unit/Unit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/TimeCompare.h"
#include "soldier/SoldierRoles.h"
#include "soldier/SoldierSounds.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "platform/MemoryStream.h"
#include "platform/Vector3.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoStock.h"
#include "unit/FormationNode.h"
#include "unit/MoraleStates.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {
// Incremented before use, so the first unit built after a reset gets number 1.
std::uint32_t gUnitSequence = 0;
}  // namespace

void ResetUnitSequence() { gUnitSequence = 0; }

// Takes the next sequence number and starts both sets of timers.
Unit::Unit(bool isSquad)
    : ForceElement(kUnit), UnitIdEntry(this), sequenceNumber(++gUnitSequence), isSquad_(isSquad) {
    // A new unit deploys its weapons where it stops.
    deployToggle = true;
    StartTimers();
    StartSnapshotTimer();
}

// Draws no sequence number, hands no pointer to UnitIdEntry and leaves the snapshot timer alone,
// unlike the constructor above.
Unit::Unit(bool isSquad, FromRecord) : ForceElement(kUnit), isSquad_(isSquad) { StartTimers(); }

// The mean position of the living soldiers. A false result does not mean that out is untouched: it
// may hold a fallen man's position, or still the caller's value when the first team is absent or
// empty. Callers that need a defined point set out beforehand or overwrite it on false.
bool Unit::GetCentre(Vector3& out) {
    std::vector<Soldier*> soldiers;
    GetSoldiers(soldiers, false);
    if (soldiers.empty()) {
        // Nobody standing: where the first team's leader lies.
        if (Team* first = GetTeam(0); first != nullptr && !first->members.empty()) {
            out = first->members.front()->position;
        }
        return false;
    }
    Vector3 sum(0.0f, 0.0f, 0.0f);
    for (const Soldier* soldier : soldiers) sum += soldier->position;
    out = sum * (1.0f / static_cast<float>(soldiers.size()));
    return true;
}

// The casts below are unchecked and rest on isSquad_ alone, so the flag given to the constructor
// must match the class really being built.
Squad* Unit::AsSquad() { return isSquad_ ? static_cast<Squad*>(this) : nullptr; }
Team* Unit::AsTeam() { return isSquad_ ? nullptr : static_cast<Team*>(this); }
const Team* Unit::AsTeam() const { return isSquad_ ? nullptr : static_cast<const Team*>(this); }

bool Unit::CanMove(bool /*allowPassengers*/) {
    if (!active || MoraleStateAt(GetMoraleState()).canMove == 0) return false;
    const Soldier* leader = GetSoldierLeader();
    // GetSoldierLeader returns a fallen man when nobody lives, so a null test alone would let a
    // dead unit move.
    if (leader == nullptr || leader->casualty) return false;
    const Vehicle* ride = GetVehicleOf(nullptr);
    // Mobility counts only for a vehicle that belongs to the unit; on foot, split up or riding in
    // another's vehicle, the unit passes this test.
    return ride == nullptr || !ride->BelongsToUnit(this, false) || ride->MobilityStatus() == 0;
}

bool Unit::IsPassenger() {
    const Vehicle* ride = GetVehicleOf(nullptr);
    // GetVehicleOf gives null when the living men are not all in the same vehicle, so a
    // half-boarded unit is not a passenger.
    return ride != nullptr && !ride->BelongsToUnit(this, false);
}

bool Unit::IsSelected() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->SelectedElement() == static_cast<ForceElement*>(this);
}

// The largest heightClass among the living, and 0 when nobody lives.
std::int32_t Unit::ExposureClass() {
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    std::int32_t most = 0;
    for (const Soldier* soldier : living) most = std::max(most, soldier->heightClass);
    return most;
}
// The delay is narrowed to 16 bits, so callers keep it within 32767 ms.
void Unit::PlayVoiceCue(std::int32_t cue, std::int32_t delayMs) {
    Soldier* speaker = FindSpeakingSoldier();
    if (speaker == nullptr) speaker = GetSeniorSoldier(false, true);
    if (speaker != nullptr) PlaySoldierSpeech(cue, *speaker, static_cast<std::int16_t>(delayMs), false, false);
}

// The last living soldier with one of the three role flags becomes the speaker. The loop does not
// stop at a match because roleFlags gathers the flags of all such soldiers; a flag set there may
// therefore belong to someone other than the man returned.
Soldier* Unit::FindSpeakingSoldier(std::array<bool, 3>* roleFlags) {
    if (roleFlags != nullptr) *roleFlags = {false, false, false};
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    Soldier* speaker = nullptr;
    for (Soldier* soldier : living) {
        const std::int32_t role = soldier->Role();
        // Guards the table index below; role 0 is passed over as well.
        if (role <= 0 || role >= static_cast<std::int32_t>(kSoldierRoles.size())) continue;
        const SoldierRole& row = kSoldierRoles[static_cast<std::size_t>(role)];
        if (!row.artilleryControl && !row.airSupport && !row.artilleryObservation) continue;
        speaker = soldier;
        if (roleFlags != nullptr) {
            (*roleFlags)[0] = (*roleFlags)[0] || row.artilleryControl;
            (*roleFlags)[1] = (*roleFlags)[1] || row.airSupport;
            (*roleFlags)[2] = (*roleFlags)[2] || row.artilleryObservation;
        }
    }
    return speaker;
}
void Unit::OpenWaypointBuildings() {
    if (gBattleMap == nullptr) return;
    const std::vector<MapLocation>& locations = gBattleMap->locationGrid.locations;
    for (const Waypoint& waypoint : waypoints) {
        // The destination is an index into the location grid only when destinationIsLocation is
        // set, and it is range-checked before use.
        if (!waypoint.destinationIsLocation || waypoint.destination < 0 ||
            static_cast<std::size_t>(waypoint.destination) >= locations.size()) {
            continue;
        }
        const MapLocation& location = locations[static_cast<std::size_t>(waypoint.destination)];
        if (location.IsStorey() && location.building != nullptr && !location.IsOnRoof()) {
            location.building->ShowInteriorIfNear();
        }
    }
}

// Finds the index-th team in the order of the battle's list. Each call scans from the start, and a
// null result ends the callers' loops.
Team* Unit::GetTeam(std::int32_t index) {
    if (index < 0) return nullptr;
    if (!isSquad_) return index == 0 ? AsTeam() : nullptr;
    if (gBattle == nullptr) return nullptr;
    std::int32_t n = 0;
    for (Team* team : gBattle->lists.teams) {
        // The squad test comes first so that n advances only on this squad's teams. With teams of
        // squads A, B, A in the list, index 1 for A skips B and yields the third entry.
        if (team->squad == this && n++ == index) return team;
    }
    return nullptr;
}

// Replaces whatever out held. The order is team by team, then by place in the team, and the leader
// and tie rules elsewhere depend on it.
void Unit::GetSoldiers(std::vector<Soldier*>& out, bool withCasualties) {
    out.clear();
    for (std::int32_t i = 0;; ++i) {
        Team* team = GetTeam(i);
        if (team == nullptr) break;
        for (Soldier* soldier : team->members) {
            if (withCasualties || !soldier->casualty) out.push_back(soldier);
        }
    }
}

// The first living man in order. When all have fallen it still returns a casualty, so callers that
// need a living leader must check; null means there are no soldiers at all.
Soldier* Unit::GetSoldierLeader() {
    if (!isSquad_) {
        const std::vector<Soldier*>& members = AsTeam()->members;
        for (Soldier* member : members) {
            if (!member->casualty) return member;
        }
        return members.empty() ? nullptr : members.front();
    }
    // Remembers a fallen leader while later teams are searched for a living one. If every team is
    // lost, the last non-empty team's first man is returned.
    Soldier* last = nullptr;
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
        Soldier* leader = team->GetSoldierLeader();
        if (leader == nullptr) continue;
        if (!leader->casualty) return leader;
        last = leader;
    }
    return last;
}

// The one vehicle that all the counted soldiers share. Null stands both for everyone on foot and
// for a divided unit; split tells them apart, but it is only ever written as true, so the caller
// sets it to false first.
Vehicle* Unit::GetVehicleOf(bool* split) {
    std::vector<Soldier*> soldiers;
    GetSoldiers(soldiers, true);
    if (soldiers.empty()) return nullptr;
    std::size_t reference = 0;
    while (reference < soldiers.size() && soldiers[reference]->casualty) ++reference;
    // Everyone is a casualty: every soldier counts.
    const bool allCasualties = reference == soldiers.size();
    if (allCasualties) reference = 0;
    Vehicle* vehicle = soldiers[reference]->vehicle;
    for (std::size_t i = reference + 1; i < soldiers.size(); ++i) {
        const Soldier* soldier = soldiers[i];
        // The fallen are ignored while anyone lives, so a casualty left behind does not make the
        // unit look split.
        if (!allCasualties && soldier->casualty) continue;
        // Being on foot counts as a difference too: one man aboard and one on the ground is a
        // split.
        if (soldier->vehicle != vehicle) {
            if (split != nullptr) *split = true;
            return nullptr;
        }
    }
    return vehicle;
}

bool Unit::IsFormationHeadquarters() const { return formationNode != nullptr && formationNode->headquarters == this; }

bool Unit::CanDeployAt(const MapLocation& /*location*/, bool /*check*/) { return true; }

// Meant for squads. For a single team GetTeam(0) is the team itself, so calling this from
// Team::ExecuteMove would come straight back there without end.
void Unit::ExecuteMove(const Vector3& point, float newFacing, bool flag) {
    // Each team puts its own men on their spots (Team::ExecuteMove).
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) team->ExecuteMove(point, newFacing, flag);
    // A negative facing means that the present one is kept; MoveTo passes -1 for this.
    if (newFacing >= 0.0f) facing = newFacing;
}

void Unit::MoveTo(const Vector3& point, bool check) {
    if (check) {
        if (!RouteEndsAtLocation() || gBattleMap == nullptr) return;
        // Written as a negated range test so that a NaN coordinate is refused as well. It must
        // precede LocationAt, and the far edges are outside: on a map 100 wide, x = 100 fails.
        if (!(point.x >= 0.0f && point.x < static_cast<float>(gBattleMap->width) && point.y >= 0.0f &&
              point.y < static_cast<float>(gBattleMap->height))) {
            return;
        }
        const MapLocation* location = gBattleMap->LocationAt(point);
        if (location == nullptr || !CanDeployAt(*location, check)) return;
    }
    Vehicle* ride = GetVehicleOf(nullptr);
    // A unit with its own vehicle moves by placing the vehicle; the men are not put on separate
    // spots.
    if (ride != nullptr && ride->BelongsToUnit(this, true)) {
        ride->PlaceNear(point, -1.0f);
        return;
    }
    ExecuteMove(point, -1.0f, false);
}

void Unit::FaceTowards(const Vector3& point) {
    // No battle at all is treated like the fighting stage, so the turn becomes an order rather
    // than happening at once.
    const bool battleStage = gBattle == nullptr || BattlePhaseRow(gBattle->Phase()).stage == 0;
    if (battleStage || SelectedWaypointIndex() >= 0) {
        OrderFace(point);
        return;
    }
    // Set-up and preview: the unit turns at once.
    if (Vehicle* ride = GetVehicleOf(nullptr)) {
        ride->heading = GroundBearing(ride->position, point);
        return;
    }
    // Preset because GetCentre may leave its argument unset when nobody lives.
    Vector3 centre = point;
    GetCentre(centre);
    const float bearing = GroundBearing(centre, point);
    facing = bearing;
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    for (Soldier* soldier : living) soldier->SetHeading(bearing);
}

// Adds up direction vectors instead of averaging angles, which would fail across zero: headings of
// 350 and 10 degrees give 0 here, not 180. The result is in radians, from 0 up to but not
// including a full turn.
float Unit::GetFacing() {
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    float sx = 0.0f;
    float sy = 0.0f;
    for (const Soldier* soldier : living) {
        Vector3 ahead(1.0f, 0.0f, 0.0f);
        ahead.Rotate(soldier->orientation);
        // Scaled to length 1 on the ground plane so that a tilted man weighs as much as an upright
        // one; a man with no ground direction is left out.
        const float length = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
        if (length <= 0.0f) continue;
        sx += ahead.x / length;
        sy += ahead.y / length;
    }
    // With nobody living, or with headings that cancel out, there is no direction to report.
    if (std::sqrt(sx * sx + sy * sy) < 0.00001f) return 0.0f;
    float angle = std::atan2(sy, sx);
    if (angle < 0.0f) angle += kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly kTwoPi, which is outside
    // the range and becomes 0.
    return angle >= 0.0f && angle < kTwoPi ? angle : 0.0f;
}

Unit* Soldier::CommandingUnit() const {
    if (team == nullptr) return nullptr;
    if (team->squad != nullptr) return team->squad;
    return team;
}

bool Soldier::IsRidingWithTeam() const { return vehicle != nullptr && team != nullptr && team->RouteOnHold(); }

// The bytes of one replicated part, with numbers low byte first; an unknown kind gives an empty
// vector.
std::vector<std::uint8_t> Unit::ReplicatedPart(std::int32_t kind) const {
    switch (kind) {
    case 2:
        return {static_cast<std::uint8_t>(static_cast<std::int8_t>(morale))};
    case 3:
    case 4: {
        MemoryStream record(32);
        if (kind == 3) {
            fireOrder.Write(record);
        } else {
            commandLink.Write(record);
        }
        // Only the bytes written so far are copied, up to the stream's position.
        return std::vector<std::uint8_t>(record.Data(), record.Data() + record.Position());
    }
    case 5: {
        const std::int32_t node = formationNode != nullptr ? formationNode->Id() : 0;
        // No node and a node id of -1 are both sent as 0. Only 16 bits travel: id 300 becomes the
        // bytes 44 and 1.
        const auto id = static_cast<std::uint16_t>(node == -1 ? 0 : node);
        return {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
    }
    case 6: {
        const auto v = static_cast<std::uint32_t>(pause);
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 24)};
    }
    default:
        return {};
    }
}

void Unit::NoteAllPartsPosted() {
    for (std::int32_t kind = kFirstReplicatedPart; kind <= kLastReplicatedPart; ++kind) NotePostedPart(kind);
}

// With clear false the counts add to what is already there, so several units can be totalled in
// one array.
void Unit::CountEquipment(EquipmentCounts& counts, bool clear) {
    if (clear) counts.fill(0);
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    for (const Soldier* soldier : living) soldier->AddGearCounts(counts);
}

bool Unit::CarriesAmmoRow(std::int32_t row) {
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    for (const Soldier* soldier : living) {
        if (soldier->ammoStock != nullptr && soldier->ammoStock->RoundsOf(row) > 0) return true;
    }
    return false;
}

// Unlike ExposureClass this reads one man, the leader, who may be a casualty when nobody lives.
std::int32_t Unit::EyeLevel() {
    const Soldier* leader = GetSoldierLeader();
    return leader != nullptr ? leader->heightClass : 0;
}

// Appends to text and does not clear it.
void Unit::GetName(std::string& text, std::int32_t /*style*/) { text += customName; }

std::int32_t Unit::CountSoldiers(bool livingOnly) {
    std::vector<Soldier*> soldiers;
    GetSoldiers(soldiers, !livingOnly);
    return static_cast<std::int32_t>(soldiers.size());
}
bool Unit::GetContact(const Combatant* object, ContactMemory* memory) {
    // Cleared first, so a time of 0 afterwards means that no memory was found.
    if (memory != nullptr) *memory = ContactMemory{};
    if (!isSquad_) return false;
    // A squad: the first team that knows it answers; otherwise the newest
    // of its teams' memories.
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
        ContactMemory entry;
        // A false answer can still fill entry with an older memory, which the test below compares
        // by time.
        if (team->GetContact(object, memory != nullptr ? &entry : nullptr)) {
            if (memory != nullptr) *memory = entry;
            return true;
        }
        if (memory != nullptr && entry.time != 0 && (memory->time == 0 || TimeIsAfter(entry.time, memory->time))) {
            *memory = entry;
        }
    }
    return false;
}

void Unit::SetFormationNode(FormationNode* node, bool count, Unit* after) {
    // The old node is left before the pointer changes. Setting the same node again skips the
    // removal but still calls AddUnit; null only detaches the unit.
    if (formationNode != nullptr && formationNode != node) formationNode->RemoveUnit(this);
    formationNode = node;
    if (node != nullptr) node->AddUnit(this, count, after);
}

bool Unit::IsOrContains(const Unit* unit) const { return unit == this; }

bool Unit::HasSoldier(const Soldier* /*soldier*/) const { return false; }

// Tries the unit's own vehicle, then the exact centre if asked for, then the ground point of the
// majority location. On false the exact path may leave a fallen man's position in out, while the
// other path leaves zero.
bool Unit::GetPosition(Vector3& out, bool exact) {
    Vehicle* ride = GetVehicleOf(nullptr);
    if (ride != nullptr && ride->BelongsToUnit(this, true)) {
        out = ride->position;
        return true;
    }
    if (exact) return GetCentre(out);
    // The majority location counts the fallen when nobody lives; a unit of
    // the fallen stands nowhere.
    if (CountSoldiers(true) == 0) {
        out = Vector3(0.0f, 0.0f, 0.0f);
        return false;
    }
    if (const MapLocation* location = GetMajorityLocation()) {
        location->GroundPoint(out, nullptr);
        return true;
    }
    // Soldiers placed on no location (no map yet) still stand somewhere.
    if (GetCentre(out)) return true;
    out = Vector3(0.0f, 0.0f, 0.0f);
    return false;
}

bool Unit::IsMoving() {
    if (!waypoints.empty()) return true;
    // The kind is validated before its row is looked up; a movement mode of 0 counts as standing
    // still.
    return IsOrderKind(currentOrder.kind) && GetOrderKindRow(currentOrder.kind).movementMode != 0;
}

MapLocation* Unit::GetMajorityLocation() {
    // A man with a crew-served weapon in his hands outweighs any number of
    // riflemen: where the weapon stands is where the unit is.
    constexpr std::int32_t kArmedWeight = 99;
    std::vector<Soldier*> soldiers;
    GetSoldiers(soldiers, false);
    // The fallen decide the location only when nobody lives.
    if (soldiers.empty()) GetSoldiers(soldiers, true);
    // Weights in the order the locations are first reached, so that a tie
    // goes to the first.
    std::vector<std::pair<MapLocation*, std::int32_t>> weights;
    for (Soldier* soldier : soldiers) {
        MapLocation* location = soldier->CachedLocation();
        if (location == nullptr) continue;
        // A gunner with a ready weapon in one location outweighs eight riflemen in another, 99 to
        // 8.
        const std::int32_t weight = soldier->ReadyWeapon() != nullptr ? kArmedWeight : 1;
        auto found = std::find_if(weights.begin(), weights.end(),
                                  [location](const auto& entry) { return entry.first == location; });
        if (found == weights.end()) {
            weights.emplace_back(location, weight);
        } else {
            found->second += weight;
        }
    }
    MapLocation* best = nullptr;
    std::int32_t most = 0;
    for (const auto& [location, weight] : weights) {
        // Strictly greater, so the location reached first keeps a tie. If no soldier has a
        // location the result stays null.
        if (weight > most) {
            best = location;
            most = weight;
        }
    }
    return best;
}

// In both cases out receives the vehicle field as it stands, even when only the order is pending;
// on false it is not written.
bool Unit::GetAssignedVehicle(bool orderFlag, Vehicle** out) {
    if (vehicleAssigned || (orderFlag && vehicleOrderPending)) {
        if (out != nullptr) *out = vehicle;
        return true;
    }
    return false;
}
