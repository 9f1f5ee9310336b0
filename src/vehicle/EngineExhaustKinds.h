#pragma once
// The engine kinds of the vehicle types (VehicleType::engineKind): how
// readily a penetrated engine's fuel catches fire, and how much smoke its
// exhaust puts out (0: none).
#include <array>
#include <cstdint>

#include "vehicle/VehicleTypes.h"

struct EngineExhaustKind {
    std::int32_t kind = 0;
    float fireFactor = 0.0f;
    float smokeFactor = 0.0f;
};

extern const std::array<EngineExhaustKind, kVehicleEngineKindCount> kEngineExhaustKinds;
// The kind's row; row 0 for a kind outside the table.
const EngineExhaustKind& EngineExhaustKindRow(std::int32_t kind);
