#pragma once
// Where the sun, the moon and six planets stand for a date and hour:
// low-precision Keplerian orbits with the moon's largest perturbations, in
// the equatorial frame (x towards the vernal equinox, z towards the
// celestial north pole). The sky computes them once when it is made; only
// its rotation follows the clock (Sky::CurrentRotation). Every angle is
// taken in 32-bit floats, and so is every sine and cosine.
#include <cstdint>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

// One body's orbital elements, each c0 + c1 d for the day number d (angles
// in degrees, the mean distance in astronomical units, for the moon in
// earth radii), and for the planets their magnitude terms and point colour.
struct SkyBodyElements {
    float node[2];          // N, longitude of the ascending node
    float inclination[2];   // i
    float perihelion[2];    // w, argument of perihelion
    float distance[2];      // a, mean distance
    float eccentricity[2];  // e
    float anomaly[2];       // M, mean anomaly
    float magnitudeBase;
    float phaseCoefficient;
    float colour[3];
};
// Rows: 0 the sun, 1 the moon, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter,
// 6 Saturn, 7 Uranus.
inline constexpr std::int32_t kSkyBodyCount = 8;
inline constexpr std::int32_t kSkySun = 0;
inline constexpr std::int32_t kSkyMoon = 1;
inline constexpr std::int32_t kSkyFirstPlanet = 2;
extern const SkyBodyElements kSkyBodyElements[kSkyBodyCount];

// The planets' directions are scaled to this length (metres), as the stars'.
inline constexpr float kSkyPointDistance = 3189000.0f;
inline constexpr float kSkyDegreesToRadians = 0.017453292f;

// A solved orbit: true anomaly (radians), distance, and how many Newton
// steps Kepler's equation took (0 when the eccentricity is at most 0.05).
struct KeplerOrbit {
    float trueAnomaly = 0.0f;
    float distance = 0.0f;
    std::int32_t iterations = 0;
};
// e, M (radians) and a of one row.
KeplerOrbit SolveKepler(float e, float m, float a);

// The day number of the date and hour (integer divisions truncate).
float SkyDayNumber(std::int32_t year, std::int32_t month, std::int32_t day, float hour);

// Ecliptic longitude and latitude (radians) of a body at true anomaly v and
// distance r, its elements N, w, i in radians, the longitude shifted by
// the correction.
void EclipticPosition(float n, float v, float w, float i, float r, float correction, float& longitude,
                      float& latitude);

// Adds the moon's largest perturbations to its longitude, latitude (radians)
// and distance (earth radii), from the moon's and the sun's mean anomalies
// and arguments of perihelion and the moon's node (radians).
void MoonPerturbations(float moonM, float sunM, float moonW, float sunW, float moonN, float& longitude,
                       float& latitude, float& distance);

// The apparent magnitude of planet row `row` at geocentric (x, y, z) in
// astronomical units, heliocentric distance r, day d and heliocentric
// longitude and latitude (radians).
float PlanetMagnitude(std::int32_t row, float x, float y, float z, float r, float d, float longitude,
                      float latitude);

// A magnitude as stored: x 100, truncated towards zero.
std::int32_t MagnitudeHundredths(float magnitude);

// What SunMoonPosition computes: the body vectors (0 the sun in
// astronomical units, 1 the moon in earth radii, 2 to 7 the planets'
// directions of length kSkyPointDistance), the magnitudes x 100 (rows 2 to
// 7, truncated towards zero), the moon's phase (0 full to 1 new), its
// distance factor (unperturbed over perturbed distance), and how many
// Newton steps the sun's and the moon's orbits took.
struct SkyBodyPositions {
    Vector3 bodies[kSkyBodyCount] = {};
    std::int32_t magnitudes[kSkyBodyCount] = {};
    float moonPhase = 0.0f;
    float moonDistanceFactor = 1.0f;
    std::int32_t sunIterations = 0;
    std::int32_t moonIterations = 0;
};
SkyBodyPositions SunMoonPosition(std::int32_t year, std::int32_t month, std::int32_t day, float hour);

// The unit vector perpendicular to v in v's vertical plane that points up;
// (0, 0, 1) for a v with z 0.
Vector3 MeridianNorth(const Vector3& v);
// The rotation taking north onto +y and up onto +z.
Quaternion FrameRotation(const Vector3& north, const Vector3& up);
