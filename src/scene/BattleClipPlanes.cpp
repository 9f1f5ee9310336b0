// The per-frame choice of the active camera's clip distances: the far plane
// grows with the eye's height, the near plane is pushed as far out as the
// nearest soldier, vehicle, building, smoke puff, tree or stretch of ground
// in view allows, and capped by how far the view looks up.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "model/PuffSprite.h"
#include "scene/Tree.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kLeastFar = 5000.0f;
constexpr float kFarPerHeight = 1.2f;
constexpr float kMostNear = 2000.0f - 100.0f;
constexpr float kFixedNear = 2.5f;
constexpr float kStraightDown = 1.5533430f;
// The view pyramid's planes let points this far outside count.
constexpr float kPlaneSlack = 1.2f;
constexpr float kBuildingReach = 30.0f;
constexpr float kLowCamera = 40.0f;
constexpr float kGroundReach = 60.0f;
constexpr float kFarNear = 60.0f;
constexpr float kGroundRayLength = 49999.0f;

struct KindFloor {
    float nvidia;
    float other;
};
// In the order examined: soldiers, vehicles, buildings, smoke puffs, trees.
constexpr KindFloor kFloors[5] = {{2.5f, 3.0f}, {2.7f, 3.0f}, {4.0f, 4.0f}, {5.0f, 6.0f}, {6.0f, 6.0f}};
// What each kind's limit keeps back from its nearest point.
constexpr float kKindMargins[5] = {2.5f, 9.0f, 3.0f, 0.0f, 5.0f};

// The three planes (unit normals through the eye, inner side positive) of
// the view pyramid's lower and side faces.
struct ViewPyramid {
    Vector3 eye;
    Vector3 normals[3];

    bool Holds(const Vector3& p) const {
        const Vector3 d = p - eye;
        for (const Vector3& n : normals) {
            if (d.Dot(n) < -kPlaneSlack) return false;
        }
        return true;
    }
};

Vector3 TurnedAbout(const Vector3& v, const Vector3& axis, float angle) {
    Quaternion q;
    q.FromAxisAngle(axis, -angle);  // counter-clockwise about the axis
    Vector3 turned = v;
    turned.Rotate(q);
    return turned;
}

ViewPyramid PyramidOf(const Camera& camera) {
    ViewPyramid pyramid;
    pyramid.eye = camera.eye;
    const Vector3 forward = camera.direction.Normalized();
    Vector3 up = camera.up.Normalized();
    const Vector3 right = forward.Cross(up).Normalized();
    const float lower = (90.0f - camera.verticalFov * 0.5f) * kRadiansPerDegree;
    // Pitched up: toward the camera's up.
    pyramid.normals[0] = forward * std::cos(lower) + up * std::sin(lower);
    const float side = (90.0f - camera.horizontalFov * 0.5f) * kRadiansPerDegree;
    pyramid.normals[1] = TurnedAbout(forward, up, -side);
    pyramid.normals[2] = TurnedAbout(forward, up, side);
    (void)right;
    return pyramid;
}

}  // namespace

