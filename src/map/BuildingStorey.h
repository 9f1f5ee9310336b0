#pragma once
// The records a building keeps per level: the interior cell grid, the four
// sides with their wall layout, balcony, exits, firing and opening cells and
// models, and the exits that lead out of a side.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/ModelNode.h"

// The 1 m interior cells of one level, margins included; the value of cell
// (x, y) is values[y + x * depth].
class BuildingCellGrid {
public:
    static constexpr std::uint8_t kOutside = 255;
    static constexpr std::uint8_t kBlocked = 254;  // wall or otherwise blocked
    static constexpr std::uint8_t kFloor = 1;      // also an exit's cell and the one outside it
    static constexpr std::uint8_t kFirstStrip = 2;  // 2 to 5: the strip beyond side 0 to 3
    static constexpr std::uint8_t kOpening = 30;    // a window, long window or hole

    // width x depth cells, all of the given value.
    BuildingCellGrid(std::int32_t width, std::int32_t depth, std::uint8_t value);
    // width x depth cells of the given values in memory order (read from a
    // record); values of another size leave every cell outside.
    BuildingCellGrid(std::int32_t width, std::int32_t depth, std::vector<std::uint8_t> values);

    std::int32_t Width() const { return width_; }
    std::int32_t Depth() const { return depth_; }
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < depth_; }
    // The value of a cell; kOutside for a cell off the grid.
    std::uint8_t At(std::int32_t x, std::int32_t y) const;
    // Cells off the grid are left alone.
    void Set(std::int32_t x, std::int32_t y, std::uint8_t value);
    // Floor, strips and openings are walkable; wall and outside are not.
    static bool IsWalkableValue(std::uint8_t value) { return value < kBlocked; }
    bool IsWalkable(std::int32_t x, std::int32_t y) const { return IsWalkableValue(At(x, y)); }

    const std::vector<std::uint8_t>& Values() const { return values_; }

private:
    std::int32_t width_;
    std::int32_t depth_;
    std::vector<std::uint8_t> values_;
};

// A passage of a side between an interior cell and an outside location (or
// a storey of another building).
struct BuildingExit {
    // 0, 1 and 2 doors (by the structure's entry setting), 3 a hole in the
    // wall, 4 blocked (opened as a hole when the side is breached).
    enum Kind : std::int32_t { kDoor = 0, kDoorSetting1 = 1, kDoorSetting2 = 2, kHole = 3, kBlockedExit = 4 };
    std::int32_t kind = kDoor;
    std::uint8_t cellX = 0;
    std::uint8_t cellY = 0;
    std::int32_t location = -1;  // index of the location it leads to

    // Kinds 0 and 3 let a mover through.
    bool IsOpenPassage() const { return kind == kDoor || kind == kHole; }
};

struct BuildingCellRef {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
};

struct BuildingSide {
    std::uint8_t sideIndex = 0;  // 0 to 3
    // The side's doorways stand open (breached, an open passage, or an
    // upper door with no balcony to lead to).
    bool open = false;
    std::int32_t layout = 0;   // row of kWallLayouts; 31 on the roof level
    std::int32_t balcony = 0;  // row of kBalconyTypes, 0 none
    std::vector<BuildingExit> exits;
    std::vector<BuildingCellRef> firingCells;   // walkable cells next to the openings
    std::vector<BuildingCellRef> openingCells;  // windows, holes, balcony or roof edge
    float sideExtra = 0.0f;  // damage the wall has taken
    // The side's models (the building's model assembly makes them; the side
    // owns them) and the named nodes of the facade (owned by its tree).
    std::unique_ptr<ModelNode> facadeModel;
    std::unique_ptr<ModelNode> rubbleWallModel;  // broken wall shown on top once the storeys above fell
    ModelNode* wallInteriorNode = nullptr;
    ModelNode* detailNode = nullptr;
    ModelNode* doorNode = nullptr;
    ModelNode* doorInteriorNode = nullptr;
    ModelNode* windowNode = nullptr;
    ModelNode* windowInteriorNode = nullptr;
    std::unique_ptr<ModelNode> balconyModel;
    std::unique_ptr<ModelNode> openingModels[5];  // one "detail-" model per layout part that has one

    // Deletes the side's models and clears every model and node pointer.
    void ClearModels();
};

struct BuildingStorey {
    std::unique_ptr<BuildingCellGrid> cells;
    // Side 0 runs from corner 0 to corner 1, side 1 from 1 to 2, side 2 from
    // 2 to 3 and side 3 from 3 to 0.
    BuildingSide sides[4];
    std::uint8_t occupied = 0;  // a soldier stands here this step
    std::uint8_t breached = 0;  // some side has the rubble-hole layout
    std::vector<std::uint16_t> rubbleIds;

    BuildingStorey();
};
