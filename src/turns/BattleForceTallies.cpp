// The battle's side of the force state tallies and the result: what the
// tallies measure is copied from the soldiers, units, vehicles and the map
// into a ForceTallies, which answers; the result of the ended battle goes to
// the joiner from a network host.
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/LocationTree.h"
#include "map/WallSegment.h"
#include "soldier/Soldier.h"
#include "turns/BattleResult.h"
#include "turns/ForceTallies.h"
#include "turns/MissionParameters.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

// Soldiers removed from the field or still waiting are included, so the tallies measure the whole
// force and not just those now in play.
void Battle::CollectAllSoldiers(std::vector<Soldier*>& list) const {
    list.clear();
    for (Soldier* soldier : lists.soldiers) list.push_back(soldier);
    for (Soldier* soldier : lists.removedSoldiers) list.push_back(soldier);
    for (OrderTaker* waiting : lists.waitingSoldiers) {
        // The waiting list holds order takers of more than one kind; the cast passes over those
        // that are not soldiers.
        if (Soldier* soldier = dynamic_cast<Soldier*>(waiting)) list.push_back(soldier);
    }
}

// The order is part of the contract: vehicles in play come first and waiting ones after, because
// GatherForceTallies tells them apart by index.
void Battle::CollectAllVehicles(std::vector<Vehicle*>& list) const {
    list.clear();
    for (Vehicle* vehicle : lists.vehicles) list.push_back(vehicle);
    for (Vehicle* vehicle : lists.waitingVehicles) list.push_back(vehicle);
}

namespace {

// Appends to the damage lists without clearing them, so the caller must hand over an empty
// TallyDamage.
void GatherMapDamage(const BattleMap& map, const std::vector<Building*>& buildings, TallyDamage& damage) {
    for (const WallSegment* wall : map.walls) damage.walls.push_back({wall->position, wall->DamageFraction()});
    for (Tree* tree : map.trees) {
        const LocationTree* view = BattleMap::ViewTree(tree);
        // A tree without a view has neither base nor fall progress to read and is left out.
        if (view == nullptr) continue;
        // A tree's damage is how far it has fallen.
        damage.trees.push_back({Vector3(view->BaseX(), view->BaseY(), 0.0f), view->FallProgress()});
    }
    // Craters are keyed by map cell, with the depth as the value; the key is split into its two
    // coordinates here.
    for (const auto& [cell, depth] : map.craters) damage.craters.push_back({cell.first, cell.second, depth});
    for (const Building* building : buildings) {
        if (building == nullptr) continue;
        damage.buildings.push_back({building->position,
                                    building->storeyCount,
                                    {building->corners[0], building->corners[1], building->corners[2]},
                                    building->damage,
                                    building->strength});
    }
}

}  // namespace

// Takes a full snapshot and replaces whatever the tallies held before, so the same object can be
// filled again. The values are copies: later changes to a soldier, vehicle or the map do not show
// until the next gathering.
void Battle::GatherForceTallies(ForceTallies& tallies) const {
    std::vector<Soldier*> soldiers;
    CollectAllSoldiers(soldiers);
    tallies.soldiers.clear();
    tallies.soldiers.reserve(soldiers.size());
    for (const Soldier* soldier : soldiers) {
        TallySoldier s;
        s.side = soldier->side;
        // Either sign is enough: the casualty flag or a casualty time that is already set.
        s.casualty = soldier->casualty || soldier->casualtyTime != 0;
        s.woundLevel = soldier->woundLevel;
        s.routed = soldier->routed;
        s.hidden = soldier->hideMark != 0;
        s.active = soldier->active;
        s.objectiveTag = soldier->objectiveTag;
        s.spottedLevel = soldier->spottedLevel;
        // Only level 2 on the vehicle he rides in counts as spotted; a man on foot gets false.
        s.carrierSpotted = soldier->vehicle != nullptr && soldier->vehicle->spottedLevel == 2;
        s.position = soldier->position;
        s.initialAmmo = soldier->initialAmmoTotal;
        s.ammo = soldier->GetAmmoTotal();
        // Without a commanding unit hasUnit and the three unit values keep the defaults of
        // TallySoldier, so hasUnit should be read before them.
        if (const Unit* unit = soldier->CommandingUnit()) {
            s.hasUnit = true;
            s.exertion = unit->exertion;
            s.moraleState = unit->GetMoraleState();
            s.suppression = unit->suppression;
        }
        tallies.soldiers.push_back(s);
    }
    std::vector<Vehicle*> vehicles;
    CollectAllVehicles(vehicles);
    tallies.vehicles.clear();
    tallies.vehicles.reserve(vehicles.size());
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const Vehicle* vehicle = vehicles[i];
        TallyVehicle v;
        v.side = vehicle->identity.side;
        v.status = vehicle->status;
        v.initialCondition = vehicle->initialCondition;
        v.mobilityStatus = vehicle->MobilityStatus();
        v.targetClass = vehicle->targetClass;
        v.symbolClass = vehicle->unitSymbolClass;
        v.objectiveTag = vehicle->objectiveTag;
        v.spottedLevel = vehicle->spottedLevel;
        v.initialAmmo = vehicle->initialAmmoTotal;
        v.ammo = vehicle->GetAmmoTotal();
        // With 5 vehicles in play and 2 waiting, indices 5 and 6 are marked as waiting. This holds
        // only while CollectAllVehicles lists those in play first.
        v.waiting = i >= lists.vehicles.Size();
        tallies.vehicles.push_back(v);
    }
    // The reset comes before the map test, so a battle without a map reports no damage at all,
    // that of buildings included, rather than figures from an earlier gathering.
    tallies.damage = TallyDamage{};
    if (map != nullptr) GatherMapDamage(*map, lists.buildings, tallies.damage);
}

