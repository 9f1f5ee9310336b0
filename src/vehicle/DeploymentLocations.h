#pragma once
// Where the automatic deployment puts units and vehicles: locations drawn
// from a set-up zone's 8 m cells, or the free cell nearest a unit's
// headquarters. The draws come from the program's one generator (an index
// below n is the integer part of u x n).
#include <cstdint>

#include "platform/Vector3.h"
#include "map/IntPairSet.h"

class FormationNode;
struct MapLocation;
struct MapZone;
class Unit;
class Vehicle;

// The location of zone cell (x, y), at (8x + 1, 8y + 1) m, and its ground
// point; where a building stands on that point, a random storey of it.
// Null without a battle map.
MapLocation* ZoneCellLocation(const std::pair<std::int32_t, std::int32_t>& cell, Vector3& point);

// A random location of the zone that the unit's first team may stand on, or
// with no unit that the vehicle may, or with neither any; cells that fail
// are struck off until none is left (null). cellOut, when given, takes the
// cell drawn.
MapLocation* PickZoneLocation(const MapZone& zone, Unit* unit, Vehicle* vehicle, Vector3& point,
                              std::pair<std::int32_t, std::int32_t>* cellOut = nullptr);

// The free cell whose point lies nearest the headquarters' leader beyond
// the spacing of the node's echelon (12 m up to a company, 50 m for a
// battalion, 150 m above), first in set order on a tie; without a
// headquarters the first cell the unit's first team may stand on. Null when
// no free cell will do. cellOut takes the cell chosen.
MapLocation* PickLocationNearHeadquarters(const IntPairSet& freeCells, Unit* unit, Unit* headquarters,
                                          const FormationNode* node, Vector3& point,
                                          std::pair<std::int32_t, std::int32_t>* cellOut = nullptr);

// The spacing of a node's echelon class (12, 50 or 150 m; 12 without a node).
float HeadquartersSpacing(const FormationNode* node);
