// What a building answers to picking and queries, and the scenario editor's
// cycling of its look (balconies, wall layouts, roof, facade style, opening
// variant) with the copy of the edited look back into its structure record.
#include <algorithm>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/EditorStructure.h"
#include "model/WorldObjectQuery.h"

// One handler shared by all buildings; clicks do nothing while it is null.
Building::ClickHandler Building::clickHandler_ = nullptr;

namespace {

constexpr std::int32_t kOpenRoofSurface = 5;

// True when the door and the balcony are both there or both missing. The part that LayoutHasDoor
// writes out is not needed here.
bool DoorMatchesBalcony(std::int32_t layout, std::int32_t balcony) {
    std::int32_t part = 0;
    return LayoutHasDoor(layout, part) == (balcony != 0);
}

// The layout after l in the cycle 1 .. 31.
std::int32_t NextLayout(std::int32_t l) { return l >= kWallLayoutCount - 1 || l < 1 ? 1 : l + 1; }
// Each layout of the cycle after start once, up to start itself.
constexpr std::int32_t kCycleLength = kWallLayoutCount - 1;

}  // namespace

bool Building::RoofSurfaceIsOpen() const {
    // IsRoofType must stand before the lookup, as it guards the table index.
    return levelCount > storeyCount && IsRoofType(roofType) && kRoofTypes[roofType].surfaceClass == kOpenRoofSurface;
}

void Building::OnClick() {
    if (clickHandler_ != nullptr) clickHandler_(*this);
}

bool Building::Query(std::int32_t key, std::int32_t*) { return key == kQueryPickable || key == kQueryBuilding; }

std::int32_t Building::ClickedStorey(const Vector3& point) const {
    // With base 0 and storeys of 3 m, z = 2.4 gives 0.9 and so storey 0, while z = 3.0 gives 1.1
    // and storey 1. The cast cuts toward zero, so values just below 0 also fall on storey 0.
    const float s = (point.z - 0.6f - Base()) / storeyHeight + 0.3f;
    // The negated test catches NaN as well as very low values. Together with the cap below it
    // keeps the cast within the integer range.
    if (!(s > -1.0e6f)) return -1;
    return static_cast<std::int32_t>(std::min(s, 1.0e6f));
}

void Building::RebuildAllSides() {
    // The sides are assembled first, then the roof textures applied, and the models are placed
    // once at the end rather than after each side.
    for (std::size_t s = 0; s < storeys.size(); ++s) {
        for (std::int32_t d = 0; d < 4; ++d) AssembleSide(d, static_cast<std::int32_t>(s), true);
    }
    ApplyRoofTextures();
    PlaceModels();
}

void Building::CycleWallLayoutAt(const Vector3& point, bool allStoreys, const Vector3* eye) {
    // A click below the base counts as one on the ground storey.
    const std::int32_t storey = std::max(ClickedStorey(point), 0);
    if (storey >= storeyCount) {
        // A click on the roof: the next roof that fits, else a quarter turn
        // and the first that fits.
        const std::int32_t oldRoof = roofType, oldOctant = facingOctant;
        std::int32_t next = -1;
        for (std::int32_t r = roofType + 1; r < kRoofTypeCount && next < 0; ++r) {
            if (RoofFitsBuildingType(r, type)) next = r;
        }
        if (next < 0) {
            // Two octants are a quarter turn, wrapping from 7 to 1. The search then starts again
            // at roof 0, so the same roof may come back in its new direction.
            facingOctant = (facingOctant + 2) % 8;
            for (std::int32_t r = 0; r < kRoofTypeCount && next < 0; ++r) {
                if (RoofFitsBuildingType(r, type)) next = r;
            }
        }
        if (next < 0) {
            // Nothing fits, so the turn is undone along with the roof.
            roofType = oldRoof;
            facingOctant = oldOctant;
        } else {
            roofType = next;
        }
        RefreshBounds();
        AssembleRoof();
        PlaceModels();
        return;
    }
    if (storey >= static_cast<std::int32_t>(storeys.size())) return;
    std::int32_t storeyOnFloor = 0, side = 0;
    NearestSide(point, storeyOnFloor, side);
    const std::int32_t first = allStoreys ? 0 : storey;
    const std::int32_t last = allStoreys ? std::min<std::int32_t>(storeyCount, static_cast<std::int32_t>(storeys.size())) - 1 : storey;
    // With allStoreys the ground storey's side decides, and its choice is copied to the others.
    BuildingSide& s = storeys[static_cast<std::size_t>(first)].sides[side];
    const std::int32_t start = s.layout;
    std::int32_t chosen = start;
    // A side that already has this layout goes on to the ordinary cycle, so a second click from
    // inside moves it along.
    if (eye != nullptr && footprintBox.IntersectsPoint(*eye) && start != kRoofLevelLayout) {
        // Seen from inside, the side opens to look out.
        chosen = kRoofLevelLayout;
    } else {
        std::int32_t l = start;
        for (std::int32_t n = 0; n < kCycleLength; ++n) {
            l = NextLayout(l);
            if (l == start) break;
            // Above the ground storey a layout must have a door exactly when the side has a
            // balcony.
            if (first > 0 && !DoorMatchesBalcony(l, s.balcony)) continue;
            // Each candidate is set for a trial assembly and taken back at once, so start stays in
            // place until a layout succeeds. If none does, chosen is still start.
            s.layout = l;
            const bool rebuilt = AssembleSide(side, first, false);
            s.layout = start;
            if (rebuilt) {
                chosen = l;
                break;
            }
        }
    }
    for (std::int32_t b = first; b <= last; ++b) {
        storeys[static_cast<std::size_t>(b)].sides[side].layout = chosen;
        // Assembled even if the layout did not change, because the trials have worked on this side
        // in the first storey.
        AssembleSide(side, b, true);
    }
    PlaceModels();
}

