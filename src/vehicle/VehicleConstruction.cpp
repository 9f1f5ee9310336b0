// Making a vehicle: from a force node's spawn parameters for a battle, or
// (the parts alone) for a vehicle read from a saved battle; and taking it
// apart again.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "model/RigidMesh.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "unit/VehicleNodeState.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The body sway: stiffness, and damping from 2.9 (30 t and heavier) to 3.3
// (4 t and lighter).
constexpr float kSwayStiffness = 29.0f;
constexpr float kSwayDampingHeavy = 2.9f;
constexpr float kSwayDampingLight = 0.4f;
// A bounding sphere holds the first level's model with this margin.
constexpr float kBoundsMargin = 1.1f;

// The conditions a scenario may set a vehicle in.
constexpr std::int32_t kBurningWreck = 0;
constexpr std::int32_t kWreck = 1;
constexpr std::int32_t kImmobilised = 2;
constexpr float kWreckHatchChance = 0.6f;
constexpr float kBurningWreckHatchChance = 0.35f;

}  // namespace

Vehicle::Vehicle(FromRecord)
    : ScheduledJob(kRouteJobPriority), ForceElement(kVehicle), Combatant(kVehicleKind), VehicleIdEntry() {}

Vehicle::Vehicle(std::int32_t typeRow, std::int32_t crewTeamType, std::int32_t crewTeamVariant,
                 std::int32_t condition, bool commandVehicle, const UnitSpawnParams& spawn,
                 VehicleNodeState* nodeState, bool keepEngine)
    : ScheduledJob(kRouteJobPriority), ForceElement(kVehicle), Combatant(kVehicleKind), VehicleIdEntry() {
    identity = spawn.soldiers.identity;
    levelA = spawn.soldiers.combatantLevel & 7;
    value = 1;
    customName = spawn.customName;
    RestartTimer();
    commandFlag = commandVehicle;
    initialCondition = condition;
    cosmeticSeed = RandomSeedValue();
    secondSeed = RandomSeedValue();
    if (!IsBuildableVehicleRow(typeRow)) typeRow = 1;
    type = &kVehicleTypes[static_cast<std::size_t>(typeRow)];
    LoadInitialAmmo(spawn.soldiers.supply, nodeState);
    BuildParts(typeRow, true, spawn.soldiers.equipmentQuality);
    ChooseCosmeticParts();
    RegisterNext(this);
    SizeFromModel();
    CreateCargoWeapons(nodeState, spawn.soldiers.equipmentQuality);
    if (nodeState != nullptr) nodeState->vehicleId = Id() == -1 ? 0 : Id();

    if (condition == kBurningWreck) {
        SetOnFire();
        KnockOut(kBurningWreckHatchChance);
    } else if (condition == kWreck) {
        KnockOut(kWreckHatchChance);
    } else if (condition == kImmobilised) {
        speedFactor = 0.0f;
        const std::int32_t engine = type->FindComponentDef(kEngineComponentCode, 0, false);
        if (engine >= 0 && static_cast<std::size_t>(engine) < components.size()) {
            components[static_cast<std::size_t>(engine)].damage = 1.0f;
        }
    }

    UnitSpawnParams crewParams = spawn;
    crewParams.customName.clear();
    if (crewTeamType != 0) {
        if (condition == kBurningWreck || condition == kWreck) {
            crewTeam = new Team(crewTeamType, crewTeamVariant, 0.0f, crewParams);
        } else {
            if (nodeState != nullptr && nodeState->holdsState) {
                if (!keepEngine) speedFactor = nodeState->speedFactor;
                for (std::size_t i = 0; i < components.size() && i < nodeState->componentDamage.size(); ++i) {
                    const VehicleComponentDef& def = type->components[i];
                    if (keepEngine && def.ref.code == kEngineComponentCode) continue;
                    // A campaign file's damage is held to 0..1 (nonsense reads as none).
                    const float d = nodeState->componentDamage[i];
                    components[i].damage = d > 0.0f ? std::min(d, 1.0f) : 0.0f;
                }
            }
            crewTeam = new Team(crewTeamType, crewTeamVariant, 1.0f, crewParams);
            AssignCrew(crewTeam, true);
        }
    }
    ClearPosedFlags();
    value = GetAmmoTotal();
    initialAmmoTotal = value;
    if (gBattle != nullptr) gBattle->AddVehicle(this);
}

