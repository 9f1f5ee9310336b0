#pragma once
// What stands between a soldier and a shot or a blast and may catch it: the
// cover of the ground at his own position (a wall, a ditch, rubble, brush:
// the map's cover value toward the direction it comes from) and the trees
// and bushes along its line. A round reaching a soldier asks the first; the
// fragments of a blast ask both. Each answers where it was caught and the
// effect code of the impact.
//
// The cover types are rows of kConcealmentClasses (map/ConcealmentClasses.h):
// a row's spread radius is how far (whole metres) cover of that kind
// reaches from the cells it stands on, and its effect code the impact's.
//
// Draws of the program's generator, in order: the cover test one uniform
// value, and one more for the impact point only when it stopped the shot
// and a point was asked for; the foliage test one per tree tried and those
// of each location's own ground cover test.
#include <cstdint>

class Segment;
class Soldier;
struct Vector3;

// Whether the cover at the soldier's position (for his posture) stops
// something on the flight segment, taken against the segment's horizontal
// direction. A larger round (a large calibre with a penetrating warhead) is
// stopped by a tenth less. With outPoint, a stop also tells where it struck:
// on the nearest cell of the same cover back along the line within the
// cover's reach, else a metre or two short of him; a segment with no
// horizontal direction (straight down) strikes at his feet. outCode (may be
// null) receives the cover's effect code then. Without the map's cover the
// value is 0 and nothing is stopped.
bool ShotBlockedByCover(bool largerRound, const Segment& flight, const Soldier& soldier, Vector3* outPoint,
                        std::int32_t* outCode);

// Whether the trees or ground cover along the segment stop it, walked in
// 2 m steps from its start: the standing trees of each location the walk
// enters, last to first, each tried with a chance of 0.65 (0.5 with
// lighterChance) and stopping it where it enters the trunk (effect code
// 95); then at every step the location's own ground cover at the point's
// height (easier to pass with lighterChance). The walk ends, not stopped,
// where it leaves the map; so does a segment starting off it.
bool FoliageStopsSegment(bool lighterChance, const Segment& segment, Vector3& outPoint, std::int32_t& outCode);
