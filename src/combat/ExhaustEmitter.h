#pragma once
// The motor of a rocket or missile: the flickering flame drawn on the
// "exhaust" point of its model while the round class's motor burns, with a
// light there, and the launch smoke it leaves at fixed times after the
// launch. The projectile (or its replay copy) makes it when its round class
// has a motor and owns it; times are ms since the emitter was made (the
// launch), distances metres.
//
// The round class row (vehicle/RoundClasses.h), by column:
//   6, 7  first burn phase: from column 6 (1: from the launch) to column 7
//         (0: no end); column 6 = 0 means the class has no motor
//   8, 9  second burn phase: from column 8 (0: none) to column 9 (0: no end)
//   10    flare width, 11 flare length
//   12 + 2k, 13 + 2k  smoke slot k (0 .. 3): kind (0: no more slots) and
//         release time
// The slots go in order: a slot not yet due holds back the ones after it.
//
//   kind  at                       texture  life      growth  drift  velocity        opacity
//   1     P                        8        1600 ms   1.5     1      none            1.0
//   2     P + 1.35 D               8        1700 ms   2.2     3      0.75 x 1.35 D   1.0
//   3     P + 2.5 D                9        20000 ms  4.5     1      none            1.0
//   4     P + 2.5 D, 0.4 m above   9        16000 ms  4.5     1      none            0.55
//         the ground there
// P is where the nozzle stood when the slot fell due, D the unit direction
// out of the nozzle. Every puff obscures sight (sight kind 0) at once.
#include <cstdint>

#include "platform/Vector3.h"
#include "model/AnimatedSprite.h"

class ModelInstance;
class Soldier;
class WorldObject;
struct RoundClass;

class ExhaustEmitter final : public AnimatedSprite {
public:
    static constexpr std::int32_t kSlotCount = 4;
    static constexpr std::int32_t kFrameCycleMs = 1000;
    // The flare's light is half width x this x half height.
    static constexpr float kFlareLightScale = 100.0f;

    // Whether rounds of the class get an emitter (column 6 is not 0).
    static bool HasMotor(const RoundClass& roundClass);

    // A sprite standing along its axis, 0.001 m across, on the battle's
    // rocket flame frames played once over kFrameCycleMs, additive, mirrored
    // when a uniform value doubled and truncated is 0 (two draws); no slot
    // released. The row must outlive the emitter (the table's rows do).
    explicit ExhaustEmitter(const RoundClass& roundClass);
    ~ExhaustEmitter() = default;

    // Times the emitter from a launch at launchTime (game ms) instead of its
    // making: a round read from a saved battle burns on as before the save,
    // and the slots that fell due before now count as released (their smoke
    // was made before the save).
    void TimeFromLaunch(std::int32_t launchTime);
    // Whether the flare burns t ms after the launch: within the first phase
    // (after its start, or from the launch when it starts at 1, and before
    // its end unless it has none) or within the second. Never for a class
    // without a motor.
    bool BurnsAt(std::int32_t t) const;
    // While the projectile's model is drawn, posed at the projectile: when
    // the flare burns now, PlaceFlare, the flare drawn at full opacity and a
    // light of power FlarePower added to the battle's dynamic lights there.
    void DrawFlare(ModelInstance& model);
    // The flare's size, flickering in length (one value draw, then one
    // parity draw: f = 1 + 0.1 v, or 1 / f on an even draw), its axis out of
    // the nozzle and its base on the nozzle (ExhaustPoint).
    void PlaceFlare(ModelInstance& model);
    float FlarePower() const { return halfWidth * kFlareLightScale * halfHeight; }
    // Every flight step of the projectile or its replay copy: the slots
    // that have fallen due, in order, each once. The first released in a
    // call poses the model at the projectile. Without an owner (a replay
    // copy) the slots are spent and no smoke is made; with one, his acting
    // combatant owns the puffs.
    void ReleaseSmoke(ModelInstance& model, const WorldObject& projectile, Soldier* owner);

    // The model's "exhaust" point and its unit direction in the world, as
    // the model stands posed. A model without the point
    // answers its own origin and its reversed +x axis (backwards out of the
    // round); a direction that has no length is (-1, 0, 0).
    static void ExhaustPoint(ModelInstance& model, Vector3& point, Vector3& direction);

    const RoundClass* row = nullptr;
    std::uint8_t released[kSlotCount] = {};
};
