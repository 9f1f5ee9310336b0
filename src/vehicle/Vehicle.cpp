/*
 * Gives a vehicle its basic answers about mobility, ownership and occupied ground, and manages its
 * fires and the removal of model parts. Mobility is derived on demand from type, component damage
 * and speed factor, so no result is stored. Fires depend on the shared random generator: a 16-bit
 * seed fixes the draws, and rays cast at the posed hit model decide where each fire sits. Fires
 * are then held in part coordinates and owned by the vehicle's list, whose being non-empty is what
 * counts as burning. A removed part must also leave each list of its model level that points into
 * the node tree.
 */
#include "vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "combat/ObjectBlasts.h"
#include "combat/VehicleFire.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "model/ModelHit.h"
#include "model/ModelNode.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

void Vehicle::InterceptProjectiles(BattleList<Projectile>& /*projectiles*/) {}
void Vehicle::TakeBlast(const Explosion& explosion, std::int32_t sparedSide, bool breach) {
    ApplyBlastToVehicle(*this, explosion, sparedSide, breach);
}

void Vehicle::ClearChangeMarks() {}

// The emplacement test comes before the damage test, so an emplacement with a dead engine still
// answers 3, not 2.
std::int32_t Vehicle::MobilityStatus() const {
    if (type == nullptr) {
        if (emplacement) return 3;
        if (immobilised) return 2;
        return motionState;
    }
    if (type->IsEmplacement()) return 3;
    if (DamagedTopSpeed() <= 0.0f) return 2;
    return motionState;
}

float Vehicle::DamagedTopSpeed() const {
    if (type == nullptr) return immobilised ? 0.0f : speedFactor;
    const std::int32_t engine = type->FindComponentDef(kEngineComponentCode, 0, false);
    // A type without an engine, or a component list not yet filled that far, counts as no drive at
    // all.
    if (engine < 0 || static_cast<std::size_t>(engine) >= components.size()) return 0.0f;
    const float x = (1.0f - components[static_cast<std::size_t>(engine)].damage) * speedFactor;
    // Engine damage 0.5 with speed factor 0.8 gives x = 0.4 and the answer 0.46. Any x above 0
    // answers more than 0.1, so only x at or below 0 makes MobilityStatus report 2.
    return x <= 0.0f ? 0.0f : 0.1f + 0.9f * x;
}

void Vehicle::FootprintBox(OrientedBox& box, float margin) const {
    Vector3 a0(1.0f, 0.0f, 0.0f), a1(0.0f, 1.0f, 0.0f), a2(0.0f, 0.0f, 1.0f);
    a0.Rotate(orientation);
    a1.Rotate(orientation);
    a2.Rotate(orientation);
    // The margin is added to the half sizes, and Set takes full lengths, hence the doubling below.
    const Vector3 half = hullHalfSize + Vector3(margin, margin, margin);
    box.Set(position, a0, a1, a2, 2.0f * half.x, 2.0f * half.y, 2.0f * half.z);
}

bool Vehicle::IntersectsSegment(const Segment& segment) {
    if (!lodModels.empty()) return SegmentHitsModel(segment);
    OrientedBox hull;
    FootprintBox(hull, 0.0f);
    Vector3 entry;
    return hull.SegmentEntry(segment, entry);
}

MapLocation* Vehicle::GetLocation() { return CachedLocation(); }

bool Vehicle::BelongsToUnit(const Unit* unit, bool flag) const {
    if (unit == nullptr) return false;
    // Without a crew team the commanding unit stands in, whatever the flag says.
    const Unit* own = (flag || crewTeam == nullptr) ? commandingUnit : crewTeam;
    if (own == nullptr) return false;
    // Only this direction is widened: a vehicle owned by a squad accepts a team within it, but one
    // owned by a team does not accept the squad, since the last line compares pointers.
    if (own->IsSquad() && !unit->IsSquad()) {
        Team* first = const_cast<Unit*>(unit)->GetTeam(0);
        return first != nullptr && own->IsOrContains(first);
    }
    return own == unit;
}

MapLocation* Vehicle::CachedLocation() {
    return cachedLocation_.At(gBattle != nullptr ? gBattle->map : nullptr, position);
}

// Unlike the other overload this one ignores pitch and roll: the axes come from the heading alone,
// so the box stays upright on a slope.
void Vehicle::FootprintBox(OrientedBox& box, bool atGround, std::int32_t margin, float height) const {
    const float h = Heading(false);
    const Vector3 a0(std::cos(h), std::sin(h), 0.0f);
    const Vector3 a1(-std::sin(h), std::cos(h), 0.0f);
    const Vector3 a2(0.0f, 0.0f, 1.0f);
    const Vector3 centre(position.x, position.y, atGround ? 0.0f : position.z);
    const auto m = static_cast<float>(margin);
    box.Set(centre, a0, a1, a2, 2.0f * hullHalfSize.x + 2.0f * m, 2.0f * hullHalfSize.y + 2.0f * m, height);
}

