#pragma once
// The project's first models (under data/models), each with its texture:
// the soldier body "ussoldierm4" (".mds" on the 58-bone skeleton of the
// made clips: a figure of boxes facing +x with its feet at z = 0), the
// weapons held in hands (".mdr", each a "weapon" with its "link" grip and
// "muzzle"): the rifle "m4" and the machine gun "m249" with their "clip"
// and "bipod" / "bipod up" parts (the machine gun's feed cover a "hatch"),
// the launcher "rpg-7" and its rockets ("rpg-7-rocket-..." with their "fin"
// parts), the vehicles (VehicleModels.h) and the props "crate" and
// "barrel".
#include <filesystem>

namespace datamaker {

bool MakeFigureModels(const std::filesystem::path& data);

}  // namespace datamaker
