#include "scene/Tree.h"

#include <algorithm>
#include <cmath>

#include "map/Terrain.h"
#include "platform/Random.h"
#include "platform/Stream.h"

namespace {
// One 15-bit draw as an angle: 0 to 2 pi.
constexpr float kDrawToAngle = 0.00019175345f;
constexpr float kShortestAxis = 0.1f;
constexpr float kCrownScale = 2.5f;
}  // namespace

Tree::Tree(float x, float y, std::int32_t cls, const Terrain* terrain, const TreeSpeciesRow& species) {
    Build(x, y, cls, terrain, species);
}

void Tree::Build(float x, float y, std::int32_t cls, const Terrain* terrain, const TreeSpeciesRow& species) {
    const float z = terrain != nullptr ? terrain->HeightAt(x, y) : 0.0f;
    distanceClass = static_cast<std::uint8_t>(std::clamp(cls, 0, 2));
    fallProgress = 0.0f;
    fallRate = species.fallResistance > 0.0f ? 1.0f / species.fallResistance : 1.0f;
    speciesIndex = species.index;
    drawDistance = species.drawDistance;
    sightFactor = species.sightFactor;
    fireTransmission = species.fireTransmission;
    cover = species.cover;
    capsuleRadius_ = species.capsuleRadius;
    const float heading = static_cast<float>(RandomDraw()) * kDrawToAngle;
    orientation = Quaternion(std::cos(heading / 2.0f), 0.0f, 0.0f, -std::sin(heading / 2.0f));
    position = {x, y, z};
    // No tree model is loaded yet: its height counts as 0.
    ShapeForHeight(0.0f);
}

void Tree::ShapeForHeight(float h) {
    const float r = capsuleRadius_;
    const Vector3 foot = position;
    const float trunkAxis = std::max(kShortestAxis, h - r);
    const float crownAxis = std::max(kShortestAxis, h - kCrownScale * r);
    trunk = Capsule(Segment(foot, {0.0f, 0.0f, trunkAxis}), r);
    crown = Capsule(Segment(foot, {0.0f, 0.0f, crownAxis}), kCrownScale * r);
    // Centred half-way up the longer axis: every point of either capsule
    // lies within half that axis plus the crown's radius.
    const float half = std::max(trunkAxis, crownAxis) * 0.5f;
    boundsOffset = {0.0f, 0.0f, half};
    bounds.radius = half + kCrownScale * r;
    UpdateBounds();
}

bool Tree::ReadSpeciesIndex(Stream& stream, std::int16_t& out) { return stream.ReadI16(out); }

Tree* Tree::FromStream(Stream& stream, const Terrain* terrain, const TreeSpeciesRow& species) {
    float x = 0.0f, y = 0.0f, fall = 0.0f;
    std::uint8_t cls = 0;
    if (!stream.ReadFloat(x) || !stream.ReadFloat(y) || !stream.ReadU8(cls) || !stream.ReadFloat(fall)) return nullptr;
    if (!std::isfinite(x) || !std::isfinite(y) || cls > 2 || !(fall >= 0.0f && fall <= 1.0f)) return nullptr;
    auto* tree = new Tree(x, y, cls, terrain, species);
    tree->fallProgress = fall;
    return tree;
}

void Tree::WriteState(Stream& stream) const {
    stream.WriteI16(static_cast<std::int16_t>(speciesIndex));
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteU8(distanceClass);
    stream.WriteFloat(fallProgress);
}

void Tree::StartFall(float amount) {
    fallProgress = 0.0f;
    if (amount > 0.0f) fallProgress = amount < 1.0f ? amount : 1.0f;
}

bool Tree::AdvanceFall(float amount, bool& crossedHalf) {
    crossedHalf = false;
    if (fallProgress >= 1.0f) return false;
    const float before = fallProgress;
    const float after = before + amount * fallRate;
    // A push that is no number leaves the tree as it stands.
    if (!(after == after)) return false;
    if (after >= 1.0f) {
        fallProgress = 1.0f;
        crossedHalf = true;
        return true;
    }
    fallProgress = after;
    crossedHalf = after >= 0.5f && before < 0.5f;
    return false;
}

float Tree::ClampToTrunkHeight(float z) const {
    const float a = trunk.axis.start.z;
    const float b = a + trunk.axis.delta.z;
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    return z < low ? low : (z > high ? high : z);
}