void Vehicle::CollectFootprintCells(std::set<std::int32_t>& cells, std::int32_t margin) const {
    cells.clear();
    const BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    if (map == nullptr) return;
    OrientedBox box;
    FootprintBox(box, true, margin, kFootprintHeight);
    const float longer = std::max(hullHalfSize.x, hullHalfSize.y) * 2.0f;
    // Half sizes 3 and 1.5 with margin 1 give floor(3 + 2 + 0.99) = 5, so cells from 5 below to 5
    // above the centre cell are tested on each axis.
    const auto reach = static_cast<std::int32_t>(std::floor(longer * 0.5f + 2.0f * static_cast<float>(margin) + 0.99f));
    const auto cx = static_cast<std::int32_t>(std::floor(position.x));
    const auto cy = static_cast<std::int32_t>(std::floor(position.y));
    for (std::int32_t x = cx - reach; x <= cx + reach; ++x) {
        if (x < 0 || x >= map->cellGrid.width) continue;
        for (std::int32_t y = cy - reach; y <= cy + reach; ++y) {
            if (y < 0 || y >= map->cellGrid.height) continue;
            if (box.IntersectsPoint(Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f))) {
                // Cell (3, 5) becomes 98309. The key is unique only while y stays below 32768, and
                // the set then runs by x first, then y.
                cells.insert((x << 15) | y);
            }
        }
    }
}

// ---- replicated state ----

void Vehicle::Jolt(float direction, float strength) {
    // The axis is a unit vector lying flat, so strength alone sets the angle of the kick.
    bodySway.Kick(AxisAngleQuaternion(Vector3(std::cos(direction), std::sin(direction), 0.0f), strength));
}

void Vehicle::SetOnFire() {
    if (IsBurning()) return;
    // The seed is stored before the event is posted, because the event is handed only the vehicle.
    // A value such as 40000 is held as -25536, and PlaceFires casts it back to 40000.
    fireSeed = static_cast<std::int16_t>(RandomSeedValue() & 0xffffu);
    PostVehicleIgniteEvent(*this);
    PlaceFires(fireSeed);
}

void Vehicle::SetOnFire(std::int16_t seed) {
    if (IsBurning()) return;
    fireSeed = seed;
    PlaceFires(seed);
    // Placing leaves the generator in a state fixed by the recorded seed; without this, later
    // draws would follow from it too.
    SeedRandom(RandomSeedValue());
}

namespace {

// The tries at placing fires: until one holds, and in all once one has.
constexpr std::int32_t kFireTries = 100;
constexpr std::int32_t kFireTriesOnceLit = 11;
// A draw times these: up to 100 degrees off the vertical (the smallest of
// four draws), up to 1 m either way across, 0.5 m up or down.
constexpr float kFireTilt = 5.3264845e-05f;
constexpr float kFireAcross = 6.1037019e-05f;
constexpr float kFireUpDown = 3.0518509e-05f;
// Half the length of a ray.
constexpr float kFireRayReach = 199.0f;
constexpr float kFirstFireSmoke = 1.0f;
constexpr float kLaterFireSmoke = 0.09f;

}  // namespace

