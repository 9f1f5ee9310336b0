#pragma once
// The names under which a building's pieces are found in the data: facade,
// opening, balcony, broken-wall and roof models, and the facade and roof
// textures of a style. A building has no model file of its own; it is put
// together from these pieces by name (Building::AssembleSide, AssembleRoof).
#include <cstdint>
#include <string>
#include <vector>

// The length in metres that names a side's pieces: width units x 4 for
// sides 0 and 2, depth units x 4 for sides 1 and 3; a diagonal type's side
// is 11 for 2 units and 17 otherwise. 0 for a type that names no row.
std::int32_t BuildingSideLength(std::int32_t type, std::int32_t side);
// "8-space door space": the length, "-", the wall layout's name.
std::string FacadeModelName(std::int32_t length, std::int32_t layout);
// "detail-3-window": the variant and the opening kind's name.
std::string DetailModelName(std::int32_t variant, std::int32_t detailKind);
// "8-balcony-2".
std::string BalconyModelName(std::int32_t length, std::int32_t balcony);
// "8-rubble-wall-1".
std::string RubbleWallModelName(std::int32_t length);
// "single" for buildings of one storey or less, else "bottom" for storey 0,
// "top" from the top storey up and "middle" between.
const char* StoreyPositionName(std::int32_t storey, std::int32_t storeyCount);
// The text followed by the style number ("door " -> "door 2").
std::string AppendFacadeStyle(const std::string& text, std::int32_t style);
// "facade2-": the stem of a style's facade textures.
std::string FacadeTextureStem(std::int32_t style);
// "facade2-exterior-bottom".
std::string FacadeExteriorTextureName(std::int32_t style, std::int32_t storey, std::int32_t storeyCount);
// The roof's footprint in metres: a = depth units x 4.04, b = width units x
// 4.04 (x 1.41421 for a diagonal type), each truncated, exchanged for the
// octants 0, 3, 4 and 7.
void RoofFootprintOf(std::int32_t type, std::int32_t octant, std::int32_t& a, std::int32_t& b);
// "8x12-roof-2" and "8x12-roofdamaged-2" for the roof model number.
std::string RoofModelName(std::int32_t a, std::int32_t b, std::int32_t roofModel, bool damaged);
// "roof2-facade3".
std::string RoofTextureName(std::int32_t roofTexture, std::int32_t style);
// The styles whose roof texture is tried, in order: the building's own
// style first, then the following ones cyclically (style 3 of 4: 3, 4, 1, 2).
std::vector<std::int32_t> RoofTextureStyleOrder(std::int32_t style, std::int32_t styleCount);
// Whether a storey gets a broken-wall model: storey 0, and every storey that
// damage can leave on top (from storeyCount - 2 up).
bool HasBrokenWallModel(std::int32_t storey, std::int32_t storeyCount);
