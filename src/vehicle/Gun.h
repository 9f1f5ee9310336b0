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

protected:
    explicit Gun(FromRecord tag) : Weapon(tag) {}
    void WriteBody(Stream& stream) const override;
    // The row's figures the weapon keeps (crew-served flag, weight).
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
// index tests its first choice's gun.
Gun* CreateGun(std::int32_t gunIndex, const MountIdentity& identity, std::int32_t unitSystem, Vehicle* carrier);

// Gives a new crew-served form's mount its identity, its set-up flag (a
// weapon of 100 kg or more starts set up) and its battle list.
void StartNewMount(Weapon& weapon, const MountIdentity& identity);
