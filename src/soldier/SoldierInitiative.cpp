// What an unengaged soldier does of his own accord: he goes to tend a
// casualty near him, faces him and tends him, or takes up his team's
// crew-served weapon that stands abandoned near him.
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::int32_t kTendAction = 42;
constexpr std::int32_t kKneeling = 1;
constexpr std::int32_t kTurnAction = 11;
constexpr std::int32_t kFollowUpTurnToPatient = 6;
constexpr std::int32_t kFollowUpTend = 7;
constexpr std::int32_t kNoFollowUp = 0;
constexpr std::int32_t kNoCrewPosition = 99;
constexpr std::int32_t kHolderPosition = 0;
// He tends a patient within 2 m whom he faces within 20 degrees.
constexpr float kTendReachSquared = 4.0f;
constexpr float kFacingTolerance = 0.3490658f;
// No initiative until this long after his last shot.
constexpr std::uint32_t kAfterShotMs = 8000;
// His role's care weight scaled to the chance of a check.
constexpr float kCareScale = 0.1f;
constexpr float kCareChanceFactor = 3.0f;
// Team suppression (/ 100) up to which he goes at all, and up to which he
// goes to a casualty who is not urgent.
constexpr float kMostCareSuppression = 0.06f;
constexpr float kQuietSuppression = 0.02f;
// The chance that he goes to a casualty of another commanding unit.
constexpr float kOtherUnitChance = 0.3f;
// Nearer than this he turns to the casualty; else he walks to 1 m short.
constexpr float kFaceDistance = 1.7f;
constexpr float kPatientStandOff = 1.0f;
// The abandoned crew weapon: taken up within 2 m, walked to within 12 m,
// to 1.5 m short of it.
constexpr float kCrewWeaponReachSquared = 144.0f;
constexpr float kPickUpReachSquared = 4.0f;
constexpr float kCrewWeaponStandOff = 1.5f;

// The point short of the goal by the stand-off on the line from the start.
Vector3 PointShortOf(const Vector3& from, const Vector3& goal, float standOff) {
    const Vector3 d = goal - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= standOff || length == 0.0f) return from;
    const float f = (length - standOff) / length;
    return Vector3(from.x + d.x * f, from.y + d.y * f, from.z + d.z * f);
}

}  // namespace

float Soldier::CareChance(std::int32_t role, float suppression, bool urgent) {
    const float h = kCareScale * GetSoldierRole(role).careWeight;
    if (!(suppression < kMostCareSuppression)) return 0.0f;
    if (urgent) return kCareChanceFactor * h;
    return suppression <= kQuietSuppression ? h : 0.0f;
}

void Soldier::StartTending() { SetAction(kTendAction, kKneeling); }

void Soldier::TurnToPatient() {
    Soldier* patient = chosenCasualty;
    if (patient == nullptr || !patient->active || (patient->position - position).LengthSquared() > kTendReachSquared) {
        chosenCasualty = nullptr;
        return;
    }
    float a = GroundBearing(position, patient->position) - Heading(true);
    WrapAnglePi(a);
    if (std::fabs(a) < kFacingTolerance) {
        StartTending();
        return;
    }
    CommandTurn(a);
    SetAction(kTurnAction, kKeepPosture, kFollowUpTend);
}

bool Soldier::IdleInitiative() {
    chosenCasualty = nullptr;
    if (vehicle != nullptr) return false;
    if (GameTimeNow() < lastShotTime + kAfterShotMs) return false;
    // Casualty care.
    if (crewPosition == kNoCrewPosition || (crewPosition != kHolderPosition && CheckCrewRole())) {
        const float u = RandomUniform();
        const float h = kCareScale * GetSoldierRole(Role()).careWeight;
        Unit* unit = CommandingUnit();
        if (u < kCareChanceFactor * h) {
            const float s = team != nullptr ? team->GetSuppression() / 100.0f : 0.0f;
            if (s < kMostCareSuppression && gBattle != nullptr) {
                bool urgent = false;
                Soldier* c = gBattle->FindCasualtyNear(side, unit, position, urgent);
                bool go = c != nullptr;
                if (go && c->CommandingUnit() != unit) go = RandomUniform() < kOtherUnitChance;
                if (go && u < CareChance(Role(), s, urgent)) {
                    chosenCasualty = c;
                    const float d = (c->position - position).Length();
                    if (d < kFaceDistance) {
                        TurnToPatient();
                    } else {
                        Vector3 goal = PointShortOf(position, c->position, kPatientStandOff);
                        if (IsInBuilding(true)) {
                            goal.z = c->position.z;
                        } else if (gBattleMap != nullptr) {
                            gBattleMap->PlaceOnGround(goal);
                        }
                        WalkToPoint(goal, kFollowUpTurnToPatient);
                    }
                    return true;
                }
            }
        }
    }
    // His team's crew-served weapon, abandoned near him.
    WeaponMount* mount = team != nullptr ? team->crewedMount : nullptr;
    if (mount != nullptr && mount->GetWeapon().holder == nullptr && mount->IsAlive() && mount->deployed &&
        (mount->position - position).LengthSquared() <= kCrewWeaponReachSquared) {
        team->setUpWeaponWhenIdle = true;
        if ((mount->position - position).LengthSquared() <= kPickUpReachSquared) {
            DropSecondary();
            PickUpWeapon(mount->GetWeapon());
        } else {
            const float u = RandomUniform();
            if (static_cast<std::int32_t>(std::trunc(2.0f * u)) == 0) {
                WalkToPoint(PointShortOf(position, mount->position, kCrewWeaponStandOff), kNoFollowUp);
            }
        }
    }
    return false;
}
