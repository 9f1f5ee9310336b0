#pragma once
// The traverse mount of a crew-served weapon: a part of its weapon, in the
// battle's active list while it is set up, in the inactive list once taken
// out of play. It stands in the 3D world as a world object (where the weapon
// is emplaced). The battle's mount lists never own it; its destructor takes
// it out of them. It is a combatant: teams spot it and remember it by its
// weapon's id.
#include <array>
#include <cstdint>

#include "battle/Combatant.h"
#include "battle/GameTimer.h"
#include "model/WorldObject.h"

class Explosion;
class Stream;
class Soldier;
class Weapon;

class WeaponMount : public WorldObject, public Combatant {
public:
    static constexpr std::int32_t kKind = 4;

    explicit WeaponMount(Weapon& weapon) : Combatant(kWeaponKind), weapon_(weapon) {}
    virtual ~WeaponMount();
    WeaponMount(const WeaponMount&) = delete;
    WeaponMount& operator=(const WeaponMount&) = delete;

    std::int32_t Kind() override { return kKind; }

    // Moves the mount between the battle's active and inactive mount lists.
    void SetActive(bool active);
    // Follows SetActive and the battle's activation (a waiting mount keeps
    // it for its arrival).
    bool active = false;
    Weapon& GetWeapon() const { return weapon_; }
    // Map locations first .. last stopped existing (as the order-takers'
    // notice): what the crew does about it joins with
    // the crew drills.
    void OnLocationsRemoved(const Vector3& point, std::int32_t first, std::int32_t last, bool single, bool flag);
    // The per-step update with the step's game ms.
    void Update(std::uint32_t ms) override;
    // A replay's pose between events (recoil springs and the like) while the
    // replay's clock runs; nothing until mounts have moving parts.
    virtual void ReplayUpdate();
    // An explosion's blast: nothing for a mount of the spared side; the
    // damage joins with the mounts' damage.
    virtual void TakeBlast(const Explosion& explosion, std::int32_t sparedSide);
    // Damage that may knock it out: nothing once knocked out; else one
    // uniform draw below damage / (weight + 60) - m knocks it out, m 0 for
    // a weapon with special rounds (Weapon::HasSpecialRounds), else 0.01.
    void DamageRoll(float damage);
    // Knocked out for good (state 7): its operator lets go and it is posed
    // as a wreck.
    void KnockOut();
    // A knocked-out mount tilts 10 to 15 degrees about a random axis and
    // sinks 0.1 to 0.2 m (three uniforms for the axis, one draw for the
    // angle, one for the sinking).
    void PoseWreck();
    static constexpr std::int32_t kKnockedOut = 7;
    // Turning and setting up keep it busy; an abandoned one has no crew.
    static constexpr std::int32_t kTurning = 1;
    static constexpr std::int32_t kSettingUp = 2;
    static constexpr std::int32_t kAbandoned = 6;
    // A heavy weapon being moved by its crew (it cannot fire then).
    static constexpr std::int32_t kMovingWithCrew = 5;
    // After a blast changed the ground: a mount set up outside buildings
    // stands on the ground surface again.
    virtual void SettleOnGround();

    // ---- as a combatant (the crew-served weapon) ----
    std::int32_t Side() const override { return side; }
    Vector3 Position() const override { return position; }
    // Its weapon's id.
    std::int32_t CombatantId() const override;
    // Its operator is moving.
    bool IsMoving(bool flag) const override;
    MapLocation* GetLocation() override;
    float SpottingSignatureScaled(float fraction) override { return fraction * spottingSignature; }
    // Seen and aimed at by its weapon's exposure class.
    std::int32_t GetExposureClass() const override;
    // Neither destroyed nor knocked out (states 6 and 7).
    bool IsAlive() const override;
    // Its operator's commanding unit; null without an operator.
    Unit* GetUnit() override;
    WeaponMount* AsWeapon() override { return this; }
    Soldier* OperatorSoldier() override { return operatorSoldier; }

    // The soldier working it, or null.
    Soldier* operatorSoldier = nullptr;
    // How far it can be seen in the open (metres; of its weapon's type).
    float spottingSignature = 500.0f;

    // Sets the mount up or takes it down; a change of the flag posts its
    // state (event 58) while the battle records events.
    void Deploy();
    void Undeploy();
    // Damage to one of its four parts: a change of -0.1 or more does
    // nothing, one below -10 counts as -10, the part is held to 0..3; the
    // change is added to that part's total and posted (event 98) while the
    // battle records events.
    void AddDamage(float change, std::int32_t part);

    // Set up for firing (the deployed mount joins the collision candidates).
    bool deployed = false;
    // The set-up state (0 to 127), the aim (radians) and the four parts'
    // damage totals.
    std::int32_t state = 0;
    float azimuth = 0.0f;
    float elevation = 0.0f;
    static constexpr std::int32_t kParts = 4;
    std::array<float, kParts> partDamage{};
    // The side of its crew.
    std::int32_t side = 0;
    // 0 present from the start, else the reinforcement group it arrives with.
    std::int32_t reinforcementGroup = 0;
    // The rest of its crew's identity.
    std::int32_t nation = 0;
    std::int32_t serviceBranch = 0;
    // The turns still to go (radians) and the mortar's firing sequence.
    float azimuthToGo = 0.0f;
    float elevationToGo = 0.0f;
    float headingToGo = 0.0f;
    GameTimer fireTimer;

    // ---- the full record, after its weapon's body (vehicle/WeaponMountRecord.cpp) ----
    // Identity, combatant part, world-object state, set-up flag, state byte,
    // azimuth, elevation, the three turns to go (f32 each), fire timer.
    void WriteRecord(Stream& stream) const;
    // Reads the record of a file of fileVersion into the mount; false, with
    // nothing changed, for a record cut short or holding a value it refuses
    // (a state above 7, an angle that is not a number).
    bool ReadRecord(Stream& stream, std::int32_t fileVersion);
    // A mount read whole joins the battle's active mount list when set up,
    // else the inactive one.
    void StartRead();

    // ---- the state record (vehicle/WeaponMountState.cpp) ----
    // What the turn's snapshot and the side state carry: u16 weapon id, a
    // bit group of 7 bits state and the set-up flag, f32 azimuth and
    // elevation, position x y z, orientation w x y z, u16 operator id (the
    // weapon's holder, 0 none).
    static constexpr std::uint32_t kStateRecordBytes = 2 + 1 + 8 + 12 + 16 + 2;
    void Write(Stream& stream) const;

private:
    Weapon& weapon_;
};

// Reads a mount's state record and, with apply, takes it: the set-up flag
// sets the mount up or packs it (its list and event follow), then the state,
// aim, position, orientation and operator. False, with nothing changed, for
// a weapon id that names no mounted weapon (nothing more is read), a record
// cut short, a state above 7 or a float that is not a number; an operator id
// that names no soldier leaves the weapon without holder.
bool ReadWeaponMountState(Stream& stream, bool apply);
