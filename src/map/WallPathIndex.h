#pragma once
// The map's wall pieces filed by their place across the ground in squares,
// for the rounds' wall test: a round's step asks every piece in list order,
// and a piece far from the path (WallSegment::FarFromPath) only takes its
// draws and misses. The index names the pieces whose place lies in the
// squares the path's reach box (WallSegment::PathReach) overlaps, in list
// order, and counts the standing pieces before each list position, so the
// draws of the pieces between two named ones are skipped together: the
// answers and the generator's state are those of asking every piece.
//
// The index holds the places and the fallen flags as they were when it was
// built. It is built again once a piece is made or given new bounds
// (WallSegment::BoundsChanges), a piece falls or stands again through
// Destroy or ApplyWallState (WallSegment::StateChanges), or the list has
// another length or place.
#include <cstddef>
#include <cstdint>
#include <vector>

class WallSegment;

class WallPathIndex {
public:
    // The side of a square in metres.
    static constexpr float kSquare = 16.0f;

    // The index of these walls, built again when they changed since it was
    // last asked.
    static const WallPathIndex& For(const std::vector<WallSegment*>& walls);

    void Build(const std::vector<WallSegment*>& walls);
    bool Matches(const std::vector<WallSegment*>& walls) const;
    // The list positions, ascending and each once, of the pieces whose place
    // may lie in the box [x0, x1] x [y0, y1]: every piece whose place does is
    // named. False (out emptied) when the box cannot be answered (not
    // finite, or over more than four squares a piece): every piece must
    // then be asked.
    bool Candidates(float x0, float x1, float y0, float y1, std::vector<std::uint32_t>& out) const;
    // The standing (not destroyed) pieces among list positions [0, i).
    std::uint32_t StandingBefore(std::size_t i) const { return standingBefore_[i]; }
    std::size_t Size() const { return count_; }

private:
    const void* data_ = nullptr;
    std::size_t count_ = 0;
    std::uint64_t boundsChanges_ = 0;
    std::uint64_t stateChanges_ = 0;
    bool built_ = false;
    float x0_ = 0.0f, y0_ = 0.0f;
    std::int64_t columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> squareStart_;  // columns x rows + 1, row by row
    std::vector<std::uint32_t> filed_;        // list positions by square, ascending in each
    std::vector<std::uint32_t> always_;       // places not finite: named for every box
    std::vector<std::uint32_t> standingBefore_;
};