// The same seed gives the same fires only while the draws keep their number and order, so adding,
// dropping or moving one shifts the fires that follow.
void Vehicle::PlaceFires(std::int16_t seed) {
    SeedRandom(static_cast<std::uint16_t>(seed));
    // UseHitLod must precede UpdatePose, which poses the current level. A negative level turns
    // into a huge unsigned value and fails the range test.
    const auto level = static_cast<std::size_t>(UseHitLod());
    if (level >= lodModels.size() || lodModels[level].root == nullptr || type == nullptr) return;
    UpdatePose();
    std::vector<ModelHit> hits;
    // The limit is read afresh each pass: a first fire at n = 3 leaves tries 4 to 10, while one at
    // n = 50 ends the loop at once.
    for (std::int32_t n = 0; n < (fires.empty() ? kFireTries : kFireTriesOnceLit); ++n) {
        float tilt = static_cast<float>(RandomDraw()) * kFireTilt;
        // Keeping the smallest of four draws favours steep rays: with even draws, only 1 in 16
        // tilts more than 50 degrees.
        for (int k = 1; k < 4; ++k) tilt = std::min(tilt, static_cast<float>(RandomDraw()) * kFireTilt);
        Vector3 from = bounds.centre;
        from.x += static_cast<float>(RandomDraw()) * kFireAcross - 1.0f;
        from.y += static_cast<float>(RandomDraw()) * kFireAcross - 1.0f;
        from.z += static_cast<float>(RandomDraw()) * kFireUpDown - 0.5f;
        Vector3 ray(0.0f, 0.0f, kFireRayReach);
        ray.Deviate(tilt);
        // The segment starts at one end of the ray and runs twice its length back, so the random
        // point near the centre is its middle.
        const Segment segment(from + ray, ray * -2.0f);
        ModelNode* root = lodModels[level].root.get();
        if (!root->FindSegmentHits(segment, hits, true, false, true)) continue;
        for (const ModelHit& hit : hits) {
            const auto* node = static_cast<const ModelNode*>(hit.instance);
            const std::int32_t mount = MountIndexForNode(node, static_cast<std::int32_t>(level));
            if (mount < 0 || mount >= kMaxVehicleMounts) continue;
            const std::int32_t kind = type->mounts[mount].part.kind;
            // This skips to the next hit of the same ray, not to a new ray, so a fire can sit on a
            // body part behind a part of another kind.
            if (kind < 0 || kind >= kMountPartKindCount || !kMountPartKinds[static_cast<std::size_t>(kind)].body) {
                continue;
            }
            Vector3 partPoint = hit.point;
            float heading = 0.0f;
            // The hit point is converted in place from world to mount coordinates, the form
            // AddFire expects.
            ModelPointPosition(false, mount, partPoint, heading);
            AddFire(mount, partPoint, fires.empty() ? kFirstFireSmoke : kLaterFireSmoke);
            // The segment tests go on on the hit level.
            levelOfDetail = static_cast<std::int32_t>(level);
            break;
        }
    }
}

// The list owns the fire through a pointer, so the returned reference survives growth of the list
// and ends when the fire is removed.
VehicleFire& Vehicle::AddFire(std::int32_t mount, const Vector3& partPoint, float smokeChance) {
    fires.emplace_back(new VehicleFire(mount, partPoint, this, smokeChance));
    return *fires.back();
}

// Popping from the back fixes the order of deletion, last placed first.
void Vehicle::PutOutFires() {
    while (!fires.empty()) fires.pop_back();
}

void Vehicle::RekindleFires() {
    if (!IsBurning()) return;
    // The list must be emptied first, since SetOnFire does nothing while the vehicle burns. If no
    // new ray finds a body part, the vehicle ends up no longer burning.
    PutOutFires();
    SetOnFire();
}

void Vehicle::RemoveEraBlock(const std::string& key) {
    // The key is kept even when no level has the part, and repeating a key changes nothing.
    lostEraBlocks.insert(key);
    const std::string part = "era" + key;
    for (VehicleModelState& model : lodModels) {
        if (model.root == nullptr) continue;
        if (ModelNode* node = model.root->FindNode(part)) model.RemovePart(node);
    }
}

// Answers false, with the lists untouched, for the root itself, a null node or one the tree does
// not give up. The subtree is gathered before removal, and afterwards its pointers are only
// compared, never followed.
bool VehicleModelState::RemovePart(ModelNode* node) {
    if (root == nullptr || node == nullptr || node == root.get()) return false;
    std::vector<ModelNode*> gone;
    node->CollectNodes(gone, nullptr);
    gone.push_back(node);
    const auto isGone = [&gone](const ModelNode* n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); };
    if (!root->RemoveChild(node, true)) return false;
    for (auto* wheels : {&leftWheels, &rightWheels}) {
        std::erase_if(*wheels, [&](const VehicleWheel& w) { return isGone(w.node); });
    }
    for (auto* nodes : {&leftTracks, &rightTracks, &shownCharges, &interiorNodes}) std::erase_if(*nodes, isGone);
    // Mounts and hatch leaves are set to null instead of erased, so the remaining entries keep
    // their indices.
    for (ModelNode*& mount : mountNodes) {
        if (isGone(mount)) mount = nullptr;
    }
    for (auto& leaves : hatchLeaves) {
        for (ModelNode*& leaf : leaves) {
            if (isGone(leaf)) leaf = nullptr;
        }
    }
    std::erase_if(ammoLinks, [&](const std::pair<std::int32_t, ModelNode*>& link) { return isGone(link.second); });
    for (const ModelNode* n : gone) nodeMounts.erase(n);
    return true;
}

// ---- type and parts ----

std::string Vehicle::MountPartName(std::int32_t mount) const {
    // The leading :: reaches the free function; the plain name would find this member instead.
    return type != nullptr ? ::MountPartName(*type, mount) : std::string();
}

std::string Vehicle::PartNameOfCode(const VehiclePartCode& part) { return ::PartNameOfCode(part); }

// Row 0 can therefore also mean that the vehicle has no type.
std::int32_t Vehicle::TypeRow() const { return type != nullptr ? type->index : 0; }
