#pragma once
// A label the scenario writes on the map (a tile's text), standing 4 m above
// the ground at the tile's centre. The map keeps its labels; how they draw
// joins with the in-battle view.
#include <cstdint>
#include <string>

#include "model/WorldObject.h"

class Stream;

class MapLabel final : public WorldObject {
public:
    static constexpr float kRadius = 1.3f;

    MapLabel(const Vector3& point, const std::string& labelText);
    ~MapLabel() = default;

    // f32 x, y, z and the text as a string (a saved battle's map layers);
    // null when the record is short or a coordinate is not finite.
    static MapLabel* FromStream(Stream& stream);
    void Write(Stream& stream) const;

    std::string text;
};
