#include "gfx/PolygonClip.h"

namespace {

constexpr int kMaxVertices = 9;

void Copy3(float to[3], const float from[3]) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

}  // namespace

bool ClipPolygonToPlane(std::int32_t& count, const float inVertices[][3],
                        const float inAttributes[][3], float value, int axis, bool keepAbove,
                        float outVertices[][3], float outAttributes[][3]) {
    // The working arrays hold nine vertices; a count outside 0..9 is not a
    // polygon of this layout.
    const int n = count < 0 ? 0 : (count > kMaxVertices ? kMaxVertices : count);
    int out = 0;
    auto inside = [&](const float* v) { return keepAbove ? v[axis] >= value : v[axis] <= value; };
    auto emit = [&](const float* v, const float* a) {
        // A convex polygon gains at most one vertex a pass; the bound only
        // guards the arrays against degenerate input.
        if (out >= kMaxVertices) return;
        Copy3(outVertices[out], v);
        Copy3(outAttributes[out], a);
        ++out;
    };
    for (int i = 0; i < n; ++i) {
        // The loop is closed by the edge from the last vertex back to the first.
        const float* prev = inVertices[i];
        const float* prevAttr = inAttributes[i];
        const float* cur = inVertices[(i + 1) % n];
        const float* curAttr = inAttributes[(i + 1) % n];
        const bool prevIn = inside(prev);
        const bool curIn = inside(cur);
        if (prevIn) emit(prev, prevAttr);
        if (prevIn != curIn) {
            const float t = (value - prev[axis]) / (cur[axis] - prev[axis]);
            const bool keep = prevIn ? t > 0.0001f : t < 0.9999f;
            if (keep) {
                float v[3], a[3];
                for (int k = 0; k < 3; ++k) {
                    v[k] = prev[k] + t * (cur[k] - prev[k]);
                    a[k] = prevAttr[k] + t * (curAttr[k] - prevAttr[k]);
                }
                v[axis] = value;
                emit(v, a);
            }
        }
    }
    count = out;
    return out > 2;
}

bool ClipPolygonToSlabs(PolygonClipBuffer& buffer, float xmin, float xmax, float ymin, float ymax,
                        float zmin, float zmax) {
    for (int i = 0; i < 3; ++i) {
        Copy3(buffer.vertices[i], buffer.triangle[i]);
        Copy3(buffer.attributes[i], buffer.triangleAttributes[i]);
    }
    buffer.count = 3;
    float tempVertices[kMaxVertices][3];
    float tempAttributes[kMaxVertices][3];
    const struct {
        float value;
        int axis;
        bool keepAbove;
    } passes[6] = {{xmin, 0, true}, {xmax, 0, false}, {ymin, 1, true},
                   {ymax, 1, false}, {zmin, 2, true}, {zmax, 2, false}};
    for (int p = 0; p < 6; ++p) {
        const bool fromBuffer = (p % 2) == 0;
        const bool kept =
            fromBuffer ? ClipPolygonToPlane(buffer.count, buffer.vertices, buffer.attributes,
                                            passes[p].value, passes[p].axis, passes[p].keepAbove,
                                            tempVertices, tempAttributes)
                       : ClipPolygonToPlane(buffer.count, tempVertices, tempAttributes,
                                            passes[p].value, passes[p].axis, passes[p].keepAbove,
                                            buffer.vertices, buffer.attributes);
        if (!kept) return false;
    }
    const float width = xmax - xmin;
    const float height = ymax - ymin;
    for (int i = 0; i < buffer.count; ++i) {
        buffer.textureCoordinates[i][0] = width != 0.0f ? (buffer.vertices[i][0] - xmin) / width : 0.0f;
        buffer.textureCoordinates[i][1] = height != 0.0f ? (buffer.vertices[i][1] - ymin) / height : 0.0f;
    }
    return true;
}
