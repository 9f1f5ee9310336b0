/*
 * Builds the table of ground textures on the first lookup, the base rows first and their numbered
 * variants behind them, and works out the size of the whole-map texture. A base row leads to its
 * variants through a first row and a count. The size calculation uses none of the table.
 */
#include "map/GroundTextures.h"

#include <algorithm>
#include <vector>

namespace {

struct Base {
    const char* name;
    float repeat;
    std::int32_t variants;
};

// The base rows in order, with their variant counts; the variants follow in
// the order of their first rows below.
constexpr Base kBases[kBaseGroundTextureCount] = {
    {"ground dirt", 22.7f, 4},           {"ground dirt red", 22.7f, 4},       {"ground dirt red", 12.8f, 0},
    {"ground hard", 22.4f, 4},           {"ground hard red", 22.4f, 4},       {"ground rocky", 22.4f, 2},
    {"ground rocky red", 22.4f, 2},      {"ground sand", 22.4f, 4},           {"ground dirt road", 1.92f, 2},
    {"ground grass", 7.36f, 4},          {"ground grass yellow", 7.36f, 4},   {"ground brush", 16.0f, 2},
    {"ground brush red", 16.0f, 2},      {"ground brush hard", 16.0f, 2},     {"ground brush hard red", 16.0f, 2},
    {"ground grain", 2.56f, 0},          {"ground poppies", 2.56f, 0},        {"ground pavement", 5.44f, 0},
    {"ground pavement2", 5.44f, 0},      {"ground pavement3", 5.44f, 0},      {"ground mud", 11.2f, 0},
    {"ground mud", 6.4f, 0},             {"ground cliff", 6.4f, 2},           {"ground gravel", 1.92f, 2},
    {"ground marsh", 11.2f, 0},          {"ground dirt snow", 22.7f, 0},      {"ground hard snow", 22.7f, 0},
    {"ground rocky snow", 22.7f, 0},     {"ground brush dirt snow", 22.7f, 0}, {"ground brush hard snow", 22.7f, 0},
    {"ground water", 22.7f, 0},          {"ground snow path", 15.0f, 0},
};
// Base rows whose variants come next, in variant-row order.
constexpr std::int32_t kVariantOrder[] = {0, 1, 3, 4, 9, 10, 5, 6, 7, 8, 11, 12, 13, 14, 22, 23};
constexpr float kVariantRepeat = 10.0f;

// The variant order has to name each base with a non-zero count once, so that the table reaches
// the 78 rows that IsGroundTexture admits. Bases without variants keep firstVariant 0, so the
// count must be checked first.
std::vector<GroundTextureRow> MakeRows() {
    std::vector<GroundTextureRow> rows;
    for (const Base& b : kBases) rows.push_back({b.name, b.repeat, 0, 0});
    for (const std::int32_t base : kVariantOrder) {
        GroundTextureRow& row = rows[static_cast<std::size_t>(base)];
        // The row is filled in before the pushes below, which may move the vector's storage and
        // leave the reference dangling. Base 0 gets firstVariant 32 and fills rows 32 to 35, so
        // base 1 starts at 36.
        row.variantCount = kBases[base].variants;
        row.firstVariant = static_cast<std::int32_t>(rows.size());
        for (std::int32_t v = 1; v <= kBases[base].variants; ++v) {
            rows.push_back({std::string(kBases[base].name) + " " + std::to_string(v), kVariantRepeat, 0, 0});
        }
    }
    return rows;
}

}  // namespace

// A number outside the table, kNoGroundTexture included, reads as row 0.
const GroundTextureRow& GroundTexture(std::int32_t row) {
    static const std::vector<GroundTextureRow> rows = MakeRows();
    return rows[static_cast<std::size_t>(IsGroundTexture(row) ? row : 0)];
}

// With 600 x 300 cells, powers of two required and limits of 1024 and 512, the sides grow to 1024
// x 512; only the width is then halved, giving 512 x 512 with steps 2 and 1.
GroundTextureSize WholeMapTextureSize(std::int32_t cellsX, std::int32_t cellsY, bool anySize, std::int32_t qualityLimit,
                                      std::int32_t displayLimit) {
    GroundTextureSize s{std::max(cellsX, 1), std::max(cellsY, 1), 1, 1};
    if (!anySize) {
        std::int32_t w = 1, h = 1;
        while (w < s.width) w *= 2;
        while (h < s.height) h *= 2;
        s.width = w;
        s.height = h;
    }
    // The floor of 1 keeps a zero limit from halving a side down to 0.
    const std::int32_t limit = std::max(std::min(qualityLimit, displayLimit), 1);
    while (s.width > limit) {
        s.width /= 2;
        s.stepX *= 2;
    }
    while (s.height > limit) {
        s.height /= 2;
        s.stepY *= 2;
    }
    return s;
}
