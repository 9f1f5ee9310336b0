#include "vehicle/Weapon.h"

Weapon::Weapon(bool withMount) : WeaponIdEntry(this) {
    if (withMount) mount_ = std::make_unique<WeaponMount>(*this);
}
