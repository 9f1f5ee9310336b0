#pragma once
// The project's first models (under data/models), each with its texture:
// the soldier body "ussoldierm4" (".mds" on the 58-bone skeleton of the
// made clips: a figure of boxes facing +x with its feet at z = 0), the
// rifle "m4" (".mdr": "base", "weapon" and "clip" with the "link",
// "muzzle" and "eject" points), the vehicles (VehicleModels.h) and the
// props "crate" and "barrel".
#include <filesystem>

namespace datamaker {

bool MakeFigureModels(const std::filesystem::path& data);

}  // namespace datamaker
