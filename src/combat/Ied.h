#pragma once
// An improvised explosive device: in the battle's armed list until it goes
// off, then in the spent list; the battle owns it in either. It carries an id
// of the IED registry.
//
// Saved record (no version switches): the identity (side, nation, service
// branch, reinforcement and computer groups), the world-object state, a
// 1-byte bit group (known 1 bit, state 2, the kind's stored id 5), the i16
// id (-1 as 0) and the target. Records come from other players' files: a
// taken id, a state or target the device cannot have, or a value that is
// not a number refuses the record, and nothing is made until it was read
// whole.
#include <cstdint>

#include "battle/ForceElement.h"
#include "battle/IdRegistry.h"
#include "model/WorldObject.h"
#include "platform/Vector3.h"
#include "battle/TargetRef.h"

class Explosion;
class Stream;

class Ied : public WorldObject, public ForceElement, public IedIdEntry {
public:
    // A new IED, filed as armed or spent.
    explicit Ied(bool armed = true);
    ~Ied() override = default;

    // The saved record.
    void Write(Stream& stream) const;
    // An IED made from its saved record and registered under its stored id,
    // not yet in a list (the list reader files it); null when refused.
    static Ied* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The target's stored id back to its object.
    void ResolveIds();
    // The state message (side state and start-of-turn snapshot): the i16 id,
    // and only in network play the known and state bits, the position and
    // the target.
    void WriteStateMessage(Stream& stream) const;
    // Reads one for the IED its id names: false, with nothing changed, when
    // none has it, the record is cut short or holds a bad value. Applied
    // (with apply) outside network play it arms the IED again; in network
    // play it sets known, state, position and target (resolved at once).
    static bool ReadStateMessage(Stream& stream, bool apply);

    // Moves it between the armed and the spent list.
    void SetArmed(bool armed);
    // The armed IED's step: true when it went off in this step (a device set
    // firing explodes; its triggers join with the IEDs' orders).
    virtual bool Update();
    // An explosion nearby sets an armed device or a dud off (it explodes
    // at its next update) when 1.1 x the blast's crater exceeds its
    // distance.
    virtual void OnBlast(const Explosion& explosion);
    enum State : std::int32_t { kArmed, kFiring, kDud, kExploded };
    std::int32_t state = kArmed;
    // Its row of the IED kinds (1 to 12: trigger type (kind - 1) / 4, size
    // (kind - 1) % 4; 0 the smallest).
    std::int32_t kind = 0;
    // The total weight and charge (kg) of the kind's size.
    struct Size {
        float totalWeight;
        float charge;
        float triggerRadius;
    };
    static const Size& SizeOf(std::int32_t kind);
    // Places it at the point (check asks for its side's set-up zone).
    virtual void MoveTo(const Vector3& point, bool check);
    // The any-enemy order: a joining machine first sends it to the host
    // (message 20); the target becomes any enemy.
    void SetAnyTarget();

    Ied* AsIed() override { return this; }

    // Set to 1 once its trigger has been pulled (event 74 carries it). The
    // saved record stores it as the known flag.
    std::int32_t triggered = 0;
    // What it waits for: kind 9 holds, 6 any enemy, 0 a unit, 2 a vehicle.
    TargetRef target;

private:
    struct FromRecord {};
    explicit Ied(FromRecord);
};