void Battle::UpdateClipPlanes() {
    if (camera == nullptr) return;
    Camera& view = *camera;
    if (clipPlaneView.Matches(view) && !viewBudget.IsUsedUp()) return;
    if (viewBudget.IsUsedUp()) viewBudget.Restart(false);
    clipPlaneView.Take(view);

    const float ground = GroundHeightUnder(view.eye.x, view.eye.y);
    const float h = view.eye.z - ground;
    const float far = std::max(kLeastFar, kFarPerHeight * view.eye.z);
    if (far != view.farDistance) {
        view.farDistance = far;
        view.frustumValid = 0;
    }

    const float elevation = view.direction.Elevation();
    float nearValue = kMostNear;
    const bool adaptive = PlayerPreferences().toggleW;
    if (!adaptive) {
        nearValue = kFixedNear;
    } else if (!view.IsPerspective()) {
        nearValue = h * 0.5f;
    } else {
        // The lower frustum edge's angle from the downward vertical.
        const float e = elevation + (90.0f - view.verticalFov * 0.5f) * kRadiansPerDegree;
        if (e < kStraightDown) {
            float start = h;
            if (e > 0.0f) start /= std::cos(e);
            nearValue = std::clamp(start * 0.9f - 0.75f, 0.2f, kMostNear);
        }
    }

    if (adaptive) {
        const bool nvidia = gGlVendor == 1;
        float floors[5];
        for (int k = 0; k < 5; ++k) floors[k] = nvidia ? kFloors[k].nvidia : kFloors[k].other;
        const ViewPyramid pyramid = PyramidOf(view);
        // Offers of one kind's points: the smallest squared distance,
        // weighted by the angle off the view.
        auto offerPoint = [&](const Vector3& p, float& best) {
            const float d2 = (p - view.eye).LengthSquared();
            if (d2 >= best || !pyramid.Holds(p)) return;
            NearLimitForPoint(view, p, d2, best);
        };
        auto apply = [&](int kind, float best) {
            if (best >= 1e30f) return;
            const float limit = std::max(std::sqrt(best) - kKindMargins[kind], floors[kind]);
            nearValue = std::min(nearValue, limit);
        };
        for (int kind = 0; kind < 5; ++kind) {
            if (nearValue <= floors[kind]) break;
            float best = 1e30f;
            switch (kind) {
                case 0:
                    for (const Soldier* soldier : lists.soldiers) {
                        offerPoint(soldier->position + Vector3(0.0f, 0.0f, 0.5f), best);
                        offerPoint(soldier->position + Vector3(0.0f, 0.0f, 2.0f), best);
                    }
                    break;
                case 1:
                    for (const Vehicle* vehicle : lists.vehicles) {
                        offerPoint(vehicle->position + Vector3(0.0f, 0.0f, 0.5f), best);
                        offerPoint(vehicle->position + Vector3(0.0f, 0.0f, 3.0f), best);
                    }
                    break;
                case 2:
                    for (const Building* building : lists.buildings) {
                        const float dx = building->position.x - view.eye.x;
                        const float dy = building->position.y - view.eye.y;
                        const float reach = kMostNear + kBuildingReach;
                        if (dx * dx + dy * dy > reach * reach) continue;
                        Vector3 nearest;
                        building->outerBox.ClosestPoint(view.eye, nearest);
                        float d2 = (nearest - view.eye).LengthSquared();
                        const float above = h - building->Height(true, false);
                        if (above > 0.0f) d2 += above;
                        best = std::min(best, d2);
                    }
                    break;
                case 3:
                    for (const PuffSprite* puff : lists.smokeEffects) {
                        const float d = (puff->position - view.eye).Length() - 4.0f;
                        const float d2 = d * d;
                        if (d2 >= best || !pyramid.Holds(puff->position)) continue;
                        NearLimitForPoint(view, puff->position, d2, best);
                    }
                    break;
                default:
                    if (map != nullptr) {
                        for (const Tree* tree : map->trees) {
                            offerPoint(tree->position + Vector3(0.0f, 0.0f, 0.5f), best);
                            offerPoint(tree->position + Vector3(0.0f, 0.0f, 2.0f), best);
                        }
                    }
                    break;
            }
            apply(kind, best);
        }

        if (view.IsPerspective() && h < kLowCamera && map != nullptr) {
            // The ground within the view's sides close to a low camera.
            const float halfSide = view.horizontalFov * 0.5f * kRadiansPerDegree;
            const float heading = view.Heading();
            const float r = std::min(nearValue, kGroundReach) / std::cos(halfSide);
            const float ax = view.eye.x + r * std::cos(heading - halfSide);
            const float ay = view.eye.y + r * std::sin(heading - halfSide);
            const float bx = view.eye.x + r * std::cos(heading + halfSide);
            const float by = view.eye.y + r * std::sin(heading + halfSide);
            const int x0 = static_cast<int>(std::floor(std::min({ax, bx, view.eye.x}) - 1.0f));
            const int x1 = static_cast<int>(std::ceil(std::max({ax, bx, view.eye.x}) + 1.0f));
            const int y0 = static_cast<int>(std::floor(std::min({ay, by, view.eye.y}) - 1.0f));
            const int y1 = static_cast<int>(std::ceil(std::max({ay, by, view.eye.y}) + 1.0f));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float dx = static_cast<float>(x) - view.eye.x;
                    const float dy = static_cast<float>(y) - view.eye.y;
                    if (dx * dx + dy * dy <= 0.0001f) continue;
                    float off = std::atan2(dy, dx) - heading;
                    while (off > kPi) off -= 2.0f * kPi;
                    while (off < -kPi) off += 2.0f * kPi;
                    if (std::fabs(off) > halfSide) continue;
                    const Vector3 p(static_cast<float>(x), static_cast<float>(y),
                                    GroundHeightUnder(static_cast<float>(x), static_cast<float>(y)));
                    const float along = (p - view.eye).Length() * std::cos(off);
                    if (along < nearValue) nearValue = std::max(0.9f * along, 0.5f);
                }
            }
            // Keep the near plane's lower corners above the ground.
            if (nearValue > 1.5f && nearValue < 3.0f) {
                for (;;) {
                    if (view.nearDistance != nearValue) {
                        view.nearDistance = nearValue;
                        view.frustumValid = 0;
                    }
                    view.ExtractFrustum();
                    const Vector3& left = view.corners[Camera::kNearBottomLeft];
                    const Vector3& right = view.corners[Camera::kNearBottomRight];
                    const bool belowGround = GroundHeightUnder(left.x, left.y) >= left.z ||
                                             GroundHeightUnder(right.x, right.y) >= right.z;
                    if (!belowGround) break;
                    nearValue -= 0.75f;
                    if (nearValue <= 1.5f) break;
                }
            }
        }

        if (nearValue >= kFarNear && map != nullptr) {
            // Ground ahead of a far near plane.
            if (view.nearDistance != nearValue) {
                view.nearDistance = nearValue;
                view.frustumValid = 0;
            }
            view.ExtractFrustum();
            const Vector3& left = view.corners[Camera::kNearBottomLeft];
            const Vector3& right = view.corners[Camera::kNearBottomRight];
            const Vector3 ends[3] = {left, (left + right) * 0.5f, right};
            for (const Vector3& through : ends) {
                const Vector3 along = (through - view.eye).Normalized() * kGroundRayLength;
                Vector3 hit;
                if (map->IntersectSegment(Segment(view.eye, along), hit, false)) {
                    nearValue = std::min(nearValue, 0.75f * (hit - view.eye).Length());
                }
            }
        }
    }

    const float el = elevation * kDegreesPerRadian;
    float cap = 30.0f;
    if (el <= 0.0f) {
        cap = 500.0f;
    } else if (el < 10.0f) {
        cap = 500.0f - 45.0f * el;
    } else if (el < 45.0f) {
        cap = 55.71f - 0.571f * el;
    }
    nearValue = std::min(nearValue, cap);
    if (nearValue != view.nearDistance) {
        view.nearDistance = nearValue;
        view.frustumValid = 0;
    }
}
