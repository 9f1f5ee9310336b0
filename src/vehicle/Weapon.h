#pragma once
// A weapon item (gun, launcher, mortar) with an id of the weapon registry;
// a crew-served weapon owns its traverse mount.
#include <memory>

#include "battle/IdRegistry.h"
#include "vehicle/Item.h"
#include "vehicle/WeaponMount.h"

class Weapon : public Item, public WeaponIdEntry {
public:
    // A new weapon under the next weapon id; withMount gives it its mount.
    explicit Weapon(bool withMount = false);
    ~Weapon() override = default;

    // The weapon's mount, null for weapons without one.
    WeaponMount* GetMount() const { return mount_.get(); }

private:
    std::unique_ptr<WeaponMount> mount_;
};
