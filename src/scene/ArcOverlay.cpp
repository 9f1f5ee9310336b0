#include "scene/ArcOverlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "map/BattleMap.h"

namespace {

// The terrain's height under (x, y); 0 without a map.
float TerrainHeightUnder(float x, float y) { return gBattleMap != nullptr ? gBattleMap->HeightAt(x, y) : 0.0f; }

}  // namespace

ArcOverlay::ArcOverlay(float x, float y, float directionA, float radiusA, float directionB, float radiusB,
                       const Colour& overlayColour)
    : colour(overlayColour) {
    position = Vector3(x, y, TerrainHeightUnder(x, y) + kLift);
    SetArc(directionA, radiusA, directionB, radiusB);
}

void ArcOverlay::SetArc(float directionA, float radiusA, float directionB, float radiusB) {
    const bool aEnds = directionA > directionB || (directionA == directionB && radiusA >= radiusB);
    startDirection = aEnds ? directionB : directionA;
    startRadius = aEnds ? radiusB : radiusA;
    endDirection = aEnds ? directionA : directionB;
    endRadius = aEnds ? radiusA : radiusB;
    // Clamped as a double, so that a span that is not finite or is huge
    // never reaches the integer conversion.
    const double steps = (static_cast<double>(endDirection) - startDirection) / kStepAngle + 0.5;
    segments = std::isfinite(steps)
                   ? static_cast<std::int32_t>(std::clamp(steps, static_cast<double>(kFewestSegments),
                                                          static_cast<double>(kMostSegments)))
                   : kFewestSegments;
    boundsOffset = Vector3(0.0f, 0.0f, 0.0f);
    bounds.radius = std::max(startRadius, endRadius);
    UpdateBounds();
}

std::int32_t ArcOverlay::RingCount() const {
    if (!std::isfinite(startDirection) || !std::isfinite(endDirection) || !std::isfinite(startRadius) ||
        !std::isfinite(endRadius)) {
        return 0;
    }
    const float rings = std::max(startRadius, endRadius) / kRingWidth + 0.99999f;
    if (rings < 1.0f) return 0;
    return static_cast<std::int32_t>(std::min(rings, static_cast<float>(kMostRings)));
}

Vector3 ArcOverlay::GroundPoint(float c, float s, float distance) const {
    const float x = position.x + c * distance;
    const float y = position.y + s * distance;
    return Vector3(x, y, TerrainHeightUnder(x, y) + kLift);
}

ArcOverlay::Shape ArcOverlay::BuildShape() const {
    Shape shape;
    const std::int32_t rings = RingCount();
    if (rings == 0) return shape;
    struct Edge {
        float c;
        float s;
        float step;  // the ring width along this edge
    };
    std::vector<Edge> edges;
    edges.reserve(static_cast<std::size_t>(segments) + 1);
    for (std::int32_t i = 0; i <= segments; ++i) {
        const auto fi = static_cast<float>(i);
        const auto n = static_cast<float>(segments);
        const float angle = startDirection + (endDirection - startDirection) * fi / n;
        const float radius = startRadius + (endRadius - startRadius) * fi / n;
        edges.push_back(Edge{std::cos(angle), std::sin(angle), radius / static_cast<float>(rings)});
    }
    shape.fan.reserve(edges.size() + 1);
    shape.fan.push_back(position);
    for (const Edge& e : edges) shape.fan.push_back(GroundPoint(e.c, e.s, e.step));
    for (std::int32_t k = 1; k < rings; ++k) {
        std::vector<Vector3>& strip = shape.strips.emplace_back();
        strip.reserve(edges.size() * 2);
        for (const Edge& e : edges) {
            strip.push_back(GroundPoint(e.c, e.s, static_cast<float>(k) * e.step));
            strip.push_back(GroundPoint(e.c, e.s, static_cast<float>(k + 1) * e.step));
        }
    }
    return shape;
}

void ArcOverlay::Draw(float opacity) {
    const Shape shape = BuildShape();
    if (shape.fan.empty()) return;
    const bool texturing = glIsEnabled(GL_TEXTURE_2D) != GL_FALSE;
    if (texturing) glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    const bool blending = opacity < 1.0f;
    if (blending) glEnable(GL_BLEND);
    glColor4f(colour[0], colour[1], colour[2], opacity);

    glBegin(GL_TRIANGLE_FAN);
    for (const Vector3& v : shape.fan) glVertex3f(v.x, v.y, v.z);
    glEnd();
    for (const std::vector<Vector3>& strip : shape.strips) {
        glBegin(GL_QUAD_STRIP);
        for (const Vector3& v : strip) glVertex3f(v.x, v.y, v.z);
        glEnd();
    }

    glColor3f(1.0f, 1.0f, 1.0f);
    if (blending) glDisable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (texturing) glEnable(GL_TEXTURE_2D);
}
