// The sky's bodies each frame: the sun as an invisible billboard that marks
// where the light comes from and feeds the lens flare, the moon as a
// billboard whose texture shows its phase, and the stars and planets as
// points compiled into display lists the first time the sky gets dark.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "gfx/Camera.h"
#include "model/Sprite.h"
#include "scene/Sky.h"
#include "scene/SkyOutput.h"
#include "scene/StarCatalogue.h"

namespace {

// Pi / 4 is 45 degrees, an eighth of a full turn: the first rim point and seven steps of this size
// give the eight points around the sun.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4.0f;
// The bodies are placed this far out (metres).
constexpr float kBodyDistance = 1000000.0f;
// The sun's and the moon's angular radii, and their billboards' sides:
// tan(radius) x 2,000,000.
constexpr float kSunRadius = 0.0058992123f;
// This is also the limit in BehindMoon, so a changed disc size changes which stars and planets are
// left out.
constexpr float kMoonRadius = 0.0085953977f;
// Brightness per hundredth of a magnitude: 10^(0.4 / 100).
constexpr double kBrightnessStep = 1.009252905845642;
// Magnitude 4.20 in hundredths, where brightness is exactly 1; smaller numbers are brighter.
constexpr std::int32_t kBrightLimit = 420;
// The sprite kinds: the sun faces the camera; the moon faces the eye with
// its top turned towards its axis (towards the sun), where its texture has
// the lit limb.
constexpr std::int32_t kFacingCamera = 0;
constexpr std::int32_t kFacingEyeUpAxis = 1;
// A moon seen by day is added onto the sky, fainter as the sky is bluer.
constexpr float kDayMoonFade = 0.6f;

// The sun's side comes to about 11,799 and the moon's to about 17,191. The moon's side is fixed
// while its distance varies by moonDistanceFactor, so a factor above 1 makes it look smaller.
float Side(float radius) { return std::tan(radius) * 2.0f * kBodyDistance; }

// The bounding sphere rejects most far points cheaply before the planes are tried. The plane
// normals point inwards, and a point exactly on a plane counts as in view.
bool PointInView(const Camera& camera, const Vector3& p) {
    const Sphere& sphere = camera.frustumSphere;
    if ((p - sphere.centre).LengthSquared() > sphere.radius * sphere.radius) return false;
    for (int i = 0; i < camera.planeCount; ++i) {
        if (camera.planes[i].normal.Dot(p) + camera.planes[i].d < 0.0f) return false;
    }
    return true;
}

}  // namespace

// Each axis is cut into low, middle and high, which makes 27 cells. The middle one, 9 + 3 + 1 =
// 13, stands for no direction, so higher indices move down by one and the groups run from 0 to 25.
// A vector with x and y in the middle and z high has index 14 and lands in group 13.
std::int32_t StarDirectionGroup(float x, float y, float z) {
    const auto cell = [](float c) { return c < -kStarGroupEdge ? 0 : (c > kStarGroupEdge ? 2 : 1); };
    const std::int32_t index = 9 * cell(x) + 3 * cell(y) + cell(z);
    return index > 13 ? index - 1 : index;
}

std::string MoonTextureName(float phase) {
    // The product is cut to a whole number: phase 0.5 gives 4.5 and so texture 04. Everything from
    // 7/9 up to 1 shares 07, the last one.
    std::int32_t n = static_cast<std::int32_t>(phase * 9.0f);
    if (n >= 8) n = 7;
    if (n < 0) n = 0;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(n));
    return std::string("worldbox moon") + digits;
}

float SkyPointBrightness(std::int32_t mh) {
    // One whole magnitude is a factor of about 2.512: mh 320 gives 2.512 and mh 520 gives 0.398.
    return static_cast<float>(std::pow(kBrightnessStep, static_cast<double>(kBrightLimit - mh)));
}

float SkyPointSize(std::int32_t mh) {
    // Besides fixing dim points at size 1, this return keeps a negative base out of the power
    // below, which would arise for mh above 456. For mh 384 the size is 2^0.6, about 1.52.
    if (SkyPointBrightness(mh) <= 1.0f) return 1.0f;
    const float d = static_cast<float>(kBrightLimit - mh);
    return std::pow(1.0f + d / 36.0f, 0.6f);
}

