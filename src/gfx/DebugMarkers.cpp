// The two untextured debug markers of GlHelpers.h: a two-tone 80-face sphere
// and a tetrahedron.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "platform/Environment.h"

namespace {

struct V3 {
    double x, y, z;
};

V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Unit(V3 a) {
    const double n = std::sqrt(Dot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

DebugSphereMesh BuildDebugSphere() {
    // The icosahedron with a corner on +y: the upper ring at y = 1 / sqrt 5
    // from angle 0 on +x turning toward -z, the lower ring turned by 36 degrees.
    const double pi = std::acos(-1.0);
    const double ringY = 1.0 / std::sqrt(5.0);
    const double ringR = 2.0 / std::sqrt(5.0);
    std::vector<V3> corners;
    corners.push_back({0.0, 1.0, 0.0});
    for (int i = 0; i < 5; ++i) {
        const double a = 2.0 * pi * i / 5.0;
        corners.push_back({ringR * std::cos(a), ringY, -ringR * std::sin(a)});
    }
    for (int i = 0; i < 5; ++i) {
        const double a = 2.0 * pi * (i + 0.5) / 5.0;
        corners.push_back({ringR * std::cos(a), -ringY, -ringR * std::sin(a)});
    }
    corners.push_back({0.0, -1.0, 0.0});

    // Edges: corner pairs at the edge length, in order of their corners.
    const double edge2 = Dot(Sub(corners[0], corners[1]), Sub(corners[0], corners[1]));
    std::vector<std::array<int, 2>> edges;
    for (int a = 0; a < 12; ++a) {
        for (int b = a + 1; b < 12; ++b) {
            const V3 d = Sub(corners[a], corners[b]);
            if (std::fabs(Dot(d, d) - edge2) < 1e-6) edges.push_back({a, b});
        }
    }
    auto midpointOf = [&](int a, int b) {
        for (std::size_t e = 0; e < edges.size(); ++e) {
            if ((edges[e][0] == a && edges[e][1] == b) || (edges[e][0] == b && edges[e][1] == a)) {
                return static_cast<int>(12 + e);
            }
        }
        return -1;
    };

    DebugSphereMesh mesh{};
    std::vector<V3> all = corners;
    for (const auto& e : edges) {
        const V3 a = corners[e[0]], b = corners[e[1]];
        all.push_back(Unit({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}));
    }
    for (std::size_t i = 0; i < 42 && i < all.size(); ++i) {
        mesh.vertices[i][0] = static_cast<float>(all[i].x);
        mesh.vertices[i][1] = static_cast<float>(all[i].y);
        mesh.vertices[i][2] = static_cast<float>(all[i].z);
    }

    // Fans: the five midpoints around each corner, counter-clockwise seen
    // from outside.
    for (int c = 0; c < 12; ++c) {
        const V3 n = corners[c];
        std::vector<int> around;
        for (const auto& e : edges) {
            if (e[0] == c || e[1] == c) around.push_back(midpointOf(e[0], e[1]));
        }
        const V3 ref = Sub(all[around[0]], n);
        std::sort(around.begin() + 1, around.end(), [&](int p, int q) {
            auto angle = [&](int m) {
                const V3 d = Sub(all[m], n);
                const double turn = std::atan2(Dot(Cross(ref, d), n), Dot(ref, d));
                return turn < 0.0 ? turn + 2.0 * pi : turn;
            };
            return angle(p) < angle(q);
        });
        for (int k = 0; k < 5; ++k) mesh.fans[c][k] = static_cast<std::uint8_t>(around[k]);
    }

    // Faces: corner triples joined by edges; each gives the triangle of its
    // edge midpoints, wound outward.
    int face = 0;
    for (int a = 0; a < 12; ++a) {
        for (int b = a + 1; b < 12; ++b) {
            for (int c = b + 1; c < 12; ++c) {
                if (midpointOf(a, b) < 0 || midpointOf(b, c) < 0 || midpointOf(a, c) < 0 || face >= 20) continue;
                int m[3] = {midpointOf(a, b), midpointOf(b, c), midpointOf(c, a)};
                const V3 normal = Cross(Sub(all[m[1]], all[m[0]]), Sub(all[m[2]], all[m[0]]));
                if (Dot(normal, all[m[0]]) < 0) std::swap(m[1], m[2]);
                for (int k = 0; k < 3; ++k) mesh.inner[face][k] = static_cast<std::uint8_t>(m[k]);
                ++face;
            }
        }
    }
    return mesh;
}

bool InDepthPass() { return gShadowPassMode == 1; }

void BeginDebugDraw(const AffineMatrix* placement, float alpha) {
    if (!InDepthPass()) {
        if (gEnvironment != nullptr) gEnvironment->Lights().Suspend();
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (placement != nullptr) {
        glPushMatrix();
        placement->MultiplyGl();
    }
    if (alpha < 1.0f) glEnable(GL_BLEND);
}

void EndDebugDraw(const AffineMatrix* placement, float alpha) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (placement != nullptr) glPopMatrix();
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!InDepthPass()) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
        if (gEnvironment != nullptr) gEnvironment->Lights().Resume();
    }
    if (alpha < 1.0f) glDisable(GL_BLEND);
}

void Colour(const float* rgb, float factor, float alpha) {
    glColor4f(rgb[0] * factor, rgb[1] * factor, rgb[2] * factor, alpha);
}

constexpr float kMagenta[3] = {1.0f, 0.0f, 1.0f};

}  // namespace

