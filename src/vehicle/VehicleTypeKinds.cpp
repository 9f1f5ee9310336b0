/*
 * Builds the constant lookup tables for vehicle components, mount parts, positions, equipment,
 * mobility and load states. The two component tables are filled by constexpr functions, the others
 * are written out as literals. Each row's place in its array is its key, and all but the load
 * states repeat that key as their first field, so rows can't be reordered or dropped without
 * changing what a lookup finds. The two row functions check the range first and fall back to row
 * 0; code that indexes an array directly gets no such check. Since everything is constinit, the
 * tables are ready before any dynamic initialiser runs.
 */
#include "vehicle/VehicleTypeKinds.h"

namespace {

// Codes first to first + n - 1 share their columns but the index.
template <std::size_t N>
constexpr void PutCodes(std::array<VehicleComponentKind, kVehicleComponentKindCount>& rows, std::int32_t first,
                        std::int32_t componentClass, std::int32_t display, float hit, bool nonWeapon,
                        const std::int32_t (&index)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        // The list's length sets how many codes are filled: first 9 with six values covers codes 9
        // to 14, so the next call starts at 15. A value too many would be overwritten by the
        // following call, and one too few would leave an empty row with code 0.
        const auto code = first + static_cast<std::int32_t>(i);
        rows[static_cast<std::size_t>(code)] = {code, componentClass, display, hit, nonWeapon, index[i]};
    }
}

