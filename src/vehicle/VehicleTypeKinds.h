#pragma once
// The small tables that the vehicle type rows name by index:
// - kVehicleComponentKinds (78 rows by component code; row 0 empty): what a
//   component of each code is, its class, the indicator the vehicle panel
//   shows for it, how hard a hit on it tells, and an index whose table the
//   class decides (class 1 a gun row, 2 a launcher row, 5 a discharger row,
//   6 a sight row, 7 a fire-control level, 8 a level, 14 a capacity).
// - kVehicleComponentClasses (16 rows by class): what a vehicle creates for
//   a component of the class when it is built, how its readiness is judged
//   and the weapon group it fires in.
// - kMountPartKinds (5 rows by part kind): the model part name of the
//   hull, turret, mount and weapon parts, and which of them are bodies that
//   carry plates and crews.
// - kVehiclePositionKinds (11 rows by a position's kind): the exposure
//   values of a position at exposure 2, 1 and 0, while the crews ride
//   exposed and while they are buttoned up.
// - kVehicleEquipmentClasses (9 rows by a type's equipment class): whether
//   the class's weapons are stabilised.
// - kVehicleMobilityClasses (10 rows by a type's mobility class): tracked
//   or wheeled (blend 0 a tracked hull), the movement class the route
//   searches take (2 tracked, 1 wheeled), how much a hit on the running
//   gear costs, and whether ground pressure bogs it down.
// - kVehicleModes (4 rows by load state): the flags that gate orders,
//   boarding, driving, crew tasks and unloading in each load state.
#include <array>
#include <cstdint>

// Component classes named by the code that reads them.
namespace VehicleComponentClass {
constexpr std::int32_t kGun = 1;
constexpr std::int32_t kLauncher = 2;
constexpr std::int32_t kDischarger = 5;
constexpr std::int32_t kSight = 6;
constexpr std::int32_t kFireControl = 7;
constexpr std::int32_t kNightVision = 9;
constexpr std::int32_t kShotReaction = 10;
constexpr std::int32_t kActiveProtection = 11;
constexpr std::int32_t kIedJammer = 13;
constexpr std::int32_t kAutomotive = 15;
}  // namespace VehicleComponentClass
// The engine's code: its damage limits the speed.
inline constexpr std::int32_t kEngineComponentCode = 75;

struct VehicleComponentKind {
    std::int32_t code = 0;
    // Row of kVehicleComponentClasses (0: the code names nothing).
    std::int32_t componentClass = 0;
    // The vehicle panel's indicator (0 none).
    std::int32_t displayKind = 0;
    float hitFactor = 0.0f;
    bool nonWeapon = false;
    // Its table depends on the class (see above).
    std::int32_t index = 0;
};
inline constexpr std::int32_t kVehicleComponentKindCount = 78;
extern const std::array<VehicleComponentKind, kVehicleComponentKindCount> kVehicleComponentKinds;
// The code's row; row 0 (no class) for a code outside the table.
const VehicleComponentKind& ComponentKindRow(std::int32_t code);

struct VehicleComponentClassRow {
    std::int32_t id = 0;
    // 0 nothing, 1 discharger charges from the carried charges, 2 charges
    // from a fixed table, 3 a gun item, 4 a launcher item, 5 nothing further.
    std::int32_t creationKind = 0;
    std::int32_t readinessKind = 0;
    std::int32_t weaponGroup = 0;
};
inline constexpr std::int32_t kVehicleComponentClassCount = 16;
extern const std::array<VehicleComponentClassRow, kVehicleComponentClassCount> kVehicleComponentClasses;

// Part kinds of a part code.
namespace MountPartKind {
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kHull = 1;
constexpr std::int32_t kTurret = 2;
constexpr std::int32_t kMount = 3;
constexpr std::int32_t kWeapon = 4;
}  // namespace MountPartKind

struct MountPartKindRow {
    std::int32_t kind = 0;
    // Carries plates and crew and turns the figures on it; the model nodes
    // below it belong to it.
    bool body = false;
    bool hull = false;
    const char* name = "";
};
inline constexpr std::int32_t kMountPartKindCount = 5;
extern const std::array<MountPartKindRow, kMountPartKindCount> kMountPartKinds;

struct VehiclePositionKind {
    std::int32_t id = 0;
    // By exposure 2, 1, 0 (in that order): while the crews ride exposed,
    // and while they are buttoned up.
    float exposed[3] = {};
    float buttonedUp[3] = {};
};
inline constexpr std::int32_t kVehiclePositionKindCount = 11;
extern const std::array<VehiclePositionKind, kVehiclePositionKindCount> kVehiclePositionKinds;

struct VehicleEquipmentClass {
    std::int32_t id = 0;
    bool stabilised = false;
};
inline constexpr std::int32_t kVehicleEquipmentClassCount = 9;
extern const std::array<VehicleEquipmentClass, kVehicleEquipmentClassCount> kVehicleEquipmentClasses;

struct VehicleMobilityClass {
    std::int32_t id = 0;
    float blend = 0.0f;
    std::int32_t movementClass = 0;
    float damageFactor = 0.0f;
    bool groundPressure = false;
};
inline constexpr std::int32_t kVehicleMobilityClassRows = 10;
extern const std::array<VehicleMobilityClass, kVehicleMobilityClassRows> kVehicleMobilityClasses;
// The row; row 0 for a class outside the table.
const VehicleMobilityClass& MobilityClassRow(std::int32_t mobilityClass);

// The flag bytes of a load state, by byte.
namespace VehicleModeFlag {
constexpr std::int32_t kTakesOrders = 0;
constexpr std::int32_t kHullStays = 1;
constexpr std::int32_t kTasksSuspended = 2;
constexpr std::int32_t kMayBoard = 3;
constexpr std::int32_t kPassengersStay = 4;
constexpr std::int32_t kOccupantsClimbOut = 5;
constexpr std::int32_t kAwaitsLoading = 6;
constexpr std::int32_t kAwaitsUnloading = 7;
constexpr std::int32_t kAwaitsUnloaded = 8;
constexpr std::int32_t kReactsToThreats = 9;
}  // namespace VehicleModeFlag

struct VehicleMode {
    std::uint8_t flags[12] = {};
    // The load state that follows once the awaited step is done.
    std::int32_t nextState = 0;
    std::int32_t spare = 0;
};
inline constexpr std::int32_t kVehicleModeCount = 4;
extern const std::array<VehicleMode, kVehicleModeCount> kVehicleModes;
