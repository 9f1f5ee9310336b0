#pragma once
// Mortars, each built from a row of kMortarTypes (vehicle/MortarTypes.h) and
// always in their crew-served form, CrewServedMortar: the mortar with its
// mount and the target point of its last fire order.
//
// Mortar body after the weapon head: u16 stored id of the row (an id no row
// has reads as row 1); the crew-served form's record goes on with its
// mount's record and the target point (3 x f32, finite).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Vector3.h"
#include "vehicle/Gun.h"
#include "vehicle/MortarTypes.h"
#include "vehicle/Weapon.h"

class Mortar : public Weapon {
public:
    Mortar(std::int32_t row, bool withMount = false);
    ~Mortar() override = default;

    // As Gun::ReadRecord; the crew-served form reads its target point last.
    static std::unique_ptr<Mortar> ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion);

    // Its model (a gun's variant row's when it has one; a mortar names
    // its own) and the model's handling class.
    std::string ModelName() const override;
    std::int32_t HandlingClass() const override;
    void RequiredEquipment(std::int32_t (&kinds)[2]) const override;
    const WeaponAmmoEntry* AmmoList() const override;
    std::string DisplayName() const override;
    void FireSounds(std::int32_t& first, std::int32_t& second) const override;
    // The speed of the charge its firing curve chooses for the target: the
    // horizontal distance and the height from its holder (or the vehicle
    // holding it) to the point; without a point, or held by no one, 29999 m
    // at no height (the strongest charge). 0 before the curves are built.
    using Weapon::MuzzleSpeed;
    float MuzzleSpeed(std::int32_t ammunition, const Vector3* target) const override;

    // ---- answered from the row (vehicle/Weapon.h says what each means) ----
    bool IsTeamWeapon() const override { return true; }
    // Its crew loads it: never by hand.
    bool ReloadPosture(std::int32_t posture, std::int32_t& out) const override;
    // 0 in the row's situation, else 3.
    std::int32_t ReadyState(std::int32_t situation, bool hurried) const override;
    std::int32_t SustainedRate() const override;
    // The aiming law plus the experience level's laying time.
    std::int32_t AimTime(float range, std::int32_t experience, bool randomise) const override;
    bool UsableIndoors() const override { return false; }
    // Noticed at a speed value of 150 with a full flash and the ground.
    float FiringSignature() const override;
    // The range the row gives the round (1 when the mortar cannot fire it).
    float MaximumRange(std::int32_t ammunition) const override;
    // Where its curve for the round first reaches the ground (0 before the
    // curves are built).
    float MinimumRange(std::int32_t ammunition) const override;
    std::int32_t RatingClass() const override;
    std::int32_t SortValue() const override { return 100 * PriorityClass(); }
    std::int32_t IdleReadyKind() const override { return Row().readyKind; }
    // Never from a vehicle; only set up, held by a member of a team that
    // carries rounds for it.
    bool CanFire(bool needsRounds = false) const override;
    bool FiresOnTheMove() const override { return false; }
    std::int32_t InfoLine() const override { return 499; }
    // The row's count; the spots of the set its row names.
    std::int32_t CrewSpotCount() const override { return Row().crewSpotCount; }
    // The row's model flag: fired by a trigger.
    bool HasTriggerClip() const override { return Row().modelFlag != 0; }
    ::CrewSpot CrewSpot(std::int32_t index) const override;
    // Seconds by its weight; packing three quarters of it, at least the
    // holder's extra.
    std::int32_t SetupTime() const override;
    std::int32_t PackTime() const override;
    float TraverseHalfArc() const override { return Row().traverseHalfArc * 0.017453292f; }
    float ElevationRate() const override { return 3.0f * 0.017453292f; }
    float TraverseRate() const override { return 3.0f * 0.017453292f; }
    float MountTurnRate() const override { return 10.0f * 0.017453292f; }
    // 0 below 13 kg, 1 below 50 kg, else 2.
    std::int32_t ExposureClass() const override;
    float HighAngleLimit() const override { return Row().maxElevation; }
    // By range (m), the battle's weather and the row's dispersion kind.
    float DispersionSlope(float range) const override;
    void FiringDustHeight(float& height) const override { height = 0.0f; }

protected:
    explicit Mortar(FromRecord tag) : Weapon(tag) {}
    void WriteBody(Stream& stream) const override;
    float TypeWeight() const override;
    void TakeRow();
    const MortarType& Row() const;
};

class CrewServedMortar : public Mortar {
public:
    explicit CrewServedMortar(std::int32_t row) : Mortar(row, true) {}

    // Where the round of the current fire order goes.
    Vector3 fireTarget{0.0f, 0.0f, 0.0f};

private:
    friend class Mortar;
    explicit CrewServedMortar(FromRecord tag) : Mortar(tag) {}
    void WriteTail(Stream& stream) const override;
};

// Always the crew-served form with its mount, carried by no vehicle.
CrewServedMortar* CreateMortar(std::int32_t row, const MountIdentity& identity);
