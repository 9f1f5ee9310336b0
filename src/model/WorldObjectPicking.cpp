// Picking world objects in a 3D view: selection-buffer and exact modes.
#include "model/WorldObjectPicking.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

#include "app/ui/Widget.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/Segment.h"
#include "platform/Vector3.h"
#include "model/ModelHit.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"

namespace {

// Words of a selection hit record before its names.
constexpr std::size_t kHitRecordHead = 3;
// Exact mode: the bound a first hit must come under.
constexpr float kNoHitDistance = 1.0e24f;
// Exact mode: how far beyond the near plane a hit without a point lies at
// least.
constexpr float kLeastDepthBeyondNear = 0.01f;
// Selection depths are stored scaled to 32 bits.
constexpr double kSelectionDepthScale = 4294967296.0;

WorldObject* PickBySelection(Widget& view, std::int32_t x, std::int32_t y, Camera& camera,
                             const std::vector<WorldObject*>& candidates, Vector3* hitPoint) {
    std::array<GLuint, kSelectionBufferWords> buffer{};
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    view.Begin3D();
    camera.SetPickPoint(view.X() + x, view.Y() + y);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!IsVisibleForPicking(*candidates[i], &camera)) continue;
        glLoadName(static_cast<GLuint>(i));
        candidates[i]->Draw(1.0f);
    }
    const GLint hits = glRenderMode(GL_RENDER);
    std::uint32_t depth = 0;
    const std::int32_t winner = ChooseSelectionHit(buffer.data(), buffer.size(), hits, candidates.size(), &depth);
    if (winner < 0) return nullptr;
    if (hitPoint != nullptr) {
        // The pick matrix squeezed the view onto one pixel; the depth is
        // unchanged by it, but the point must be unprojected through the
        // camera's own projection.
        gPicking = false;
        camera.ApplyProjection(true);
        gPicking = true;
        float px = 0.0f, py = 0.0f, pz = 0.0f;
        if (UnprojectFromScreen(true, x, y, depth / kSelectionDepthScale, px, py, pz)) *hitPoint = Vector3(px, py, pz);
    }
    return candidates[static_cast<std::size_t>(winner)];
}

WorldObject* PickExactly(Widget& view, std::int32_t x, std::int32_t y, Camera& camera,
                         const std::vector<WorldObject*>& candidates, const Segment& segment, Vector3* hitPoint) {
    view.Begin3D();
    camera.SetPickPoint(view.X() + x, view.Y() + y);
    WorldObject* found = nullptr;
    float nearest = kNoHitDistance;
    bool foundHadPoint = false;
    std::vector<ModelHit> hits;
    for (WorldObject* object : candidates) {
        if (!IsVisibleForPicking(*object, &camera)) continue;
        hits.clear();
        if (!object->IntersectSegment(segment, hits)) continue;
        // The hit nearest along the ray stands for the object.
        const ModelHit* first = nullptr;
        for (const ModelHit& hit : hits) {
            if (first == nullptr || hit.t < first->t) first = &hit;
        }
        const Vector3 at = first != nullptr ? first->point : object->position;
        const float distance = (at - camera.eye).Length();
        if (!(distance < nearest)) continue;
        nearest = distance;
        found = object;
        foundHadPoint = first != nullptr;
        if (foundHadPoint && hitPoint != nullptr) *hitPoint = first->point;
    }
    if (found != nullptr && hitPoint != nullptr && !foundHadPoint) {
        const float along = std::fmax(nearest - camera.nearDistance, kLeastDepthBeyondNear);
        *hitPoint = segment.start + segment.delta.Normalized() * along;
    }
    return found;
}

}  // namespace

bool IsVisibleForPicking(WorldObject& object, Camera* camera) {
    if (camera == nullptr) camera = WorldObject::ActiveCamera();
    if (camera == nullptr) return false;
    switch (camera->ClassifySphere(object.bounds)) {
        case 0:
            return false;
        case 2:
            return true;
        default:
            return object.IsInView(*camera);
    }
}

std::int32_t ChooseSelectionHit(const std::uint32_t* buffer, std::size_t words, std::int32_t hitCount,
                                std::size_t candidateCount, std::uint32_t* minimumDepth) {
    // An overflowing buffer answers -1: its records are cut off, so none is
    // trusted.
    if (hitCount <= 0 || buffer == nullptr) return -1;
    std::int32_t winner = -1;
    std::uint32_t best = 0;
    std::size_t at = 0;
    for (std::int32_t record = 0; record < hitCount; ++record) {
        if (words - at < kHitRecordHead) break;
        const std::uint32_t names = buffer[at];
        const std::uint32_t depth = buffer[at + 1];
        if (names > words - at - kHitRecordHead) break;
        const std::size_t next = at + kHitRecordHead + names;
        if (names > 0) {
            const std::uint32_t name = buffer[next - 1];
            if (name < candidateCount && (winner < 0 || depth < best)) {
                winner = static_cast<std::int32_t>(name);
                best = depth;
            }
        }
        at = next;
    }
    if (winner >= 0 && minimumDepth != nullptr) *minimumDepth = best;
    return winner;
}

WorldObject* PickWorldObject(Widget& view, bool selectionMode, std::int32_t x, std::int32_t y, Camera& camera,
                             const std::vector<WorldObject*>& candidates, Segment* pickSegment,
                             Vector3* hitPoint) {
    if (view.Flat() || view.Width() <= 0 || view.Height() <= 0) return nullptr;
    // The ray runs through the camera's frustum as the view shows it. A
    // camera whose frustum is stale, or still the one-pixel frustum of an
    // earlier pick in this frame, is applied to the view again first.
    if (camera.frustumValid == 0 || camera.pickMatrixLoaded != 0) {
        view.Begin3D();
        camera.ApplyProjection(true);
    }
    gPicking = true;
    Segment segment;
    camera.PickSegment(static_cast<float>(x) / static_cast<float>(view.Width()),
                       static_cast<float>(y) / static_cast<float>(view.Height()), segment);
    if (pickSegment != nullptr) *pickSegment = segment;

    std::vector<WorldObject*> hit;
    for (WorldObject* object : candidates) {
        if (object != nullptr && object->HitsSegment(segment)) hit.push_back(object);
    }
    WorldObject* picked = nullptr;
    if (!hit.empty()) {
        picked = selectionMode ? PickBySelection(view, x, y, camera, hit, hitPoint)
                               : PickExactly(view, x, y, camera, hit, segment, hitPoint);
    }
    if (gEnvironment != nullptr) gEnvironment->SetCurrentCamera(nullptr);
    gPicking = false;
    return picked;
}
