// The terrain's culling and level-of-detail pass over its patch tree.
#include <algorithm>

#include "gfx/Camera.h"
#include "map/Terrain.h"
#include "map/TerrainNode.h"
#include "map/TerrainPatch.h"

bool PatchMapOrder::operator()(const TerrainPatch* a, const TerrainPatch* b) const {
    if (a->row != b->row) return a->row < b->row;
    return a->col < b->col;
}

bool Terrain::CullPatches(const Camera& camera, float shadowRangeSquared) {
    if (root == nullptr) return false;
    const bool same = viewCacheInvalid == 0 && view.Matches(camera);
    if (same) return false;
    decalLevelSet.clear();
    root->Cull(TerrainView{camera, shadowRangeSquared});
    PropagateDecalLevels();
    view.Take(camera);
    viewCacheInvalid = 0;
    return true;
}

void Terrain::PropagateDecalLevels() {
    while (!decalLevelSet.empty()) {
        TerrainPatch* p = *decalLevelSet.begin();
        decalLevelSet.erase(decalLevelSet.begin());
        const std::int32_t b =
            std::min(p->level, static_cast<std::int32_t>(std::min<std::uint32_t>(p->decalLevel, 4)));
        if (b < 1) continue;
        const std::int32_t steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : steps) {
            TerrainPatch* n = PatchAt(p->col + step[0], p->row + step[1]);
            if (n == nullptr || n->singleQuad != 0 || n->level >= b) continue;
            n->level = b;
            if (n->visible != 0 && n->decalLevel != 0) decalLevelSet.insert(n);
        }
    }
}

void Terrain::DrawPatchTree() {
    for (TerrainPatch* patch : patches) {
        if (patch != nullptr) patch->drawn = 0;
    }
    singleQuadList.clear();
    overviewList.clear();
    borderList.clear();
    if (root == nullptr) return;
    root->Draw();
    for (TerrainPatch* patch : overviewList) patch->Draw();
}
