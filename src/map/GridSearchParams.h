#pragma once
// What one grid route search is asked, and the heading word that its nodes
// carry so that a route's cost includes the mover's turns.
#include <cstdint>
#include <unordered_set>

// Cell keys (x << 15) | y held by other movers.
using CellKeySet = std::unordered_set<std::int32_t>;

struct GridSearchParams {
    // The window: cells with x0 <= x < x1 and y0 <= y < y1 are searched.
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    // When not 0, a random amount 0 to noise is added to every move.
    std::int32_t noise = 0;
    // The heading wanted on arrival, 0 to 31 in 32nds of a turn; -1 none.
    std::int32_t goalHeading = -1;
    std::int32_t goalKey = 0;
    // 0 on foot, 1 and 2 vehicles: the row of kMovementClasses.
    std::int32_t movementClass = 0;
    // 0 to 3: 4, 8, 16 or 32 move directions.
    std::int32_t neighbourhood = 1;
    // The distance in metres the mover keeps from cells a vehicle class
    // cannot enter; 0 none.
    std::int32_t clearance = 0;
    // Multiplies the octile distance of the estimate.
    std::int32_t heuristicWeight = 10;
    // Cells held by other movers, or null.
    const CellKeySet* avoid = nullptr;
};

// The heading word: bits 0-5 the heading in 32nds, bits 6-7 the turn sense,
// bits 8-15 the straight run since the last turn in unit moves.
enum TurnSense : std::int32_t {
    kTurnedClockwise = 0,
    kTurnedCounterClockwise = 1,  // a half turn counts as counter-clockwise
    kHeadingKnown = 2,            // a heading, but no turn made yet
    kHeadingFree = 3,             // turns cost nothing for the whole search
};

constexpr std::int32_t kLongestRun = 240;

constexpr std::uint16_t HeadingWordOf(std::int32_t heading, std::int32_t sense, std::int32_t run) {
    return static_cast<std::uint16_t>((heading & 63) | (sense & 3) << 6 | (run & 255) << 8);
}
constexpr std::int32_t HeadingOf(std::uint16_t word) { return word & 63; }
constexpr std::int32_t TurnSenseOf(std::uint16_t word) { return (word >> 6) & 3; }
// Read back capped at 240.
constexpr std::int32_t RunOf(std::uint16_t word) {
    const std::int32_t run = word >> 8;
    return run > kLongestRun ? kLongestRun : run;
}
