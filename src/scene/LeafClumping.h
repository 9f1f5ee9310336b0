#pragma once
// A tree's leaves gather into clumps: in each pass every leaf point, taken in
// list order, moves a step toward the points around it that lie nearer than
// the push distance (seeing the moves made before it in the pass). The sum
// of the unit vectors toward those neighbours gives the direction; points
// closer than a hair count as the same point and do not pull.
//
// Every tree of a map grows its leaves this way, so a large map does it for
// tens of thousands of trees: the pairs are taken four at a time, each lane
// with the very operations of a plain pass over all pairs (every one
// correctly rounded, so lane and single results agree), and the pulls found
// are summed one by one in list order. The points end where that plain pass
// leaves them, bit for bit.
#include <vector>

#include "platform/Vector3.h"

void ClumpLeafPoints(std::vector<Vector3>& points, float push, float step, int passes);
