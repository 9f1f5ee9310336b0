// The bounding spheres of point lists, sphere lists and boxes (operations of
// Sphere). Each result encloses all its inputs and is slightly larger than
// the smallest such sphere.
#include <cmath>
#include <vector>

#include "gfx/AxisBox.h"
#include "gfx/Sphere.h"

namespace {

constexpr float kSinglePointRadius = 0.00001f;
constexpr float kRefineStepFraction = 0.01f;
// The single-precision value 1 + 2^-20.
constexpr float kFinalRadiusFactor = 1.0000009537f;

float FarthestSquared(const Vector3* points, int count, const Vector3& centre) {
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float dd = (points[i] - centre).LengthSquared();
        if (dd > largest) largest = dd;
    }
    return largest;
}

}  // namespace

void Sphere::EnclosePoints(const Vector3* points, int count, bool refine) {
    if (count <= 1) {
        // An empty list has no point to stand on; it gives the tiny sphere at
        // the origin.
        centre = count == 1 ? points[0] : Vector3(0.0f, 0.0f, 0.0f);
        radius = kSinglePointRadius;
        return;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    for (int i = 1; i < count; ++i) {
        const Vector3& q = points[i];
        if (q.x < points[minX].x) minX = i;
        if (q.x > points[maxX].x) maxX = i;
        if (q.y < points[minY].y) minY = i;
        if (q.y > points[maxY].y) maxY = i;
        if (q.z < points[minZ].z) minZ = i;
        if (q.z > points[maxZ].z) maxZ = i;
    }
    const float dx = points[maxX].x - points[minX].x;
    const float dy = points[maxY].y - points[minY].y;
    const float dz = points[maxZ].z - points[minZ].z;
    int low, high;
    float span;
    if (dx > dy && dx > dz) {
        low = minX, high = maxX, span = dx;
    } else if (dy > dz) {
        low = minY, high = maxY, span = dy;
    } else {
        low = minZ, high = maxZ, span = dz;
    }
    centre = (points[low] + points[high]) * 0.5f;
    radius = span * 0.5f;

    for (int i = 0; i < count; ++i) {
        const Vector3 toPoint = points[i] - centre;
        const float dd = toPoint.LengthSquared();
        if (dd > radius * radius) {
            const float dist = std::sqrt(dd);
            centre += toPoint * ((1.0f - radius / dist) * 0.5f);
            radius = (dist + radius) * 0.5f;
        }
    }

    if (refine) {
        const float step = radius * kRefineStepFraction;
        const Vector3 moves[6] = {{step, 0.0f, 0.0f}, {-step, 0.0f, 0.0f}, {0.0f, step, 0.0f},
                                  {0.0f, -step, 0.0f}, {0.0f, 0.0f, step}, {0.0f, 0.0f, -step}};
        bool enabled[6] = {true, true, true, true, true, true};
        float best = radius * radius;
        for (;;) {
            float costs[6] = {0, 0, 0, 0, 0, 0};
            int chosen = -1;
            float chosenCost = best;
            for (int m = 0; m < 6; ++m) {
                if (!enabled[m]) continue;
                costs[m] = FarthestSquared(points, count, centre + moves[m]);
                if (costs[m] < chosenCost) {
                    chosen = m;
                    chosenCost = costs[m];
                }
            }
            if (chosen < 0) break;
            for (int m = 0; m < 6; ++m) {
                if (enabled[m] && costs[m] > best) enabled[m] = false;
            }
            centre += moves[chosen];
            best = chosenCost;
        }
        radius = std::sqrt(best);
    }
    radius *= kFinalRadiusFactor;
}

void Sphere::Merge(const Sphere& t) {
    const float diff = t.radius - radius;
    const float dist2 = (centre - t.centre).LengthSquared();
    if (diff * diff >= dist2) {
        if (diff > 0.0f) *this = t;
        return;
    }
    const float dist = std::sqrt(dist2);
    const Vector3 u = t.centre - centre;
    const Vector3 farThis = centre - u * (radius / dist);
    const Vector3 farOther = t.centre + u * (t.radius / dist);
    centre = (farThis + farOther) * 0.5f;
    radius = (radius + t.radius + dist) * 0.5f;
}

void Sphere::EncloseAxisBox(const AxisBox& b) {
    centre = Vector3((b.xmin + b.xmax) * 0.5f, (b.ymin + b.ymax) * 0.5f, (b.zmin + b.zmax) * 0.5f);
    radius = (centre - Vector3(b.xmin, b.ymin, b.zmin)).Length();
}

namespace {

template <typename Get>
void EncloseSphereList(Sphere& result, int count, bool refine, Get get) {
    if (count <= 0) {
        result.EnclosePoints(nullptr, 0, refine);
        return;
    }
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(count) * 6);
    for (int i = 0; i < count; ++i) {
        const Sphere& s = get(i);
        const Vector3& c = s.centre;
        const float r = s.radius;
        points.emplace_back(c.x + r, c.y, c.z);
        points.emplace_back(c.x - r, c.y, c.z);
        points.emplace_back(c.x, c.y + r, c.z);
        points.emplace_back(c.x, c.y - r, c.z);
        points.emplace_back(c.x, c.y, c.z + r);
        points.emplace_back(c.x, c.y, c.z - r);
    }
    result.EnclosePoints(points.data(), static_cast<int>(points.size()), refine);
    for (int i = 0; i < count; ++i) result.Merge(get(i));
}

}  // namespace

void Sphere::EncloseSpheres(const Sphere* spheres, int count, bool refine) {
    EncloseSphereList(*this, count, refine, [spheres](int i) -> const Sphere& { return spheres[i]; });
}

void Sphere::EncloseSpherePointers(const Sphere* const* spheres, int count, bool refine) {
    EncloseSphereList(*this, count, refine,
                      [spheres](int i) -> const Sphere& { return *spheres[i]; });
}
