#include "vehicle/VehicleTypes.h"

namespace {

// The tank's three hatches: commander's and loader's (kind 5) and the
// driver's (kind 12), each with its position and the figure's poses in the
// hatch and outside it.
constexpr VehicleHatchDef kM1a2Hatches[] = {
    {5, 18, 0, 9, 11, 0, 0},
    {5, 22, 0, 9, 11, 0, 0},
    {12, 24, 0, 9, 11, 0, 0},
};
// The rows whose hatch definitions are not filled in yet: plain one-leaf
// hatches of no position (as many as the row counts).
constexpr VehicleHatchDef kPlainHatches[kMaxVehicleHatches] = {
    {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0},
    {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0},
    {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0},
    {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0},
    {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0}, {9, 0, 0, 9, 11, 0, 0},
};
constexpr const VehicleHatchDef* kNoHatches = nullptr;

}  // namespace

constinit const std::array<VehicleType, kVehicleTypeCount> kVehicleTypes = {{
    {0, 0, "", 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNoHatches},
    {1, 37, "m1a2sep", 63.0f, 9.93f, 18.64f, 2, 8, 1, 1, 11, 4, 3, 13, 29, kM1a2Hatches},
    {2, 1, "stryker", 18.6f, 6.99f, 26.82f, 5, 8, 1, 1, 3, 13, 6, 11, 14, kPlainHatches},
    {3, 12, "stryker-icv-mk19", 18.6f, 6.99f, 26.82f, 5, 8, 1, 1, 3, 13, 6, 11, 14, kPlainHatches},
    {4, 7, "stryker-mgs", 20.9f, 7.49f, 26.82f, 5, 8, 1, 1, 8, 3, 3, 14, 18, kPlainHatches},
    {5, 14, "stryker-fsv", 18.6f, 6.99f, 26.82f, 5, 8, 1, 1, 5, 5, 6, 10, 16, kPlainHatches},
    {6, 69, "lav-25-a2", 13.8f, 6.42f, 27.78f, 6, 8, 1, 1, 7, 9, 7, 11, 23, kPlainHatches},
    {7, 59, "aav7", 22.8f, 7.94f, 20.12f, 1, 8, 1, 1, 5, 28, 6, 9, 18, kPlainHatches},
    {8, 55, "m1114-50cal-f5", 5.83f, 5.0f, 24.58f, 6, 8, 0, 1, 4, 5, 5, 3, 9, kPlainHatches},
    {9, 79, "mtvr-armored", 14.4f, 8.0f, 29.06f, 6, 8, 1, 1, 4, 19, 3, 2, 4, kPlainHatches},
    {10, 90, "challenger 2 enhanced", 62.5f, 11.5f, 16.39f, 2, 8, 1, 1, 7, 4, 3, 10, 23, kPlainHatches},
    {11, 83, "spartan", 8.1f, 5.16f, 22.22f, 0, 8, 1, 1, 4, 7, 6, 6, 10, kPlainHatches},
    {12, 84, "sultan", 8.1f, 4.8f, 22.22f, 0, 8, 1, 1, 4, 7, 4, 7, 10, kPlainHatches},
    {13, 82, "scimitar", 7.8f, 4.9f, 22.22f, 0, 8, 1, 1, 5, 3, 3, 9, 12, kPlainHatches},
    {14, 85, "fv432", 15.3f, 5.2f, 14.44f, 0, 8, 1, 1, 4, 12, 5, 4, 11, kPlainHatches},
    {15, 118, "fv432", 15.3f, 5.2f, 14.44f, 0, 8, 1, 1, 4, 12, 5, 4, 11, kPlainHatches},
    {16, 88, "jackal gpmg", 6.65f, 5.39f, 36.11f, 7, 8, 0, 1, 6, 3, 0, 7, 11, kPlainHatches},
    {17, 87, "jackal hmg", 6.65f, 5.39f, 36.11f, 7, 8, 0, 1, 6, 3, 0, 7, 11, kPlainHatches},
    {18, 96, "tum-soft_top", 1.6f, 4.55f, 44.44f, 7, 8, 0, 0, 1, 8, 3, 1, 0, kPlainHatches},
    {19, 98, "tum-hard_top", 1.6f, 4.55f, 44.44f, 7, 8, 0, 0, 1, 8, 3, 3, 0, kPlainHatches},
    {20, 108, "wmik-gpmg", 1.6f, 4.55f, 44.44f, 7, 8, 0, 3, 6, 5, 2, 4, 5, kPlainHatches},
    {21, 25, "t-72m", 41.0f, 9.53f, 16.67f, 1, 7, 1, 1, 8, 3, 3, 9, 24, kPlainHatches},
    {22, 4, "t-72m1", 41.5f, 9.53f, 16.67f, 1, 7, 1, 1, 8, 3, 3, 11, 24, kPlainHatches},
    {23, 31, "bmp-1p-at4", 13.4f, 6.74f, 22.22f, 0, 7, 1, 1, 7, 11, 10, 9, 19, kPlainHatches},
    {24, 58, "bmp-3", 19.0f, 7.14f, 19.44f, 0, 7, 1, 1, 10, 12, 9, 14, 21, kPlainHatches},
    {25, 49, "pickup", 2.72f, 4.97f, 40.23f, 8, 8, 1, 0, 1, 10, 3, 1, 0, kPlainHatches},
    {26, 53, "vehicle-taxi", 0.998f, 4.13f, 41.57f, 8, 2, 0, 0, 1, 5, 4, 1, 0, kPlainHatches},
    {27, 6, "bunker", 40.0f, 4.3f, 0.0f, 9, 7, 0, 1, 1, 9, 1, 0, 8, kPlainHatches},
    {28, 56, "bunker-pk", 40.0f, 4.3f, 0.0f, 9, 7, 0, 1, 3, 9, 1, 1, 8, kPlainHatches},
    {29, 57, "bunker-dshk", 40.0f, 4.3f, 0.0f, 9, 7, 0, 1, 3, 9, 1, 1, 8, kPlainHatches},
}};

std::int32_t FindVehicleTypeRow(std::int32_t storedId) {
    for (int row = 0; row < kVehicleTypeCount; ++row) {
        if (kVehicleTypes[row].storedId == storedId) return row;
    }
    return 1;
}

std::int32_t VehicleTypeStoredId(std::int32_t row) {
    if (row < 0 || row >= kVehicleTypeCount) return 0;
    return kVehicleTypes[row].storedId;
}
