#pragma once
// The trees and bushes of the maps (under data/trees): the nine models
// "tree1" to "tree6" and "bush1" to "bush3" (".mdr": a "trunk" reaching the
// top of the tree, the "branches" on it, the crown's "twig" meshes and a few
// "branch twig" meshes by the trunk, the leaf parameters on the trunk) with
// their "-lod-1" forms of trunk and branches alone; the bark, twig and two
// leaf textures of each tree species (the leaves with alpha); and the
// impostor pictures "<model>bb", each the whole tree in a square as wide as
// the model is tall.
#include <filesystem>

namespace datamaker {

bool MakeTreeModels(const std::filesystem::path& data);

}  // namespace datamaker
