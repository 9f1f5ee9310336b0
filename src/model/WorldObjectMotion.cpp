// The motion and collision step of world objects.
#include "model/WorldObjectMotion.h"

#include <cmath>

#include "model/WorldObject.h"

namespace {

constexpr std::uint32_t kSpinQuantumMs = 100;
constexpr int kContactOrderDepth = 10;

bool IsIdentitySpin(const Quaternion& q) {
    return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

bool Moved(const WorldObject& object) { return object.position != object.previousPosition; }

// orientation x spin for every whole quantum of the step beyond the last, then
// the slerped remainder (a remainder of exactly 100 ms is t = 1), then back
// to unit length.
void ApplySpin(WorldObject& object, std::uint32_t ms) {
    std::uint32_t n = ms;
    while (n > kSpinQuantumMs) {
        object.orientation.SetProduct(object.orientation, object.spin);
        n -= kSpinQuantumMs;
    }
    Quaternion partial;
    partial.Slerp(Quaternion::Identity(), object.spin,
                  static_cast<float>(n) / static_cast<float>(kSpinQuantumMs));
    object.orientation.SetProduct(object.orientation, partial);
    object.orientation.Normalize();
}

bool Touches(WorldObject& object, WorldObject& candidate) {
    return object.bounds.IntersectsSphere(candidate.bounds) && object.CollidesWith(candidate);
}

}  // namespace

void MoveObjects(WorldObjectList list, std::uint32_t ms) {
    if (ms == 0) return;
    for (WorldObject* object : list) {
        object->previousPosition = object->position;
        object->BeginStep(ms);
    }
    const float dt = static_cast<float>(ms) * 0.001f;
    for (WorldObject* object : list) {
        if (object->carrier != nullptr || !object->StepMotion(ms)) continue;
        object->position += object->velocity * dt;
        if (!IsIdentitySpin(object->spin)) ApplySpin(*object, ms);
        object->UpdateBounds();
    }
    for (WorldObject* object : list) {
        if (object->carrier != nullptr) object->FollowCarrier();
    }
    for (WorldObject* object : list) {
        if (object->refreshBoundsEveryStep || Moved(*object)) object->UpdateBounds();
    }
}

void UpdateObjects(WorldObjectList list, std::uint32_t ms) {
    if (ms == 0) return;
    for (WorldObject* object : list) {
        if (object->carrier == nullptr) object->Update(ms);
    }
}

void CollideMovedObjects(WorldObjectList movers, WorldObjectList others, std::uint32_t ms) {
    for (WorldObject* object : movers) {
        if (Moved(*object)) CollideObject(*object, others, true, ms);
    }
}

void CollideObject(WorldObject& object, WorldObjectList list, bool testAll, std::uint32_t ms) {
    std::vector<WorldObject*> candidates;
    bool pastOwnEntry = false;
    for (WorldObject* entry : list) {
        if (entry == &object) {
            pastOwnEntry = true;
            continue;
        }
        if (!testAll && !pastOwnEntry && Moved(*entry)) continue;
        if (Touches(object, *entry)) candidates.push_back(entry);
    }
    if (candidates.empty()) return;
    if (candidates.size() > 1) {
        OrderContactsByTime(candidates, object, 0.0f, 1.0f, 0);
        object.UpdateBounds();
        // Asked again so that the object's contact state describes the
        // earliest contact.
        if (object.bounds.IntersectsSphere(candidates.front()->bounds)) {
            object.CollidesWith(*candidates.front());
        }
    }
    for (WorldObject* candidate : candidates) {
        std::int32_t result = 0;
        if (!object.OnContact(*candidate, ms, true, &result)) break;
    }
}

void OrderContactsByTime(std::vector<WorldObject*>& contacts, WorldObject& object, float t0,
                         float t1, int depth) {
    if (depth >= kContactOrderDepth) return;
    const float tm = (t0 + t1) * 0.5f;
    const Vector3 end = object.position;
    object.position = object.previousPosition + (end - object.previousPosition) * tm;
    object.UpdateBounds();
    std::vector<WorldObject*> touched;
    std::vector<WorldObject*> untouched;
    for (WorldObject* contact : contacts) {
        (Touches(object, *contact) ? touched : untouched).push_back(contact);
    }
    object.position = end;
    object.UpdateBounds();
    if (touched.size() > 1) OrderContactsByTime(touched, object, t0, tm, depth + 1);
    if (untouched.size() > 1) OrderContactsByTime(untouched, object, tm, t1, depth + 1);
    contacts = std::move(touched);
    contacts.insert(contacts.end(), untouched.begin(), untouched.end());
}

namespace {

class MotionSteps final : public WorldObjectSteps {
public:
    void MoveObjects(WorldObjectList list, std::uint32_t ms) override { ::MoveObjects(list, ms); }
    void UpdateObjects(WorldObjectList list, std::uint32_t ms) override {
        ::UpdateObjects(list, ms);
    }
    void CollideMovedObjects(WorldObjectList movers, WorldObjectList others,
                             std::uint32_t ms) override {
        ::CollideMovedObjects(movers, others, ms);
    }
    void CollideObject(WorldObject& object, WorldObjectList list, bool testAll,
                       std::uint32_t ms) override {
        ::CollideObject(object, list, testAll, ms);
    }
};

}  // namespace

WorldObjectSteps& WorldObjectMotionSteps() {
    static MotionSteps steps;
    return steps;
}
