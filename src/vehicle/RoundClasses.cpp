/*
 * Holds three constant tables and looks their rows up by position. The accessors turn a row
 * outside their table into row 0, so a lookup chained through several tables, as in EffectOfAmmo,
 * still ends at a valid entry that lives as long as the program.
 */
#include "vehicle/RoundClasses.h"

#include "vehicle/AmmoTypes.h"

// Lookups go by position and do not read the index column, so a row has to stand at the place its
// index gives. The values fill the struct's fields in order: row 10 has effect class 4, a flight
// speed of 340 m/s and a minimum range of 100 m.
constinit const std::array<RoundClass, kRoundClassCount> kRoundClasses = {{
    {},
    {1, 0, 0, 0, 0.0f, 0.0f, 1, 2, 0, 0, 0.0f, 0.0f, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0.0f, 0, 0.0f, 0.0f},
    {2, 0, 0, 0, 0.0f, 0.0f, 1, 10, 100, 2227, 0.12f, 3.0f, 2, 0, 4, 0, 1, 100, 0, 0, 0, 0.0f, 0, 0.0f, 0.0f},
    {3, 0, 0, 0, 0.0f, 0.0f, 1, 2227, 0, 0, 0.12f, 3.0f, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0, 0.0f, 0.0f},
    {4, 5, 0, 99999, 300.0f, 0.0f, 0, 0, 0, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0, 0.0f, 0.0f},
    {5, 1, 0, 0, 115.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 132.0f, 2500, 1.5f, 0.015f},
    {6, 2, 0, 0, 115.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 132.0f, 2500, 1.5f, 0.015f},
    {7, 2, 0, 0, 130.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 149.0f, 2500, 1.5f, 0.015f},
    {8, 2, 0, 0, 185.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 202.0f, 2000, 3.0f, 0.01f},
    {9, 2, 0, 0, 185.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 223.0f, 1500, 4.0f, 0.01f},
    {10, 4, 0, 0, 340.0f, 100.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 370.0f, 6000, 3.5f, 0.01f},
    {11, 2, 0, 0, 155.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 180.0f, 1500, 4.5f, 0.01f},
    {12, 4, 0, 0, 240.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 280.0f, 1500, 6.0f, 0.01f},
    {13, 5, 1, 30, 100.0f, 0.0f, 1, 150, 600, 0, 0.17f, 1.7f, 2, 1, 3, 10, 1, 400, 0, 0, 0, 0.0f, 0, 0.0f, 0.0f},
    {14, 3, 0, 0, 270.0f, 0.0f, 1, 99999, 0, 0, 0.17f, 2.0f, 2, 0, 3, 0, 3, 0, 4, 0, 1, 329.0f, 1600, 8.0f, 0.01f},
}};

// The first flag is byte 4, so row 4 sets bytes 4, 5, 7, 8 and 9. Row 0 is the one row for which
// Special is false.
constinit const std::array<RoundClassEffect, kRoundClassEffectCount> kRoundClassEffects = {{
    {0, {0, 0, 0, 1, 0, 0, 0, 0}, 999.0f, 999.0f, 3, 0.0f},
    {1, {1, 1, 0, 0, 0, 0, 0, 0}, 0.4f, 0.2f, 25, 0.5f},
    {2, {1, 1, 1, 0, 0, 1, 0, 0}, 0.9f, 0.45f, 12, 0.85f},
    {3, {1, 1, 1, 0, 0, 1, 0, 0}, 1.4f, 0.7f, 10, 0.9f},
    {4, {1, 1, 0, 1, 1, 1, 0, 0}, 1.4f, 1.0f, 7, 0.95f},
    {5, {1, 0, 0, 1, 0, 1, 0, 0}, 1.6f, 1.1f, 4, 0.95f},
}};

// These rows carry no index, so inserting one would shift the rows that ammunition names. Rows 12
// and 18 share a model name, but only row 12 shows it on the loaded weapon.
constinit const std::array<ProjectileModel, kProjectileModelCount> kProjectileModels = {{
    {0, ""},
    {1, "at-3-missile"},
    {0, "at-4-missile"},
    {0, "at-7-missile"},
    {0, "at-13-missile"},
    {0, "at-14-missile"},
    {0, "grenade-missile"},
    {0, "javelin-missile"},
    {0, "m136-at4-missile"},
    {1, "rpg-7-rocket-og7v"},
    {1, "rpg-7-rocket-tbg7v"},
    {1, "rpg-7-rocket-pg7v"},
    {1, "rpg-7-rocket-pg7vl"},
    {1, "rpg-7-rocket-pg7vr"},
    {0, "rpg-18-rocket"},
    {0, "pg-29v-rocket"},
    {0, "spg-9-rocket"},
    {0, "tbg-29v-rocket"},
    {0, "rpg-7-rocket-pg7vl"},
    {0, "tow-missile"},
    {0, "m72-rocket"},
    {0, ""},
}};

const RoundClass& RoundClassAt(std::int32_t row) {
    return kRoundClasses[row >= 0 && row < kRoundClassCount ? row : 0];
}

const RoundClassEffect& RoundClassEffectAt(std::int32_t row) {
    return kRoundClassEffects[row >= 0 && row < kRoundClassEffectCount ? row : 0];
}

const ProjectileModel& ProjectileModelAt(std::int32_t row) {
    return kProjectileModels[row >= 0 && row < kProjectileModelCount ? row : 0];
}

// A round of class 10, for example, leads to effect class 4 and so to effect row 4.
const RoundClassEffect& EffectOfAmmo(std::int32_t ammoRow) {
    return RoundClassEffectAt(RoundClassAt(AmmoTypeAt(ammoRow).roundClass).effectClass);
}
