#pragma once
// The heightfield ground of a battle: a regular grid of height samples over a
// rectangle of blocks of 16 x 16 cells, the south-west corner at the origin;
// sample (i, j) stands at (i x cell, j x cell).
//
// Ground height everywhere follows one rule (HeightAt): cell indices are
// truncated toward zero and each cell is split along its diagonal from
// (i, j) to (i + 1, j + 1); the height is interpolated on the triangle that
// holds the point. Without a border ring, sample indices are first clamped
// into the grid; an index outside the grid reads the grid's outside value.
//
// This holds the grid and the sizes; drawing data, patches and the map
// section format join it with the battle map.
#include <cstdint>

#include "gfx/Vector3.h"
#include "map/HeightGrid.h"

class Terrain {
public:
    static constexpr std::int32_t kCellsPerBlock = 16;
    static constexpr float kSmallestCell = 0.001f;

    // Width and height in metres (16 x blocks x cell).
    float width = 0.0f;
    float height = 0.0f;
    // 16 x blocks + 1 samples along x and y.
    std::int32_t samplesX = 0;
    std::int32_t samplesY = 0;
    std::int32_t blocksX = 1;
    std::int32_t blocksY = 1;
    // Width of a ring of flat blocks around the map; 0 on battle maps, where
    // lookups clamp into the grid instead.
    std::int32_t borderBlocks = 0;
    std::int32_t sampleCount = 0;
    // Ground texture layers.
    std::int32_t layerCount = 0;
    float cell = 1.0f;
    float invCell = 1.0f;
    float blockSize = 16.0f;
    HeightGrid grid;

    // blocks of at least 1, a cell of at least 0.001 m; the initial grid is
    // copied when its size matches the samples, else the grid is zeroed.
    Terrain(std::int32_t blocksAcross, std::int32_t blocksUp, std::int32_t border, float cellSize,
            const HeightGrid* initial);
    virtual ~Terrain();
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // width, height, samplesX, samplesY, sampleCount from the block counts.
    void SetSizes();

    // The sample at (i, j) as the height rule reads it (clamped without a
    // border, then the outside value outside the grid).
    float Sample(std::int32_t i, std::int32_t j) const;
    // The ground height at (x, y).
    float HeightAt(float x, float y) const;
    // Sets the point's z to the ground height at its x, y.
    void PlaceOnGround(Vector3& point) const { point.z = HeightAt(point.x, point.y); }
    // 0 <= x < width and 0 <= y < height.
    bool Inside(float x, float y) const { return x >= 0.0f && x < width && y >= 0.0f && y < height; }
};
