#pragma once
// What a camera that keeps above the ground asks of it: the ground height at
// a point and the spacing of the height samples. The battle map's terrain
// answers it.
class GroundHeightQuery {
public:
    // The ground height at (x, y).
    virtual float GroundHeightAt(float x, float y) const = 0;
    // The distance between neighbouring height samples, in metres.
    virtual float GroundSampleSpacing() const = 0;

protected:
    ~GroundHeightQuery() = default;
};
