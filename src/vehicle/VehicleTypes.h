#pragma once
// The vehicle types: rows 1 to 29 (row 0 stands for no type). Scenarios,
// saved battles and force trees name a type by its stored id, unrelated to
// the row; the look-ups below turn one into the other.
//
// The rows hold the columns the program reads so far: the stored id, the
// model's base name and the figures that tell the types apart. The mounts,
// positions, hatches, components, plates and loads join with the code that
// reads them.
#include <array>
#include <cstdint>

constexpr int kVehicleTypeCount = 30;

struct VehicleType {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    const char* modelName = "";  // base name of the model files
    float weightTonnes = 0.0f;
    float lengthMetres = 0.0f;
    float topSpeed = 0.0f;  // m/s; 0 for an emplacement
    std::int32_t mobilityClass = 0;
    std::int32_t equipmentClass = 0;  // row of the equipment classes
    std::int32_t dedicatedCrew = 0;
    std::int32_t firstPlatePart = 0;  // part kind of the first armour plate
};

extern const std::array<VehicleType, kVehicleTypeCount> kVehicleTypes;

// The first row whose stored id is `storedId`, scanning rows 0 to 29 (id 0
// finds row 0); row 1 when no row has it.
std::int32_t FindVehicleTypeRow(std::int32_t storedId);
// The stored id of a row; 0 for a row outside the table.
std::int32_t VehicleTypeStoredId(std::int32_t row);
