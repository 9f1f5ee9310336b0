#pragma once
// The armour penetration model: the one answer to whether a round goes
// through a plate, for vehicles, walls, weapon mounts and the rating of a
// shot. ComputePenetration gives the millimetres of plate, measured normal to
// the plate, that a round defeats; the caller compares that with the plate's
// thickness (a ratio of 1 or more is a penetration).
//
// The warhead class of the round chooses the law: shaped charges (class 3)
// carry their nominal penetration in the ammunition's penetration value;
// blast rounds (class 4) go by their filler; every other class is a kinetic
// round, scaled from a reference round of its penetrator kind, blended for
// calibres between 8 and 27 mm with a small-arms law, and corrected for hard
// plates, shatter and soft materials. Then come the armour kind's and its
// material's corrections (combat/ArmourKinds.h), an optional spread and the
// obliquity divisor.
//
// Random draws come only from the program's generator and only with the
// random flag, each where its step is reached, in this order: the shatter
// gate of size class 5, the shatter speed's factor, the shatter ratio's
// factor, the shatter loss's factor, the random divisor of armour kind 9,
// the spread. Without the flag nothing is drawn, so the hit-location and
// shot-rating code may ask it freely.
//
// Safe forms: obliquities are held to 0..90 degrees (at 90 the secant laws
// give an infinite divisor and a penetration of exactly 0, never a NaN); a
// kinetic round without a penetrator diameter or mass penetrates nothing
// (the start-up data check refuses such a row of the program's tables); a
// penetrator kind outside the table penetrates nothing; a negative speed
// counts as 0. Results stay floats: an infinite divisor is never turned into
// an integer.
#include <array>
#include <cstdint>

struct AmmoType;
struct WarheadType;

struct PenetratorKind {
    std::int32_t id = 0;
    // 0 no penetration at all, 1 small arms, 3 to 5 medium calibre, 6
    // full-calibre and long-rod rounds.
    std::int32_t sizeClass = 0;
    // The obliquity law: 0 the general polynomials, 1 the small-calibre
    // polynomial, 2 the secant to the power 1.5, 3 to the power 1.15.
    std::int32_t obliquityModel = 0;
    // Row of kPenetrationReferences: the reference round of the kinetic law.
    std::int32_t reference = 0;
    // Read by the rating of a shot, not by this model: the first flag (set:
    // the penetrator is wasted on a single soldier) and a second value.
    std::int32_t firstFlag = 0;
    std::int32_t secondValue = 0;
};
inline constexpr std::int32_t kPenetratorKindCount = 12;
extern const std::array<PenetratorKind, kPenetratorKindCount> kPenetratorKinds;

// A reference round of the kinetic law: its speed (m/s), weight (kg),
// penetration (mm) and diameter (mm), and the exponents of the speed, the
// diameter and the weight ratios.
struct PenetrationReference {
    std::int32_t id = 0;
    float speed = 0.0f;
    float weight = 0.0f;
    float penetration = 0.0f;
    float diameter = 0.0f;
    float speedExponent = 0.0f;
    float diameterExponent = 0.0f;
    float weightExponent = 0.0f;
};
inline constexpr std::int32_t kPenetrationReferenceCount = 9;
extern const std::array<PenetrationReference, kPenetrationReferenceCount> kPenetrationReferences;

// The penetrator kind of the warhead; row 0 (no penetration) for a kind
// outside the table.
const PenetratorKind& PenetratorKindOf(const WarheadType& warhead);

// The penetration (mm) of the round against a plate: random allows the
// draws; obliquity in radians; thickness in mm (0.1 at least); an armour
// kind outside 0..13 acts as kind 7; hardness a Brinell figure; speed the
// striking speed (m/s); range the distance flown (m); inert a round whose
// charge does not work. 0 for a penetrator kind of size class 0, tested
// before anything else.
float ComputePenetration(bool random, float obliquity, float thickness, std::int32_t armourKind, std::int32_t hardness,
                         const AmmoType& ammo, float speed, float range, bool inert);
// The same for the round with the given warhead (the round's own, in the
// form above; a test's fixture here).
float ComputePenetration(bool random, float obliquity, float thickness, std::int32_t armourKind, std::int32_t hardness,
                         const AmmoType& ammo, const WarheadType& warhead, float speed, float range, bool inert);

// The divisor of a plate struck at angleDeg degrees (held to 0..90) by a
// round of the warhead and calibre (mm), the plate's thickness being tOverD
// calibres; never below 1 (infinite at 90 degrees for the secant laws).
float ObliquityFactor(const WarheadType& warhead, float calibre, float angleDeg, float tOverD, bool faceHardened,
                      bool soft);
// ObliquityFactor of the warhead row (row 0 when outside the table) for a
// plate one calibre thick, neither face-hardened nor soft.
float WarheadObliquityFactor(std::int32_t warheadRow, float calibre, float angleDeg);
// The correction of a kinetic round by its filler ratio (filler weight /
// weight): 1.05 without filler, 1 up to 0.003, falling to 0.95 at 0.01.
float FillerFactor(float fillerRatio);
