#pragma once
// The broad phase of the collision step (model/WorldObjectMotion.h): the
// entries of a candidate list filed by their bounding spheres in squares of
// a uniform grid, so that a mover's sphere is tested only against the
// entries whose squares it overlaps.
//
// The step must find exactly the contacts, and in the order, of its test of
// every entry, so the grid only ever leaves out an entry whose sphere cannot
// meet the mover's: each sphere is filed with a margin far beyond the
// rounding of the sphere test, and an entry the grid cannot file (a sphere
// not yet sized, larger than a square's reach, negative or not finite) is
// offered to every mover. The indices come back in list order, so the
// contacts are tested in the order the whole list would give.
//
// A square is found in a table over the filed squares' extent where that is
// at most a few dozen squares per entry, else by its hashed key; either way
// an asked sphere costs a look-up per square it overlaps.
//
// The grid holds the spheres as they were when it was built: the step builds
// it again after a contact handler has run, since a handler may change the
// world. Fine tests (WorldObject::CollidesWith) must not move other objects.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Sphere;
class WorldObject;

class ContactGrid {
public:
    // Files every entry of the list by its bounds (a list of at most 2^32 entries).
    void Build(std::span<WorldObject* const> list);
    // The indices, ascending and each once, of the entries whose spheres may
    // meet the given one. False, with out emptied, for a sphere the grid
    // cannot answer (unsized, too large, negative or not finite), and for
    // every sphere while most entries could not be filed: every entry must
    // then be tested.
    bool Candidates(const Sphere& sphere, std::vector<std::uint32_t>& out) const;
    // False while most entries could not be filed: the grid then saves nothing.
    bool Useful() const { return 2 * always_.size() <= entries_; }
    // The list's spheres are still those the grid was built from (centre
    // and radius equal, the same length): building it again would file
    // every entry as it stands. A sphere that is not a number never matches.
    bool StillFiles(std::span<WorldObject* const> list) const;

    // The side of a square in metres.
    static constexpr float kSquare = 16.0f;

private:
    struct Filed {
        std::uint64_t square;
        std::uint32_t index;
    };
    struct Filing {
        float x, y, radius;
    };
    // A square that holds entries: its run filed_[begin, end).
    struct Run {
        std::uint64_t square;
        std::uint32_t begin, end;  // end 0: a free slot
    };
    static std::size_t SlotOf(std::uint64_t square, std::size_t mask) {
        return static_cast<std::size_t>((square * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    const Run* FindRun(std::uint64_t square) const;

    std::vector<Filed> filed_;           // ordered by square, then index
    std::vector<Run> runs_;              // open addressing on the square, a power of two long
    // Where the filed squares lie close enough together, a table of them
    // over their extent: per square 0, or 1 + the slot of its run. Only the
    // squares set by the last Build are not 0.
    bool dense_ = false;
    std::int64_t denseX0_ = 0, denseY0_ = 0, denseX1_ = -1, denseY1_ = -1;
    std::vector<std::uint32_t> cells_;
    std::vector<std::uint32_t> usedCells_;
    std::vector<std::uint32_t> always_;  // ascending
    std::vector<Filing> spheres_;        // as built, in list order
    std::size_t entries_ = 0;
};
