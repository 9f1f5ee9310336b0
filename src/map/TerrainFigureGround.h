#pragma once
// A terrain as the ground animated figures stand on: heights by the
// terrain's sampling rule, first hits by its scan of the cells under a
// segment.
#include "gfx/Segment.h"
#include "map/Terrain.h"
#include "model/FigureGround.h"

class TerrainFigureGround final : public FigureGround {
public:
    explicit TerrainFigureGround(const Terrain& terrain) : terrain_(terrain) {}

    float GroundHeight(float x, float y) const override { return terrain_.HeightAt(x, y); }
    bool FirstGroundHit(const Vector3& from, const Vector3& to, Vector3& hit) const override {
        return terrain_.IntersectSegmentCells(Segment(from, to - from), hit);
    }

private:
    const Terrain& terrain_;
};
