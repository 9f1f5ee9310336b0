#pragma once
// The ground cover's kinds (grass, flowers, rocks, brush, grain, reeds,
// rubble, poppies: a billboard texture, how far it is drawn, its size and
// how much the wind moves it) and the sets a terrain type names: up to seven
// kinds, each with its share of the spots of a cell. The drawing draws a
// kind for a spot by comparing a number below 1 with the set's running sums
// of its shares, which PrepareGroundCoverSets works out once per run.
#include <cstdint>

struct GroundCoverKindRow {
    const char* texture;  // empty for row 0
    std::uint8_t thinned;  // drawn at a quarter of its distance unless the spot is kept
    float distance;        // metres
    float minSize;         // the quad's height, metres
    float maxSize;
    float width;
    float wind;
};

struct GroundCoverPair {
    std::int32_t kind;  // 0 ends the list
    float share;
};

struct GroundCoverSetRow {
    GroundCoverPair pairs[7];
    std::uint8_t flagged;  // the rougher, rock-strewn covers
};

constexpr std::int32_t kGroundCoverKindCount = 20;
constexpr std::int32_t kGroundCoverSetCount = 17;
extern const GroundCoverKindRow kGroundCoverKinds[kGroundCoverKindCount];
extern const GroundCoverSetRow kGroundCoverSets[kGroundCoverSetCount];

constexpr bool IsGroundCoverSet(std::int32_t s) { return s >= 0 && s < kGroundCoverSetCount; }

// Works out every set's running sums of its shares; later calls change
// nothing, so the sums are never summed twice.
void PrepareGroundCoverSets();
// The seven running sums of set s (all 0 for a set outside the table or
// before PrepareGroundCoverSets); a set's total is its last sum.
const float* GroundCoverSums(std::int32_t s);
// The set's total share (the last running sum).
float GroundCoverTotal(std::int32_t s);
// The kind a spot number u (0 <= u < total) draws from set s: the first
// pair whose running sum exceeds u, else the seventh.
std::int32_t GroundCoverKindFor(std::int32_t s, float u);
// Back to the state before the first attach (tests).
void ResetGroundCoverSets();