void Sky::CreateSun() {
    const float side = Side(kSunRadius);
    sun_ = std::make_unique<Sprite>(kFacingCamera, side, side, std::string(), nullptr, false, false);
}

void Sky::CreateMoon() {
    const float side = Side(kMoonRadius);
    const Vector3 axis = MoonAxis();
    // The axis is stored in the equatorial frame, and PlaceMoon turns it for each placement.
    moon_ = std::make_unique<Sprite>(kFacingEyeUpAxis, side, side, std::string(), &axis, false, false);
    out_.LoadSpriteTexture(*moon_, MoonTextureName(positions_.moonPhase));
}

bool Sky::BehindMoon(const Vector3& point) const {
    return positions_.bodies[kSkyMoon].AngleTo(point) <= kMoonRadius;
}

void Sky::UpdateBodies(bool covered) {
    // Thick haze hides the stars and the moon but not the sun's flares, so PlaceSun gets covered
    // alone. Both bodies are placed even when hidden, and one rotation serves all three calls.
    const bool hidden = covered || kSkyHazeLevels[hazeLevel_].hidesStars;
    const Quaternion q = CurrentRotation();
    if (!hidden) DrawStars(q);
    PlaceMoon(q, hidden);
    PlaceSun(q, covered);
}

void Sky::PlaceMoon(const Quaternion& q, bool skipDrawing) {
    // The equatorial axis is kept and put back at the end; otherwise each call would turn an axis
    // already turned and the moon's lit side would drift.
    const Vector3 kept = moon_->axis;
    moon_->axis.Rotate(q);
    Vector3 u = positions_.bodies[kSkyMoon].Normalized();
    u.Rotate(q);
    moon_->position = u * (positions_.moonDistanceFactor * kBodyDistance);
    moon_->UpdateBounds();
    if (!skipDrawing) {
        Camera* camera = out_.CurrentCamera();
        if (camera != nullptr) {
            const int seen = camera->ClassifySphere(moon_->bounds);
            // 2 means wholly inside the frustum and 1 partly; only the partial case pays for the
            // exact test.
            if (seen == 2 || (seen == 1 && moon_->IsInView(*camera))) {
                const float blue = skyColour_[2];
                if (blue == 0.0f) {
                    out_.DrawMoon(*moon_, 1.0f, false);
                } else {
                    // A blue of 0.5 draws the moon at strength 0.7; with no blue left it is drawn
                    // at full strength and not added.
                    out_.DrawMoon(*moon_, 1.0f - kDayMoonFade * blue, true);
                }
            }
        }
    }
    moon_->axis = kept;
}

void Sky::PlaceSun(const Quaternion& q, bool skipFlares) {
    Vector3 u = positions_.bodies[kSkySun].Normalized();
    u.Rotate(q);
    sun_->position = u * kBodyDistance;
    sun_->UpdateBounds();
    if (skipFlares) return;
    Camera* camera = out_.CurrentCamera();
    // A sun below the horizon or a missing camera settles the matter, which also keeps the null
    // camera away from the test below.
    bool outside = sun_->position.z < 0.0f || camera == nullptr;
    if (!outside) {
        const int seen = camera->ClassifySphere(sun_->bounds);
        outside = seen == 0 || (seen == 1 && !sun_->IsInView(*camera));
    }
    // The flag is only ever raised here, so a sun already hidden for another reason stays hidden
    // and feeds no flare.
    if (outside) sunHidden_ = 1;
    if (sunHidden_ == 0) AddSunFlareSources(u);
}

void Sky::AddSunFlareSources(const Vector3& u) {
    Camera* camera = out_.CurrentCamera();
    const Vector3 p0 = u * kBodyDistance;
    // The anchor is set even when none of the nine points is in view.
    out_.SetFlareAnchor(p0);
    const auto test = [&](const Vector3& p) {
        if (camera != nullptr && PointInView(*camera, p)) out_.AddFlareSource(p);
    };
    test(p0);
    Vector3 side;
    side.AnyPerpendicular(u);
    Quaternion toRim;
    // Tilting the centre by the sun's angular radius about a perpendicular axis gives one rim
    // point; turning that about the sun's direction then walks around the rim.
    toRim.FromAxisAngle(side, kSunRadius);
    Vector3 p = p0;
    p.Rotate(toRim);
    test(p);
    Quaternion step;
    step.FromAxisAngle(u, kQuarterTurn);
    for (int i = 0; i < 7; ++i) {
        p.Rotate(step);
        test(p);
    }
}

