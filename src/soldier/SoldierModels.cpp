/*
 * Holds the model table, built at compile time, and finds the row whose name a model wears in a
 * given month. Substitutes are followed row by row, but the name row is taken in one step.
 */
#include "soldier/SoldierModels.h"

namespace {

constexpr SoldierModelInfo Named(std::int32_t row, const char (&text)[23]) {
    SoldierModelInfo info{};
    info.nameRow = row;
    for (int i = 0; i < 23; ++i) info.name[i] = text[i];
    return info;
}

// N counts the closing zero, so a name has at most 22 characters; a longer one stops the build.
template <std::size_t N>
constexpr SoldierModelInfo Row(std::int32_t row, const char (&text)[N]) {
    static_assert(N <= 23);
    char padded[23] = {};
    for (std::size_t i = 0; i < N; ++i) padded[i] = text[i];
    return Named(row, padded);
}

}  // namespace

// A row's place in the list is its number, so the number passed to Row must match it.
constinit const std::array<SoldierModelInfo, kSoldierModelCount> kSoldierModels = {{
    SoldierModelInfo{},
    Row(1, "ussoldierm4"),
    Row(2, "ussoldierm4"),
    Row(3, "us-marine"),
    Row(4, "us-strykercrew"),
    Row(5, "us-vehcrew"),
    Row(6, "marine crewman"),
    Row(7, "syriasoldier-ak"),
    Row(8, "syriareserve-ak"),
    Row(9, "syria-specforces-ak"),
    Row(10, "syriasoldier-ak"),
    Row(11, "syria-crewman"),
    Row(12, "syria-crewman-reserve"),
    Row(13, "syriacombatant"),
    Row(14, "syriafighter"),
    Row(15, "syria-spy-ak"),
    Row(16, "brit soldier"),
    Row(17, "brit crewman"),
}};

// Months 10, 11, 12 and 1 count as winter.
std::int32_t ResolveModelRow(std::int32_t row, std::int32_t month) {
    const bool winter = month < 2 || month > 9;
    // A chain without a repeat visits at most 18 rows, so the bound ends only circular ones.
    for (int hops = 0; hops < kSoldierModelCount; ++hops) {
        if (row < 0 || row >= kSoldierModelCount) return 0;
        const SoldierModelInfo& info = kSoldierModels[row];
        if (info.substitute == 1 && winter) {
            row = info.substituteRow;
            continue;
        }
        return info.nameRow >= 0 && info.nameRow < kSoldierModelCount ? info.nameRow : 0;
    }
    return row >= 0 && row < kSoldierModelCount ? row : 0;
}
