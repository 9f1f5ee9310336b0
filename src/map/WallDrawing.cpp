/*
 * Draws wall pieces from cached batches of quads. A draw compares its camera with the one the
 * cache was filled for; on a mismatch it clears the batches, culls the list and lets each
 * remaining piece queue its faces, then hands the batches to the GL helpers. The queue functions
 * share a current target and key, so the target must be set before a quad is queued, and the key
 * before the faces that use it. Invalidating alters just the stored view, so old quads stay until
 * the next draw replaces them.
 */
#include "map/WallDrawing.h"

#include <cmath>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/QuadBatch.h"
#include "gfx/ShadowRenderer.h"
#include "map/BattleQueries.h"
#include "map/WallSegment.h"
#include "map/WallTypes.h"
#include "platform/Environment.h"

namespace {

constexpr float kShadowCutSquared = 1.44f;  // 1.2 x the shadow range
constexpr float kNearHeightFactor = 450.0f;
constexpr float kDetailHeightFactor = 750.0f;
constexpr float kFarDetail = 175.0f;

// [set][pass]
WallBatchCache gCaches[2][2];
// Where a view being picked queues its pieces.
WallBatchCache gPickCache;

WallBatchCache* gQueueCache = nullptr;
WallBatchKey gQueueKey;
TextureRef gQueueTexture;

Camera* CurrentCamera() { return gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr; }

void DrawBatches(const WallBatchCache& cache) {
    if (cache.batches.empty()) return;
    // Kept so that each mirrored batch can swap the culled faces and put them back for the batch
    // after it: a saved mode of 1 becomes 2, and another becomes 1.
    const int savedCull = CurrentCullMode();
    BeginQuadBatch();
    for (const auto& [key, batch] : cache.batches) {
        SetBatchTexture(batch.texture, true);
        if (key.mirrored != 0) {
            // Mirrored pieces wind the other way: cull the other faces.
            SetCullMode(savedCull == 1 ? 2 : 1);
            SetBatchFlipWinding(true);
        }
        for (const WallQuad& q : batch.quads) {
            BatchVertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {q.position[i], q.u[i], q.v[i]};
            DrawBatchQuad(v[0], v[1], v[2], v[3]);
        }
        if (key.mirrored != 0) {
            SetCullMode(savedCull);
            SetBatchFlipWinding(false);
        }
    }
    EndQuadBatch();
}

}  // namespace

std::size_t WallBatchCache::QuadCount() const {
    std::size_t n = 0;
    for (const auto& [key, batch] : batches) n += batch.quads.size();
    return n;
}

WallBatchCache& WallBatches(WallCacheSet set, std::int32_t pass) {
    // The mask and the zero test keep both indexes at 0 or 1, so every nonzero pass shares one
    // cache.
    return gCaches[static_cast<int>(set) & 1][pass == 0 ? 0 : 1];
}

void InvalidateWallBatches() {
    for (auto& set : gCaches) {
        // The shifted eye makes even an unmoved camera fail the comparison. The pick cache needs
        // no such change, as picking rebuilds it on every draw.
        for (WallBatchCache& c : set) c.view.eye.x += 1.0f;
    }
}

void MarkWallBatchesForRebuild() {
    for (auto& set : gCaches) {
        for (WallBatchCache& c : set) c.view.eye.z = -1e24f;
    }
}

void ResetWallBatches() {
    for (auto& set : gCaches) {
        for (WallBatchCache& c : set) c = WallBatchCache();
    }
    gPickCache = WallBatchCache();
    // With the target dropped, quads queued after a reset go nowhere until a target is set again.
    gQueueCache = nullptr;
}

void SetWallQueueTarget(WallBatchCache* cache) { gQueueCache = cache; }

void SetWallQueueKey(const TextureRef& texture, bool mirrored) {
    gQueueKey = {texture.texture, static_cast<std::uint8_t>(mirrored ? 1 : 0)};
    // The key holds just the GL name for ordering; the whole reference is kept beside it because
    // DrawBatches binds from it.
    gQueueTexture = texture;
}

void QueueWallQuad(const Vector3 position[4], const float u[4], const float v[4]) {
    if (gQueueCache == nullptr) return;
    WallBatch& batch = gQueueCache->batches[gQueueKey];
    batch.texture = gQueueTexture;
    WallQuad q;
    for (int i = 0; i < 4; ++i) {
        q.position[i] = position[i];
        q.u[i] = u[i];
        q.v[i] = v[i];
    }
    batch.quads.push_back(q);
}

bool WallPieceInView(WallSegment& wall, Camera& camera) {
    const int seen = camera.ClassifySphere(wall.bounds);
    if (seen == 0) return false;
    return seen == 2 || wall.IsInView(camera);
}

