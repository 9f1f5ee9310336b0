#pragma once
// The part of every soldier, vehicle and crew-served weapon that can be
// spotted and fired at: what the battle's spotting and knowledge queries ask
// of an object without knowing its class. The contact stores that teams keep
// of combatants are here too, since every knowledge query reads them.
#include <cstdint>
#include <vector>

#include "gfx/Vector3.h"

class Combatant {
public:
    virtual ~Combatant() = default;

    // 0 or 1.
    virtual std::int32_t Side() const = 0;
    // Where it stands in the world.
    virtual Vector3 Position() const = 0;
};

// Where and when a contact was last seen; time 0 means no memory.
struct ContactMemory {
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::uint32_t time = 0;
};

// The combatants a team sees now, in the order it first saw them.
using SightedSet = std::vector<const Combatant*>;

// A contact a team lost sight of or only suspects, with its memory.
struct KnownContact {
    const Combatant* object = nullptr;
    ContactMemory memory;
};
using KnownContactsMap = std::vector<KnownContact>;
