/*
 * Turns plain lists of soldiers, vehicles and map damage into objective states, side ratios and
 * casualty counts. The lists, the mission and the surrender code decide the results; the casualty
 * count alone also draws random numbers. Two kinds of terrain objective rest on the damage value
 * of their area, while unit objectives and the loss measure weigh targets through the class table.
 * Fill the lists before asking for a result, because nothing is kept between calls.
 */
#include "turns/ForceTallies.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "turns/MissionParameters.h"
#include "unit/MoraleStates.h"

// Rows are found by position, not by their first column, so row n must describe class n. Class 3,
// for example, weighs 4 in the result and 3 in the surrender test.
const TargetClassValues kTargetClassValues[kTargetClassCount] = {
    {0, 1, 1, 0.0f, 0},  {1, 0, 0, 0.0f, 0},  {2, 2, 2, 0.0f, 0},  {3, 4, 3, 0.0f, 0},   {4, 6, 4, 0.0f, 0},
    {5, 8, 5, 0.0f, 0},  {6, 10, 6, 0.0f, 0}, {7, 12, 7, 0.0f, 0}, {8, 15, 8, 0.0f, 0}, {9, 1, 1, 0.0f, 0},
};

std::int32_t TargetClassWeight(std::int32_t targetClass, bool surrenderWeights) {
    if (targetClass < 0 || targetClass >= kTargetClassCount) return 0;
    const TargetClassValues& row = kTargetClassValues[targetClass];
    return surrenderWeights ? row.surrenderWeight : row.resultWeight;
}

