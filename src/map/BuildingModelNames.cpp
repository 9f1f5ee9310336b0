/*
 * Builds the names by which building pieces and textures are looked up, from table rows and plain
 * numbers. The functions keep no state and check for no resource, so a name may well refer to
 * nothing and the caller has to test for it. Side lengths from BuildingSideLength go into the
 * facade, balcony and broken-wall names, and RoofFootprintOf supplies the two sizes for
 * RoofModelName. The spelling has to match the data exactly, spaces included.
 */
#include "map/BuildingModelNames.h"

#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"

#include <utility>

std::int32_t BuildingSideLength(std::int32_t type, std::int32_t side) {
    if (!IsBuildingType(type)) return 0;
    const BuildingTypeRow& row = kBuildingTypes[type];
    const std::int32_t units = (side & 1) == 0 ? row.width : row.depth;
    if (row.diagonal != 0) return units == 2 ? 11 : 17;
    return units * 4;
}

std::string FacadeModelName(std::int32_t length, std::int32_t layout) {
    // An invalid layout leaves the name ending in the hyphen, for example "8-".
    const char* name = IsWallLayout(layout) ? kWallLayouts[layout].name : "";
    return std::to_string(length) + "-" + name;
}

std::string DetailModelName(std::int32_t variant, std::int32_t detailKind) {
    const char* kind = detailKind >= 0 && detailKind < kOpeningKindCount ? kOpeningKinds[detailKind].name : "";
    return "detail-" + std::to_string(variant) + "-" + kind;
}

std::string BalconyModelName(std::int32_t length, std::int32_t balcony) {
    return std::to_string(length) + "-balcony-" + std::to_string(balcony);
}

std::string RubbleWallModelName(std::int32_t length) { return std::to_string(length) + "-rubble-wall-1"; }

const char* StoreyPositionName(std::int32_t storey, std::int32_t storeyCount) {
    if (storeyCount <= 1) return "single";
    if (storey == 0) return "bottom";
    if (storey >= storeyCount - 1) return "top";
    return "middle";
}

std::string AppendFacadeStyle(const std::string& text, std::int32_t style) { return text + std::to_string(style); }

std::string FacadeTextureStem(std::int32_t style) { return AppendFacadeStyle("facade", style) + "-"; }

std::string FacadeExteriorTextureName(std::int32_t style, std::int32_t storey, std::int32_t storeyCount) {
    return FacadeTextureStem(style) + "exterior-" + StoreyPositionName(storey, storeyCount);
}

void RoofFootprintOf(std::int32_t type, std::int32_t octant, std::int32_t& a, std::int32_t& b) {
    // An invalid type falls back on row 0 instead of failing. For a straight type of depth 2 and
    // width 3 the sizes are 8 and 12 (8.08 and 12.12 truncated), exchanged to 12 and 8 for octant
    // 0.
    const BuildingTypeRow& row = kBuildingTypes[IsBuildingType(type) ? type : 0];
    const float f = row.diagonal != 0 ? 1.41421f : 1.0f;
    a = static_cast<std::int32_t>(static_cast<float>(row.depth) * 4.04f * f);
    b = static_cast<std::int32_t>(static_cast<float>(row.width) * 4.04f * f);
    const std::int32_t o = octant & 7;
    if (o == 0 || o == 3 || o == 4 || o == 7) std::swap(a, b);
}

std::string RoofModelName(std::int32_t a, std::int32_t b, std::int32_t roofModel, bool damaged) {
    return std::to_string(a) + "x" + std::to_string(b) + (damaged ? "-roofdamaged-" : "-roof-") +
           std::to_string(roofModel);
}

std::string RoofTextureName(std::int32_t roofTexture, std::int32_t style) {
    return "roof" + std::to_string(roofTexture) + "-facade" + std::to_string(style);
}

std::vector<std::int32_t> RoofTextureStyleOrder(std::int32_t style, std::int32_t styleCount) {
    std::vector<std::int32_t> order;
    if (styleCount < 1) return order;
    for (std::int32_t i = 0; i < styleCount; ++i) {
        // The remainder is taken non-negative, so a style of 0 or less still
        // tries every style once.
        std::int32_t r = (i + style - 1) % styleCount;
        if (r < 0) r += styleCount;
        order.push_back(r + 1);
    }
    return order;
}

bool HasBrokenWallModel(std::int32_t storey, std::int32_t storeyCount) {
    // With five storeys this holds for storeys 0, 3 and 4; with three or fewer it holds for each
    // of them.
    return storey == 0 || storey >= storeyCount - 2;
}
