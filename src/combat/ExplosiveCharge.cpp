/*
 * Carries a thrown or placed charge from launch to its end, and to and from its saved record.
 * Throw and Place set a velocity and hand over to Start, which resets the rest. While it flies,
 * StepMotion applies gravity and may arm the fuse, and Update then judges the new position against
 * map edge, ground, fuse and buildings. Update and OnContact only raise goOff; the effect itself
 * comes from Detonate, which marks the charge finished. A charge made by ReadInSlot has no owner
 * pointer until ResolveIds runs.
 */
#include "combat/ExplosiveCharge.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/Explosion.h"
#include "combat/ImpactSmoke.h"
#include "combat/ProjectileEvents.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "platform/TimeCompare.h"
#include "vehicle/ExplosiveTypes.h"
#include "gfx/AffineMatrix.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "gfx/TextureCache.h"
#include "map/MapCell.h"
#include "map/TerrainTypes.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;
constexpr float kHalfGravity = 4.9f;
constexpr float kTumble = 0.3f;

struct ThrowAngles {
    float first;     // the angle tried first
    float steepest;  // the last angle tried against a higher target
    float fallback;  // taken, at full speed, when none reaches it
};
constexpr ThrowAngles kThrowAngles{30.0f * kDegree, 66.0f * kDegree, 45.0f * kDegree};
// Out of a building at a target outside it: flatter, under the lintels.
constexpr ThrowAngles kLowThrowAngles{10.0f * kDegree, 20.0f * kDegree, 20.0f * kDegree};
constexpr float kAngleStep = 5.0f * kDegree;
constexpr float kGravityPerMs = 0.0098f;
// A falling grenade this near the ground arms its fuse (metres).
constexpr float kArmingHeight = 2.5f;

// The world-object state of a record, read aside so that a refused record
// changes nothing.
struct StateRecord final : WorldObject {};

// The blast of a charge without a fit thrower spares no side.
constexpr std::int32_t kNoSpareSide = 2;

// A grenade bouncing off hard ground keeps this share of its speed.
constexpr float kBounceKeep = 0.4f;

// IsExplosiveType has to come first: it keeps a type outside the table from being used as an
// index.
bool IsGrenade(std::int32_t type) { return IsExplosiveType(type) && kExplosiveTypes[type].category == 0; }

// Whether the map cell nearest (x, y) (clamped into the map) is hard ground.
bool LandsOnHardGround(const BattleMap& map, float x, float y) {
    const std::int32_t columns = map.cellGrid.width;
    const std::int32_t rows = map.cellGrid.height;
    // An empty grid leaves here because std::clamp needs its upper bound, columns - 1, to be no
    // less than 0.
    if (columns <= 0 || rows <= 0) return false;
    // Adding 0.5 and cutting rounds to the nearest cell: 3.4 gives 3 and 3.6 gives 4. With 10
    // columns, 9.7 rounds to 10, one past the end, and the clamp brings it back to 9.
    const std::int32_t cx = std::clamp(static_cast<std::int32_t>(std::trunc(x + 0.5f)), 0, columns - 1);
    const std::int32_t cy = std::clamp(static_cast<std::int32_t>(std::trunc(y + 0.5f)), 0, rows - 1);
    const MapCell* cell = map.CellAt(cx, cy);
    return cell != nullptr && IsHardGround(cell->terrain);
}

}  // namespace

const ChargeCategoryEffect kChargeCategoryEffects[kChargeCategoryCount] = {
    {0, false}, {8, false}, {6, false}, {8, true}, {9, true},
};

ExplosiveCharge::ExplosiveCharge() : ExplosiveChargeIdEntry(this) {}

