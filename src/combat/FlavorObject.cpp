#include "combat/FlavorObject.h"

#include <algorithm>
#include <cmath>

#include "combat/FlavorTypes.h"
#include "map/CellIndex.h"
#include "map/FlavorPlacement.h"
#include "map/Terrain.h"

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
}  // namespace

FlavorObject::FlavorObject(const FlavorPlacement& placement, float x, float y, const Terrain* ground)
    : FlavorObjectIdEntry(this) {
    const float px = x >= 0.0f ? x : static_cast<float>(placement.x);
    const float py = y >= 0.0f ? y : static_cast<float>(placement.y);
    type = placement.kind;
    variant = placement.variant;
    destroyed = placement.flag != 0 ? 1 : 0;
    destructionTime = destroyed != 0 ? 0 : -1;
    position = {px, py, ground != nullptr ? ground->HeightAt(px, py) : 0.0f};
    const float step = IsFlavorType(type) ? static_cast<float>(kFlavorTypes[type].rotationStep) : 0.0f;
    const float heading = static_cast<float>(placement.rotation) * step * kDegrees;
    orientation = Quaternion(std::cos(heading / 2.0f), 0.0f, 0.0f, -std::sin(heading / 2.0f));
    UpdateBounds();
}

void FlavorObject::Footprint(std::int32_t type, const Vector3& point, float heading, std::vector<MapCellKey>& out) {
    out.clear();
    if (!IsFlavorType(type)) return;
    const std::int32_t w = kFlavorTypes[type].width;
    const std::int32_t l = kFlavorTypes[type].length;
    const std::int32_t a = (w - 1) / 2;
    const std::int32_t b = (l - 1) / 2;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    for (std::int32_t g = -a; g <= w - 1 - a; ++g) {
        for (std::int32_t i = -b; i <= l - 1 - b; ++i) {
            const float gx = static_cast<float>(g);
            const float iy = static_cast<float>(i);
            const float px = gx * c - iy * s + point.x;
            const float py = gx * s + iy * c + point.y;
            out.emplace_back(SampleIndexOf(px), SampleIndexOf(py));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void FlavorObject::CoveredCells(std::vector<MapCellKey>& out) const { Footprint(type, position, Heading(true), out); }

std::int32_t FlavorObject::CoverClass() const { return IsFlavorType(type) ? kFlavorTypes[type].coverClass : 0; }

bool FlavorObject::Settle() { return true; }
void FlavorObject::TakeBlast(const Explosion& /*explosion*/) {}
