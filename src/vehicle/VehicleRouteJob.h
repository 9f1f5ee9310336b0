#pragma once
// The vehicle's route planning helpers that stand apart from the vehicle.
#include <cstdint>
#include <vector>

struct MapCell;
struct Waypoint;

// Keeps every stride-th location of a location route for the grid legs,
// and always the last: from index 0 the index jumps to min(count - 1,
// stride + i + k) (k 0 before the first kept entry, 1 after it); every index
// reached below the last stays, and so does the last. Entry 0 (where the
// vehicle stands) never stays when there are two or more. Nothing changes
// for a stride below 1.
void ThinLocationRoute(std::int32_t stride, std::vector<std::int32_t>& route);

// The bearing from (ax, ay) to (bx, by) in [0, 2 pi); 0 when they coincide.
float BearingBetween(float ax, float ay, float bx, float by);
// An angle into (-pi, pi].
float WrapTurn(float angle);
// A cell a vehicle of the movement class can stand on: not within 1 or 2 m
// of an obstacle, and not too dear to enter. No cell is not standable.
bool StandableCell(const MapCell* cell, std::int32_t movementClass);
// A waypoint whose order kind drives in reverse.
bool IsReverseWaypoint(const Waypoint& waypoint);
