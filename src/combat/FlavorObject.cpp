/*
 * Builds a prop from a map placement or a saved record, works out which map cells it covers, and
 * carries it from standing to destroyed. Two fields hold that state: destructionTime is negative
 * while nothing is scheduled, and destroyed is set once the time has been acted on. A strong
 * enough blast goes from TakeBlast to ScheduleDestruction, which completes a destruction due now
 * itself and leaves a later one to further calls of UpdateDestruction. The covered cells are
 * cleared there from the prop's current position and heading.
 */
#include "combat/FlavorObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/GameTimer.h"
#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "combat/FlavorTypes.h"
#include "gfx/Camera.h"
#include "map/BattleQueries.h"
#include "map/CellIndex.h"
#include "map/FlavorPlacement.h"
#include "map/Terrain.h"
#include "platform/Stream.h"

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
// From this file version a prop stores its destruction time.
constexpr std::int32_t kDestructionTimeVersion = 52;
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
    // A barrel (step 15) with rotation 6 is turned 90 degrees. A type outside the table gets step
    // 0 and stays unturned, which also keeps the table from being read out of bounds.
    const float step = IsFlavorType(type) ? static_cast<float>(kFlavorTypes[type].rotationStep) : 0.0f;
    const float heading = static_cast<float>(placement.rotation) * step * kDegrees;
    // A rotation about z takes half the angle: 90 degrees gives w 0.707 and z -0.707. The minus
    // sign makes a growing rotation turn the prop the negative way about z.
    orientation = Quaternion(std::cos(heading / 2.0f), 0.0f, 0.0f, -std::sin(heading / 2.0f));
    UpdateBounds();
}

void FlavorObject::Footprint(std::int32_t type, const Vector3& point, float heading, std::vector<MapCellKey>& out) {
    out.clear();
    if (!IsFlavorType(type)) return;
    const std::int32_t w = kFlavorTypes[type].width;
    const std::int32_t l = kFlavorTypes[type].length;
    // The cells lie around the point, an even size reaching one cell further on the positive side:
    // width 4 gives a = 1 and steps -1 to 2, width 7 gives a = 3 and steps -3 to 3.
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
    // Turned steps can share a cell: at 45 degrees from (10.5, 10.5), steps 1 and 2 along the
    // width land on 11.2 and 11.9, both cell 11. Sorting first is what lets unique drop every
    // repeat.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void FlavorObject::CoveredCells(std::vector<MapCellKey>& out) const { Footprint(type, position, Heading(true), out); }

std::int32_t FlavorObject::CoverClass() const { return IsFlavorType(type) ? kFlavorTypes[type].coverClass : 0; }

bool FlavorObject::Settle() { return true; }

void FlavorObject::DrawWithin(float distance, float opacity) {
    const Camera* camera = DrawingViewCamera();
    if (camera == nullptr) return;
    const float reach = distance * (IsFlavorType(type) ? kFlavorTypes[type].viewDistanceFactor : 1.0f);
    if ((position - camera->eye).LengthSquared() <= reach * reach) Draw(opacity);
}

void FlavorObject::TakeBlast(const Explosion& explosion) {
    if (destructionTime >= 0) return;
    const float d = (explosion.point - position).Length();
    const float p = BlastOverpressure(explosion.charge, d, 1.5f);
    // The clamp keeps the class a valid index of the five thresholds.
    const std::int32_t coverClass = std::clamp(CoverClass(), 0, 4);
    if (p >= kBlastThresholds[coverClass]) ScheduleDestruction(0);
}

void FlavorObject::ScheduleDestruction(std::int32_t delay) {
    if (destructionTime >= 0) return;
    destructionTime = static_cast<std::int32_t>(GameTimeNow()) + delay;
    // A later destruction waits for the step's pass over the props.
    if (delay < 1) UpdateDestruction();
}

bool FlavorObject::UpdateDestruction() {
    // False is returned only while a scheduled time lies ahead; a prop with nothing scheduled
    // falls through to true.
    if (destructionTime >= 0 && static_cast<std::int32_t>(GameTimeNow()) < destructionTime) return false;
    if (destructionTime < 0 || destroyed != 0) return true;
    // Set before the map is touched, so later calls return above and the cells are cleared once.
    destroyed = 1;
    if (gBattleMap != nullptr) {
        std::vector<MapCellKey> cells;
        CoveredCells(cells);
        gBattleMap->MarkFlavorCells(cells, 0, 0);
    }
    return true;
}

void FlavorObject::WriteState(Stream& stream) const {
    WorldObject::WriteState(stream);
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    stream.WriteU8(static_cast<std::uint8_t>(type));
    stream.WriteU8(static_cast<std::uint8_t>(variant));
    stream.WriteI32(destructionTime);
    stream.WriteU8(destroyed != 0 ? 1 : 0);
}

FlavorObject* FlavorObject::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    std::unique_ptr<FlavorObject> prop(new FlavorObject(FromRecord{}));
    std::int16_t id = 0;
    std::uint8_t readType = 0, readVariant = 0, readDestroyed = 0;
    std::int32_t time = -1;
    if (!prop->WorldObject::ReadState(stream) || !stream.ReadI16(id) || !stream.ReadU8(readType) ||
        !stream.ReadU8(readVariant)) {
        return nullptr;
    }
    if (fileVersion >= kDestructionTimeVersion) {
        if (!stream.ReadI32(time) || !stream.ReadU8(readDestroyed)) return nullptr;
    } else {
        if (!stream.ReadU8(readDestroyed)) return nullptr;
        time = readDestroyed != 0 ? 0 : -1;
    }
    // The type is checked before the id is claimed, so a record with a bad type takes no id.
    if (!IsFlavorType(readType) || !prop->RegisterStored(prop.get(), id)) return nullptr;
    prop->type = readType;
    prop->variant = readVariant;
    prop->destructionTime = time;
    prop->destroyed = readDestroyed != 0 ? 1 : 0;
    return prop.release();
}
