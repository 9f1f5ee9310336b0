#pragma once
// A soldier's current target: the reference, the ammunition type chosen for
// it (row of the ammunition table) and the score the fire choice gave it.
//
// Stored form inside the soldier's record: the reference's form, then only
// for kinds 0 to 5 (those naming something to hit) the ammunition's stored
// id (u16) and the score (f32). Read refuses a record cut short, a
// reference it refuses, or a stored ammunition id that names no row, and
// changes nothing then. The reference's stored form is the units' code, so
// Write and Read are defined with it (soldier/FireTarget.cpp).
#include <cstdint>

#include "battle/TargetRef.h"

class Stream;

struct FireTarget {
    // The last reference kind that carries ammunition and score.
    static constexpr std::int32_t kLastAimedKind = TargetRef::kCrewWeapon;

    TargetRef target;
    std::int32_t ammoType = 0;
    float score = 0.0f;

    void Write(Stream& stream) const;
    bool Read(Stream& stream, std::int32_t fileVersion);
};
