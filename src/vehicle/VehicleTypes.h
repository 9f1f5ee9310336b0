#pragma once
// The vehicle types: rows 1 to 29 of kVehicleTypes (row 0 stands for no
// type). Scenarios, saved battles and force trees name a type by its stored
// id, unrelated to the row; the look-ups below turn one into the other.
//
// A row holds the type's names, sizes, weight, automotive constants and
// sounds, and its definition lists: the rotating parts of its model
// (mounts), its crew and passenger positions, its hatches, its components,
// its armour plates, its ammunition loads and carried weapons. Each list
// ends at its first record whose key field is 0 (or at its last slot). A
// vehicle keeps one run-time record per definition, in definition order.
//
// The rows are program data compiled in (vehicle/VehicleTypeRows.cpp),
// prepared once at start-up (PrepareVehicleTypes, vehicle/TypeTables.h:
// hull and aim heights, the hatches positions need, plate hardness) and
// read-only afterwards. Every row keeps its summary (ids, model, the figures
// that tell the types apart and its definition counts as compiled); the
// rows whose definitions are filled in are the buildable ones
// (VehicleType::IsBuildable); the others wait for their data and are
// refused wherever a vehicle would be made of them.
//
// The records are the program's own forms of the stored layout: each field
// notes its byte offset in the stored row or record (never written: records
// of vehicles name their type by stored id).
#include <array>
#include <cstdint>
#include <string>

constexpr int kVehicleTypeCount = 30;
constexpr int kMaxVehicleMounts = 12;
constexpr int kMaxVehiclePositions = 28;
constexpr int kMaxVehicleHatches = 20;
constexpr int kMaxVehicleComponents = 20;
constexpr int kMaxVehiclePlates = 29;
constexpr int kMaxVehicleLoadEntries = 7;
constexpr int kMaxVehicleCargoWeapons = 2;
constexpr int kMaxSteeringWheels = 4;
// The hatch index that names no hatch.
constexpr std::int32_t kNoVehicleHatch = 255;

// The ranges of the columns whose tables join with the code that reads them:
// the mobility classes and engine kinds of the driving, the add-on
// protection kinds, plate qualities and armour layouts of the armour, and
// the facing and zone codes of a plate.
constexpr std::int32_t kVehicleMobilityClassCount = 10;
constexpr std::int32_t kVehicleEngineKindCount = 4;
constexpr std::int32_t kVehicleEraKindCount = 4;
constexpr std::int32_t kPlateQualityCount = 6;
constexpr std::int32_t kArmourLayoutCount = 28;
constexpr std::int32_t kPlateFacingCount = 9;
constexpr std::int32_t kPlateZoneCount = 6;

// A part code: a part kind of kMountPartKinds (1 hull, 2 turret, 3 mount,
// 4 weapon; 0 none) and the part's number among those of its kind.
struct VehiclePartCode {
    std::int32_t kind = 0;
    std::int32_t number = 0;
    bool operator==(const VehiclePartCode&) const = default;
};

// A position reference: the soldier role (row of kSoldierRoles; 0 none) and
// the number among the positions of that role.
struct VehiclePositionRef {
    std::int32_t role = 0;
    std::int32_t number = 0;
    bool operator==(const VehiclePositionRef&) const = default;
};

// A component reference: code (0 none) and number.
struct VehicleComponentRef {
    std::int32_t code = 0;
    std::int32_t number = 0;
    bool operator==(const VehicleComponentRef&) const = default;
};

// A rotating part of the model (50 bytes stored; record 0 is the hull).
// Angles in degrees as stored; a half width of 180 or more is unlimited,
// below 0 fixes the angle at the centre.
struct VehicleMountDef {
    VehiclePartCode part;    // 0, 1
    VehiclePartCode parent;  // 2, 3: the part it turns on (none for the hull)
    std::int32_t hitLocation = 0;  // 4: row of the armour layouts
    float yawCentre = 0.0f;        // 6: also the yaw it starts with
    float yawHalfWidth = -1.0f;    // 10
    float restYaw = 0.0f;          // 14: the model part's own yaw
    float yawRate = 0.0f;          // 18: degrees per second
    float pitchCentre = 0.0f;      // 22
    float pitchHalfWidth = -1.0f;  // 26
    float restPitch = 0.0f;        // 30
    float pitchRate = 0.0f;        // 34
    VehiclePositionRef operatorPosition;  // 38, 42: who works it (role 0: none)
    std::int32_t mountClass = 0;          // 44 (0, 2 or 3)
    VehiclePartCode sightMount;           // 48, 49: the sight that goes with it
};

