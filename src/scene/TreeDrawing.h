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
class TreeOutput;
class WindField;

// What a tree's draw reads, set before each one.
struct TreeDrawContext {
    TreeDrawPass pass;
    // The eye of the camera applied last (the main camera's, also in the
    // shadow depth pass).
    Vector3 eye{0.0f, 0.0f, 0.0f};
    // D: the eye distance, stretched beyond 100 m by the tree's distance
    // class, times the battle's zoom.
    float effectiveDistance = 0.0f;
    // N: 30 m, 10 m in the shadow depth pass.
    float nearDistance = 30.0f;
    // I: the smaller of the tree's impostor distance and 200 m (80 m in the
    // shadow depth pass).
    float impostorDistance = 200.0f;
    // The battle's wind, or none (leaves then stand still).
    const WindField* wind = nullptr;
    // Whether fading leaves go to the frame's transparent queue (the final
    // pass); cleared after every tree drawn.
    bool transparentTarget = false;
    // The player's foliage option off: no leaves and no impostors.
    bool foliageOff = false;
    // Where the draw goes; the GL form when null (tests put a recorder here).
    TreeOutput* output = nullptr;
};
extern TreeDrawContext gTreeDrawContext;

// Distances of the context for a tree drawn in the pass.
constexpr float kTreeNearDistance = 30.0f;
constexpr float kTreeNearDistanceDepthPass = 10.0f;

// The inputs of the tree drawing's rule for one tree seen from eye.
TreeDrawInputs TreeDrawInputsOf(const Tree& tree, const Vector3& eye);

// The trees the pass draws (pass mode 1 the shadow depth pass), in leaf
// order, each with its effective distance; empty without an object tree or
// a camera. Distances are measured from the eye of the camera applied last,
// visibility against the active camera (the light's in the depth pass).
std::vector<std::pair<Tree*, float>> TreesToDraw(BattleMap& map, std::int32_t pass);
// Draws them (the map's tree hook), each with its context: the battle's
// wind and the player's foliage option when a battle runs.
void DrawMapTrees(BattleMap& map, std::int32_t pass);
