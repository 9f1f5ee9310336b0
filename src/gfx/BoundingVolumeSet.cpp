#include "gfx/BoundingVolumeSet.h"

#include <algorithm>
#include <cmath>

void BoundingVolumeSet::FitPoints(const Vector3* points, int count) {
    if (count <= 0) {
        sphere.centre = Vector3(0, 0, 0);
        sphere.radius = 0.0f;
        capsule.axis = Segment(Vector3(0, 0, 0), Vector3(0, 0, 0));
        capsule.radius = 0.0f;
        orientedBox.Reset();
        axisBox.EnclosePoints(points, 0);
        return;
    }
    sphere.EnclosePoints(points, count, true);
    orientedBox.FitPoints(points, count);
    axisBox.EnclosePoints(points, count);
    int longest = 0;
    for (int i = 1; i < 3; ++i) {
        if (orientedBox.sides[i] > orientedBox.sides[longest]) longest = i;
    }
    const Vector3 axis = orientedBox.Axis(longest);
    const float length = orientedBox.sides[longest];
    capsule.axis = Segment(orientedBox.Centre() - axis * (length * 0.5f), axis * length);
    float radiusSquared = 0.0f;
    for (int i = 0; i < count; ++i) {
        radiusSquared = std::max(radiusSquared, capsule.axis.DistanceSquaredTo(points[i]));
    }
    capsule.radius = std::sqrt(radiusSquared);
}
