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
#include <string>
#include <vector>

#include "battle/ForceElement.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "model/ModelNode.h"
#include "model/WorldObject.h"
#include "platform/Vector3.h"
#include "battle/TargetRef.h"
#include "combat/IedKinds.h"

class Combatant;
class Explosion;
class Stream;
class Team;
class Unit;
class Vehicle;

class Ied : public WorldObject, public ForceElement, public IedIdEntry {
public:
    // A bare IED, filed as armed or spent: no kind's model, its update
    // timer idle (tests and the record reader build on it).
    explicit Ied(bool armed = true);
    // A new device of the kind (held in the kinds' rows) for the side:
    // armed, holding, its update timer started, its model loaded, in the
    // computer's group, near the map's corner until it is placed (MoveTo).
    Ied(std::int32_t kind, std::int32_t side, std::int32_t nation, std::int32_t serviceBranch, std::int32_t aiGroup);
    ~Ied() override = default;

    // The update timer's period (ms).
    static constexpr std::int32_t kUpdatePeriodMs = 500;
    // A jammer works within this distance (m).
    static constexpr float kJammerRange = 40.0f;
    // The share of checks that skip the jammer test.
    static constexpr float kJammerMissChance = 0.01f;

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
    // The armed IED's step: every 500 ms a waiting device with a target
    // inside its trigger radius fires when a triggerman team of its side
    // knows the target and the target is not heading for it (within 80
    // degrees); a working jammer within 40 m stops a jammable device except
    // in 1 % of checks; then the dud roll. A firing device explodes: true.
    virtual bool Update();
    // The teams of its side that can fire it (range, trigger, with its
    // trigger type sight of it) into out; true when any.
    bool FindTriggerman(std::vector<Team*>& out, bool firstOnly);
    // Waiting, and some team can fire it.
    bool CanBeTriggered();
    // The target stands still, or its heading is 80 degrees or more off the
    // bearing to the device (a combatant neither soldier nor vehicle too).
    bool TargetNotApproaching(Combatant& target) const;
    // A dud with its trigger type's chance, else firing.
    void RollDud();
    // An explosion nearby sets an armed device or a dud off (it explodes
    // at its next update) when 1.1 x the blast's crater exceeds its
    // distance.
    virtual void OnBlast(const Explosion& explosion);
    enum State : std::int32_t { kArmed, kFiring, kDud, kExploded };
    std::int32_t state = kArmed;
    // Its row of the IED kinds (1 to 12: trigger type (kind - 1) / 4, size
    // (kind - 1) % 4; 0 the smallest).
    std::int32_t kind = 0;
    // The weights, trigger radius and model names of the kind's size.
    static const IedSizeInfo& SizeOf(std::int32_t kind);
    // Places it on the ground at the point; strict refuses a point off the
    // map. A device lies on no map location.
    void MoveTo(const Vector3& point, bool strict) override;
    // The any-enemy order: a joining machine first sends it to the host
    // (message 20); the target becomes any enemy.
    void SetAnyTarget();
    // The unit or vehicle orders: the target changes on this machine only.
    void SetTargetUnit(Unit* unit);
    void SetTargetVehicle(Vehicle* vehicle);
    // An order from the interface: outside the preview stage, for a device
    // that can be triggered, against a unit or vehicle not of the local side
    // (neither given: any enemy). A machine that forwards its orders to the
    // host takes only the any-enemy order, which a message carries. True
    // when the order was taken.
    bool GiveOrder(Unit* unit, Vehicle* vehicle);
    // What the target lines show: 0 nothing (holding, or not waiting), 1
    // any enemy, 2 a target, whose aim point goes to out when given.
    std::int32_t TargetMarker(Vector3* out);
    // Its kind's name; the long form adds "dud" or "has its orders".
    void Describe(std::string& out, bool longForm) const;

    // ---- showing ----
    bool IsVisible();
    void Draw(float opacity) override;
    bool Query(std::int32_t key, std::int32_t* out) override;
    void OnClick() override;
    bool IsSelected() override;

    Ied* AsIed() override { return this; }

    // Set to 1 once its trigger has been pulled (event 74 carries it). The
    // saved record stores it as the known flag.
    std::int32_t triggered = 0;
    // What it waits for: kind 9 holds, 6 any enemy, 0 a unit, 2 a vehicle.
    TargetRef target;
    GameTimer updateTimer;
    ModelNode model;

private:
    struct FromRecord {};
    explicit Ied(FromRecord);
    // After construction and after reading: the armed or spent list (with
    // intoList), the update timer, the model and its bounds, the computer's
    // group.
    void FinishSetUp(bool intoList);
    // Whether one of the teams knows the combatant.
    static bool AnyKnows(const std::vector<Team*>& teams, const Combatant* object);
    // Whether a jammer within reach stops the firing.
    bool Jammed() const;
};

// Line kind - 1 of the "ied name" text (kind 0 gets the table's fallback).
void IedName(std::int32_t kind, std::string& out);