namespace {

// The 8 m map cell of a point.
std::pair<std::int32_t, std::int32_t> CellOf(const Vector3& point) {
    // The cast drops the fraction: x = 17.5 gives 2.1875 and so cell 2.
    return {static_cast<std::int32_t>(point.x / 8.0f), static_cast<std::int32_t>(point.y / 8.0f)};
}

bool InArea(const IntPairSet& area, const Vector3& point) { return area.count(CellOf(point)) != 0; }

float Distance2D(const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Any value but 0 gives 0, so callers check the range of side first.
std::int32_t OtherSide(std::int32_t side) { return side == 0 ? 1 : 0; }

}  // namespace

// A weighted mean of damage: a tree weighs 3, a wall 7, a cell's craters 20 and a building 250
// times its size. An area of two cells holding just one wall at damage 0.5 gives 3.5 / (7 + 40),
// about 0.07. The cells' share stays in the denominator even without craters, so large areas
// dilute the damage of what stands in them.
float ForceTallies::AreaDamage(const IntPairSet& area) const {
    double w = 0.0, t = 0.0, g = 0.0, b = 0.0;
    double nw = 0.0, nt = 0.0, nb = 0.0;
    for (const TallyDamage::Wall& wall : damage.walls) {
        if (!InArea(area, wall.position)) continue;
        w += wall.damage;
        nw += 1.0;
    }
    for (const TallyDamage::Tree& tree : damage.trees) {
        if (!InArea(area, tree.position)) continue;
        t += tree.damage;
        nt += 1.0;
    }
    for (const TallyDamage::Crater& crater : damage.craters) {
        // Whole metres to 8 m cells, rounding toward minus infinity for the
        // (impossible on the map) negative ones so they fall outside.
        const std::pair<std::int32_t, std::int32_t> cell{crater.x >= 0 ? crater.x / 8 : -1,
                                                          crater.y >= 0 ? crater.y / 8 : -1};
        if (area.count(cell) != 0) g += crater.value;
    }
    const double cells = static_cast<double>(area.size());
    // The limit equals the craters' share of the denominator, so that share cannot pass 1. It
    // holds for the area as a whole: in two cells a single crater of 35 counts in full, under the
    // limit of 40.
    g = std::min(g, 20.0 * cells);
    for (const TallyDamage::Building& building : damage.buildings) {
        if (!InArea(area, building.position)) continue;
        const double first = Distance2D(building.corners[0], building.corners[1]) / 8.0;
        const double second = Distance2D(building.corners[1], building.corners[2]) / 8.0;
        // Size grows with the root of storeys times footprint in cells: 2 storeys on 16 m by 32 m
        // give the root of 2 * 2 * 4, which is 4. The lower bound keeps a negative storey count
        // from reaching the root.
        const double product = std::max(0.0, static_cast<double>(building.storeys) * first * second);
        const double size = std::sqrt(product);
        // A building without a positive maximum counts as wholly destroyed, which also avoids
        // dividing by zero.
        const double fraction =
            building.maxDamage > 0.0f ? std::min(static_cast<double>(building.damage) / building.maxDamage, 1.0) : 1.0;
        b += size * fraction;
        nb += size;
    }
    const double denominator = 3.0 * nt + 7.0 * nw + 20.0 * cells + 250.0 * nb;
    // An empty area has no cells and contains no objects, so the denominator is 0 here. The
    // negated test catches a NaN as well.
    if (!(denominator > 0.0)) return 0.0f;
    return static_cast<float>((3.0 * t + 7.0 * w + g + 250.0 * b) / denominator);
}

std::int32_t ForceTallies::TerrainObjectiveState(std::int32_t side, std::int32_t index,
                                                 std::int32_t surrender) const {
    if (side < 0 || side > 1 || index < 0 || index >= MissionParameters::kTerrainObjectives) {
        return kObjectiveNotCounted;
    }
    const TerrainObjective& objective = mission->terrainObjectives[side][index];
    if (objective.area.empty()) return kObjectiveNotCounted;
    const bool own = surrender == side;
    const bool other = surrender == OtherSide(side);
    switch (objective.kind) {
    case 3:  // reach
        // The || binds before the ?:, so either condition achieves the objective. The side's own
        // surrender does not undo an area already reached.
        return objective.reached != 0 || other ? kObjectiveAchieved : kObjectiveFailed;
    case 0: {  // hold
        if (own) return kObjectiveFailed;
        if (other) return kObjectiveAchieved;
        bool occupied = false;
        for (const TallySoldier& soldier : soldiers) {
            // These soldiers neither hold nor contest the area. Vehicles are not consulted at all.
            if (!soldier.active || soldier.casualty || soldier.hidden) continue;
            if (!InArea(objective.area, soldier.position)) continue;
            // One counted enemy inside settles it, whatever the order of the list. Friendly
            // presence can therefore be judged only after the loop has ended.
            if (soldier.side != side) return kObjectiveFailed;
            occupied = true;
        }
        return occupied ? kObjectiveAchieved : kObjectiveFailed;
    }
    case 1:  // spare
    case 2: {  // destroy
        // Surrender settles just one case of each kind: the owner's fails a spare objective, the
        // opponent's achieves a destroy objective. In the other cases the measured damage still
        // decides.
        if (objective.kind == 1 && own) return kObjectiveFailed;
        if (objective.kind == 2 && other) return kObjectiveAchieved;
        const float v = AreaDamage(objective.area);
        // Low damage is good here and bad for kind 2 below: a value of 0.07 gives half for sparing
        // and failure for destroying.
        if (objective.kind == 1) return v < 0.05f ? kObjectiveAchieved : v < 0.15f ? kObjectiveHalf : kObjectiveFailed;
        return v >= 0.75f ? kObjectiveAchieved : v >= 0.5f ? kObjectiveHalf : kObjectiveFailed;
    }
    default:
        return kObjectiveNotCounted;
    }
}

// Measures what has befallen the side's own tagged units, so a high factor is a success for the
// opponent. Kind 2 counts heads that were spotted; the other kinds compare the weight lost with
// the weight tagged.
std::int32_t ForceTallies::UnitObjectiveState(std::int32_t side, std::int32_t index, std::int32_t surrender,
                                              float& factor) const {
    factor = 0.0f;
    if (side < 0 || side > 1 || index < 0 || index >= MissionParameters::kUnitObjectives) {
        return kObjectiveNotCounted;
    }
    const std::int32_t kind = mission->unitObjectives[side][index].kind;
    // Tags start at 1 because 0 marks a soldier or vehicle without an objective.
    const std::int32_t tag = index + 1;
    std::int64_t count = 0;
    std::int64_t achieved = 0;
    for (const TallySoldier& soldier : soldiers) {
        if (soldier.side != side || soldier.objectiveTag != tag) continue;
        if (kind == 2) {
            ++count;
            if (soldier.spottedLevel == 2 || soldier.carrierSpotted) ++achieved;
        } else {
            const std::int32_t weight = TargetClassWeight(0, false);
            count += weight;
            if (soldier.casualty) achieved += weight;
        }
    }
    for (const TallyVehicle& vehicle : vehicles) {
        if (vehicle.side != side || vehicle.objectiveTag != tag) continue;
        if (kind == 2) {
            ++count;
            if (vehicle.spottedLevel == 2) ++achieved;
        } else {
            const std::int32_t weight = TargetClassWeight(vehicle.targetClass, false);
            count += weight;
            if (vehicle.Lost()) achieved += weight;
        }
    }
    // Tested before surrender, so an objective with nothing of weight tagged stays uncounted even
    // then. It also guards the division below.
    if (count <= 0) return kObjectiveNotCounted;
    if (surrender == side) {
        factor = 1.0f;
        return kObjectiveAchieved;
    }
    const double f = static_cast<double>(achieved) / static_cast<double>(count);
    double value = 0.0;
    // The curves make partial success worth less. Losing a class 4 vehicle (6) but not a class 3
    // one (4) gives f = 0.6: about 0.56 and half for kind 0, but 0.36 and failure where f is
    // squared. For kind 2, f stands as it is.
    if (f > 0.0) value = kind == 2 ? f : kind == 0 ? std::pow(f, 1.15) : f * f;
    factor = static_cast<float>(value);
    return value < 0.4 ? kObjectiveFailed : value < 0.8 ? kObjectiveHalf : kObjectiveAchieved;
}

float ForceTallies::SideMeasure1(std::int32_t side, std::int32_t surrender, bool surrenderWeights) const {
    if (surrender == side) return 1.0f;
    std::int64_t total = 0;
    std::int64_t lost = 0;
    const std::int32_t soldierWeight = TargetClassWeight(0, surrenderWeights);
    for (const TallySoldier& soldier : soldiers) {
        if (soldier.side != side) continue;
        total += soldierWeight;
        if (soldier.casualty) lost += soldierWeight;
    }
    for (const TallyVehicle& vehicle : vehicles) {
        if (vehicle.side != side) continue;
        const std::int32_t weight = TargetClassWeight(vehicle.targetClass, surrenderWeights);
        total += weight;
        if (vehicle.Lost()) {
            lost += weight;
        } else if (vehicle.mobilityStatus == 2 && vehicle.initialCondition == 3) {
            // Integer halving: a weight of 15 adds 7 and a weight of 1 adds nothing. The else
            // keeps a lost vehicle from being counted again here.
            lost += weight / 2;  // an intact vehicle that has been immobilised
        }
    }
    if (total < 1) return 0.0f;
    return static_cast<float>(static_cast<double>(lost) / static_cast<double>(total));
}

float ForceTallies::SideMeasure2(std::int32_t side, std::int32_t surrender) const {
    if (surrender == side) return 0.0f;
    std::int64_t n = 0;
    double sum = 0.0;
    for (const TallySoldier& soldier : soldiers) {
        if (soldier.side != side || soldier.casualty || !soldier.hasUnit) continue;
        // The range is checked before the table lookup; a state outside it scores 0 for morale.
        const bool knownMorale = soldier.moraleState >= 0 && soldier.moraleState < kMoraleStateCount;
        const double morale = knownMorale ? MoraleStateAt(soldier.moraleState).scoringFactor : 0.0;
        ++n;
        // The four shares add up to 1. Exertion 1, a morale factor of 0.5, suppression 50 and no
        // wound give 0.24 + 0.2 + 0.1 + 0.1 = 0.64.
        sum += 0.3 * (1.0 - soldier.exertion / 5.0) + 0.4 * morale + 0.2 * (1.0 - soldier.suppression / 100.0) +
               0.1 * (soldier.woundLevel == 0 ? 1.0 : 0.0);
    }
    return n == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(n));
}

