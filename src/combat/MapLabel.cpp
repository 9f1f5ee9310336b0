/*
 * Builds a map label and carries it to and from a stream; Write and FromStream must keep the same
 * field order.
 */
#include "combat/MapLabel.h"

#include <cmath>

#include "platform/Stream.h"

MapLabel::MapLabel(const Vector3& point, const std::string& labelText) : text(labelText) {
    position = point;
    bounds.radius = kRadius;
    UpdateBounds();
}

MapLabel* MapLabel::FromStream(Stream& stream) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::string text;
    if (!stream.ReadFloat(x) || !stream.ReadFloat(y) || !stream.ReadFloat(z) || !stream.ReadString(text)) return nullptr;
    // Everything is read and checked before the label is made, so a refused record allocates
    // nothing.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return nullptr;
    return new MapLabel({x, y, z}, text);
}

void MapLabel::Write(Stream& stream) const {
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteFloat(position.z);
    stream.WriteString(text);
}
