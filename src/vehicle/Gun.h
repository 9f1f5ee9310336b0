#pragma once
// Guns: rifles, pistols, machine guns, grenade launchers, sniper rifles and
// vehicle guns, each built from a row of kGunTypes (vehicle/GunTypes.h). A
// rifle may carry a variant (its under-barrel grenade launcher), a second
// row whose model and name replace the row's. CrewServedGun is the form of a
// crew-served gun that no vehicle carries: the gun with its traverse mount.
//
// Gun body after the weapon head: u16 stored id of the row, u16 stored id of
// the variant row (0, row 0's id, for none). An id no row has reads as row
// 1. The crew-served form's record goes on with its mount's record.
#include <cstdint>
#include <memory>
#include <string>

#include "vehicle/Weapon.h"

class Gun : public Weapon {
public:
    // A gun for the gun index (a set index makes its weighted choice under
    // the unit system; variants resolved) carried by the vehicle or by no
    // vehicle. withMount gives it its mount (the crew-served form).
    Gun(std::int32_t gunIndex, Vehicle* carrier, std::int32_t unitSystem, bool withMount = false);
    ~Gun() override = default;

    // The body after the type byte (the weapon head on); withMount reads the
    // mount record after it. Null, with nothing registered or listed, for a
    // record refused.
    static std::unique_ptr<Gun> ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion);

    // Row of kGunTypes whose model and name replace the row's (0 none).
    std::int32_t variantRow = 0;

    // Its model (a gun's variant row's when it has one; a mortar names
    // its own) and the model's handling class.
    std::string ModelName() const override;
    std::int32_t HandlingClass() const override;
    void RequiredEquipment(std::int32_t (&kinds)[2]) const override;
    const WeaponAmmoEntry* AmmoList() const override;
    float Weight(bool withRounds) const override;
    // The type's name line (its variant's when it has one).
    std::string DisplayName() const override;
    void FireSounds(std::int32_t& first, std::int32_t& second) const override;

    // ---- answered from the row (vehicle/Weapon.h says what each means) ----
    // A pistol: it ranges below 150 m and its class handles single rounds.
    bool IsLightWeapon() const override;
    // On a vehicle a cannon (default round above 19 mm); on foot a
    // crew-served gun.
    bool IsMajorWeapon() const override;
    bool IsHeavyWeapon() const override;
    std::int32_t FireClass() const override;
    // Its row names a crew spot set: a crew serves it from their spots.
    bool IsTeamWeapon() const override;
    // The vehicle load on a vehicle that has one, else the soldier's load.
    std::int32_t MagazineSize() const override;
    // 3 on a vehicle and for a weapon assembled on its mount but not set
    // up; else the row's value for the situation (the set-up three once set
    // up), or hurried its third value when that is 1 or lower, for a holder
    // on foot whose posture is not above the situation or riding a vehicle
    // that is not an emplacement.
    std::int32_t ReadyState(std::int32_t situation, bool hurried) const override;
    bool ShowsReload() const override { return true; }
    std::int32_t RateOfFire() const override;
    std::int32_t SustainedRate() const override;
    // The aiming law, plus 12 s per 500 m past 100 m for a marksman's
    // rifle that is not crew-served.
    std::int32_t AimTime(float range, std::int32_t experience, bool randomise) const override;
    std::int32_t SightClass() const override;
    std::int32_t ViewDevice() const override;
    float MaximumRange(std::int32_t ammunition) const override;
    std::int32_t RatingClass() const override;
    // Row of kGunClasses.
    std::int32_t GunClassRow() const;

protected:
    explicit Gun(FromRecord tag) : Weapon(tag) {}
    const GunType& Row() const { return kGunTypes[IsGunTypeRow(typeRow) ? typeRow : 0]; }
    void WriteBody(Stream& stream) const override;
    float TypeWeight() const override;
    // The row's figures the weapon keeps (crew-served flag, calibre).
    void TakeRow();
};

class CrewServedGun : public Gun {
public:
    CrewServedGun(std::int32_t gunIndex, std::int32_t unitSystem) : Gun(gunIndex, nullptr, unitSystem, true) {}
};

// The unit's identity a crew-served form's mount takes: side a, nation b,
// service branch c, reinforcement group e, combatant level f.
struct MountIdentity {
    std::int32_t side = 0;
    std::int32_t nation = 0;
    std::int32_t serviceBranch = 0;
    std::int32_t reinforcementGroup = 0;
    std::int32_t level = 0;
};

// A gun for the index: a CrewServedGun with its mount (of the identity) when
// the type is crew-served and no vehicle is given, else a plain Gun. A set
// index tests its first choice's gun. Null for an index that is no row (71),
// no variant (77) and no set (79 and above, below 0).
Gun* CreateGun(std::int32_t gunIndex, const MountIdentity& identity, std::int32_t unitSystem, Vehicle* carrier);

// Gives a new crew-served form's mount its identity, its bounds (the
// weapon model's sphere, 1.2 times as wide), its set-up flag (a weapon of
// 100 kg or more starts set up) and its battle list.
void StartNewMount(Weapon& weapon, const MountIdentity& identity);
