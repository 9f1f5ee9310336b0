#pragma once
// What an explosion does to a soldier, a vehicle or a weapon mount is worked
// out by the explosions' own code (combat), which reads the explosion's
// record and the blast law; the objects' blast handlers, which live with
// their classes in earlier folders, hand on to it through these. The battle
// installs them each time it hands out a blast (Battle::ApplyExplosion);
// unset, a handler does nothing.
#include <cstdint>

class Explosion;
class Soldier;
class Vehicle;
class WeaponMount;

struct BlastHandlers {
    void (*soldier)(Soldier&, const Explosion&, std::int32_t sparedSide) = nullptr;
    void (*vehicle)(Vehicle&, const Explosion&, std::int32_t sparedSide, bool breach) = nullptr;
    void (*mount)(WeaponMount&, const Explosion&, std::int32_t sparedSide) = nullptr;
};
extern BlastHandlers gBlastHandlers;
