#pragma once
// How far along its simplification a tree is drawn from where the eye
// stands: the distances of its direction (a neighbour in front brings them
// nearer), where its leaves begin to thin and where they have thinned to
// the impostor's, the width of the fade of single leaves, and how large the
// leaves are drawn. Tree::Draw reads them; they depend only on the tree and
// its draw context.
#include <cstddef>
#include <cstdint>

struct TreeDrawContext;
class Tree;

// Eye distances below this use the tree's unreduced distances.
constexpr float kTreeNearAngleDistance = 16.5f;
// Direction sectors of 9 degrees round the tree.
constexpr std::int32_t kTreeDirectionSectors = 40;

// The sector (0 .. 39) of a bearing in 0 .. 2 pi; a bearing of 2 pi itself
// (which the float sum of a small negative angle and 2 pi gives) is the
// last sector, and anything beyond the range is held to it.
std::int32_t TreeDirectionSector(float bearing);
// The bearing of the vector (dx, dy), moved into 0 .. 2 pi.
float TreeBearing(float dx, float dy);

// The number of leaves a tree of leafCount leaves draws at its fall
// progress: none left from 62.5 % of the fall on.
std::int32_t TreeLeavesDrawn(std::size_t leafCount, float fallProgress);

struct TreeDrawLevels {
    float e = 1.0f;  // the direction's share of the distances
    float f = 0.0f;  // leaves start to thin
    float g = 0.0f;  // leaves have thinned to the impostor's
    float h = 0.0f;  // single leaves start to fade out
    bool thin = false;
    float fade = 0.1f;
    float m = 0.0f;  // how far from f to g
    float t = 0.0f;  // how far from the near to the impostor distance
    float leafSize = 0.0f;  // the size thinned leaves are drawn at

    // For the tree under its context (its distance D, near distance N and
    // impostor distance I, and the bearing from the context's eye).
    static TreeDrawLevels For(const Tree& tree, const TreeDrawContext& context);
};