const DebugSphereMesh& DebugSphere() {
    static const DebugSphereMesh mesh = BuildDebugSphere();
    return mesh;
}

void DrawDebugSphere(float scale, const AffineMatrix* placement, const float* colour, float alpha) {
    const float* rgb = colour != nullptr ? colour : kMagenta;
    const DebugSphereMesh& mesh = DebugSphere();
    BeginDebugDraw(placement, alpha);
    glPushMatrix();
    glScalef(scale, scale, scale);
    Colour(rgb, 0.98f, alpha);
    for (int c = 0; c < 12; ++c) {
        glBegin(GL_TRIANGLE_FAN);
        glVertex3fv(mesh.vertices[c]);
        for (int k = 0; k < 5; ++k) glVertex3fv(mesh.vertices[mesh.fans[c][k]]);
        glVertex3fv(mesh.vertices[mesh.fans[c][0]]);
        glEnd();
    }
    Colour(rgb, 1.0f, alpha);
    glBegin(GL_TRIANGLES);
    for (const auto& triangle : mesh.inner) {
        for (const std::uint8_t v : triangle) glVertex3fv(mesh.vertices[v]);
    }
    glEnd();
    glPopMatrix();
    EndDebugDraw(placement, alpha);
}

void DrawDebugPyramid(float size, float heightFactor, const AffineMatrix* placement, const float* colour,
                      float alpha) {
    const float* rgb = colour != nullptr ? colour : kMagenta;
    const float s = size;
    const float a[3] = {0.5f * s, -0.2887f * s, -0.1968f * s};
    const float b[3] = {-0.5f * s, -0.2887f * s, -0.1968f * s};
    const float c[3] = {0.0f, 0.5774f * s, -0.1968f * s};
    const float apex[3] = {0.0f, 0.0722f * s, 0.5904f * s * heightFactor};
    BeginDebugDraw(placement, alpha);
    glBegin(GL_TRIANGLES);
    Colour(rgb, 1.0f, alpha);
    glVertex3fv(a);
    glVertex3fv(c);
    glVertex3fv(apex);
    Colour(rgb, 0.95f, alpha);
    glVertex3fv(c);
    glVertex3fv(b);
    glVertex3fv(apex);
    Colour(rgb, 0.9f, alpha);
    glVertex3fv(b);
    glVertex3fv(a);
    glVertex3fv(apex);
    Colour(rgb, 0.85f, alpha);
    glVertex3fv(a);
    glVertex3fv(b);
    glVertex3fv(c);
    glEnd();
    EndDebugDraw(placement, alpha);
}
