#include "scene/TreeDrawing.h"

#include <algorithm>

#include "app/Preferences.h"
#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "map/BattleQueries.h"
#include "map/MapObjectQuadTree.h"
#include "platform/Environment.h"
#include "scene/Tree.h"

TreeDrawContext gTreeDrawContext;

namespace {

// Distances are the main camera's: in the shadow depth pass the active
// camera is the light's, far out toward the sun, but the trees that cast
// shadows are those near the player's eye.
const Camera* EyeCamera() {
    const Camera* applied = gEnvironment != nullptr ? gEnvironment->AppliedCamera() : nullptr;
    return applied != nullptr ? applied : WorldObject::ActiveCamera();
}

}  // namespace

TreeDrawInputs TreeDrawInputsOf(const Tree& tree, const Vector3& eye) {
    TreeDrawInputs in;
    in.distance = (tree.position - eye).Length();
    in.distanceClass = tree.distanceClass;
    in.drawDistance = tree.drawDistance;
    // A tree's own shadow limit is where it turns into its impostor; a tree
    // without one is drawn whatever its distance, and cuts itself off.
    in.shadowLimit = tree.impostorDistance;
    in.castsShadow = tree.impostor != nullptr;
    in.fallen = tree.fallProgress >= 1.0f;
    // A tree without leaves (no twig meshes, or no model at all) is left out.
    in.hasModel = tree.model.currentModel != nullptr && !tree.leaves.empty();
    return in;
}

std::vector<std::pair<Tree*, float>> TreesToDraw(BattleMap& map, std::int32_t pass) {
    std::vector<std::pair<Tree*, float>> drawn;
    Camera* camera = WorldObject::ActiveCamera();
    const Camera* eyeCamera = EyeCamera();
    if (map.objectTree == nullptr || camera == nullptr || eyeCamera == nullptr) return drawn;
    MapObjectQuadTree::LeafList inside, partial;
    if (!map.objectTree->CollectVisible(inside, partial)) return drawn;
    TreeDrawPass settings;
    settings.depthPass = pass == 1;
    settings.zoom = ZoomScaledDistance(1.0f);
    for (const MapObjectQuadTree::LeafList* list : {&inside, &partial}) {
        const bool test = list == &partial;
        for (const MapObjectQuadTree* leaf : *list) {
            // The object tree holds the map's trees only.
            for (WorldObject* object : leaf->objects) {
                Tree* tree = static_cast<Tree*>(object);
                float effective = 0.0f;
                if (!TreeIsDrawn(TreeDrawInputsOf(*tree, eyeCamera->eye), settings, &effective)) continue;
                if (test && !MapObjectShown(*tree, *camera)) continue;
                drawn.emplace_back(tree, effective);
            }
        }
    }
    return drawn;
}

void DrawMapTrees(BattleMap& map, std::int32_t pass) {
    const std::vector<std::pair<Tree*, float>> trees = TreesToDraw(map, pass);
    if (trees.empty()) return;
    const Camera* eyeCamera = EyeCamera();
    TreeDrawContext& context = gTreeDrawContext;
    const bool depthPass = pass == 1;
    context.pass.depthPass = depthPass;
    context.pass.zoom = ZoomScaledDistance(1.0f);
    context.eye = eyeCamera != nullptr ? eyeCamera->eye : Vector3(0.0f, 0.0f, 0.0f);
    context.nearDistance = depthPass ? kTreeNearDistanceDepthPass : kTreeNearDistance;
    context.wind = gBattle != nullptr && gBattle->wind.IsInitialised() ? &gBattle->wind : nullptr;
    context.foliageOff = gBattle != nullptr && !gBattle->PlayerPreferences().foliage;
    const float cap = context.pass.ShadowDistance();
    for (const auto& [tree, distance] : trees) {
        context.effectiveDistance = distance;
        context.impostorDistance = std::min(tree->impostorDistance, cap);
        // Only the final pass has a transparent pass after it.
        context.transparentTarget = pass == 0;
        tree->Draw(1.0f);
    }
}