Vehicle::~Vehicle() {
    // The fires go out, last first (each takes its sprite with it); the
    // models go with their level records, the timers leave the timer list
    // and the id the registry with the members and bases.
    PutOutFires();
    lodModels.clear();
    posedFlags.clear();
}

bool Vehicle::BuildParts(std::int32_t typeRow, bool createWeapons, std::int32_t equipmentQuality) {
    if (typeRow < 0 || typeRow >= kVehicleTypeCount) typeRow = 1;
    const VehicleType& row = kVehicleTypes[static_cast<std::size_t>(typeRow)];
    if (!row.IsBuildable()) return false;
    type = &row;

    // The row's figures.
    weight = row.weightTonnes;
    height = row.height;
    crewCasualtyFactor = row.crewCasualtyFactor;
    mobilityDamageFactor = MobilityClassRow(row.mobilityClass).damageFactor;
    armoured = row.IsArmoured();
    const float hullHeight = row.hullHeight > 0.0f ? row.hullHeight : 0.9f * row.height;
    hullHalfSize = Vector3(row.hullLength * 0.5f, row.width * 0.5f, hullHeight * 0.5f);
    sightLevel = ExposureClassOfHeight(hullHeight);
    dedicatedCrew = row.dedicatedCrew != 0;
    idleLoopSound = row.idleSound;
    movingLoopSound = row.movingSound;
    emplacement = row.IsEmplacement();

    slatArmour = false;
    reactiveArmour = false;
    fixedCharges = false;
    levelOfDetail = 0;
    throttle = 0.0f;
    smoothedThrottle = 0.0f;
    suspensionTravel = 0.0f;
    pitch = kUnposedAngle;
    roll = kUnposedAngle;
    threatTimer.StartRandomPhase(kThreatPeriodMs);
    // Light vehicles sway more freely: w is 1 at 4 t and below, 0 from 30 t.
    const float w = std::clamp((weight - 30.0f) / -26.0f, 0.0f, 1.0f);
    bodySway.Init(kSwayStiffness, kSwayDampingLight * w + kSwayDampingHeavy);

    LoadModels();
    BuildMounts();
    // The hatch and exhaust points ask which mount carries a node: the map
    // without hatch leaves serves them, and is made whole at the end.
    MapAllNodesToMounts();
    BuildPositions();
    BuildComponents(createWeapons, equipmentQuality);
    BuildHatches();
    BuildExhausts();
    MapAllNodesToMounts();
    SizeFromModel();
    return true;
}

void Vehicle::MapAllNodesToMounts() {
    for (std::size_t level = 0; level < lodModels.size(); ++level) {
        VehicleModelState& model = lodModels[level];
        model.nodeMounts.clear();
        if (model.root != nullptr) MapNodesToMounts(model.root.get(), 0, 0, static_cast<std::int32_t>(level));
    }
}

void Vehicle::ClearPosedFlags() { std::fill(posedFlags.begin(), posedFlags.end(), 0); }

void Vehicle::SizeFromModel() {
    const ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    const RigidMesh* mesh = root != nullptr ? root->CurrentMesh() : nullptr;
    if (mesh != nullptr && modelFound_) {
        const Sphere& sphere = mesh->nodeBounds.sphere;
        boundsOffset = sphere.centre;
        bounds.radius = sphere.radius * kBoundsMargin;
    } else {
        // No model file: the sphere around the hull's box.
        boundsOffset = Vector3(0.0f, 0.0f, 0.0f);
        bounds.radius = hullHalfSize.Length() * kBoundsMargin;
    }
    UpdateBounds();
}
