/*
 * Builds and draws a strip of six vertices around the segment from position - axis to position +
 * axis, and tests that segment as a capsule for picking and culling. SetEndpoints leaves position
 * at the midpoint, which is what StripVertices and Shape expect. StretchToTail instead leaves
 * position at the head, so such a beam is drawn through DrawStreak, which shifts position to the
 * midpoint for the call and then restores it. DrawStrip does the drawing for both.
 */
#include "model/BeamSprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/TextureCache.h"
#include "model/ModelHit.h"

namespace {

constexpr float kShortestAxisSquared = 0.00001f;
constexpr float kShortestHalfLength = 0.00001f;
constexpr float kSmallestAxisX = 0.0001f;
constexpr float kSlowest = 0.00001f;

// side and across of halfWidth for the view v at one end, both
// perpendicular to v; side across the axis, across along it.
void EndFrame(Vector3 v, const Vector3& axis, float halfWidth, Vector3& side, Vector3& across) {
    if (v.LengthSquared() > 0.0f) {
        v.Normalize();
    } else {
        v = Vector3(0.0f, 0.0f, 1.0f);
    }
    // With v = (0, 0, 1), axis = (1, 0, 0) and halfWidth 0.5, side becomes (0, 0.5, 0) and across
    // (0.5, 0, 0). Across leans toward the head, so subtracting it at the tail and adding it at
    // the head makes the points stick out.
    side = v.Cross(axis);
    if (side.LengthSquared() > 1e-12f) {
        side.Normalize();
    } else {
        // Looking straight along the beam.
        side.AnyPerpendicular(v);
    }
    across = side.Cross(v);
    side *= halfWidth;
    across *= halfWidth;
}

}  // namespace

BeamSprite::BeamSprite(const std::string& textureName, float taperFraction, bool add)
    : Sprite(1, 1.0f, 0.0f, std::string(), nullptr, false, add) {
    // Loaded here rather than by the sprite's set-up, which cannot yet see
    // that beams keep their textures at full size.
    if (!textureName.empty()) SetTexture(textureName, kTextureGeneratedMipmaps, false);
    // Written so that a NaN also ends up as 0, which selects the untapered coordinates.
    taper = taperFraction > 0.0f ? std::min(taperFraction, kMostTaper) : 0.0f;
    axis = Vector3(1.0f, 0.0f, 0.0f);
}

void BeamSprite::SetEndpoints(const Vector3* tail, const Vector3* head) {
    // Both ends are worked out before position and axis change, because a null end is derived from
    // their old values.
    const Vector3 t = tail != nullptr ? *tail : position - axis;
    const Vector3 h = head != nullptr ? *head : position + axis;
    position = (t + h) * 0.5f;
    UpdateBounds();
    boundsOffset = Vector3(0.0f, 0.0f, 0.0f);
    bounds.radius = (t - position).Length() + halfWidth;
    UpdateBounds();
    axis = h - position;
    if (axis.LengthSquared() < kShortestAxisSquared) axis.x = kSmallestAxisX;
}

void BeamSprite::StretchToTail(const Vector3* tail) {
    float half = axis.Length();
    if (tail != nullptr) {
        axis = (position - *tail) * 0.5f;
        half = axis.Length();
        if (half < kShortestHalfLength) axis.x = kSmallestAxisX;
    } else {
        Vector3 move = position - previousPosition;
        if (move.LengthSquared() == 0.0f) move = velocity;
        const float length = move.Length();
        // Neither moved nor moving: the streak keeps its direction.
        if (length > 0.0f) {
            // A move of 2 m with halfWidth 0.1 gives half = 0.9, so the segment is 1.8 m long. A
            // move shorter than the width is held to a tiny positive half, so the axis keeps its
            // direction.
            half = std::max(length * 0.5f - halfWidth, kShortestHalfLength);
            axis = move * (half / length);
        }
    }
    // The streak's middle lies at position - axis. The conjugate undoes orientation, so the offset
    // is stored in the object's own frame.
    Vector3 offset = -axis;
    if (orientation != Quaternion::Identity()) {
        offset.Rotate(Quaternion{orientation.w, -orientation.x, -orientation.y, -orientation.z});
    }
    boundsOffset = offset;
    bounds.radius = halfWidth + half;
    UpdateBounds();
}

Vector3 BeamSprite::StreakTail() const { return position - axis * 2.0f; }

void BeamSprite::DrawStreak(float opacity) {
    const Vector3 savedAxis = axis;
    const Vector3 savedPosition = position;
    const float speed = velocity.Length();
    if (streakTime > 0.0f && speed > kSlowest) {
        const float longest = speed * streakTime;
        const float length = axis.Length();
        if (length > longest) axis *= longest / length;
    }
    // DrawStrip centres the strip on position; stepping back by one axis puts the head exactly on
    // the original position.
    position = position - axis;
    UpdateBounds();
    // The strip itself: a class whose Draw draws a streak must not come back
    // here.
    DrawStrip(opacity);
    axis = savedAxis;
    position = savedPosition;
    UpdateBounds();
}

