#pragma once
// The hit model of a round that reaches a soldier's body: how hard it
// strikes (the hit value) from one uniform draw, its mass and its speed;
// whether it passes through; and the wound severity that the hit value
// gives against a protection class.
//
// h = u^a with a = sqrt(k), k = 0.009558 kg / mass, times (175 / speed)^4
// for a round slower than 175 m/s: the reference round at 175 m/s or more
// gives h = u, a heavier one raises h toward 1, a lighter or slower one
// lowers it toward 0. The body stops a round whose penetration of a 10 mm
// plate, divided by 14, is at most 1; a faster one passes through, loses
// speed by ((l - 1) / l)^0.70710677 and is judged against class 0 (body
// armour does not count), which never gives severity 0.
#include <cstdint>

struct AmmoType;

// Protection classes 0 to 4; any other counts as 0.
inline constexpr std::int32_t kProtectionClassCount = 5;

// The hit value of draw u for a round of the mass (kg, above 0) at the
// speed (m/s, above 0); 0 for u = 0.
float HitValue(float u, float massKg, float speed);
// The severity 0 to 3 of hit value h against the protection class.
std::int32_t HitSeverity(float h, std::int32_t protectionClass);
// The penetration ratio l of the round at the speed against a man's body
// (above 1: it passes through).
float BodyPenetrationRatio(const AmmoType& ammo, float speed);
// The factor by which a round that passed through keeps its speed.
float PassThroughSpeedFactor(float l);
