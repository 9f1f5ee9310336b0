#pragma once
// Component-wise comparison of vectors for the maths and camera tests.
#include "platform/Vector3.h"

// Each component of actual within tolerance of expected's.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f);
