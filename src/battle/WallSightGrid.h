#pragma once
// The map's walls filed by their bounds in squares, for the sight lines of
// the simulation step (spotting and aiming ask the walls of every line).
// While a step's scope is open, Battle::WallSightFactor tests only the walls
// whose squares the line crosses, in list order, and so multiplies the same
// factors in the same order as the walk over every wall: a wall is filed
// with a margin far beyond the rounding of the line's distance test, and a
// wall the grid cannot file (bounds not finite or too large) is offered to
// every line.
//
// The grid is checked against the walls once a step (every wall and its
// bounds) and built again when they differ; within the step a wall made or
// given new bounds (WallSegment::BoundsChanges) or a list of another length
// or place ends its use. A wall's fall only changes its flags, which the
// factor reads from the wall itself.
#include <cstddef>
#include <cstdint>
#include <vector>

class Battle;
class Segment;
class WallSegment;

class WallSightGrid {
public:
    // The side of a square in metres.
    static constexpr float kSquare = 32.0f;

    // Files the walls as they stand.
    void Build(const std::vector<WallSegment*>& walls);
    // Built from these very walls and bounds (and no wall's bounds were set
    // since).
    bool Matches(const std::vector<WallSegment*>& walls) const;
    // The same list, and no wall's bounds set since it was checked or built.
    bool Serves(const std::vector<WallSegment*>& walls) const;
    // The indices, ascending and each once, of the walls whose bounds may
    // meet the segment; false (out emptied) when every wall must be tested.
    bool Candidates(const Segment& segment, std::vector<std::uint32_t>& out) const;

    // Opens the grid of the battle for its step: checks it against the
    // map's walls (building it again when they differ) and lets the sight
    // factor use it until the scope closes.
    class StepScope {
    public:
        explicit StepScope(Battle& battle);
        ~StepScope();
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        WallSightGrid* grid_ = nullptr;
    };
    bool Open() const { return open_; }

private:
    struct Filing {
        const WallSegment* wall;
        float x, y, z, radius;
    };
    std::vector<Filing> walls_;            // as filed, in list order
    std::vector<std::uint32_t> start_;     // per square, into indices_
    std::vector<std::uint32_t> indices_;   // per square, ascending
    std::vector<std::uint32_t> always_;    // ascending
    const WallSegment* const* data_ = nullptr;
    std::uint64_t changes_ = 0;
    float originX_ = 0.0f, originY_ = 0.0f;
    std::int32_t columns_ = 0, rows_ = 0;
    bool open_ = false;
};
