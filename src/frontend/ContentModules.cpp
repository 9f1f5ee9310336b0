/*
 * Holds the table of content modules, checks a required-modules word against it and turns a
 * negative check result into a notice.
 */
#include "frontend/ContentModules.h"

#include "frontend/ScreenParts.h"

const std::array<ContentModule, kContentModuleRows> gContentModules = {{
    {"", "", ""},
    {"Osprel", "module icon osprel", "v1.20"},
    {"Vendry", "module icon vendry", "v1.20"},
}};

namespace {
constexpr int kCheckedBits = 4;
}  // namespace

std::int32_t FirstUnknownModule(std::uint32_t word) {
    for (int bit = 0; bit < kCheckedBits; ++bit) {
        // For word 5, bit 0 maps to row 1 and passes; bit 2 would need row 3 and gives -1.
        if ((word & (1u << bit)) == 0) continue;
        // Bit n is row n + 1.
        if (bit + 1 >= kContentModuleRows) return -1;
    }
    return 0;
}

std::string ModuleWarningText(std::int32_t value) {
    if (value >= 0) return std::string();
    return ScreenLine("module warning", 0) + " " + ScreenLine("module warning", 2);
}