constexpr std::array<VehicleComponentKind, kVehicleComponentKindCount> MakeComponentKinds() {
    // Value-initialised, so row 0, which no call fills, keeps code 0 and class 0.
    std::array<VehicleComponentKind, kVehicleComponentKindCount> rows{};
    PutCodes(rows, 1, 1, 30, 2.0f, false, {70, 24, 40, 69, 23, 68, 67});
    PutCodes(rows, 8, 2, 30, 2.0f, false, {8});
    PutCodes(rows, 9, 2, 32, 0.75f, false, {5, 12, 11, 10, 9, 21});
    PutCodes(rows, 15, 1, 32, 2.0f, false, {39, 22});
    PutCodes(rows, 17, 1, 30, 2.0f, false, {38, 65, 64, 21, 20});
    PutCodes(rows, 22, 1, 28, 2.0f, false, {51, 1, 2, 52, 48});
    PutCodes(rows, 27, 1, 31, 2.0f, false, {33});
    PutCodes(rows, 28, 1, 28, 2.0f, false, {15});
    PutCodes(rows, 29, 1, 29, 2.0f, false, {16});
    PutCodes(rows, 30, 1, 28, 2.0f, false, {25, 28, 53});
    PutCodes(rows, 33, 1, 29, 2.0f, false, {55, 61});
    PutCodes(rows, 35, 6, 5, 0.75f, true, {8, 7, 6, 5, 4, 3});
    PutCodes(rows, 41, 6, 6, 2.0f, true, {2, 1});
    PutCodes(rows, 43, 7, 7, 0.75f, true, {2});
    PutCodes(rows, 44, 7, 8, 0.75f, true, {1});
    PutCodes(rows, 45, 9, 10, 0.75f, true, {0});
    PutCodes(rows, 46, 14, 16, 1.0f, true, {7500, 10750, 7000, 5000});
    PutCodes(rows, 50, 8, 21, 0.75f, true, {4, 3, 1});
    // Codes 53 and 54 carry the same level 2 and differ only in their indicator, which is why the
    // list above skips from 3 to 1.
    PutCodes(rows, 53, 8, 12, 0.75f, true, {2});
    PutCodes(rows, 54, 8, 13, 0.75f, true, {2});
    PutCodes(rows, 55, 15, 14, 0.75f, true, {0});
    PutCodes(rows, 56, 15, 15, 2.0f, true, {0});
    PutCodes(rows, 57, 12, 23, 1.0f, true, {0});
    PutCodes(rows, 58, 13, 24, 1.0f, true, {0});
    PutCodes(rows, 59, 10, 22, 1.0f, true, {0});
    // The index doesn't follow the code here: code 60 gives discharger row 3, code 63 row 0 and
    // code 64 row 4.
    PutCodes(rows, 60, 5, 17, 1.7f, false, {3, 2, 1, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    PutCodes(rows, 74, 15, 11, 1.0f, true, {0});
    PutCodes(rows, 75, 15, 3, 2.0f, true, {0});
    PutCodes(rows, 76, 15, 4, 2.0f, true, {0});
    PutCodes(rows, 77, 9, 9, 0.75f, true, {0});
    return rows;
}

constexpr std::array<VehicleComponentClassRow, kVehicleComponentClassCount> MakeComponentClasses() {
    std::array<VehicleComponentClassRow, kVehicleComponentClassCount> rows{};
    // Gives classes without a row below their id; their other columns stay 0.
    for (std::int32_t i = 0; i < kVehicleComponentClassCount; ++i) rows[static_cast<std::size_t>(i)].id = i;
    rows[1] = {1, 3, 4, 1};
    rows[2] = {2, 4, 4, 1};
    rows[3] = {3, 5, 5, 1};
    rows[4] = {4, 0, 3, 3};
    rows[5] = {5, 1, 2, 2};
    rows[7] = {7, 0, 1, 0};
    rows[11] = {11, 2, 6, 0};
    return rows;
}

}  // namespace

constinit const std::array<VehicleComponentKind, kVehicleComponentKindCount> kVehicleComponentKinds =
    MakeComponentKinds();

const VehicleComponentKind& ComponentKindRow(std::int32_t code) {
    // Tested while still signed, as a negative code would become a huge index in the cast. The
    // fallback row's own code is 0, not the code asked for.
    if (code < 0 || code >= kVehicleComponentKindCount) return kVehicleComponentKinds[0];
    return kVehicleComponentKinds[static_cast<std::size_t>(code)];
}

constinit const std::array<VehicleComponentClassRow, kVehicleComponentClassCount> kVehicleComponentClasses =
    MakeComponentClasses();

constinit const std::array<MountPartKindRow, kMountPartKindCount> kMountPartKinds = {{
    {0, false, false, ""},
    {1, true, true, "hull"},
    {2, true, false, "turret"},
    {3, false, false, "mount"},
    {4, false, false, "weapon"},
}};

constinit const std::array<VehiclePositionKind, kVehiclePositionKindCount> kVehiclePositionKinds = {{
    {0, {0.0f, 0.0f, 0.18f}, {0.0f, 0.0f, 0.18f}},
    {1, {0.0f, 0.01f, 0.18f}, {0.0f, 0.01f, 0.18f}},
    {2, {0.01f, 0.01f, 0.18f}, {0.0f, 0.0f, 0.18f}},
    {3, {0.01f, 0.01f, 0.18f}, {0.01f, 0.01f, 0.18f}},
    {4, {0.0f, 0.18f, 0.14f}, {0.0f, 0.0f, 0.18f}},
    {5, {0.14f, 0.18f, 0.14f}, {0.0f, 0.0f, 0.18f}},
    {6, {0.18f, 0.14f, 0.14f}, {0.0f, 0.0f, 0.18f}},
    {7, {0.14f, 0.18f, 0.14f}, {0.01f, 0.01f, 0.18f}},
    {8, {0.18f, 0.14f, 0.14f}, {0.01f, 0.01f, 0.18f}},
    {9, {0.18f, 0.14f, 0.01f}, {0.18f, 0.14f, 0.01f}},
    {10, {0.01f, 0.18f, 0.01f}, {0.01f, 0.18f, 0.01f}},
}};

constinit const std::array<VehicleEquipmentClass, kVehicleEquipmentClassCount> kVehicleEquipmentClasses = {{
    {0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, true}, {8, true},
}};

constinit const std::array<VehicleMobilityClass, kVehicleMobilityClassRows> kVehicleMobilityClasses = {{
    {0, 0.0f, 2, 0.75f, true},
    {1, 0.0f, 2, 0.85f, true},
    {2, 0.0f, 2, 0.95f, true},
    {3, 0.5f, 1, 0.65f, true},
    {4, 0.75f, 1, 0.65f, true},
    {5, 1.0f, 1, 0.65f, true},
    {6, 1.0f, 1, 0.45f, true},
    {7, 2.0f, 1, 0.25f, true},
    {8, 3.0f, 1, 0.2f, false},
    {9, 1.0f, 1, 0.5f, false},
}};

const VehicleMobilityClass& MobilityClassRow(std::int32_t mobilityClass) {
    // Unlike the empty component row, row 0 here is a real class, so an unknown class behaves as a
    // tracked hull with damage factor 0.75.
    if (mobilityClass < 0 || mobilityClass >= kVehicleMobilityClassRows) return kVehicleMobilityClasses[0];
    return kVehicleMobilityClasses[static_cast<std::size_t>(mobilityClass)];
}

// State 2 leads to 3 and 3 back to 0. Only state 0 sets the kReactsToThreats byte, and the last
// two bytes are 0 throughout.
constinit const std::array<VehicleMode, kVehicleModeCount> kVehicleModes = {{
    {{1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, 0, 1},
    {{1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}, 0, 2},
    {{1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}, 3, 3},
    {{1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0}, 0, 0},
}};
