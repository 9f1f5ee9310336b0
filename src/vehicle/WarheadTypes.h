#pragma once
// The warheads of the rounds (kWarheadTypes, 32 rows, row 0 the plain
// bullet): what a round does when it arrives, read by the penetration, blast
// and fire-choice code. An ammunition row names its warhead by row.
//
// The table holds the warheads of the rounds the program knows; the other
// rows carry only their row number (a fraction of 0 marks them), and the
// start-up data check refuses a round that names one.
#include <array>
#include <cstdint>

struct WarheadType {
    std::int32_t index = 0;
    // 1 the high-explosive family (rows 0-12), 2-4 bullet families, 5-11
    // special kinds, 0 the smoke and illumination rows (27-31).
    std::int32_t kind = 0;
    // 0 to 12, the penetration law: 3 shaped charge; 7 smoke and 8
    // illumination (chosen only when asked for); 12 bursts above the target.
    std::int32_t warheadClass = 0;
    std::int32_t flag = 0;
    std::int32_t subKind = 0;
    // 0.1 to 0.9 (smoke and illumination: the share of the effect).
    float fraction = 0.0f;
    // Effect factors against a target in the open and one behind a wall or
    // in a building.
    float openEffect = 0.0f;
    float coverEffect = 0.0f;
    float blastFactors[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t value11 = 0;
    float value12 = 0.0f;
    std::int32_t grade = 0;
    std::int32_t flag14 = 0;
    // 0 to 3: 2 and above lower the round's value against troops in the
    // open.
    std::int32_t lethalityGrade = 0;
    // Line of "name" appended to the round's label (0 none).
    std::int32_t suffixLine = 0;
    std::int32_t value17 = 0;

    // The columns as the penetration, blast and armour code read them:
    // column 1 the penetrator kind (row of kPenetratorKinds), column 2 the
    // warhead class (3 the shaped-charge law, 4 the blast law, the others
    // kinetic), column 3 the tandem flag, column 4 the shaped charge's
    // sub-kind (1 a range-dependent jet, 2 boosted by its filler against
    // soft materials); of a shaped-charge row, column 5 the chance that
    // reactive armour neutralises it and column 14 the weak-spot flag.
    std::int32_t PenetratorKind() const { return kind; }
    std::int32_t ShapedChargeSubKind() const { return subKind; }
    std::int32_t WarheadClass() const { return warheadClass; }
    bool Tandem() const { return flag != 0; }
    float NeutralisationChance() const { return fraction; }
    bool WeakSpot() const { return flag14 != 0; }
};

inline constexpr std::int32_t kWarheadTypeCount = 32;
extern const std::array<WarheadType, kWarheadTypeCount> kWarheadTypes;

// The row's entry; row 0 for a row outside the table.
const WarheadType& WarheadTypeAt(std::int32_t row);
// The row is one the program knows.
bool IsKnownWarhead(std::int32_t row);
// Smoke or illumination (warhead class 7 or 8).
inline bool IsSmokeOrIllumination(const WarheadType& warhead) {
    return warhead.warheadClass == 7 || warhead.warheadClass == 8;
}
