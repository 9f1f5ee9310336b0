/*
 * Constant fire and smoke factors per engine kind, looked up by position, so each row must sit at
 * its own kind number.
 */
#include "vehicle/EngineExhaustKinds.h"

constinit const std::array<EngineExhaustKind, kVehicleEngineKindCount> kEngineExhaustKinds = {{
    {0, 0.5f, 0.0f},
    {1, 1.0f, 0.8f},
    {2, 1.0f, 0.2f},
    {3, 0.8f, 1.0f},
}};

const EngineExhaustKind& EngineExhaustKindRow(std::int32_t kind) {
    const bool known = kind >= 0 && kind < kVehicleEngineKindCount;
    return kEngineExhaustKinds[static_cast<std::size_t>(known ? kind : 0)];
}
