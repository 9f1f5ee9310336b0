/*
 * Works out the tree group rows by arithmetic during compilation, checks the last one, and copies
 * them into the constant table declared in the header.
 */
#include "map/TreeGroups.h"

#include <array>

namespace {

constexpr std::int32_t kSpeciesCount = 9;
constexpr std::int32_t kFirstBush = 6;
constexpr std::int32_t kUnderTree = 13;
constexpr std::int32_t kUnderBush = 14;

constexpr std::array<TreeGroupRow, kTreeGroupCount> MakeGroups() {
    std::array<TreeGroupRow, kTreeGroupCount> rows{};
    rows[0] = {0, 0, 0, 0, 0};
    for (std::int32_t id = 1; id < kTreeGroupCount; ++id) {
        // Id 8 gives species 1 and k 3, so one tree with the centre flag; id 25 gives species 6
        // and k 0, so one bush.
        const std::int32_t species = (id - 1) / 4;
        const std::int32_t k = (id - 1) % 4;
        rows[static_cast<std::size_t>(id)] = {id, k < 3 ? k + 1 : 1, species,
                                              species < kFirstBush ? kUnderTree : kUnderBush,
                                              static_cast<std::uint8_t>(k == 3 ? 1 : 0)};
    }
    return rows;
}

constexpr std::array<TreeGroupRow, kTreeGroupCount> kRows = MakeGroups();
// Catches a group count out of step with the species count: id 36 must give 35 / 4 = 8.
static_assert(kRows[kTreeGroupCount - 1].species == kSpeciesCount - 1);

}  // namespace

const TreeGroupRow kTreeGroups[kTreeGroupCount] = {
#define R(i) kRows[i]
    R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),  R(9),  R(10), R(11), R(12),
    R(13), R(14), R(15), R(16), R(17), R(18), R(19), R(20), R(21), R(22), R(23), R(24), R(25),
    R(26), R(27), R(28), R(29), R(30), R(31), R(32), R(33), R(34), R(35), R(36),
#undef R
};
