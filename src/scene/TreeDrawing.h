#pragma once
// The map's tree drawing: the trees of the object tree's leaves that the
// active camera sees, weighed by TreeIsDrawn (map/BattleMap.h), each drawn
// with the context its draw reads. The battle map calls it through its tree
// hook, which the tree code installs.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Vector3.h"
#include "map/BattleMap.h"

class Tree;

// What a tree's draw reads, set before each one.
struct TreeDrawContext {
    TreeDrawPass pass;
    Vector3 eye{0.0f, 0.0f, 0.0f};
    float effectiveDistance = 0.0f;
};
extern TreeDrawContext gTreeDrawContext;

// The inputs of the tree drawing's rule for one tree seen from eye.
TreeDrawInputs TreeDrawInputsOf(const Tree& tree, const Vector3& eye);

// The trees the pass draws (pass mode 1 the shadow depth pass), in leaf
// order, each with its effective distance; empty without an object tree or
// a camera.
std::vector<std::pair<Tree*, float>> TreesToDraw(BattleMap& map, std::int32_t pass);
// Draws them (the map's tree hook).
void DrawMapTrees(BattleMap& map, std::int32_t pass);
