#pragma once
// The night sky's star catalogue, an original one: 8,012 stars brightest
// first, magnitudes x 100 from -144 to 641 with 626 of them brighter than
// 4.20, the six fixed entries (the five brightest and the faintest) in
// place, every other star drawn by the data maker's own generator from a
// fixed seed, directions uniform over the sphere and scaled onto the cube
// around the origin, each with its direction group. The data maker writes
// it as the program's table source (src/scene/StarCatalogue.cpp) when run
// as `datamaker --star-catalogue <file>`.
#include <filesystem>
#include <string>

namespace datamaker {

// The whole source text of the table; the same on every run.
std::string StarCatalogueSource();
// Writes it; false with a message on stderr.
bool WriteStarCatalogue(const std::filesystem::path& file);

}  // namespace datamaker
