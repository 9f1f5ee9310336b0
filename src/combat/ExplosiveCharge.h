#pragma once
// A hand grenade in flight or a charge set off by a vehicle's launcher: a
// short-lived world object taken from the battle's charge pool, moved while
// it is in the battle's charge list and given back to the pool once it is
// finished. It carries an id of the charge registry.
//
// Constructed in a pool slot only (Battle::PlaceCharge, Battle::ThrowCharge,
// the battle loader); destroyed in place, never freed.
//
// Saved record (little-endian): i32 id (0 for none); the world-object state;
// i16 stored id of the explosive type; i32 the owner's soldier id (0 for
// none); from version 28 one byte, the in-building throw (non-zero is set);
// from version 42, for a fragmentation grenade only, i32 the game ms its
// fuse ends (0 unarmed). A record cut short, an id out of range or already
// taken, a type id no row has or a float that is not a number is refused,
// and nothing is made.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "model/ModelNode.h"
#include "model/WorldObject.h"
#include "platform/Vector3.h"

class Soldier;
class Stream;

class ExplosiveCharge final : public WorldObject, public ExplosiveChargeIdEntry {
public:
    static constexpr std::int32_t kKind = 3;
    static constexpr float kBoundsRadius = 0.75f;
    static constexpr float kGravity = 9.8f;

    // Not started yet; the next charge id.
    ExplosiveCharge();
    ~ExplosiveCharge() = default;

    std::int32_t Kind() override { return kKind; }

    // Thrown from start at target by the thrower, who reaches throwRange
    // metres at 45 degrees: the lowest angle from 30 degrees (10 from inside
    // a building at a target outside it) in 5 degree steps whose arc clears
    // a higher target, at the speed that puts the arc through the target (the
    // full speed when none does); a random tumble; then Start. A target
    // straight above or below: thrown straight up at the speed that just
    // reaches its height (at most the full speed), or dropped when it is
    // lower.
    void Throw(Soldier* thrower, float throwRange, const Vector3& start, const Vector3& target,
               std::int32_t chargeType, bool inBuilding);
    // Set off at the position with the velocity, not thrown at anything.
    void Place(Soldier* thrower, const Vector3& position, const Vector3& velocity, std::int32_t chargeType);
    // The common start: placed at the position, fuse unarmed, its type and
    // owner; the owner's side is spared when he was fit to throw. Its
    // appearance is logged while the battle records events (its end is
    // logged as the battle's pass takes it back to the pool).
    void Start(Soldier* thrower, const Vector3& position, std::int32_t chargeType);
    // The step's detonation of a charge whose goOff flag is set: a
    // fragmentation grenade explodes where it is with its weight and filler,
    // sparing its thrower's side when he was fit to throw; any other charge
    // lays the smoke screen of its filler (SpawnImpactEffect with its type's
    // drift kind and its category's texture kind and quick flag); the flag
    // is cleared and the charge is finished. A type outside the table's rows
    // 1 to 17 goes off without any effect.
    void Detonate();
    // The model named by its type's model row, with its default textures
    // (left empty when the data folder lacks it).
    void LoadModel();
    // The model at the charge's place and orientation.
    void Draw(float opacity) override;

    // What it may touch on its way: never the soldiers and weapon objects of
    // its owner's side nor the vehicle he rides; anything else whose shape
    // meets the step's path from the previous position.
    bool CollidesWith(WorldObject& other) override;
    // A touch sets it off in this step (the other is told first when asked).
    bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) override;

    // Gravity takes ms x 9.8 m/s^2 off its climb; the flight is logged while
    // the battle records events; an unarmed grenade falling within 2.5 m of
    // the ground arms its fuse for a random share of its fuse time (one
    // draw). True: the motion pass moves and turns it.
    bool StepMotion(std::uint32_t ms) override;
    // After the move: off the map it is finished without going off; on the
    // ground a grenade bounces off hard ground (its climb turned over, the
    // whole velocity cut to 40 %) and stops dead on soft ground, and any
    // other charge goes off; an armed fuse
    // that is due sets it off; a thrower's charge obeys the building rules
    // (one thrown out of its building goes off at the wall, one thrown
    // inside goes off when it would pass a floor or ceiling or leave).
    void Update(std::uint32_t ms) override;

    // ---- saved record ----
    static constexpr std::int32_t kInBuildingVersion = 28;
    static constexpr std::int32_t kFuseDueVersion = 42;
    // The fewest bytes of a record (an older file's).
    static constexpr std::uint32_t kLeastRecordBytes = 4 + WorldObject::kStateBytesMin + 2 + 4;
    void Write(Stream& stream) const;
    // A charge constructed in the pool slot from its record as a file of
    // fileVersion stores it, under its stored id, with its owner held as the
    // stored soldier id until ResolveIds; its appearance is logged (with that
    // id) while the battle records events. Null, with nothing constructed or
    // registered, when the record is refused.
    static ExplosiveCharge* ReadInSlot(void* slot, Stream& stream, std::int32_t fileVersion);
    // After the whole battle was read: the owner soldier (none when the id
    // names nobody), fit to spare his side when he is not a casualty.
    void ResolveIds();

    Soldier* owner = nullptr;
    // Read from a record, until ResolveIds: the owner's soldier id.
    std::int32_t storedOwnerId = 0;
    // The row of the explosive table.
    std::int32_t type = 0;
    // To go off in this step's detonation pass.
    bool goOff = false;
    // The owner was not a casualty when he threw it.
    bool ownerFit = false;
    // Thrown at a target in the thrower's own building: kept inside it.
    bool inBuildingThrow = false;
    // Game ms at which the fuse ends; 0 while unarmed.
    std::uint32_t fuseDue = 0;
    ModelNode model;
};

// The smoke screen of a charge category (rows 1 to 4; row 0 is never read):
// the SmokeEffect texture kind and the quick flag.
struct ChargeCategoryEffect {
    std::int32_t textureKind;
    bool quick;
};
inline constexpr std::int32_t kChargeCategoryCount = 5;
extern const ChargeCategoryEffect kChargeCategoryEffects[kChargeCategoryCount];