// Points are compiled unrotated in the equatorial frame, so the lists stay valid as the sky turns
// and DrawStars only has to supply the rotation. The moon's cover is settled here, at build time.
void Sky::BuildStarLists() {
    starsBuilt_ = true;
    // The planets not behind the moon.
    SkyPointList planets;
    planets.kind = SkyPointList::kPlanets;
    for (std::int32_t row = kSkyFirstPlanet; row < kSkyBodyCount; ++row) {
        const Vector3& v = positions_.bodies[row];
        if (BehindMoon(v)) continue;
        const std::int32_t mh = positions_.magnitudes[row];
        const float b = SkyPointBrightness(mh);
        SkyPoint point;
        point.position = v;
        // Colour cannot go above full, so a planet brighter than 1 keeps its plain colour and
        // shows the rest through its point size.
        const float f = b >= 1.0f ? 1.0f : b;
        for (int c = 0; c < 3; ++c) point.colour[c] = kSkyBodyElements[row].colour[c] * f;
        point.size = SkyPointSize(mh);
        planets.points.push_back(point);
    }
    if (planetList_ != 0) out_.DeleteList(planetList_);
    planetList_ = out_.CompilePoints(planets);
    // The stars by direction group, the faintest first.
    for (std::int32_t g = 0; g < kStarGroups; ++g) {
        SkyPointList faint;
        faint.kind = SkyPointList::kFaint;
        SkyPointList bright;
        bright.kind = SkyPointList::kBright;
        for (std::int32_t i = kStarCount - 1; i >= 0; --i) {
            const StarEntry& star = kStarCatalogue[i];
            // The whole catalogue is scanned once per group, which keeps its order within each
            // group.
            if (star.group != g) continue;
            const Vector3 position = Vector3(star.x, star.y, star.z) * kSkyPointDistance;
            if (BehindMoon(position)) continue;
            SkyPoint point;
            point.position = position;
            const float s = SkyPointSize(star.magnitude);
            // Faint stars carry their brightness as grey. Bright ones carry only a size, and
            // DrawStars sets their colour and fade. A star of exactly 4.20 has size 1 and counts
            // as faint.
            if (s <= 1.0f) {
                const float b = SkyPointBrightness(star.magnitude);
                point.colour[0] = point.colour[1] = point.colour[2] = b;
                faint.points.push_back(point);
            } else {
                point.size = s;
                bright.points.push_back(point);
            }
        }
        if (faintStars_[g] != 0) out_.DeleteList(faintStars_[g]);
        faintStars_[g] = out_.CompilePoints(faint);
        if (brightStars_[g] != 0) out_.DeleteList(brightStars_[g]);
        brightStars_[g] = out_.CompilePoints(bright);
    }
}

void Sky::DrawStars(const Quaternion& q) {
    // Leaving before BeginStars keeps it paired with EndStars.
    if (!starsBuilt_ || brightness_ >= Sky::kStarBrightness) return;
    out_.BeginStars(q);
    // Faint stars have no fade, so they appear only once the sky is fully dark.
    if (brightness_ <= 0.0f) {
        for (std::int32_t g = 0; g < kStarGroups; ++g) out_.CallList(faintStars_[g]);
    }
    // The bright stars fade in as the sky darkens: at brightness 0.075 the alpha is 0.5, and at 0
    // it is 1.
    out_.SetColourAlpha(1.0f, 1.0f, 1.0f, 1.0f - brightness_ / Sky::kStarBrightness);
    out_.SetPointSmoothing(true);
    for (std::int32_t g = 0; g < kStarGroups; ++g) out_.CallList(brightStars_[g]);
    out_.SetPointSmoothing(false);
    out_.SetColour(1.0f, 1.0f, 1.0f);
    out_.CallList(planetList_);
    out_.EndStars();
}