void ExplosiveCharge::Throw(Soldier* thrower, float throwRange, const Vector3& start, const Vector3& target,
                            std::int32_t chargeType, bool inBuilding) {
    // Without drag, a throw at 45 degrees carries v * v / g, so v is the root of range times g: 30
    // m gives about 17.1 m/s. A negative range counts as 0, which keeps the root real.
    const float fullSpeed = std::sqrt(std::max(throwRange, 0.0f) * kGravity);
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    const float dz = target.z - start.z;
    const float across = std::sqrt(dx * dx + dy * dy);
    const bool low = !inBuilding && gBattle != nullptr && gBattle->BuildingAt(start, true) != nullptr;
    const ThrowAngles& angles = low ? kLowThrowAngles : kThrowAngles;

    float angle = angles.first;
    bool failed = false;
    if (dz > 0.0f && across > 0.0f && fullSpeed > 0.0f) {
        for (;;) {
            // At this angle and full speed the charge is above the target after t seconds, having
            // dropped 4.9 * t * t below its line of aim. The angle will do when its tangent covers
            // the target's height plus that drop, both per metre across.
            const float t = across / (fullSpeed * std::cos(angle));
            if ((dz + kHalfGravity * t * t) / across <= std::tan(angle)) break;
            // The limit is tested after a try has failed, so from 30 degrees the tries run on in
            // fives to 70, the first step past 66, before the fallback is taken.
            if (angle >= angles.steepest) {
                angle = angles.fallback;
                failed = true;
                break;
            }
            angle += kAngleStep;
        }
    }
    float speed = fullSpeed;
    if (!failed) {
        // The line of aim passes this far above the target, and the charge must drop exactly that
        // much on the way, which fixes the time and so the speed. For a level target 10 m off at
        // 30 degrees, rise is 5.77 m, the time 1.09 s and the speed about 10.6 m/s.
        const float rise = across * std::tan(angle) - dz;
        if (rise > 0.0f) speed = across / (std::sqrt(rise / kHalfGravity) * std::cos(angle));
    }
    Vector3 flat(dx, dy, 0.0f);
    if (across > 0.0f) {
        flat.Normalize();
        velocity = flat * speed;
        velocity.Pitch(angle);
    } else if (dz > 0.0f) {
        // Straight up: just to the target's height, when the arm reaches it.
        velocity = Vector3(0.0f, 0.0f, std::min(std::sqrt(2.0f * kGravity * dz), fullSpeed));
    } else {
        // Straight down (or at his feet): let go of.
        velocity = Vector3(0.0f, 0.0f, 0.0f);
    }

    Quaternion tumble;
    tumble.Random();
    // Going 0.3 of the way from no rotation to a random one keeps the turn gentle while its axis
    // stays random. Start leaves spin alone, so it can be set before the call.
    spin.Slerp(Quaternion::Identity(), tumble, kTumble);
    inBuildingThrow = inBuilding;
    Start(thrower, start, chargeType);
}

void ExplosiveCharge::Place(Soldier* thrower, const Vector3& at, const Vector3& v, std::int32_t chargeType) {
    velocity = v;
    inBuildingThrow = false;
    Start(thrower, at, chargeType);
}

// The velocity must be set before this runs, since nothing here touches it. The type is stored
// before LoadModel, which picks the model by it, and the appearance is posted last, when the
// charge is complete.
void ExplosiveCharge::Start(Soldier* thrower, const Vector3& at, std::int32_t chargeType) {
    fuseDue = 0;
    position = at;
    boundsOffset = Vector3(0.0f, 0.0f, 0.0f);
    bounds.radius = kBoundsRadius;
    UpdateBounds();
    type = chargeType;
    owner = thrower;
    goOff = false;
    // Taken once at the start, so a thrower who falls while the charge is in the air still has his
    // side spared.
    ownerFit = thrower != nullptr && !thrower->casualty;
    LoadModel();
    PostChargeAppear(*this);
}

void ExplosiveCharge::LoadModel() {
    const std::string name = ExplosiveModelName(type);
    if (name.empty() || gEnvironment == nullptr || !gEnvironment->Resources().HasMdrModel(name)) return;
    model.Load(name, false);
    int group = -2;
    model.LoadDefaultTextures(&group, kTextureGeneratedMipmaps);
}

void ExplosiveCharge::Draw(float opacity) {
    AffineMatrix placement;
    placement.SetRotationTranslation(orientation, position);
    model.hasLocalTransform = false;
    model.ApplyTransform(placement);
    model.Draw(&position, opacity);
}

bool ExplosiveCharge::CollidesWith(WorldObject& other) {
    if (&other == this) return false;
    // Without an owner there is no side or vehicle to exempt, and everything but the charge itself
    // is tested by shape.
    if (owner != nullptr) {
        switch (other.Kind()) {
            case Soldier::kKind:
                if (static_cast<Soldier&>(other).side == owner->side) return false;
                break;
            case WeaponMount::kKind:
                if (static_cast<WeaponMount&>(other).Side() == owner->side) return false;
                break;
            case Vehicle::kKind:
                if (owner->vehicle == &static_cast<Vehicle&>(other)) return false;
                break;
            default:
                break;
        }
    }
    // The whole stretch covered in the step is tested, not just its end, so a fast charge cannot
    // skip over a thin object between two positions.
    const Segment path(previousPosition, position - previousPosition);
    return other.ShapeIntersects(&path, &path);
}