// What a position offers at one exposure (0 inside, 1 partly, 2 exposed).
struct VehicleExposureDef {
    // Rows of kViewDevices: the device, and the one used instead while a
    // night-vision component is ready.
    std::int32_t viewDevice = 0;
    std::int32_t nightViewDevice = 0;
    std::int32_t pose = 0;
    // The changing-exposure poses (the second only at exposure 1).
    std::int32_t changePoses[2] = {0, 0};
    // The occupant may fire his own weapon.
    bool mayFire = false;
    // A crew task needing this exposure is dropped while the vehicle moves
    // (exposures 2 and 1).
    bool droppedWhileMoving = false;
};

// A crew or passenger position (98 bytes stored).
struct VehiclePositionDef {
    VehiclePositionRef ref;  // 0, 4: the list ends at role 0
    VehiclePartCode mount;   // 6, 7: hull or turret it rides on
    std::int32_t kind = 0;   // 8: row of kVehiclePositionKinds
    float portHeading = 0.0f;         // 10: degrees, relative to the vehicle
    float fireArcHalfWidth = -1.0f;   // 14: 0 or below: no firing his weapon
    std::int32_t exitHatch = kNoVehicleHatch;  // 22: the hatch he leaves by
    std::int32_t exitTimeMs = 0;               // 24
    VehiclePositionRef via;                    // 26, 30: the position he passes on his way out
    std::int32_t viaTimeMs = 0;                // 32
    // 34: the hatch he stands in when exposed; compiled as a flag (non-zero:
    // he has one) that start-up turns into an index or 255.
    std::int32_t ownHatch = 0;
    // By exposure: 76 (exposure 0), 54 (exposure 1), 36 (exposure 2).
    VehicleExposureDef exposures[3];
    VehiclePartCode secondMount;  // 94, 95: a second mount he works
    bool open = false;            // 96: any unit's soldier may take it
};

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

// A crew slot of a component: who serves it (slot 0 operates it, slot 1
// loads it) at which exposure (3: any).
struct VehicleCrewSlot {
    VehiclePositionRef position;  // 0, 4
    std::int32_t exposure = 3;    // 6
    std::int32_t extra = 0;       // 10 (0, 24 or 25)
};

// A component that can be damaged (76 bytes stored).
struct VehicleComponentDef {
    VehicleComponentRef ref;  // 0, 1: the list ends at code 0
    VehiclePartCode part;     // 3, 4: the part it sits on
    std::int32_t hitValues[3] = {0, 0, 0};  // 5: exposure, facing code, spare
    float hitValue = 0.0f;                  // 8: the hit weight
    float armourFactor = 0.0f;              // 12: 0 in every row
    VehicleComponentRef dependsOn[3];       // 16
    VehicleComponentRef linked[3];          // 22: among them a weapon's sight
    VehicleCrewSlot crew[3];                // 28, 42, 56
    float reloadFactor = 0.0f;              // 70: 0 means 1
    bool taskClassZero = false;             // 74
    bool sharedWeapon = false;              // 75

    // 0 inside; 1 and 2 outside (2: out of reach of a round that got in).
    std::int32_t Exposure() const { return hitValues[0]; }
    // The facing code (VehicleArmour.h) of the side it sits on.
    std::int32_t Facing() const { return hitValues[1]; }
    // Its share of the hits on its part.
    float HitWeight() const { return hitValue; }
};

// An armour plate (26 bytes stored).
struct VehicleArmourDef {
    VehiclePartCode part;       // 0, 1: the list ends at part kind 0
    std::int32_t facing = 0;    // 2: 0 any, 1 front ... 8 bottom
    std::int32_t zone = 0;      // 3: 0 any
    std::int32_t armourKind = 0;  // 4: row of kArmourKinds
    float thickness = 0.0f;       // 8: mm
    float slope = 0.0f;           // 12: degrees of the normal above the horizontal
    std::int32_t quality = 0;     // 16: row of the plate qualities
    float spacedThickness = 0.0f; // 18: mm of a second, spaced layer
    std::int32_t hardness = 0;    // 22: 0 as compiled, filled at start-up
};

// One entry of a load list (8 bytes): the list ends at ammunition row 0.
struct VehicleLoadEntry {
    std::int32_t ammoRow = 0;  // row of kAmmoTypes
    std::int32_t rounds = 0;
};

// Weapons carried as cargo (8 bytes): the list ends at type row or count 0.
struct VehicleCargoWeaponDef {
    std::int32_t weaponClass = 0;  // 0 gun, 1 launcher, 2 mortar
    std::int32_t row = 0;          // of kGunTypes, kLauncherTypes or kMortarTypes
    std::int32_t count = 0;
};

// The kinds of CountPositionDefs.
namespace PositionCount {
constexpr std::int32_t kAll = 0;
constexpr std::int32_t kOpenToCrew = 1;
constexpr std::int32_t kCrewOnly = 2;
constexpr std::int32_t kOpenToPassengers = 3;
constexpr std::int32_t kPassengerOnly = 4;
}  // namespace PositionCount

