#pragma once
// One hit of a segment with a model: which instance, where along the
// segment (t, 0 at its start and 1 at its end), the world hit point, normal
// and segment direction, and the same three in the mesh's own space as the
// mesh's segment test fills them. Model instances place the model-space
// values into the world and keep hit lists sorted by t when asked.
#include "gfx/Vector3.h"

class ModelInstance;

struct ModelHit {
    ModelInstance* instance = nullptr;
    float t = 0.0f;
    Vector3 point{};
    Vector3 normal{};
    Vector3 direction{};
    Vector3 modelPoint{};
    Vector3 modelNormal{};
    Vector3 modelDelta{};
};
