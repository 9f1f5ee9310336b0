#pragma once
// The falling pieces of a building's collapse: one list per side, and the
// game time up to which they have fallen. The pieces themselves are the
// combat effects' objects (each a wall model tumbling down); the building
// only advances and draws them through this interface while its rubble is
// drawn, and lets the record go once none is still falling.
#include <cstdint>
#include <memory>
#include <vector>

class CollapsePiece {
public:
    virtual ~CollapsePiece() = default;
    // Still falling (an inactive piece is neither advanced nor drawn).
    virtual bool IsActive() const = 0;
    // Moves the piece on from one game time to a later one (ms).
    virtual void Advance(std::uint32_t fromMs, std::uint32_t toMs) = 0;
    virtual void Draw() = 0;
};

struct BuildingCollapse {
    std::uint32_t time = 0;  // game time the pieces have been advanced to
    std::vector<std::unique_ptr<CollapsePiece>> sides[4];
};
