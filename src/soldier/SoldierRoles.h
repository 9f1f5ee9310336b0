#pragma once
// The soldiers' roles (kSoldierRoles): what a man is in his team and in a
// vehicle. Row 0 names no role; a soldier's kind gives him his row. The
// command level orders command succession and picks the leader of a team
// split from a squad; the crew class (above 0 for crew roles) decides crew
// rather than passenger places in vehicles.
#include <array>
#include <cstdint>

struct SoldierRole {
    std::int32_t id = 0;
    std::int32_t textIndex = 0;  // line of the role-name text
    std::int32_t commandLevel = 0;  // 0 to 4
    float careWeight = 0.0f;  // initiative to go and tend a casualty
    std::int32_t artillerySpotting = 0;
    bool artilleryControl = false;
    std::int32_t airSpotting = 0;
    bool airSupport = false;
    bool artilleryObservation = false;
    bool breaching = false;
    bool marksman = false;
    bool antitank = false;
    std::int32_t crewClass = 0;  // 0 not a vehicle crew role, 1 to 4 crew roles
    bool driver = false;
    bool loader = false;
    bool gunner = false;
    const char* name = "";
    const char* insignia = "";  // empty: the name stands on the role icon
};

constexpr std::int32_t kSoldierRoleCount = 30;
extern const std::array<SoldierRole, kSoldierRoleCount> kSoldierRoles;

// The row, or row 0 for an index outside the table.
const SoldierRole& GetSoldierRole(std::int32_t row);
