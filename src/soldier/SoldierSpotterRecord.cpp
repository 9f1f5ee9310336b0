// What a soldier hands his team's spotting pass: his record, made from his
// action, his motion, his weapon's view and sight and his experience.
#include "battle/Battle.h"
#include "battle/SpotterRecord.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/SoldierActions.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"

namespace {

// Half of a view arc in degrees, in radians (pi / 360), and an offset in
// degrees in radians.
constexpr float kHalfArcPerDegree = 0.00872665f;
constexpr float kRadiansPerDegree = 0.017453292f;
// The experience row's column of the spotting factor.
constexpr std::int32_t kSpottingColumn = 3;
// The columns of the optics factor's weather corrections, in the order the
// sight conditions name them (the program's reading of columns 24 to 26):
// cold, cold for heat-seeing sights, heat.
constexpr std::int32_t kColdColumn = 24;
constexpr std::int32_t kHeatSightColdColumn = 25;
constexpr std::int32_t kHeatColumn = 26;

}  // namespace

void Soldier::MakeSpotterRecord(SpotterRecord& record) const {
    record = SpotterRecord{};
    if (IsSoldierAction(state)) {
        const SoldierActionRow& row = kSoldierActions[state];
        record.actionFlagA = row.atRest != 0;
        record.actionFlagB = row.ducking != 0;
    }
    record.moving = vehicle != nullptr ? vehicle->IsMoving(true) : IsMoving();
    record.movementMode = moveMode;
    record.side = side;
    record.heading = Heading(true);
    record.position = position;
    record.heightClass = heightClass;
    record.target = fireTarget.target;
    const ViewDevice& view = ViewDeviceAt(WeaponAnimationSet(false));
    record.halfViewAngle = view.arcWidth * kHalfArcPerDegree;
    record.viewOffset = view.arcOffset * kRadiansPerDegree;
    record.experienceFactor = ExperienceValue(experience, kSpottingColumn);
    SightConditions conditions;
    if (gBattle != nullptr) conditions.daylight = gBattle->DaylightLevel();
    const std::int32_t temperature = gMissionParameters.temperature;
    if (temperature >= 0 && temperature < kTemperatureCount) {
        conditions.temperatureF = static_cast<float>(kTemperatureRows[temperature].fahrenheit);
    }
    conditions.coldFactor = ExperienceValue(experience, kColdColumn);
    conditions.heatSightColdFactor = ExperienceValue(experience, kHeatSightColdColumn);
    conditions.heatFactor = ExperienceValue(experience, kHeatColumn);
    record.acuity = SightType::Factor(view.sightType, experience, false, conditions);
    record.acuityWhenSeen = SightType::Factor(view.sightType, experience, true, conditions);
    record.visionDevice = SightTypeAt(view.sightType).nightVisionLevel;
    record.vehicle = vehicle;
    record.speaker = const_cast<Soldier*>(this);
}
