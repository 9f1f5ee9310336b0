/*
 * Works out where the sun, moon and planets stand for a date, and how the sky is turned at the
 * current hour. A date becomes a day number, the day number gives orbital elements from the table,
 * Kepler's equation gives the place on the orbit, and two rotations bring that into equatorial
 * axes. The sun comes first because the moon's corrections and phase and the planets' view from
 * the earth need it. PlaceSunAndMoon stores the result and the base rotation, so it must run
 * before MoonAxis and CurrentRotation give meaningful values. Units differ by body: the sun is in
 * astronomical units, the moon in earth radii, and the planets are scaled to one fixed distance.
 */
#include "scene/SkyPositions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Environment.h"
#include "scene/Sky.h"

// clang-format off
const SkyBodyElements kSkyBodyElements[kSkyBodyCount] = {
    // N                        i                    w                         a                     e                        M
    {{0.0f, 0.0f}, {0.0f, 0.0f}, {282.9404f, 4.70935e-05f}, {1.0f, 0.0f}, {0.016709f, -1.151e-09f}, {356.047f, 0.98560023f},
     0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
    {{125.1228f, -0.05295381f}, {5.1454f, 0.0f}, {318.0634f, 0.16435732f}, {60.2666f, 0.0f}, {0.0549f, 0.0f},
     {115.3654f, 13.064993f}, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
    {{48.3313f, 3.24587e-05f}, {7.0047f, 5e-08f}, {29.1241f, 1.01444e-05f}, {0.387098f, 0.0f}, {0.205635f, 5.59e-10f},
     {168.6562f, 4.0923343f}, -0.36f, 0.027f, {1.0f, 0.85f, 0.7f}},
    {{76.6799f, 2.4659e-05f}, {3.3946f, 2.75e-08f}, {54.891f, 1.38374e-05f}, {0.72333f, 0.0f}, {0.006773f, -1.302e-09f},
     {48.0052f, 1.6021302f}, -4.34f, 0.01f, {1.0f, 0.85f, 0.7f}},
    {{49.5574f, 2.11081e-05f}, {1.8497f, -1.78e-08f}, {286.5016f, 2.92961e-05f}, {1.523688f, 0.0f}, {0.093405f, 2.516e-09f},
     {18.6021f, 0.5240208f}, -1.51f, 0.016f, {1.0f, 0.7f, 0.65f}},
    {{100.4542f, 2.76854e-05f}, {1.303f, -1.557e-07f}, {273.8777f, 1.64505e-05f}, {5.20256f, 0.0f}, {0.048498f, 4.469e-09f},
     {19.895f, 0.0830853f}, -9.25f, 0.014f, {1.0f, 0.85f, 0.7f}},
    {{113.6634f, 2.3898e-05f}, {2.4886f, -1.081e-07f}, {339.3939f, 2.97661e-05f}, {9.55475f, 0.0f}, {0.055546f, -9.499e-09f},
     {316.967f, 0.03344423f}, -9.0f, 0.044f, {1.0f, 0.85f, 0.7f}},
    {{74.0005f, 1.3978e-05f}, {0.7733f, 1.9e-08f}, {96.6612f, 3.0565e-05f}, {19.18171f, -1.55e-08f}, {0.047318f, 7.45e-09f},
     {142.5905f, 0.011725806f}, -7.15f, 0.001f, {0.7f, 0.8f, 1.0f}},
};
// clang-format on

namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;
// Eccentricities up to this use the starting estimate alone: the sun's 0.0167 takes no steps, the
// moon's 0.0549 does.
constexpr float kKeplerThreshold = 0.05f;
constexpr std::int32_t kKeplerSteps = 100;
// In radians, about 0.0001 degrees.
constexpr float kKeplerTolerance = 1.745e-06f;
// Degrees of arc to radians for the perturbation terms.
constexpr float kD = kSkyDegreesToRadians;
// Saturn's rings: inclination and node.
constexpr float kRingInclination = 0.48973939f;
// The node is in degrees and degrees a day, while the inclination above is already in radians.
constexpr float kRingNode0 = 169.51f;
constexpr float kRingNode1 = 3.82e-05f;
// The sky turns 15 degrees an hour.
constexpr float kHourAngle = 0.2617994f;
constexpr double kMsPerHour = 3600000.0;
// An astronomical unit in earth radii (for the moon's axis).
constexpr float kEarthRadiiPerUnit = 23455.29f;

float Element(const float (&c)[2], float d) { return c[0] + c[1] * d; }
float Radians(const float (&c)[2], float d) { return Element(c, d) * kSkyDegreesToRadians; }

}  // namespace

// Finds the eccentric anomaly from the mean anomaly m, then the true anomaly and the distance in
// the unit of a. e must be at least 0 and below 1, or the square root and the divisor fail. With e
// 0.2, m 0 and a 10, one step changes nothing, and the result is anomaly 0 at distance 8, the
// nearest point.
KeplerOrbit SolveKepler(float e, float m, float a) {
    KeplerOrbit orbit;
    float big = m + e * std::sin(m) * (1.0f + e * std::cos(m));
    if (e > kKeplerThreshold) {
        for (std::int32_t step = 0; step < kKeplerSteps; ++step) {
            // A Newton step on E - e sin E - m = 0; the divisor is the derivative.
            const float next = big - (big - e * std::sin(big) - m) / (1.0f - e * std::cos(big));
            ++orbit.iterations;
            const float change = std::fabs(big - next);
            big = next;
            if (change <= kKeplerTolerance) break;
        }
    }
    const float xv = a * (std::cos(big) - e);
    const float yv = a * std::sqrt(1.0f - e * e) * std::sin(big);
    orbit.trueAnomaly = std::atan2(yv, xv);
    orbit.distance = std::sqrt(xv * xv + yv * yv);
    return orbit;
}

float SkyDayNumber(std::int32_t year, std::int32_t month, std::int32_t day, float hour) {
    // Relies on integer division dropping the remainder, so the terms must not be regrouped or
    // made float. 1 January 2000 gives 734000 - 0 - 3500 + 30 + 1 - 730530 = 1, and 1 March 2000
    // gives 61, leap day included.
    const std::int32_t whole = 367 * year - 7 * (year + (month + 9) / 12) / 4 + 275 * month / 9 + day - 730530;
    return static_cast<float>(whole) + hour / 24.0f;
}

// Turns a place on a tilted orbit into ecliptic longitude and latitude, in radians. The correction
// goes on the longitude only, which may therefore leave the range of atan2. With n and i both 0,
// the longitude is v + w plus the correction and the latitude is 0.
void EclipticPosition(float n, float v, float w, float i, float r, float correction, float& longitude,
                      float& latitude) {
    const float vw = v + w;
    const float cosN = std::cos(n);
    const float sinN = std::sin(n);
    const float cosVw = std::cos(vw);
    const float sinVw = std::sin(vw);
    const float cosI = std::cos(i);
    const float xh = r * (cosN * cosVw - sinN * sinVw * cosI);
    const float yh = r * (sinN * cosVw + cosN * sinVw * cosI);
    const float zh = r * sinVw * std::sin(i);
    longitude = correction + std::atan2(yh, xh);
    latitude = std::atan2(zh, std::sqrt(xh * xh + yh * yh));
}

// Adds the sun's pull to the three results in place, so they must come in uncorrected and be
// passed through once. Angles come in as radians; the sums dl and db are in degrees until the end,
// and dr is in earth radii. With mm and dd both 0, the distance shrinks by 0.58 + 0.46 = 1.04.
void MoonPerturbations(float moonM, float sunM, float moonW, float sunW, float moonN, float& longitude,
                       float& latitude, float& distance) {
    const float mm = moonM;
    const float ms = sunM;
    const float lsun = ms + sunW;
    const float lmoon = mm + moonW + moonN;
    // The moon's mean longitude measured from the sun's; f below is measured from the moon's node.
    const float dd = lmoon - lsun;
    const float f = lmoon - moonN;
    float dl = -1.274f * std::sin(mm - 2.0f * dd);
    dl += 0.658f * std::sin(2.0f * dd);
    dl -= 0.186f * std::sin(ms);
    dl -= 0.059f * std::sin(2.0f * mm - 2.0f * dd);
    dl -= 0.057f * std::sin(mm - 2.0f * dd + ms);
    dl += 0.053f * std::sin(mm + 2.0f * dd);
    dl += 0.046f * std::sin(2.0f * dd - ms);
    dl += 0.041f * std::sin(mm - ms);
    dl -= 0.035f * std::sin(dd);
    dl -= 0.031f * std::sin(mm + ms);
    dl -= 0.015f * std::sin(2.0f * f - 2.0f * dd);
    dl += 0.011f * std::sin(mm - 4.0f * dd);
    float db = -0.173f * std::sin(f - 2.0f * dd);
    db -= 0.055f * std::sin(mm - f - 2.0f * dd);
    db -= 0.046f * std::sin(mm + f - 2.0f * dd);
    db += 0.033f * std::sin(f + 2.0f * dd);
    db += 0.017f * std::sin(2.0f * mm + f);
    float dr = -0.58f * std::cos(mm - 2.0f * dd);
    dr -= 0.46f * std::cos(2.0f * dd);
    longitude += dl * kD;
    latitude += db * kD;
    distance += dr;
}

// Takes the planet as seen from the earth, in astronomical units, and its distance r from the sun;
// neither distance may be 0. Smaller results are brighter.
float PlanetMagnitude(std::int32_t row, float x, float y, float z, float r, float d, float longitude,
                      float latitude) {
    const SkyBodyElements& body = kSkyBodyElements[row];
    const float big = std::sqrt(x * x + y * y + z * z);
    // The law of cosines for the angle at the planet between sun and earth, taking the earth's
    // distance from the sun as 1. For r 5.2 and a distance of 4.2 it gives 43.68 / 43.68 = 1, a
    // fully lit disc.
    const float c = (big * big + r * r - 1.0f) / (2.0f * big * r);
    float fv = 0.0f;
    // Rounding can push c just past 1 or -1, where acos gives NaN; the ends are therefore set by
    // hand, with 0 left for c of 1 or more.
    if (c <= -1.0f) {
        fv = 180.0f;
    } else if (c < 1.0f) {
        fv = std::acos(c) * (180.0f / kHalfTurn);
    }
    float magnitude = 5.0f * std::log10(r * big) + body.magnitudeBase + body.phaseCoefficient * fv;
    if (row == 2) magnitude += 2.2e-13f * std::pow(fv, 6.0f);
    if (row == 3) magnitude += 4.2e-07f * fv * fv * fv;
    if (row == 6) {
        const float ringNode = (kRingNode0 + kRingNode1 * d) * kSkyDegreesToRadians;
        const float br = std::asin(std::sin(latitude) * std::cos(kRingInclination) -
                                   std::cos(latitude) * std::sin(kRingInclination) * std::sin(longitude - ringNode));
        // Both faces of the rings count alike, hence the absolute value. Edge-on rings add
        // nothing; s of 0.4 adds -1.04 + 0.192 = -0.848, which is brighter.
        const float s = std::sin(std::fabs(br));
        magnitude += -2.6f * s + 1.2f * s * s;
    }
    return magnitude;
}

// The cast drops the fraction towards zero: -1.469 becomes -146.
std::int32_t MagnitudeHundredths(float magnitude) { return static_cast<std::int32_t>(magnitude * 100.0f); }

SkyBodyPositions SunMoonPosition(std::int32_t year, std::int32_t month, std::int32_t day, float hour) {
    SkyBodyPositions out;
    const float d = SkyDayNumber(year, month, day, hour);
    const float eps = (23.4393f - 3.563e-07f * d) * kSkyDegreesToRadians;
    const float delta =
        3.82394e-05f *
        (365.2421875f * (static_cast<float>(year) + (static_cast<float>(month) - 0.5f) / 12.0f - 2000.0f) - d) *
        kSkyDegreesToRadians;
    const float cosEps = std::cos(eps);
    const float sinEps = std::sin(eps);

    // The sun.
    const SkyBodyElements& sun = kSkyBodyElements[kSkySun];
    const float sunW = Radians(sun.perihelion, d);
    const float sunM = Radians(sun.anomaly, d);
    // An axis of 1 puts the sun's distance in astronomical units, as the planets' sums below need.
    const KeplerOrbit sunOrbit = SolveKepler(Element(sun.eccentricity, d), sunM, 1.0f);
    out.sunIterations = sunOrbit.iterations;
    const float ls = sunOrbit.trueAnomaly + sunW;
    const float rs = sunOrbit.distance;
    const float cosLs = std::cos(ls);
    const float sinLs = std::sin(ls);
    // The sun has no ecliptic latitude, so tilting by eps is enough to reach equatorial axes.
    out.bodies[kSkySun] = Vector3(rs * cosLs, rs * sinLs * cosEps, rs * sinLs * sinEps);

    // The moon.
    const SkyBodyElements& moon = kSkyBodyElements[kSkyMoon];
    const float moonN = Radians(moon.node, d);
    const float moonW = Radians(moon.perihelion, d);
    const float moonM = Radians(moon.anomaly, d);
    const KeplerOrbit moonOrbit = SolveKepler(Element(moon.eccentricity, d), moonM, Element(moon.distance, d));
    out.moonIterations = moonOrbit.iterations;
    float lm = 0.0f;
    float bm = 0.0f;
    EclipticPosition(moonN, moonOrbit.trueAnomaly, moonW, Radians(moon.inclination, d), moonOrbit.distance, delta, lm,
                     bm);
    // Kept because the corrections overwrite rm, and the distance factor compares the two.
    const float r0 = moonOrbit.distance;
    float rm = r0;
    MoonPerturbations(moonM, sunM, moonW, sunW, moonN, lm, bm, rm);
    const float cosLm = std::cos(lm);
    const float sinLm = std::sin(lm);
    const float cosBm = std::cos(bm);
    const float sinBm = std::sin(bm);
    out.bodies[kSkyMoon] = Vector3(rm * cosLm * cosBm, rm * (sinLm * cosBm * cosEps - sinBm * sinEps),
                                   rm * (sinBm * cosEps + sinLm * cosBm * sinEps));
    const float elongation = std::acos(std::clamp(std::cos(ls - lm) * cosBm, -1.0f, 1.0f));
    // 0 is a full moon and 1 a new one: opposite the sun the elongation is half a turn, giving 1 -
    // 1 = 0. UpdateSunlight multiplies by 1 minus this.
    out.moonPhase = std::clamp(1.0f - elongation / kHalfTurn, 0.0f, 1.0f);
    // Above 1 when the corrections bring the moon nearer: 60 / 58 is about 1.034.
    out.moonDistanceFactor = rm != 0.0f ? r0 / rm : 1.0f;

    // The planets, seen from the earth.
    const float lsCorrected = ls + delta;
    // The planets' longitudes carry delta, so the sun's must carry it too before the vectors are
    // added.
    const float cosLsc = std::cos(lsCorrected);
    const float sinLsc = std::sin(lsCorrected);
    for (std::int32_t row = kSkyFirstPlanet; row < kSkyBodyCount; ++row) {
        const SkyBodyElements& body = kSkyBodyElements[row];
        const KeplerOrbit orbit =
            SolveKepler(Element(body.eccentricity, d), Radians(body.anomaly, d), Element(body.distance, d));
        float l = 0.0f;
        float b = 0.0f;
        EclipticPosition(Radians(body.node, d), orbit.trueAnomaly, Radians(body.perihelion, d),
                         Radians(body.inclination, d), orbit.distance, delta, l, b);
        const float r = orbit.distance;
        const float cosB = std::cos(b);
        // Sun to planet plus earth to sun gives earth to planet. The sun lies in the ecliptic, so
        // zg needs no such term.
        const float xg = r * std::cos(l) * cosB + rs * cosLsc;
        const float yg = r * std::sin(l) * cosB + rs * sinLsc;
        const float zg = r * std::sin(b);
        const float xe = xg;
        const float ye = yg * cosEps - zg * sinEps;
        const float ze = yg * sinEps + zg * cosEps;
        // Has to use the true distances, before the vector is scaled for drawing.
        const float magnitude = PlanetMagnitude(row, xe, ye, ze, r, d, l, b);
        out.magnitudes[row] = MagnitudeHundredths(magnitude);
        Vector3 v(xe, ye, ze);
        const float length = v.Length();
        out.bodies[row] = length > 0.0f ? v * (kSkyPointDistance / length) : Vector3(0.0f, 0.0f, kSkyPointDistance);
    }
    return out;
}

// The unit vector at right angles to v, in the plane of v and the z axis, pointing to the side of
// positive z. For (3, 0, 4), e is 0, b 0.75 and f 0.8, giving (0.8, 0, -0.6), which is flipped to
// (-0.8, 0, 0.6). The early branches keep zeros out of the divisions; along the z axis the
// direction is open, and -x is chosen.
Vector3 MeridianNorth(const Vector3& v) {
    Vector3 result;
    if (v.z == 0.0f) {
        result = Vector3(0.0f, 0.0f, 1.0f);
    } else if (v.x == 0.0f && v.y == 0.0f) {
        result = Vector3(-1.0f, 0.0f, 0.0f);
    } else if (v.x != 0.0f) {
        const float e = v.y / v.x;
        const float b = (v.x + v.y * e) / v.z;
        const float f = 1.0f / std::sqrt(b * b + e * e + 1.0f);
        result = Vector3(f, e * f, -b * f);
    } else {
        const float g = v.y / v.z;
        const float f = 1.0f / std::sqrt(g * g + 1.0f);
        result = Vector3(0.0f, f, -g * f);
    }
    if (result.z < 0.0f) result = -result;
    return result;
}

// Pairs north with +y and up with +z. MeridianNorth supplies a north at right angles to up.
Quaternion FrameRotation(const Vector3& north, const Vector3& up) {
    Quaternion q;
    q.FromFrames(north, up, Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    return q;
}

// ---- the sky's side ----

void Sky::PlaceSunAndMoon() {
    positions_ = SunMoonPosition(year_, month_, day_, startHour_);
    // The observer's zenith at the reference orientation, one earth radius
    // out: the moon is seen from there.
    const Vector3 up(0.0f, -std::cos(latitude_), std::sin(latitude_));
    // One unit is one earth radius here, which is why a unit vector can be subtracted directly.
    // The sun and planets are left as seen from the earth's centre.
    positions_.bodies[kSkyMoon] = positions_.bodies[kSkyMoon] - up;
    const Vector3 north = MeridianNorth(up);
    const Vector3& sun = positions_.bodies[kSkySun];
    // Turns the zenith to the side away from the sun, so hour 0 is midnight. With the sun along
    // +y, alpha is 0 and the zenith stays towards -y.
    const float alpha = std::atan2(sun.y, sun.x) - kHalfTurn * 0.5f;
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    const auto turn = [&](const Vector3& v) { return Vector3(c * v.x - s * v.y, s * v.x + c * v.y, v.z); };
    baseRotation_ = FrameRotation(turn(north), turn(up));
}

Vector3 Sky::MoonAxis() const {
    // Points from the moon to the sun; the sun is first brought to earth radii to match the moon.
    return positions_.bodies[kSkySun] * kEarthRadiiPerUnit - positions_.bodies[kSkyMoon];
}

float Sky::CurrentHour() const {
    const std::uint32_t clock = gEnvironment != nullptr ? gEnvironment->GameTime() : 0u;
    // Divided as a double, since a long clock in milliseconds would lose digits as a float.
    // 1800000 ms add 0.5; hours past 24 are not wrapped, as they only become a further turn.
    return clockBaseHour_ + static_cast<float>(static_cast<double>(clock) / kMsPerHour);
}

Quaternion Sky::CurrentRotation() const {
    Quaternion turn;
    turn.FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), CurrentHour() * kHourAngle);
    Quaternion q;
    // The order matters, as quaternion products do not commute. Only the turn follows the clock;
    // the base stays as PlaceSunAndMoon left it. Six hours make a quarter turn about z.
    q.SetProduct(turn, baseRotation_);
    return q;
}
