#pragma once
// The pieces buildings are put together from (under data/buildings), for one
// complete facade style (1) and one roof texture: the facades of 8 m and
// 12 m sides for every wall layout ("8-window door window", ..., and the
// breached "8-rubble-hole"), each a wall with its "wall-interior", "detail",
// "door", "door-interior", "window" and "window-interior" parts; the
// broken walls "8-rubble-wall-1" and "12-rubble-wall-1"; the balconies
// "8-balcony-1" and "12-balcony-1"; the opening details "detail-1-window"
// and "detail-1-door"; the flat roofs of roof model 1 for the 8x8, 8x12,
// 12x8 and 12x12 footprints with their "-roofdamaged-" forms, each with a
// "roof-interior" part; and the textures "facade1-interior",
// "facade1-exterior-" bottom, middle, single and top, "facade1-detail",
// "door 1", "window 1", "longwindow 1", "balcony1", "roof1-facade1",
// "roof-mosque", "rubblewalldetail", "floor", "ceiling" and "ground rubble".
//
// A facade's local +x points out of the building; the side runs along local
// y, centred on the origin, from the floor at z 0 up one storey (2.5 m).
#include <filesystem>

namespace datamaker {

bool MakeBuildingPieces(const std::filesystem::path& data);

}  // namespace datamaker