bool ExplosiveCharge::OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* /*result*/) {
    if (notify) {
        std::int32_t ignored = 0;
        // The other object is called with notify false, which keeps the two from notifying each
        // other in turn without end.
        other.OnContact(*this, ms, false, &ignored);
    }
    goOff = true;
    return false;
}

bool ExplosiveCharge::StepMotion(std::uint32_t ms) {
    velocity.z -= static_cast<float>(ms) * kGravityPerMs;
    PostChargeFlight(*this);
    // A fuse that is already running is left alone, so later bounces neither restart it nor take
    // another random draw. Gravity was applied just above, so the sign of the climb is this
    // step's.
    if (fuseDue == 0 && IsGrenade(type) && velocity.z < 0.0f &&
        gBattleMap != nullptr && position.z < gBattleMap->HeightAt(position.x, position.y) + kArmingHeight) {
        const float u = RandomUniform();
        // With a fuse of 4000 ms and a draw of 0.25 the grenade is due 1000 ms from now. A row
        // with no fuse time counts as 1 ms, which the cut below turns into 0 for a draw under 1,
        // so it is due at once.
        const float fuse = static_cast<float>(std::max(kExplosiveTypes[type].fuseMs, 1));
        fuseDue = GameTimeNow() + static_cast<std::uint32_t>(std::trunc(fuse * u));
    }
    return true;
}

void ExplosiveCharge::Update(std::uint32_t /*ms*/) {
    if (gBattleMap == nullptr) return;
    // This comes before the height lookup and returns, so a charge that has left the map skips the
    // fuse and building checks too.
    if (position.x < 0.0f || position.x >= gBattleMap->width || position.y < 0.0f ||
        position.y >= gBattleMap->height) {
        finished = true;
        return;
    }
    const float ground = gBattleMap->HeightAt(position.x, position.y);
    const bool grenade = IsGrenade(type);
    if (position.z <= ground) {
        // The charge is lifted back to the surface before anything else, so a bounce or a blast
        // starts from the ground and not from under it.
        position.z = ground;
        UpdateBounds();
        if (grenade) {
            if (LandsOnHardGround(*gBattleMap, position.x, position.y)) {
                // A grenade arriving at (5, 0, -6) leaves at (2, 0, 2.4).
                velocity.z = -velocity.z;
                velocity *= kBounceKeep;
            } else {
                velocity = Vector3(0.0f, 0.0f, 0.0f);
            }
        } else {
            goOff = true;
        }
    }
    if (fuseDue != 0 && !TimeIsAfter(fuseDue, GameTimeNow())) {
        goOff = true;
        return;
    }
    // The building rules compare the charge with where its owner stands now, so a charge without
    // one is bound only by ground and fuse.
    if (owner == nullptr || gBattle == nullptr) return;
    Building* here = gBattle->BuildingAt(position, false);
    auto storeyOf = [](const Building& b, float z) {
        // The 0.01 counts a point just under a floor as already on it: with storeys of 3 m, 2.98 m
        // above the base gives 0.993 + 0.01 and so storey 1, not 0.
        return static_cast<std::int32_t>(std::floor((z - b.Base()) / b.storeyHeight + 0.01f));
    };
    if (here != nullptr) {
        Building* thrower = gBattle->BuildingAt(owner->position, true);
        bool storeyTest = false;
        // A charge not meant to stay inside passes freely through its thrower's building. In
        // another one, floors count only once the previous position was inside too, so the step
        // that enters is not taken for a change of storey.
        if (!inBuildingThrow) {
            storeyTest = here != thrower && here->ContainsPoint3D(previousPosition, false);
        } else if (here == thrower) {
            const float dz = position.z - owner->position.z;
            if (dz > 1.6f * here->storeyHeight) {
                goOff = true;
            } else {
                // From the thrower's own height down to 1.5 m below it a change of storey is
                // ignored; outside that band it sets the charge off.
                storeyTest = !(dz >= -1.5f && dz <= 0.0f);
            }
        } else {
            goOff = true;
        }
        if (storeyTest && storeyOf(*here, position.z) != storeyOf(*here, previousPosition.z)) goOff = true;
    } else if (inBuildingThrow && gBattle->BuildingAt(previousPosition, false) != nullptr) {
        // The step has carried it out through the wall, so it is put back to its last place inside
        // and the blast happens there.
        position = previousPosition;
        UpdateBounds();
        goOff = true;
    }
}

