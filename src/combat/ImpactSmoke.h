#pragma once
// The smoke screen that a smoke or illumination round (and a smoke charge)
// lays where it lands: a train of puffs, one every interval from the
// moment of impact until the screen's time is up, drifting slowly and
// spreading at random. How long it lasts comes from the filler's weight;
// how long each puff lives and how dense it is from the wind and the
// weather.
#include <cstdint>

struct Vector3;

struct ImpactSmokePlan {
    // How long the filler burns (s) and the part of it the puffs cover (ms).
    std::int32_t durationS = 0;
    std::int32_t totalMs = 0;
    // Ms between puffs and the life of each (before its scatter).
    std::int32_t intervalMs = 0;
    std::int32_t puffLifeMs = 0;
    // A puff's size (m, before its scatter), its horizontal spread and rise
    // speeds (m/s) and its density.
    float size = 0.0f;
    float spread = 0.0f;
    float rise = 0.0f;
    float density = 0.0f;
};

// The screen of `charge` kg: heavy for illumination (shorter, denser,
// bigger puffs), drift kind 0 puffing for less of the time and more often,
// quick burning for 0.3 of the time; windStrength picks the wind row
// (WindClassAt) and smokeLifeFactor is the weather's
// (MissionParameters::SmokeLifeFactor). No draws.
ImpactSmokePlan PlanImpactSmoke(float charge, bool heavy, std::int32_t driftKind, bool quick,
                                std::int32_t windStrength, float smokeLifeFactor);

// Lays the screen of `charge` kg at point for the battle's mission
// (gMissionParameters): a SmokeEffect for every interval of the plan, each
// with texture kind `textureKind`, the drift kind, the plan's density, the
// quick flag as its sight kind and its start delay. A filler that burns for
// no time lays nothing. Draws per puff, in order: the rise's RandomFactor
// (0.2), two uniform values for the spread, the size's RandomFactor (0.3),
// the life's RandomFactor (0.2).
void SpawnImpactEffect(float charge, bool heavy, std::int32_t driftKind, std::int32_t textureKind, bool quick,
                       const Vector3& point);