std::int32_t DrawWallList(const std::vector<WallSegment*>& walls, bool shadowPass, Camera* camera, WallCacheSet set) {
    const std::int32_t pass = shadowPass ? 0 : 1;
    WallBatchCache& cache = gPicking ? gPickCache : WallBatches(set, pass);
    std::int32_t queued = 0;
    Camera* view = camera != nullptr ? camera : WorldObject::ActiveCamera();
    // With no view there is nothing to compare, so the batches are cleared at each draw.
    const bool rebuild = gPicking || view == nullptr || !cache.view.Matches(*view);
    if (rebuild) {
        // Stored even when no piece ends up queued, so an empty result is reused too while the
        // camera stays still.
        if (view != nullptr) cache.view.Take(*view);
        cache.batches.clear();
        Camera* rangeCamera = camera != nullptr ? camera : CurrentCamera();
        const float cutSquared = shadowPass && gEnvironment != nullptr
                                     ? kShadowCutSquared * gEnvironment->Shadows().ShadowDistanceSquared()
                                     : 0.0f;
        SetWallQueueTarget(&cache);
        for (WallSegment* wall : walls) {
            if (wall == nullptr) continue;
            // Both sides are squared, which saves a root per piece. With a shadow range of 100 the
            // cut is 1.44 x 10000 = 14400, so pieces up to 120 away are kept.
            if (shadowPass && rangeCamera != nullptr &&
                (wall->position - rangeCamera->eye).LengthSquared() > cutSquared) {
                continue;
            }
            Camera* cull = camera != nullptr ? camera : WorldObject::ActiveCamera();
            if (cull == nullptr || !WallPieceInView(*wall, *cull)) continue;
            // A piece can pass culling and still queue nothing, being fallen or too distant, so
            // pieces are counted by whether the quad total grew.
            const std::size_t before = cache.QuadCount();
            wall->QueueForDraw();
            if (cache.QuadCount() != before) ++queued;
        }
        SetWallQueueTarget(nullptr);
    }
    DrawBatches(cache);
    return queued;
}

// ---- one piece ----

void WallSegment::Draw(float) {
    DrawWallList({this}, false, CurrentCamera(), WallCacheSet::kSinglePiece);
}

void WallSegment::QueueForDraw() {
    if (destroyed) return;
    Camera* eyeCamera = CurrentCamera();
    if (eyeCamera == nullptr) eyeCamera = WorldObject::ActiveCamera();
    const float d = eyeCamera != nullptr ? (position - eyeCamera->eye).Length() : 0.0f;
    const float e = ZoomScaledDistance(d);
    const float height = Type().height;
    // Either distance test keeps the piece: one of height 2 is queued below a true distance of 900
    // or a zoom-scaled distance of 1500. Picking ignores distance.
    if (!(height * kNearHeightFactor > d || e < height * kDetailHeightFactor || gPicking)) return;
    // Sets the side texture, which QueueGeometry relies on for its first faces.
    SetWallQueueKey(partTextures[0], mirroredShape);
    if (Type().drawingStyle == 0) QueueGeometry(e > kFarDetail);
}

// Stands a quad on the ground edge from corner i to corner j, with u falling from 1 to 0 along it.
// Swapping i and j reverses the winding, and so the side that is culled, as well as the texture's
// direction.
void WallSegment::QueueSideFace(std::int32_t i, std::int32_t j, float height) {
    const Vector3 up(0.0f, 0.0f, height);
    const Vector3 p[4] = {points[i], points[j], points[j] + up, points[i] + up};
    const float u[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    QueueWallQuad(p, u, v);
}

void WallSegment::QueueGeometry(bool far) {
    const float h = Type().height + kSunk;
    const Vector3 up(0.0f, 0.0f, h);
    const auto top = [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, const float u[4],
                         const float v[4]) {
        const Vector3 p[4] = {points[a] + up, points[b] + up, points[c] + up, points[d] + up};
        QueueWallQuad(p, u, v);
    };
    // These shapes bend: they use six corners, 3 to 8, and need four long sides and two top quads,
    // where the others have four corners, two long sides and one top.
    if (shape >= 3) {
        QueueSideFace(7, 5, h);
        QueueSideFace(5, 6, h);
        QueueSideFace(4, 8, h);
        QueueSideFace(3, 4, h);
        // Beyond the far detail distance the end caps and tops are left out.
        if (far) return;
        // An end is closed just where no neighbour adjoins it. Destroy clears these links before
        // it invalidates the batches, so the cap appears at the rebuild.
        if (neighbours[0] == nullptr) QueueSideFace(6, 3, h);
        if (neighbours[1] == nullptr) QueueSideFace(8, 7, h);
        // From here quads go to the top texture's batch, so side faces must be queued before this.
        SetWallQueueKey(partTextures[1], mirroredShape);
        const float u1[4] = {0.0f, 0.5f, 0.5f, 0.0f}, v1[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const float u2[4] = {1.0f, 0.5f, 0.5f, 1.0f}, v2[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        // The two top quads meet along the edge from corner 5 to corner 4, where both have u 0.5
        // and the same v, so the texture runs on across the bend.
        top(7, 5, 4, 8, u1, v1);
        top(3, 4, 5, 6, u2, v2);
        return;
    }
    QueueSideFace(4, 5, h);
    QueueSideFace(2, 3, h);
    if (far) return;
    if (neighbours[0] == nullptr) QueueSideFace(5, 2, h);
    if (neighbours[1] == nullptr) QueueSideFace(3, 4, h);
    SetWallQueueKey(partTextures[1], mirroredShape);
    const float u[4] = {1.0f, 0.0f, 0.0f, 1.0f}, v[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    top(2, 3, 4, 5, u, v);
}
