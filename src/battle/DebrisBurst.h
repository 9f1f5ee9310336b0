#pragma once
// The dirt, stones or rubble one explosion throws up: a particle cloud of a
// row of kDebrisKinds, kept in the battle's explosion-effect list, advanced
// by each simulation step and deleted once its life is over. Kinds 0 to 2
// are the earth of ground bursts, 4 to 6 the rubble of bursts inside
// buildings; kind 3 is bright, fast and short-lived.
#include <cstdint>

#include "battle/ParticleCloud.h"

struct DebrisKind {
    float colour[3];
    float sizeFactor;
    float gravityFactor;
    float lowestSpeed;   // m/s
    float highestSpeed;  // m/s
    std::uint32_t life;  // ms; 0: as long as the fastest throw takes to come down
    std::int32_t particles;
    float smallestScale;
    std::int32_t directionMode;  // 0 upward, 1 mostly downward, 2 half and half
};
constexpr std::int32_t kDebrisKindCount = 7;
extern const DebrisKind kDebrisKinds[kDebrisKindCount];

class DebrisBurst : public ParticleCloud {
public:
    // A burst of the kind (held to the table) of the amount at the centre;
    // its particles leave the centre with random speeds and directions.
    DebrisBurst(std::int32_t kind, float amount, const Vector3& centre);
    ~DebrisBurst() override = default;

    // The point size follows the camera's distance, then the particles move.
    void Step(std::uint32_t ms) override;

    std::int32_t kind = 0;

private:
    // The count, speeds and times of a burst, worked out before the cloud.
    struct ThrowShape {
        std::int32_t count = 0;
        float vmin = 0.0f;
        float vmax = 0.0f;
        float vdiag = 0.0f;
        std::uint32_t t45 = 0;  // ms for the fastest 45-degree throw to come down
        std::uint32_t t90 = 0;  // ms for the fastest upward throw
    };
    static ThrowShape ShapeOf(std::int32_t kind, float amount);
    DebrisBurst(std::int32_t kind, float amount, const Vector3& centre, const ThrowShape& shape);
};