// Each query gathers afresh and keeps nothing, so the answer fits the battle as it stands at the
// call. The price is a walk over all soldiers, vehicles and map damage every time; a caller that
// needs several answers for one moment can gather once and ask the ForceTallies itself.
std::int32_t Battle::TerrainObjectiveState(std::int32_t side, std::int32_t index, std::int32_t surrender) const {
    ForceTallies tallies(gMissionParameters);
    GatherForceTallies(tallies);
    return tallies.TerrainObjectiveState(side, index, surrender);
}

// The factor is an output passed straight through to the tallies, beside the returned state.
std::int32_t Battle::UnitObjectiveState(std::int32_t side, std::int32_t index, std::int32_t surrender,
                                        float& factor) const {
    ForceTallies tallies(gMissionParameters);
    GatherForceTallies(tallies);
    return tallies.UnitObjectiveState(side, index, surrender, factor);
}

float Battle::SideMeasure1(std::int32_t side, std::int32_t surrender, bool surrenderWeights) const {
    ForceTallies tallies(gMissionParameters);
    GatherForceTallies(tallies);
    return tallies.SideMeasure1(side, surrender, surrenderWeights);
}

float Battle::SideMeasure2(std::int32_t side, std::int32_t surrender) const {
    ForceTallies tallies(gMissionParameters);
    GatherForceTallies(tallies);
    return tallies.SideMeasure2(side, surrender);
}

float Battle::SideMeasure3(std::int32_t side, std::int32_t surrender) const {
    ForceTallies tallies(gMissionParameters);
    GatherForceTallies(tallies);
    return tallies.SideMeasure3(side, surrender);
}

// The array belongs to the caller and must have room for both sides.
void Battle::TallyCasualties(CasualtyTally tallies[2]) const {
    ForceTallies gathered(gMissionParameters);
    GatherForceTallies(gathered);
    gathered.TallyCasualties(tallies);
}

// Fills results for both sides and returns the level. On a network host that has a sender, each
// call also sends the outcome, so calling it twice sends two messages.
std::int32_t Battle::ComputeBattleResult(BattleResult results[2]) {
    ForceTallies tallies(gMissionParameters);
    GatherForceTallies(tallies);
    // The leading colons pick the free function; without them the name would find this member
    // instead. The end requests of both sides go into the reckoning along with the tallies.
    const std::int32_t level = ::ComputeBattleResult(tallies, gMissionParameters, endRequests, results);
    BattleHost* host = GetBattleHost();
    // A missing host or sender only skips the message; the results and level still reach the
    // caller.
    if (host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && host->IsNetworkHost() &&
        sender_ != nullptr) {
        BattleResultMessage message;
        message.level = level;
        // The end requests travel with the results, so the message carries the same requests the
        // level was worked out from.
        message.endRequests[0] = endRequests[0];
        message.endRequests[1] = endRequests[1];
        message.results[0] = results[0];
        message.results[1] = results[1];
        SendBattleResultMessage(*sender_, message);
    }
    return level;
}
