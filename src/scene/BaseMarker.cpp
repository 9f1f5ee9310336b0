// The ground marker laid under a soldier of a selected unit: a ring that
// follows the terrain around his feet, with a notch pointing where he
// faces, green while he is fit, yellow lightly wounded, red as a casualty.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "platform/NumericHelpers.h"
#include "scene/SceneOutput.h"

namespace {

constexpr int kRingSegments = 16;
constexpr float kInnerRadius = 0.35f;
constexpr float kOuterRadius = 0.5f;
constexpr float kNotchLength = 0.35f;
// Lifted off the ground so that it is not hidden in it.
constexpr float kGroundLift = 0.06f;
constexpr float kColours[4][3] = {
    {0.2f, 0.9f, 0.2f}, {0.95f, 0.85f, 0.1f}, {0.9f, 0.15f, 0.1f}, {0.55f, 0.1f, 0.1f}};

float GroundAt(float x, float y, float fallback) {
    if (gBattle == nullptr || gBattle->map == nullptr) return fallback;
    return gBattle->map->HeightAt(x, y) + kGroundLift;
}

void GroundVertex(float x, float y, float fallback) { glVertex3f(x, y, GroundAt(x, y, fallback)); }

}  // namespace

void SceneOutput::DrawBaseMarker(const Vector3& position, const Vector3& direction, std::int32_t /*variant*/,
                                 std::int32_t woundLevel, bool highlighted) {
    const float* colour = kColours[std::clamp(woundLevel, 0, 3)];
    const float gain = highlighted ? 1.0f : 0.8f;
    const float fallback = position.z + kGroundLift;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glColor3f(colour[0] * gain, colour[1] * gain, colour[2] * gain);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kRingSegments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kRingSegments);
        const float c = std::cos(a);
        const float s = std::sin(a);
        GroundVertex(position.x + kInnerRadius * c, position.y + kInnerRadius * s, fallback);
        GroundVertex(position.x + kOuterRadius * c, position.y + kOuterRadius * s, fallback);
    }
    glEnd();
    float dx = direction.x;
    float dy = direction.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
        const float tipX = position.x + dx * (kOuterRadius + kNotchLength);
        const float tipY = position.y + dy * (kOuterRadius + kNotchLength);
        glBegin(GL_TRIANGLES);
        GroundVertex(position.x + dx * kOuterRadius - dy * 0.15f, position.y + dy * kOuterRadius + dx * 0.15f,
                     fallback);
        GroundVertex(position.x + dx * kOuterRadius + dy * 0.15f, position.y + dy * kOuterRadius - dx * 0.15f,
                     fallback);
        GroundVertex(tipX, tipY, fallback);
        glEnd();
    }
    glPopAttrib();
}

void Battle::DrawBaseMarker(const Vector3& position, const Vector3& direction, std::int32_t variant,
                            std::int32_t woundLevel, Unit* /*unit*/, bool highlighted) {
    Output().DrawBaseMarker(position, direction, variant, woundLevel, highlighted);
}