struct VehicleType {
    std::int32_t index = 0;     // 0: the row's own position in the table
    std::int32_t storedId = 0;  // 2
    // Lines of the string-table key "name" (0: none but the designation).
    std::int32_t designationText = 0;  // 8
    std::int32_t variantText = 0;      // 12
    std::int32_t qualifierText = 0;    // 16: shown in parentheses
    std::int32_t classText = 0;        // 20
    std::int32_t shortClassText = 0;   // 24
    std::int32_t equipmentClass = 0;   // 28: row of kVehicleEquipmentClasses
    float weightTonnes = 0.0f;         // 30
    float lengthMetres = 0.0f;         // 34: overall
    float hullLength = 0.0f;           // 38
    float width = 0.0f;                // 42
    float height = 0.0f;               // 46: overall
    float hullHeight = 0.0f;           // 50: 0 compiled means 0.9 x height
    float aimHeight = 0.0f;            // 54: 0 compiled means the hull height
    std::int32_t routeSizeClass = 0;   // 58
    std::int32_t iconSymbol = 0;       // 62
    std::int32_t targetClass = 0;      // 66: row of kWeaponRatings' target classes
    // 70: the hatch class: 0 closed, otherwise a unit taking command
    // opens its crews' hatches; 2 also keeps them open under fire.
    std::uint8_t hatchesOpenDefault = 0;
    bool threatFlag = false;           // 71: read by target choice and threat reaction
    std::int32_t dedicatedCrew = 0;    // 72: 1 it comes with its own crew team
    float crewCasualtyFactor = 1.0f;   // 74
    std::int32_t ammoStowageClass = 0; // 78: 0, 1 or 2
    float borneCharge = 0.0f;          // 84: kg; 0 in every row
    bool glazed = false;               // 92
    std::int32_t mobilityClass = 0;    // 93
    float groundPressure = 0.0f;       // 94
    float topSpeed = 0.0f;             // 98: m/s; 0 or less for an emplacement
    float enginePower = 0.0f;          // 102: hp
    std::int32_t engineKind = 0;       // 106
    float turningRadius = 0.0f;        // 108: m
    float fullTurnSpeed = 0.0f;        // 112: m/s
    float lowSpeedTurnFactor = 0.0f;   // 116
    std::int32_t idleSound = 0;        // 120: rows of the engine sound sets
    std::int32_t movingSound = 0;      // 124
    std::int32_t engineDestroyedCue = 0;  // 128
    VehicleMountDef mounts[kMaxVehicleMounts];            // 132
    VehiclePositionDef positions[kMaxVehiclePositions];   // 732
    VehicleHatchDef hatches[kMaxVehicleHatches];          // 3476
    VehicleComponentDef components[kMaxVehicleComponents];  // 3836
    VehicleArmourDef plates[kMaxVehiclePlates];           // 5356
    std::int32_t eraKind = 0;             // 6110: add-on protection kind
    float partsLeftOffChance = 0.0f;      // 6112: "mudguard" and "skirt" parts
    std::int32_t protectionRatings[16] = {};  // 6116: four groups of four
    VehicleLoadEntry readyLoad[kMaxVehicleLoadEntries];   // 6132
    VehicleLoadEntry stowedLoad[kMaxVehicleLoadEntries];  // 6188
    std::int32_t chargeRow = 0;           // 6244: row of kExplosiveTypes
    std::int32_t chargeCount = 0;         // 6248: 0 or below none
    VehicleLoadEntry cargoLoad[kMaxVehicleLoadEntries];   // 6250
    VehicleCargoWeaponDef cargoWeapons[kMaxVehicleCargoWeapons];  // 6306
    const char* modelName = "";           // 6322: base name of the model files
    std::int32_t steeringWheelCount = 0;  // 6344: at most 4 read
    std::int32_t steeringWheels[kMaxSteeringWheels] = {};  // 6345
    // The summary as compiled: the definition counts and the first plate's
    // part kind (1 armoured, 3 open, 0 soft-skinned).
    std::int32_t mountCount = 0;
    std::int32_t positionCount = 0;
    std::int32_t hatchCount = 0;
    std::int32_t componentCount = 0;
    std::int32_t plateCount = 0;
    std::int32_t firstPlatePart = 0;

    // Its definitions are filled in: its first mount is the hull. Only such
    // a row may be built into a vehicle.
    bool IsBuildable() const { return mounts[0].part.kind == 1; }
    // An emplacement never moves (top speed 0 or less).
    bool IsEmplacement() const { return topSpeed <= 0.0f; }
    // The hatch class (byte 70).
    std::int32_t HatchClass() const { return hatchesOpenDefault; }
    // Its first plate covers the hull.
    bool IsArmoured() const { return plates[0].part.kind == 1; }

