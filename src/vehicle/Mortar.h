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
    // The speed its firing curve gives for the target; the list stores
    // ranges, not speeds, and the mortars' curves are not built per weapon
    // yet: 0 until they are.
    float MuzzleSpeed(std::int32_t /*ammunition*/, const Vector3& /*aimPoint*/) const override { return 0.0f; }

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
    // The range the row gives the round (1 when the mortar cannot fire it).
    float MaximumRange(std::int32_t ammunition) const override;
    std::int32_t RatingClass() const override;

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