void ExplosiveCharge::Detonate() {
    goOff = false;
    if (type >= 1 && IsGrenade(type)) {
        const ExplosiveType& row = kExplosiveTypes[type];
        const std::int32_t spared = owner != nullptr && ownerFit ? owner->side : kNoSpareSide;
        Explosion(position, row.weightKg, row.fillerKg, false, false, 0, spared, 0, 0);
    } else if (type >= 1 && IsExplosiveType(type)) {
        const ExplosiveType& row = kExplosiveTypes[type];
        // A category outside the table falls back to row 0, which keeps the index in bounds.
        const ChargeCategoryEffect& look =
            kChargeCategoryEffects[row.category >= 0 && row.category < kChargeCategoryCount ? row.category : 0];
        SpawnImpactEffect(row.fillerKg, false, row.driftKind, look.textureKind, look.quick, position);
    }
    finished = true;
}

// ---- saved record ----

void ExplosiveCharge::Write(Stream& stream) const {
    const std::int32_t id = Id();
    stream.WriteI32(id == -1 ? 0 : id);
    WriteState(stream);
    stream.WriteI16(static_cast<std::int16_t>(IsExplosiveType(type) ? kExplosiveTypes[type].storedId : 0));
    // Between ReadInSlot and ResolveIds the owner exists only as the stored id, so a charge
    // written in that time still keeps its thrower.
    const std::int32_t ownerId = owner != nullptr ? owner->Id() : storedOwnerId;
    stream.WriteI32(ownerId == -1 ? 0 : ownerId);
    stream.WriteU8(inBuildingThrow ? 1 : 0);
    // ReadInSlot expects this field under the same test on the type, so the two conditions must
    // change together or what follows in the stream is read out of step.
    if (IsGrenade(type)) stream.WriteI32(static_cast<std::int32_t>(fuseDue));
}

ExplosiveCharge* ExplosiveCharge::ReadInSlot(void* slot, Stream& stream, std::int32_t fileVersion) {
    std::int32_t id = 0;
    StateRecord state;
    std::int16_t typeId = 0;
    std::int32_t ownerId = 0;
    // The reads run left to right and stop at the first failure, so the order of the terms is the
    // order of the fields in the record.
    if (!stream.ReadI32(id) || (id != 0 && !gExplosiveChargeRegistry.AcceptsStoredId(id)) ||
        !state.ReadState(stream) || !stream.ReadI16(typeId) || !stream.ReadI32(ownerId)) {
        return nullptr;
    }
    // An id without a row of its own is refused, not read as the fallback row.
    const std::int32_t row = ExplosiveTypeIndexFromId(typeId);
    if (kExplosiveTypes[row].storedId != typeId) return nullptr;
    std::uint8_t inBuilding = 0;
    if (fileVersion >= kInBuildingVersion && !stream.ReadU8(inBuilding)) return nullptr;
    std::int32_t due = 0;
    if (fileVersion >= kFuseDueVersion && IsGrenade(row) && !stream.ReadI32(due)) return nullptr;

    // The whole record was read: the charge is made and takes the stored id
    // and state.
    auto* charge = new (slot) ExplosiveCharge();
    // The constructor has just taken a new id. It is given up first so that the charge can go
    // under its stored one, or under none when the record holds 0.
    charge->Unregister();
    if (id != 0) charge->RegisterStored(charge, id);
    // Only the world-object part is assigned; the registry entry and the model of the new charge
    // stay as they are.
    static_cast<WorldObject&>(*charge) = state;
    charge->type = row;
    charge->storedOwnerId = ownerId;
    charge->inBuildingThrow = inBuilding != 0;
    charge->fuseDue = static_cast<std::uint32_t>(due);
    charge->goOff = false;
    charge->LoadModel();
    PostChargeAppear(*charge);
    return charge;
}

void ExplosiveCharge::ResolveIds() {
    // To be called once, when the soldiers can be found by id: the stored id is cleared below, and
    // a second call would look up 0. Fitness is not in the record, so it is judged again from the
    // owner found.
    owner = FindSoldierById(storedOwnerId);
    storedOwnerId = 0;
    ownerFit = owner != nullptr && !owner->casualty;
}
