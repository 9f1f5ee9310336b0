// The motion and collision step of world objects.
#include "model/WorldObjectMotion.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/ContactGrid.h"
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
    return object.bounds.Meets(candidate.bounds) && object.CollidesWith(candidate);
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

namespace {

bool gUseContactTestSerial = true;
std::uint64_t gLastContactTestSerial = 0;
// 0 outside a pass and inside a contact handler.
std::uint64_t gContactTestSerial = 0;

std::uint64_t NextContactTestSerial() { return gUseContactTestSerial ? ++gLastContactTestSerial : 0; }

// The fine tests of one pass (a pass inside a handler has its own).
class ContactTestScope {
public:
    ContactTestScope() : outer_(gContactTestSerial) { gContactTestSerial = NextContactTestSerial(); }
    ~ContactTestScope() { gContactTestSerial = outer_; }
    ContactTestScope(const ContactTestScope&) = delete;
    ContactTestScope& operator=(const ContactTestScope&) = delete;

private:
    std::uint64_t outer_;
};

// A contact handler: nothing kept before it holds after it.
class ContactHandlerScope {
public:
    ContactHandlerScope() : inPass_(gContactTestSerial != 0) { gContactTestSerial = 0; }
    ~ContactHandlerScope() { gContactTestSerial = inPass_ ? NextContactTestSerial() : 0; }
    ContactHandlerScope(const ContactHandlerScope&) = delete;
    ContactHandlerScope& operator=(const ContactHandlerScope&) = delete;

private:
    bool inPass_;
};

}  // namespace

std::uint64_t ContactTestSerial() { return gContactTestSerial; }

void UseContactTestSerial(bool on) {
    gUseContactTestSerial = on;
    if (!on) gContactTestSerial = 0;
}

namespace {

// The broad phase pays once it saves more sphere tests than filing the list
// costs.
constexpr std::size_t kFewestGridTests = 2048;
bool gUseContactGrid = true;

// The contacts of object among the list's entries (only those named by
// `indices`, ascending, when given), delivered in time order; true when a
// contact handler ran.
bool DeliverContacts(WorldObject& object, WorldObjectList list, const std::vector<std::uint32_t>* indices,
                     bool testAll, std::uint32_t ms) {
    std::vector<WorldObject*> candidates;
    bool pastOwnEntry = false;
    const std::size_t count = indices != nullptr ? indices->size() : list.size();
    for (std::size_t n = 0; n < count; ++n) {
        WorldObject* entry = list[indices != nullptr ? (*indices)[n] : n];
        if (entry == &object) {
            pastOwnEntry = true;
            continue;
        }
        if (!testAll && !pastOwnEntry && Moved(*entry)) continue;
        if (Touches(object, *entry)) candidates.push_back(entry);
    }
    if (candidates.empty()) return false;
    if (candidates.size() > 1) {
        OrderContactsByTime(candidates, object, 0.0f, 1.0f, 0);
        object.UpdateBounds();
        // Asked again so that the object's contact state describes the
        // earliest contact.
        if (object.bounds.Meets(candidates.front()->bounds)) {
            object.CollidesWith(*candidates.front());
        }
    }
    for (WorldObject* candidate : candidates) {
        std::int32_t result = 0;
        const ContactHandlerScope handler;
        if (!object.OnContact(*candidate, ms, true, &result)) break;
    }
    return true;
}

// The grids of the passes under way, kept from one pass to the next so that
// their storage is made once: one per depth, since a contact handler may run
// a pass of its own. What a grid answers depends only on its last Build.
// Passes run on the battle's one thread.
class GridLease {
public:
    GridLease() {
        if (grids_.size() <= depth_) grids_.push_back(std::make_unique<ContactGrid>());
        grid_ = grids_[depth_++].get();
    }
    ~GridLease() { --depth_; }
    GridLease(const GridLease&) = delete;
    GridLease& operator=(const GridLease&) = delete;
    ContactGrid& Grid() const { return *grid_; }

private:
    static inline std::vector<std::unique_ptr<ContactGrid>> grids_;
    static inline std::size_t depth_ = 0;
    ContactGrid* grid_;
};

}  // namespace

void UseContactGrid(bool on) { gUseContactGrid = on; }

void CollideMovedObjects(WorldObjectList movers, WorldObjectList others, std::uint32_t ms) {
    const ContactTestScope pass;
    std::size_t moved = 0;
    for (WorldObject* object : movers) moved += Moved(*object) ? 1 : 0;
    if (!gUseContactGrid || moved * others.size() < kFewestGridTests) {
        for (WorldObject* object : movers) {
            if (Moved(*object)) DeliverContacts(*object, others, nullptr, true, ms);
        }
        return;
    }
    const GridLease lease;
    ContactGrid& grid = lease.Grid();
    bool built = false;
    bool useful = true;
    std::vector<std::uint32_t> near;
    for (WorldObject* object : movers) {
        if (!Moved(*object)) continue;
        if (useful && !built) {
            grid.Build(others);
            built = true;
            // Among unsized entries the grid offers everything: the list is
            // tested whole for the rest of this call.
            useful = grid.Useful();
        }
        const bool asked = useful && grid.Candidates(object->bounds, near);
        // A handler may have moved or resized what the grid holds: it is
        // built again unless every sphere is still the one it filed.
        if (DeliverContacts(*object, others, asked ? &near : nullptr, true, ms) && !grid.StillFiles(others)) {
            built = false;
        }
    }
}

void CollideObject(WorldObject& object, WorldObjectList list, bool testAll, std::uint32_t ms) {
    const ContactTestScope pass;
    DeliverContacts(object, list, nullptr, testAll, ms);
}

namespace {

// The bisection on contacts[first, last): each level splits the range in
// place (the touching group first, both in their order), through one scratch
// buffer that is free again before the level recurses.
void OrderContactRange(std::vector<WorldObject*>& contacts, std::size_t first, std::size_t last,
                       WorldObject& object, float t0, float t1, int depth,
                       std::vector<WorldObject*>& scratch) {
    if (depth >= kContactOrderDepth) return;
    const float tm = (t0 + t1) * 0.5f;
    const Vector3 end = object.position;
    object.position = object.previousPosition + (end - object.previousPosition) * tm;
    object.UpdateBounds();
    scratch.clear();
    std::size_t touchedEnd = first;
    for (std::size_t i = first; i < last; ++i) {
        WorldObject* contact = contacts[i];
        if (Touches(object, *contact)) {
            contacts[touchedEnd++] = contact;
        } else {
            scratch.push_back(contact);
        }
    }
    std::copy(scratch.begin(), scratch.end(), contacts.begin() + static_cast<std::ptrdiff_t>(touchedEnd));
    object.position = end;
    object.UpdateBounds();
    if (touchedEnd - first > 1) OrderContactRange(contacts, first, touchedEnd, object, t0, tm, depth + 1, scratch);
    if (last - touchedEnd > 1) OrderContactRange(contacts, touchedEnd, last, object, tm, t1, depth + 1, scratch);
}

}  // namespace

void OrderContactsByTime(std::vector<WorldObject*>& contacts, WorldObject& object, float t0,
                         float t1, int depth) {
    std::vector<WorldObject*> scratch;
    scratch.reserve(contacts.size());
    OrderContactRange(contacts, 0, contacts.size(), object, t0, t1, depth, scratch);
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
