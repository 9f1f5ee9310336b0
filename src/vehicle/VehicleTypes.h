#pragma once
// The vehicle types: rows 1 to 29 (row 0 stands for no type). Scenarios,
// saved battles and force trees name a type by its stored id, unrelated to
// the row; the look-ups below turn one into the other.
//
// The rows hold the columns the program reads so far: the stored id, the
// model's base name, the figures that tell the types apart, how many mounts,
// positions, hatches, components and plates each type has (a vehicle keeps
// one run-time record per definition, in definition order) and its hatch
// definitions. The other columns of the mounts, positions, components, plates
// and loads join with the code that reads them.
#include <array>
#include <cstdint>

constexpr int kVehicleTypeCount = 30;
constexpr int kMaxVehicleMounts = 12;
constexpr int kMaxVehiclePositions = 28;
constexpr int kMaxVehicleHatches = 20;
constexpr int kMaxVehicleComponents = 20;

// A hatch of the type: its kind (row of kVehicleHatchKinds), the position
// whose occupant uses it (role 0: none), the figure's poses standing in it
// and outside at it, and the component it depends on (code 0: none).
struct VehicleHatchDef {
    std::int32_t kind = 0;
    std::int32_t role = 0;
    std::int32_t positionNumber = 0;
    std::int32_t poseInHatch = 0;
    std::int32_t poseOutside = 0;
    std::int32_t componentCode = 0;
    std::int32_t componentNumber = 0;
};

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
    std::int32_t mountCount = 0;
    std::int32_t positionCount = 0;
    std::int32_t hatchCount = 0;
    std::int32_t componentCount = 0;
    std::int32_t plateCount = 0;
    const VehicleHatchDef* hatches = nullptr;  // hatchCount of them
};

extern const std::array<VehicleType, kVehicleTypeCount> kVehicleTypes;

// The first row whose stored id is `storedId`, scanning rows 0 to 29 (id 0
// finds row 0); row 1 when no row has it.
std::int32_t FindVehicleTypeRow(std::int32_t storedId);
// The stored id of a row; 0 for a row outside the table.
std::int32_t VehicleTypeStoredId(std::int32_t row);
