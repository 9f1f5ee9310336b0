#pragma once
// The ground animated figures stand on, as the figure code asks it: the
// height under a point and the first place a short segment meets the
// ground. The battle map's terrain answers it (map/TerrainFigureGround.h);
// every model load of a figure points gFigureTerrain at the ground of its
// battle, and tests put a ground of their own there.
#include "platform/Vector3.h"

class FigureGround {
public:
    virtual ~FigureGround() = default;
    // The ground height at (x, y) by the terrain's one sampling rule.
    virtual float GroundHeight(float x, float y) const = 0;
    // The first point where the segment from..to meets the ground, scanning
    // the cells under it; false when it meets none.
    virtual bool FirstGroundHit(const Vector3& from, const Vector3& to, Vector3& hit) const = 0;
};

// The ground of the battle's figures; null without a battle (figures then
// stand on level ground at height 0).
extern FigureGround* gFigureTerrain;
