/*
 * Derives the values that the type rows leave out and writes them into the rows in place. Two
 * flags make each start-up preparation run once; PrepareVehicleTypeRows does not look at them and
 * changes the rows it is given on every call. The reset clears both flags and undoes the changes,
 * so that the preparations can run again.
 */
#include "vehicle/TypeTables.h"

#include <cmath>

#include "combat/ArmourKinds.h"
#include "combat/Ballistics.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/VehicleTypes.h"

namespace {

bool gAmmoPrepared = false;
bool gVehiclesPrepared = false;

constexpr std::int32_t kAddedHatchKind = 2;
constexpr std::int32_t kSoftPlateHardness = 250;

// A kind-2 hatch for the position in the first free slot: its index, or
// 255 with every slot taken.
std::int32_t AddHatchFor(VehicleType& type, const VehiclePositionRef& ref) {
    for (std::int32_t i = 0; i < kMaxVehicleHatches; ++i) {
        VehicleHatchDef& hatch = type.hatches[i];
        // Kind 0 marks a free slot; writing the added kind into it is what takes it, so the next
        // call moves on to a later one.
        if (hatch.kind != 0) continue;
        hatch = VehicleHatchDef{kAddedHatchKind, ref.role, ref.number, 9, 11, 0, 0};
        return i;
    }
    return kNoVehicleHatch;
}

void PrepareHatches(VehicleType& type) {
    for (VehiclePositionDef& position : type.positions) {
        if (position.ref.role == 0) break;
        if (position.exitHatch == kNoVehicleHatch && position.via.role == 0) {
            position.exitHatch = AddHatchFor(type, position.ref);
        }
        // The field goes in as a flag and comes out as a hatch index, with 255 for none. A second
        // pass would read that 255 as a set flag and add a hatch. A position that needs both
        // hatches gets two: with slots 0 and 1 taken, its exit is 2 and its own hatch 3.
        if (position.ownHatch != 0) {
            const std::int32_t added = AddHatchFor(type, position.ref);
            if (added != kNoVehicleHatch) position.ownHatch = added;
        } else {
            position.ownHatch = kNoVehicleHatch;
        }
    }
}

void PreparePlates(VehicleType& type) {
    const std::int32_t equipment = type.equipmentClass & 0xff;
    for (VehicleArmourDef& plate : type.plates) {
        if (plate.part.kind == 0) break;
        // A plate that already has a hardness is left here, so it also keeps its armour kind.
        if (plate.hardness > 0 || !(plate.thickness > 0.0f)) continue;
        if (ArmourMaterialOf(plate.armourKind).penetrationFactor > 1.0f) {
            plate.hardness = kSoftPlateHardness;
            continue;
        }
        plate.hardness = DefaultPlateHardness(equipment, plate.thickness, plate.quality);
        const auto t = static_cast<std::int32_t>(plate.thickness + 0.5f);
        // In class 4 a plate of kind 7 and 29.6 mm counts as 30 mm: it gets hardness 309 and
        // becomes kind 8.
        if (equipment >= 3 && equipment <= 5 && t >= 30 && t <= 50 && plate.armourKind == 7) plate.armourKind = 8;
    }
}

}  // namespace

void PrecomputeAmmoBallistics() {
    if (gAmmoPrepared) return;
    std::array<AmmoType, kAmmoTypeCount>& rows = AmmoTypesForPreparation();
    for (std::size_t row = 1; row < rows.size(); ++row) {
        AmmoType& round = rows[row];
        round.ballisticCoefficient = SectionalDragFactor(round.DragDiameter(), round.projectileMass, round.dragClass);
    }
    gAmmoPrepared = true;
}

std::int32_t DefaultPlateHardness(std::int32_t equipmentClass, float thickness, std::int32_t quality) {
    const auto t = static_cast<std::int32_t>(thickness + 0.5f);
    switch (equipmentClass > 8 ? 0 : equipmentClass) {
        case 1: return t <= 30 ? 342 : t <= 80 ? 262 : t <= 120 ? 255 : 241;
        case 2: return t <= 60 ? 430 : t <= 80 ? 340 : 300;
        case 3: return t <= 15 ? 415 : t <= 30 ? 330 : t <= 50 ? 320 : t <= 80 ? 285 : 266;
        case 4: return t <= 15 ? 415 : t <= 50 ? 309 : t <= 80 ? 285 : 266;
        case 5: return t <= 15 ? 415 : t <= 30 ? 309 : t <= 50 ? 278 : t <= 80 ? 266 : 220;
        case 6: return t <= 15 ? 415 : t <= 30 ? 309 : t <= 50 ? 278 : t <= 80 ? 252 : 220;
        case 7:
        case 8: {
            if (t <= 15) return 320;
            if (t >= 120) return 220;
            const double x = t;
            // The cubic joins the two fixed ends closely: 16 mm gives 317, 50 mm gives 253 and 119
            // mm gives 220, with the fraction cut off.
            return static_cast<std::int32_t>(((-9.0354e-05 * x + 0.030232) * x - 3.5496) * x + 366.75);
        }
        default: {
            const std::int32_t h = t < 20 ? 320 : t < 30 ? 310 : t < 43 ? 280 : t < 57 ? 260 : t < 128 ? 240 : 220;
            // At 25 mm the hardness is 310, or 279 with a quality other than 0.
            return quality != 0 ? static_cast<std::int32_t>(0.9 * h) : h;
        }
    }
}

void PrepareVehicleTypeRows(std::span<VehicleType> rows) {
    for (std::size_t row = 1; row < rows.size(); ++row) {
        VehicleType& type = rows[row];
        if (type.hullHeight == 0.0f) type.hullHeight = 0.9f * type.height;
        // This has to follow the hull height: with both at 0 and a height of 2.0 m, each becomes
        // 1.8 m, while the other order would leave the aim height at 0.
        if (type.aimHeight == 0.0f) type.aimHeight = type.hullHeight;
        PrepareHatches(type);
        PreparePlates(type);
    }
}

void PrepareVehicleTypes() {
    if (gVehiclesPrepared) return;
    PrepareVehicleTypeRows(VehicleTypesForPreparation());
    gVehiclesPrepared = true;
}

bool AmmoTypesPrepared() { return gAmmoPrepared; }
bool VehicleTypesPrepared() { return gVehiclesPrepared; }

void ResetTypeTablePreparation() {
    for (AmmoType& round : AmmoTypesForPreparation()) round.ballisticCoefficient = 0.0f;
    gAmmoPrepared = false;
    gVehiclesPrepared = false;
    // Restoring the rows removes the added hatches and turns own-hatch indexes back into flags;
    // with the flag cleared alone, the next preparation would work on rows already prepared.
    VehicleTypesForPreparation() = CompiledVehicleTypes();
}
