// The small questions the battle asks a team about itself: where it faces
// and stands, the kit flags its command links read, and how good a spotter
// for artillery or aircraft it has. (The status row's answers are with the
// status machine, unit/TeamStatusMachine.cpp.)
#include <algorithm>
#include <array>
#include <cstdint>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Nationalities.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

float Team::GetFacing() {
    if (const Weapon* heavy = GetFirstReadyWeapon(); heavy != nullptr && heavy->IsDeployed()) {
        if (const WeaponMount* mount = heavy->GetMount()) return mount->Heading(true);
    }
    return Unit::GetFacing();
}

bool Team::GetOrderFacing(float& out, bool coverArc, bool fromWaypoint) {
    const bool has = squad != nullptr ? squad->GetOrderFacing(out, coverArc, fromWaypoint)
                                      : Unit::GetOrderFacing(out, coverArc, fromWaypoint);
    if (has) endFacing = out;
    return has;
}

bool Team::GetCentre(Vector3& out) {
    if (members.empty()) {
        out = Vector3(0.0f, 0.0f, 0.0f);
        return false;
    }
    return Unit::GetCentre(out);
}

void Team::GetMemberFlags(std::array<std::uint8_t, 4>& out) {
    Unit::GetMemberFlags(out);
    const Vehicle* ride = GetVehicleOf(nullptr);
    if (ride == nullptr) return;
    std::array<std::uint8_t, 4> its{};
    ride->GearFlags(its);
    // The members' rules: flag 1 clears flag 2 for good.
    out[0] = out[0] != 0 || its[0] != 0 ? 1 : 0;
    out[1] = (out[1] != 0 || its[1] != 0) && out[0] == 0 ? 1 : 0;
    out[2] = out[2] != 0 || its[2] != 0 ? 1 : 0;
    out[3] = out[3] != 0 || its[3] != 0 ? 1 : 0;
}

std::int32_t Team::GetSpotterSkill(bool air, std::int32_t* experience, std::int32_t* communications) {
    if (experience != nullptr) *experience = 0;
    if (communications != nullptr) *communications = 0;
    std::int32_t best = 0;
    for (const Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        const SoldierRole& role = GetSoldierRole(member->Role());
        const std::int32_t value = air ? role.airSpotting : role.artillerySpotting;
        if (value > best) {
            best = value;
            if (experience != nullptr) *experience = member->experience;
        }
        if (communications != nullptr) *communications = std::max(*communications, member->CommunicationsLevel());
    }
    if (communications != nullptr) {
        if (const Vehicle* ride = GetVehicleOf(nullptr)) *communications = std::max(*communications, ride->CommsLevel());
    }
    const std::int32_t nation = identity.nation;
    const std::int32_t adjustment = IsNationRow(nation) ? kNations[nation].spottingAdjustment : 0;
    return best + adjustment;
}