void Building::CycleBalconyAt(const Vector3& point) {
    const std::int32_t storey = ClickedStorey(point);
    // Balconies belong to the upper storeys. A click on one of them changes that storey alone; a
    // click on the ground storey or the roof changes them all. A one-storey building gives the
    // range 1 to 0 and leaves below.
    std::int32_t first = 1, last = storeyCount - 1;
    if (storey >= 1 && storey <= storeyCount - 1) first = last = storey;
    last = std::min<std::int32_t>(last, static_cast<std::int32_t>(storeys.size()) - 1);
    if (first > last) return;
    std::int32_t storeyOnFloor = 0, side = 0;
    NearestSide(point, storeyOnFloor, side);
    // Counted from the first storey of the range, so all changed storeys end with the same balcony
    // even if they differed before.
    const std::int32_t balcony = (storeys[static_cast<std::size_t>(first)].sides[side].balcony + 1) % kBalconyTypeCount;
    for (std::int32_t b = first; b <= last; ++b) {
        BuildingSide& s = storeys[static_cast<std::size_t>(b)].sides[side];
        s.balcony = balcony;
        // The balcony leads here and the wall follows: the next layout in the cycle with a
        // matching door is taken, passing over the breached wall. After a full round without a
        // match the old layout stays.
        if (!DoorMatchesBalcony(s.layout, balcony)) {
            std::int32_t l = s.layout;
            for (std::int32_t n = 0; n < kCycleLength; ++n) {
                l = NextLayout(l);
                if (l == s.layout) break;
                if (l != kRubbleHoleLayout && DoorMatchesBalcony(l, balcony)) {
                    s.layout = l;
                    break;
                }
            }
        }
        RebuildStoreyCells(b);
        AssembleSide(side, b, true);
    }
    UpdateBoxes(position);
    PlaceModels();
}

void Building::CycleFacadeStyle() {
    // Styles run from 1 to the count: of 4, style 3 becomes 4 and 4 becomes 1. The lower bound of
    // 1 avoids a division by zero when there are none.
    facadeStyle = facadeStyle % std::max(1, FacadeStyleCount()) + 1;
    RebuildAllSides();
}

void Building::CycleVariant() {
    // Runs from 1 to 10 and then back to 1.
    variant = variant % 10 + 1;
    RebuildAllSides();
}

void Building::CopyToPlacement(EditorStructure& record) const {
    // A record with another number of storeys is left wholly untouched.
    if (record.storeys.size() != static_cast<std::size_t>(storeyCount)) return;
    for (std::size_t s = 0; s < record.storeys.size() && s < storeys.size(); ++s) {
        for (std::int32_t d = 0; d < 4; ++d) {
            record.storeys[s].sides[d].layout = static_cast<std::int8_t>(storeys[s].sides[d].layout);
            record.storeys[s].sides[d].balcony = static_cast<std::int8_t>(storeys[s].sides[d].balcony);
        }
    }
    record.facadeStyle = static_cast<std::int8_t>(facadeStyle);
    record.variant = static_cast<std::int8_t>(variant);
    record.roofType = static_cast<std::int8_t>(roofType);
    // Turns the octant into a quarter turn: 1, 3, 5 and 7 give 0, 1, 2 and 3. Adding 7 modulo 8
    // steps back by one without going negative.
    record.rotation = static_cast<std::int8_t>(((facingOctant + 7) % 8) / 2);
}
