#pragma once
// A plain weapon (of no type row) whose weight and muzzle speed the test
// sets; made on the heap when a battle's weapon list is to take it.
#include <cstdint>

#include "vehicle/Weapon.h"

struct TestWeapon : Weapon {
    explicit TestWeapon(bool withMount = false) : Weapon(withMount) {}
    // Kilograms without rounds, and the speed every round leaves with.
    float kg = 0.0f;
    float speed = 0.0f;
    using Weapon::MuzzleSpeed;
    float MuzzleSpeed(std::int32_t /*ammunition*/, const Vector3* /*target*/) const override { return speed; }
    // The firing curve every round is solved on (null: the family's table),
    // and the spread of its rounds.
    const ::FiringCurve* curve = nullptr;
    float dispersionSlope = 0.0f;
    float dispersionBase = 0.0f;
    const ::FiringCurve* FiringCurve(std::int32_t ammunition) const override {
        return curve != nullptr ? curve : Weapon::FiringCurve(ammunition);
    }
    float DispersionSlope(float /*range*/) const override { return dispersionSlope; }
    float DispersionBase() const override { return dispersionBase; }

protected:
    float TypeWeight() const override { return kg; }
};
