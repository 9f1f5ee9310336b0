#include "battle/SpottingTables.h"

const VisionDevice kVisionDevices[kVisionDeviceCount] = {
    {0, 0, 0, 0.0f, 0.0f, 47},      {1, 1, 0, 500.0f, 1000.0f, 51}, {2, 1, 0, 150.0f, 600.0f, 52},
    {3, 1, 1, 750.0f, 3000.0f, 53}, {4, 1, 1, 1000.0f, 4000.0f, 54},
};

const VisionDevice& VisionDeviceRow(std::int32_t row) {
    return row >= 0 && row < kVisionDeviceCount ? kVisionDevices[row] : kVisionDevices[0];
}

const UnitSymbol kUnitSymbols[kUnitSymbolCount] = {
    {0, 0, "infantry"}, {1, 1, "mg"},     {2, 1, "gl"},      {3, 1, "mortar"}, {4, 1, "at"},   {5, 2, "tank"},
    {6, 3, "ifv"},      {7, 3, "armor"},  {8, 4, "vehicle"}, {9, 4, "truck"},  {10, 0, "hq"},  {11, 0, "fo"},
    {12, 0, "sniper"},  {13, 4, "ltv"},   {14, 4, "civ"},    {15, 5, "mine"},  {16, 5, "ied"}, {17, 4, "vbied"},
};

std::int32_t UnitSymbolClass(std::int32_t symbol) {
    return symbol >= 0 && symbol < kUnitSymbolCount ? kUnitSymbols[symbol].symbolClass : -1;
}

float MovementModeSpotting(std::int32_t mode) {
    static const float kKnees[kMovementModeCount] = {0.4f, 0.4f, 0.3f, 0.45f, 0.4f, 0.3f, 0.25f, 0.3f, 0.35f};
    return mode >= 0 && mode < kMovementModeCount ? kKnees[mode] : kKnees[0];
}
