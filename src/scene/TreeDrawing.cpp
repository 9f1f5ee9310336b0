#include "scene/TreeDrawing.h"

#include "gfx/Camera.h"
#include "map/BattleQueries.h"
#include "map/MapObjectQuadTree.h"
#include "scene/Tree.h"

TreeDrawContext gTreeDrawContext;

TreeDrawInputs TreeDrawInputsOf(const Tree& tree, const Vector3& eye) {
    TreeDrawInputs in;
    in.distance = (tree.position - eye).Length();
    in.distanceClass = tree.distanceClass;
    in.drawDistance = tree.drawDistance;
    // A tree's own shadow limit is where it turns into its impostor.
    in.shadowLimit = tree.impostorDistance;
    in.fallen = tree.fallProgress >= 1.0f;
    in.hasModel = tree.model.currentModel != nullptr;
    return in;
}

std::vector<std::pair<Tree*, float>> TreesToDraw(BattleMap& map, std::int32_t pass) {
    std::vector<std::pair<Tree*, float>> drawn;
    Camera* camera = WorldObject::ActiveCamera();
    if (map.objectTree == nullptr || camera == nullptr) return drawn;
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
                if (!TreeIsDrawn(TreeDrawInputsOf(*tree, camera->eye), settings, &effective)) continue;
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
    Camera* camera = WorldObject::ActiveCamera();
    gTreeDrawContext.pass.depthPass = pass == 1;
    gTreeDrawContext.pass.zoom = ZoomScaledDistance(1.0f);
    gTreeDrawContext.eye = camera != nullptr ? camera->eye : Vector3(0.0f, 0.0f, 0.0f);
    for (const auto& [tree, distance] : trees) {
        gTreeDrawContext.effectiveDistance = distance;
        tree->Draw(1.0f);
    }
}
