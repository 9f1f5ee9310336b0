#pragma once
// Two small answers of a soldier's fire routine (soldier/SoldierFiring.cpp).
#include <cstdint>
#include <string>

class Weapon;

// The weapon's class cycles a bolt after each shot: the first flag byte of
// the gun class of its default ammunition; false without a weapon.
bool WeaponClassFlag(const Weapon* weapon);
// The model point of a barrel: the base name for barrel 0, else the base
// name, a blank and the barrel's lower-case letter (a for barrel 1, b for 2).
std::string WeaponPointName(const std::string& base, std::int32_t barrel);
