// Placing and shaping the shadow renderer's light camera around the main
// camera's frustum, cut off at the shadow distance.
#include <GL/gl.h>

#include <cmath>

#include "gfx/Camera.h"
#include "gfx/LightSet.h"
#include "gfx/Quaternion.h"
#include "platform/Environment.h"

namespace {

constexpr float kDegree = 3.1415927f / 180.0f;
constexpr float kLightDistance = 10000.0f;
constexpr float kFirstAimStep = 20.0f;      // degrees
constexpr float kLastAimStep = 0.5f;        // degrees
constexpr float kAimFraction = 0.5f;
constexpr float kLightNear = 100.0f;
constexpr float kFarMargin = 1.01f;
constexpr float kRoll = 45.0f;              // degrees
constexpr float kStartFactor = 1.5142136f;  // sqrt(2) + 0.1
constexpr float kWidening = 1.25f;
constexpr float kNarrowing = 0.95f;
constexpr float kWidestView = 178.0f;
constexpr float kNarrowestHalfAngle = 0.1f;
constexpr float kCasterMargin = 5.0f;
// Far more tries than the widening and narrowing need from any finite start
// (from 178 degrees down to 0.1 takes about 150 narrowing steps).
constexpr int kMostFieldOfViewTries = 1000;

bool AllCornersInside(const Camera& light, const Camera& frustum) {
    for (const Vector3& p : frustum.corners) {
        if (!light.frustumSphere.IntersectsPoint(p)) return false;
        for (int i = 0; i < light.planeCount; ++i) {
            if (light.planes[i].normal.Dot(p) + light.planes[i].d < 0.0f) return false;
        }
    }
    return true;
}

}  // namespace

void Camera::FitShadowView(Camera& light, float distance) {
    Camera* main = gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr;
    if (main == nullptr) return;
    main->shadowDistance = distance;
    gShadowFitInProgress = true;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    // A copy of the main camera with its lens, cut at the shadow distance.
    PerspectiveCamera perspectiveCopy(*main);
    OrthoCamera orthoCopy(*main);
    Camera& copy = main->IsPerspective() ? static_cast<Camera&>(perspectiveCopy)
                                         : static_cast<Camera&>(orthoCopy);
    if (copy.farDistance != distance) {
        copy.farDistance = distance;
        copy.frustumValid = 0;
    }
    copy.ApplyProjection(true);
    Vector3 aim;
    copy.ViewCentre(aim);
    light.planeCount = 6;
    Vector3 sun = gSunDirection;
    const float sunLength = sun.Length();
    if (sunLength > kLightDistance) sun *= kLightDistance / sunLength;
    light.SetEye(sun);
    const float halfAngle = AimLightAtFrustum(light, copy, aim);
    FitLightFieldOfView(light, halfAngle, copy);
    AddCasterPlanes(light, copy);
    light.ComputeFrustumSphere();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    gShadowFitInProgress = false;
    gEnvironment->SetCurrentCamera(main);
    gEnvironment->SetAppliedCamera(main);
}

float Camera::AimLightAtFrustum(Camera& light, const Camera& frustum, Vector3& aim) {
    light.LookAt(aim, nullptr);
    float step = kFirstAimStep;
    Vector3 outermost = frustum.corners[0];
    float halfAngle = 0.0f;  // degrees
    float reach = 0.0f;
    for (;;) {
        halfAngle = -1.0f;
        reach = 0.0f;
        for (const Vector3& corner : frustum.corners) {
            const Vector3 v = corner - light.eye;
            const float angle = light.direction.AngleTo(v) / kDegree;
            if (angle > halfAngle) {
                halfAngle = angle;
                outermost = corner;
            }
            const float length = v.Length();
            if (length > reach) reach = length;
        }
        step *= 0.5f;
        if (step < kLastAimStep) break;
        float f = step / halfAngle;
        if (!(f < kAimFraction)) f = kAimFraction;
        aim = aim + (outermost - aim) * f;
        light.LookAt(aim, nullptr);
    }
    float result = halfAngle;
    if (!(result >= kNarrowestHalfAngle)) result = kNarrowestHalfAngle;

    if (light.nearDistance != kLightNear) {
        light.nearDistance = kLightNear;
        light.frustumValid = 0;
    }
    const float far = kFarMargin * reach;
    if (light.farDistance != far) {
        light.farDistance = far;
        light.frustumValid = 0;
    }

    // Roll the view so that the outermost corner lies on a diagonal of the
    // square view, where the square reaches farthest. The near centre is
    // taken from the light's frustum for its present aim (a fresh light has
    // none extracted yet).
    if (light.frustumValid == 0) light.ExtractFrustum();
    const Vector3 n = (outermost - light.eye).Cross(light.eye - light.nearCentre);
    Plane side;
    side.Set(n, -n.Dot(outermost));
    Vector3 rolledUp = side.normal;
    Quaternion turn;
    turn.FromAxisAngle(light.direction, kRoll * kDegree);
    rolledUp.Rotate(turn);
    light.LookAt(aim, &rolledUp);
    return result;
}

void Camera::FitLightFieldOfView(Camera& light, float halfAngle, const Camera& frustum) {
    if (!std::isfinite(halfAngle) || halfAngle < kNarrowestHalfAngle) halfAngle = kNarrowestHalfAngle;
    float k = kStartFactor;
    float factor = kWidening;
    bool widening = true;
    float previous = 0.0f;
    for (int tries = 0; tries < kMostFieldOfViewTries; ++tries) {
        const float f = k * halfAngle;
        if (f > kWidestView) {
            light.SetFieldOfView(kWidestView);
            light.ApplyProjection(true);
            return;
        }
        light.SetFieldOfView(f);
        light.ApplyProjection(true);
        const bool allIn = AllCornersInside(light, frustum);
        if (widening) {
            if (allIn) {
                widening = false;
                factor = kNarrowing;
            }
        } else if (!allIn) {
            light.SetFieldOfView(previous);
            light.ApplyProjection(true);
            return;
        }
        previous = f;
        k *= factor;
    }
}

void Camera::AddCasterPlanes(Camera& light, const Camera& frustum) {
    for (int i = 0; i < 6 && light.planeCount < kMaxPlanes; ++i) {
        const Plane& p = frustum.planes[i];
        if (p.normal.Dot(light.eye) + p.d >= 0.0f) {
            light.planes[light.planeCount].Set(p.normal, p.d + kCasterMargin);
            ++light.planeCount;
        }
    }
}