float ForceTallies::SideMeasure3(std::int32_t side, std::int32_t surrender) const {
    if (surrender == side) return 0.0f;
    std::int64_t initial = 0;
    std::int64_t left = 0;
    for (const TallySoldier& soldier : soldiers) {
        // Casualties leave both sums, so ammunition lost with them does not lower the ratio. The
        // same holds for vehicles of status 2 or more below.
        if (soldier.side != side || soldier.casualty) continue;
        initial += soldier.initialAmmo;
        left += soldier.ammo;
    }
    for (const TallyVehicle& vehicle : vehicles) {
        if (vehicle.side != side || vehicle.status >= 2) continue;
        initial += vehicle.initialAmmo;
        left += vehicle.ammo;
    }
    return initial == 0 ? 0.0f : static_cast<float>(static_cast<double>(left) / static_cast<double>(initial));
}

void ForceTallies::TallyCasualties(CasualtyTally tallies[2]) const {
    for (const TallySoldier& soldier : soldiers) {
        if (soldier.side < 0 || soldier.side > 1) continue;
        std::int32_t* counts = tallies[soldier.side].counts;
        // The order of the tests matters: a killed man counts as killed even if routed, and a
        // routed man counts as routed even if wounded.
        if (soldier.woundLevel == 3) {
            ++counts[CasualtyTally::kKilled];
        } else if (soldier.routed) {
            ++counts[CasualtyTally::kRouted];
        } else if (soldier.woundLevel != 2) {
            ++counts[CasualtyTally::kOtherSoldiers];
        } else if (soldier.active) {
            // Drawn in this branch alone and in list order, so reordering the soldiers or adding a
            // draw changes which of them die.
            const float u = RandomUniform();
            ++counts[u < 0.25f ? CasualtyTally::kKilled : CasualtyTally::kWounded];
        } else {
            ++counts[CasualtyTally::kWounded];
        }
    }
    for (const TallyVehicle& vehicle : vehicles) {
        if (vehicle.waiting || !vehicle.Lost() || vehicle.side < 0 || vehicle.side > 1) continue;
        if (vehicle.symbolClass < 2 || vehicle.symbolClass > 4) continue;
        // Class 3 lands one counter after kVehiclesClass2, so the three vehicle counters must stay
        // adjacent and in class order.
        ++tallies[vehicle.side].counts[CasualtyTally::kVehiclesClass2 + vehicle.symbolClass - 2];
    }
}