void BeamSprite::StripVertices(const Vector3& eye, Vector3 vertices[6], Vector3& normal) const {
    const Vector3 t = position - axis;
    const Vector3 h = position + axis;
    Vector3 sideT, acrossT, sideH, acrossH;
    // Each end uses its own line to the eye, so a long beam seen close up can twist along its
    // length. The vertex order makes four triangles: the tail's point (0, 1, 2), two for the body,
    // and the head's point (3, 4, 5).
    EndFrame(eye - t, axis, halfWidth, sideT, acrossT);
    EndFrame(eye - h, axis, halfWidth, sideH, acrossH);
    vertices[0] = t - acrossT;
    vertices[1] = t - sideT;
    vertices[2] = t + sideT;
    vertices[3] = h - sideH;
    vertices[4] = h + sideH;
    vertices[5] = h + acrossH;
    normal = eye - h;
    if (normal.LengthSquared() > 0.0f) {
        normal.Normalize();
    } else {
        normal = Vector3(0.0f, 0.0f, 1.0f);
    }
}

void BeamSprite::StripTextureCoordinates(float coordinates[6][2]) const {
    const float f = taper;
    const float plain[6][2] = {{0, 0}, {0, 0.5f}, {1, 0}, {0, 1}, {1, 0.5f}, {1, 1}};
    // With f = 0.25 the second coordinate runs 0 at the tail's point, 0.25 and 0.75 at the sides,
    // and 1 at the head's point. Keeping f below 0.5 leaves the body a share between f and 1 - f.
    const float tapered[6][2] = {{0.5f, 0}, {0, f}, {1, f}, {0, 1 - f}, {1, 1 - f}, {0.5f, 1}};
    const float(*from)[2] = f > 0.0f ? tapered : plain;
    for (int i = 0; i < 6; ++i) {
        coordinates[i][0] = from[i][0];
        coordinates[i][1] = from[i][1];
    }
}

Capsule BeamSprite::Shape() const { return Capsule(Segment(position - axis, axis * 2.0f), halfWidth); }

bool BeamSprite::IsInView(Camera& camera) {
    if (!Shape().IntersectsSphere(camera.frustumSphere)) return false;
    const Vector3 t = position - axis;
    const Vector3 h = position + axis;
    for (int i = 0; i < 6; ++i) {
        const Plane& p = camera.planes[i];
        // Rejected only when both ends lie more than halfWidth behind the same plane. Ends behind
        // different planes may still have the beam crossing the view, so it is kept.
        if (p.SignedDistance(t) < -halfWidth && p.SignedDistance(h) < -halfWidth) return false;
    }
    return true;
}

bool BeamSprite::IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) {
    Vector3 entry;
    if (!Shape().SegmentEntry(segment, entry)) return false;
    ModelHit hit;
    hit.point = entry;
    hit.direction = segment.delta;
    const float lengthSquared = segment.delta.LengthSquared();
    // The entry as a fraction of the segment: 4 m along a 10 m segment gives 40 / 100 = 0.4. A
    // segment without length gives 0.
    hit.t = lengthSquared > 0.0f ? (entry - segment.start).Dot(segment.delta) / lengthSquared : 0.0f;
    hits.push_back(hit);
    return true;
}

bool BeamSprite::HitsSegment(const Segment& segment) { return Shape().IntersectsSegment(segment); }

void BeamSprite::Draw(float opacity) { DrawStrip(opacity); }

void BeamSprite::DrawStrip(float opacity) {
    const Camera* camera = ActiveCamera();
    if (camera == nullptr) return;
    Vector3 vertices[6];
    Vector3 normal;
    StripVertices(camera->eye, vertices, normal);
    float coordinates[6][2];
    StripTextureCoordinates(coordinates);
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    // While picking, the blend factors and the colour stay as the picking
    // code set them.
    const bool picking = renderMode == GL_SELECT;
    int alphaMode = 0;
    if (picking) {
        glBindTexture(GL_TEXTURE_2D, texture.texture);
    } else {
        alphaMode = BeginDrawState(opacity);
    }
    glNormal3f(normal.x, normal.y, normal.z);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 6; ++i) {
        glTexCoord2f(coordinates[i][0], coordinates[i][1]);
        glVertex3f(vertices[i].x, vertices[i].y, vertices[i].z);
    }
    glEnd();
    // Ends only what BeginDrawState began; while picking, neither call is made.
    if (!picking) EndDrawState(alphaMode);
    if (gShadowPassMode != 1) drawn = true;
}
