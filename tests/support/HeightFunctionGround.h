#pragma once
// A figure ground given by a height function, for tests that walk figures
// without a terrain: a segment meets it where it crosses the surface
// (sampled every centimetre, then refined by halving).
#include <functional>

#include "model/FigureGround.h"

class HeightFunctionGround final : public FigureGround {
public:
    std::function<float(float, float)> height = [](float, float) { return 0.0f; };

    float GroundHeight(float x, float y) const override { return height(x, y); }
    bool FirstGroundHit(const Vector3& from, const Vector3& to, Vector3& hit) const override;
};
