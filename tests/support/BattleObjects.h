#pragma once
// Objects put into the battle in play, as tests set them up: a team, a
// soldier (in the team when one is given) and a vehicle in the battle's
// lists. The battle's lists own them.
#include <cstdint>

#include "platform/Vector3.h"

class Battle;
class Soldier;
class Team;
class Vehicle;

Team* AddActiveTeam(std::int32_t side);
// Joins the team when one is given.
Soldier* AddActiveSoldier(std::int32_t side, const Vector3& at, Team* team = nullptr);
// A vehicle of no type (no parts, no model, unsized).
Vehicle* AddBattleVehicle(Battle& battle, std::int32_t side, const Vector3& at);
// A vehicle of the type row as a battle builds one (no crew team, intact),
// placed at the point and sized.
Vehicle* AddTypedVehicle(std::int32_t side, std::int32_t typeRow, const Vector3& at);
// Gives the vehicle a main gun bearing as a crew does (the position that
// controls the hull holds a manned turn task of kind 0 on the hull), or with
// aiming false takes it away. A vehicle without positions, mounts or a
// commanding unit gets one each; the gunner is a new soldier of its side.
void SetMainGunBearing(Vehicle& vehicle, bool aiming, float bearing = 0.0f);