    // The lengths of the definition lists (each up to its end record).
    std::int32_t MountDefCount() const;
    std::int32_t PositionDefCount() const;
    std::int32_t HatchDefCount() const;
    std::int32_t ComponentDefCount() const;
    std::int32_t PlateDefCount() const;

    // The index of the first position of that role and number; 0 when none
    // has it (0 is also the first position's index: test the reference's
    // role for 0 first).
    std::int32_t FindPositionDef(const VehiclePositionRef& ref) const;
    // The index of the first component of that code and number; when none
    // has it, 0 with zeroWhenMissing, else -1.
    std::int32_t FindComponentDef(std::int32_t code, std::int32_t number, bool zeroWhenMissing) const;
    // The index of the first mount of that part code; 0 (the hull) when none.
    std::int32_t FindMountDef(const VehiclePartCode& part) const;
    // Positions by kind (PositionCount): all, open to crew (no dedicated
    // crew, an open position or a crew role), open to passengers (no
    // dedicated crew, an open position or a role that is not a crew role),
    // crew only (all less open to passengers), passengers only (all less
    // open to crew).
    std::int32_t CountPositionDefs(std::int32_t kind) const;
};

// The program's table: the compiled rows until start-up prepares them.
extern const std::array<VehicleType, kVehicleTypeCount>& kVehicleTypes;
// The rows as compiled (what tests prepare copies of).
const std::array<VehicleType, kVehicleTypeCount>& CompiledVehicleTypes();
// The table for the start-up preparation alone (vehicle/TypeTables.cpp).
std::array<VehicleType, kVehicleTypeCount>& VehicleTypesForPreparation();

// The row, or null for a row outside the table.
const VehicleType* VehicleTypeAt(std::int32_t row);
// The row is inside the table and buildable.
bool IsBuildableVehicleRow(std::int32_t row);

// The first row whose stored id is `storedId`, scanning rows 0 to 29 (id 0
// finds row 0); row 1 when no row has it.
std::int32_t FindVehicleTypeRow(std::int32_t storedId);
// The stored id of a row; 0 for a row outside the table.
std::int32_t VehicleTypeStoredId(std::int32_t row);
// The row's position counts (VehicleType::CountPositionDefs); 0 for a row
// outside the table.
std::int32_t CountPositionDefs(std::int32_t row, std::int32_t kind);

// ---- part names ----
// Appends number + 1 when the number is above 0, then the letter "a" +
// letterIndex when that is above 0: part 0 has no suffix, part 1 ends in
// "2", the second leaf of a hatch in "b".
void AppendPartSuffix(std::string& text, std::int32_t number, std::int32_t letterIndex);
// The model part name of a part code: its kind's name and suffix ("hull",
// "turret", "mount2"); empty for a kind outside the table.
std::string PartNameOfCode(const VehiclePartCode& part);
// The part name of the type's mount of that index (empty past its mounts).
std::string MountPartName(const VehicleType& type, std::int32_t mount);

// ---- arcs ----
// Clamps the yaw (radians, first wrapped into [0, 2 pi)) into the arc of the
// centre and half width (degrees; a half width below 0 counts as 0, one of
// 180 or more is unlimited). An arc crossing 0 sends a yaw outside it to
// the nearer end. True when the yaw changed.
bool ClampYawToArc(float centreDegrees, float halfWidthDegrees, float& yaw);
// The same for a pitch, wrapped into [-pi, pi); the bounds are ordered.
bool ClampPitchToArc(float centreDegrees, float halfWidthDegrees, float& pitch);

// ---- display names ----
// The texts are lines of the environment's string table ("name" and
// "headquarters"; a missing line is three blanks, no environment none).
// Appends the designation's "name" line, unless shortName the variant's,
// and a qualifier in parentheses.
void AppendVehicleTypeName(std::string& text, bool shortName, std::int32_t row);
// What FormatVehicleName needs besides the row.
struct VehicleNameParts {
    std::int32_t style = 0;  // 0 to 5
    std::int32_t unitNumber = 0;
    bool headquarters = false;
    std::string customName;  // empty: none
    bool shortName = false;
    // How the unit number is written (AppendUnitNumber): in letters, and
    // the formation's nation and service branch.
    bool letters = false;
    std::int32_t nation = 0;
    std::int32_t serviceBranch = 0;
};
// A vehicle's display name. Styles 0 and 1 begin with the type name (0 with
// a blank after it); styles 2 to 5 with line 0 of "headquarters" for a
// headquarters, else the unit number when it is above 0 and there is no
// custom name, then the custom name. Unless the style is 1 or a custom name
// was written, the class text follows (the short one with shortName), when
// the type has one. Style 5 ends with the type name in parentheses, or the
// type name alone when nothing was written before it.
void FormatVehicleName(std::int32_t row, std::string& text, const VehicleNameParts& parts);
