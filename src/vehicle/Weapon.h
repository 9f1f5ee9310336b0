#pragma once
// A weapon item (gun, launcher, mortar) with an id of the weapon registry;
// a crew-served weapon owns its traverse mount.
#include <memory>

#include "battle/IdRegistry.h"
#include "platform/Vector3.h"
#include "map/CrewWeapon.h"
#include "vehicle/Item.h"
#include "vehicle/WeaponMount.h"

class Weapon : public Item, public WeaponIdEntry, public CrewWeapon {
public:
    // A new weapon under the next weapon id; withMount gives it its mount.
    explicit Weapon(bool withMount = false);
    ~Weapon() override = default;

    // The weapon's mount, null for weapons without one.
    WeaponMount* GetMount() const { return mount_.get(); }
    // A crew-served weapon set up on its mount.
    bool IsSetUp() const { return crewServed && mount_ != nullptr && mount_->deployed; }

    // ---- what a map location asks of a weapon set up in it ----
    bool IsCrewServed() const override { return crewServed; }
    std::int32_t Family() const override { return family; }
    bool AllowedOnRoof() const override { return allowedOnRoof; }
    float DefaultCalibreMm() const override { return defaultCalibreMm; }

    // The speed (m/s) a round of the ammunition row leaves the muzzle with
    // when fired at the aim point.
    float MuzzleSpeed(std::int32_t /*ammunition*/, const Vector3& /*aimPoint*/) const { return muzzleSpeed; }

    // Of the weapon's type (set by whoever makes the weapon until the type
    // tables give them): the crew-served flag, the family (gun, launcher,
    // mortar), whether it may be set up on a roof (portable forms, and
    // crew-served ones by their mount), its default ammunition's calibre and
    // muzzle speed, and its weight in kilograms with its rounds.
    bool crewServed = false;
    std::int32_t family = kGun;
    bool allowedOnRoof = true;
    float defaultCalibreMm = 0.0f;
    float muzzleSpeed = 0.0f;
    // Put out of use for good (its ammunition is no longer reported).
    bool destroyed = false;
    float weightWithRoundsKg = 0.0f;
    // The loaded ammunition: its row of the ammunition table (-1 none) and
    // the rounds loaded.
    std::int32_t ammoRow = -1;
    std::int32_t rounds = 0;

private:
    std::unique_ptr<WeaponMount> mount_;
};

// The mount of the weapon with the id, or null.
inline WeaponMount* FindWeaponMount(std::int32_t weaponId) {
    Weapon* weapon = FindWeaponById(weaponId);
    return weapon != nullptr ? weapon->GetMount() : nullptr;
}
