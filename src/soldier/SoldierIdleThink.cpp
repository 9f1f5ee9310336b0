// An idle soldier's thought on his think timer: his place at the crew-served
// weapon, the ammunition carrier's post by his gunner, cowering and ducking,
// the target he takes (his team's target or the hostiles it sees weighed by
// his fire decision, a handed or guessed map location, a spot from which a
// target out of his line of fire can be seen), the turn to his unit's order
// facing, the weapon check and the position check.
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

// The world mode in which counted grenade throws and idle position checks are allowed.
constexpr std::int32_t kWorldRunning = 2;
constexpr std::int32_t kBattleStage = 0;
constexpr std::int32_t kNoCrewPosition = 99;
constexpr std::int32_t kTurnAction = 11;
constexpr std::int32_t kDuckAction = 3;
constexpr std::int32_t kCowerAction = 4;
constexpr std::int32_t kProne = 2;
// Outside the battle stage an idle man thinks on about one step in twenty.
constexpr float kOffStageThinkChance = 20.0f;
// After his own fire his thinking waits this long from his last shot.
constexpr std::uint32_t kFireFlagPauseMs = 45000;
// The ammunition carrier's post: his gunner's muzzle spot, within 0.05 m
// across the ground and 1 degree of its direction.
constexpr std::int32_t kCarrierSpot = 2;
constexpr float kCarrierReachSquared = 0.0025f;
constexpr float kCarrierFacing = 0.0174532924f;
// A last target is looked for this long after his last shot, give or take
// up to 10 s.
constexpr std::uint32_t kLastTargetWindowMs = 30000;
// One more than twice the half spread, so that truncation can reach both ends: 0 to 20000, less
// 10000, gives -10000 to 10000 ms.
constexpr std::int32_t kLastTargetSpread = 20001;
constexpr std::int32_t kLastTargetHalfSpread = 10000;
// Spots tried for a line of fire to a target he cannot hit from here.
constexpr std::int32_t kFiringSpotTries = 10;

// False as well when there is no battle, so callers need no null test of their own.
bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kWorldRunning; }

// Relies on the numbering of FireOrder's types: whatever lies between the two bounds, both
// included, counts as a target order.
bool IsTargetOrderKind(std::int32_t type) {
    return type >= FireOrder::kTargetUnit && type <= FireOrder::kCoverArc;
}

}  // namespace

// Runs the thought as a chain in which an earlier step that claims the man ends it: pending order,
// crew role, carrier's post, pause after fire, then cowering or a target, and last facing and
// checks. The target is cleared before the first return, so a call that stops early leaves no
// target from the thought before.
void Soldier::IdleThink() {
    fireTarget.target.kind = TargetRef::kNone;
    if (team == nullptr) return;
    if (!thinkTimer.IsDue()) {
        if (gBattle == nullptr || gBattle->PhaseStage() == kBattleStage) return;
        // The product is truncated, so only draws below 0.05 pass: 0.04 gives 0.8, hence 0, and he
        // thinks; 0.06 gives 1.2, hence 1, and he does not.
        if (static_cast<std::int32_t>(RandomUniform() * kOffStageThinkChance) != 0) return;
    }
    // Restarted before any of the steps below can return, so each way out has the next thought
    // already timed.
    StartThinkTimer(true);
    if (StartPendingOrder()) return;
    bool lightWeapon = false;
    // The light weapon answer is kept for the fire decision in AcquireTarget; a refusal ends the
    // thought with him marked ready.
    if (!CheckCrewRole(&lightWeapon)) {
        readyFlag = true;
        return;
    }
    // A wounded man loses about half his thoughts. The timer is already running again, so a lost
    // one is not retried at once.
    if (woundLevel != 0 && RandomUniform() < 0.5f) return;
    if (KeepCarrierPost()) return;
    if (fireFlag) {
        // With the last shot at 100000 ms he thinks no further until 145000 ms; then the flag is
        // dropped and the same thought goes on.
        if (TimeIsBefore(GameTimeNow(), lastShotTime + kFireFlagPauseMs)) return;
        fireFlag = false;
    }
    Weapon* primary = weapons[0];
    if (primary != nullptr && primary->IsDeployed() && team->IsMoving()) return;
    if (primary != nullptr && primary->IsTeamWeapon() && team->CountAmmunitionFor(*primary) > 0) {
        team->AssignFollower(this);
    }

    // A cowering man skips the target search. Hide keeps its starting value of true and nothing
    // has moved him, so the branch below is certain to be taken with the cower action.
    const bool cower = RollCower();
    bool hide = true;
    bool randomCower = true;
    bool moved = false;
    if (cower) {
        fireTarget.target.kind = TargetRef::kNone;
    } else {
        hide = team->IsHiding(true, &randomCower);
        moved = AcquireTarget(lightWeapon, hide);
    }
    const bool noTarget = fireTarget.target.kind == TargetRef::kNone;
    // A man who found a target or was just sent walking must not duck, since the new action would
    // replace the one AcquireTarget began. The facing turn below is held back for the same reason.
    if (hide && noTarget && !moved) {
        StartCowerTimer(randomCower);
        SetAction(cower ? kCowerAction : kDuckAction, kProne);
        return;
    }
    if (noTarget && !moved && FaceOrderDirection()) return;
    if (weaponCheckTimer.IsDue()) {
        weaponCheckTimer.Restart(false);
        ChooseWeapon();
    }
    Unit* commander = CommandingUnit();
    // The timer is restarted only when all the conditions hold, so a check that falls due while he
    // is busy or his commander moves stays due for a later thought.
    if (positionCheckTimer.IsDue() && state == kIdleAction && !IsOccupied() &&
        (commander == nullptr || !commander->IsMoving()) && WorldRuns()) {
        positionCheckTimer.Restart(false);
        CheckIdlePosition();
    }
}

// Returns true only when it has ordered a walk or a turn, which ends the thought. False means that
// he follows nobody, that the tie was just cut, or that he already stands right and may think on.
bool Soldier::KeepCarrierPost() {
    Soldier* gunner = followedSoldier;
    if (gunner == nullptr) return false;
    Weapon* weapon = gunner->AnyWeapon();
    // The tie lasts while the gunner is fit, in the same team and has a team weapon that can still
    // fire, from its own rounds or from what the team carries.
    const bool kept = !gunner->casualty && weapon != nullptr && weapon->IsTeamWeapon() && gunner->team == team &&
                      (weapon->rounds > 0 || (team != nullptr && team->CountAmmunitionFor(*weapon) > 0));
    if (!kept) {
        followedSoldier = nullptr;
        motionCommandRebuild = true;
        return false;
    }
    // Starts from his own position, so a spot that CrewPosition leaves unchanged has distance zero
    // and causes no walk.
    Vector3 muzzle = position;
    float direction = 0.0f;
    weapon->CrewPosition(kCarrierSpot, muzzle, direction, CachedLocation(), false);
    // Squared metres are compared, which saves a root: 0.04 m off gives 0.0016 and he stays, 0.06
    // m gives 0.0036 and he walks.
    if (HorizontalDistanceSquared(muzzle, position) > kCarrierReachSquared) {
        WalkToPoint(muzzle, 0);
        return true;
    }
    float turn = direction - Heading(true);
    // Without the wrap, a direction of 3.1 and a heading of -3.1 would ask for a turn of 6.2 rad
    // instead of about -0.08.
    WrapAnglePi(turn);
    if (std::fabs(turn) > kCarrierFacing) {
        CommandTurn(turn);
        SetAction(kTurnAction);
        return true;
    }
    return false;
}

// Gives two answers: out receives the team's target as it applies to this man, while the result is
// non-null only for a unit, vehicle or crew weapon. The result points at out itself, so it is
// valid only as long as the caller's object.
const TargetRef* Soldier::TeamTarget(TargetRef& out) const {
    out = team != nullptr ? team->target : TargetRef{};
    if (out.kind == TargetRef::kUnit || out.kind == TargetRef::kVehicle || out.kind == TargetRef::kCrewWeapon) {
        return &out;
    }
    // An order he has no means to carry out, grenades or ammunition being gone, becomes fire at
    // will for him; the team's own target is unchanged.
    if ((out.kind == TargetRef::kCountedFire && specialGrenades.empty()) ||
        (out.kind == TargetRef::kLocationInSight && !HasAmmoForWeapons())) {
        out.kind = TargetRef::kFireAtWill;
    }
    return nullptr;
}

// Turns a point into an area target by chance: a concealment of 0.6 gives 0.5 * 0.6 + 0.1 = 0.4,
// and open ground still gives 0.1. The target is written only on success.
bool Soldier::GuessLocationTarget(const Vector3& point, TargetRef& target) {
    if (gBattleMap == nullptr) return false;
    const MapLocation* location = gBattleMap->LocationAt(point);
    if (location == nullptr) return false;
    const float concealment = location->Concealment();
    if (RandomUniform() >= 0.5f * concealment + 0.1f) return false;
    target = TargetRef{};
    target.kind = TargetRef::kLocation;
    target.locationIndex = static_cast<std::int32_t>(location->index);
    target.PickAimSpot(nullptr, nullptr);
    return true;
}

// The result says whether he was set moving, not whether he has a target; the caller reads that
// from fireTarget. Sources are tried in order of worth, and each later one only while engage is
// still false.
bool Soldier::AcquireTarget(bool lightWeapon, bool hide) {
    if (fireTarget.target.kind != TargetRef::kNone) return false;
    TargetRef teamTarget;
    const TargetRef* requested = TeamTarget(teamTarget);
    // Handled apart from the fire decision. The target kind set here is what keeps the caller from
    // making him duck, although false is returned.
    if (teamTarget.kind == TargetRef::kCountedFire) {
        if (!WorldRuns()) return false;
        fireTarget.target = TargetRef{};
        fireTarget.target.kind = TargetRef::kCountedFire;
        fireTarget.ammoType = 0;
        fireTarget.score = 1.0f;
        weaponChoice = FireChoice::kGrenade;
        if (team != nullptr) team->SetHide(false);
        StartGrenadeThrow(true);
        return false;
    }
    if (followedSoldier != nullptr) return false;
    Unit* unit = CommandingUnit();
    std::int32_t kind = teamTarget.kind;
    // Hiding withdraws only the freedom to fire at will. The change is made to a copy, so the
    // tests further down still see the team's real target.
    if (kind == TargetRef::kFireAtWill && (hide || (unit != nullptr && unit->IsHiding(true)))) kind = TargetRef::kNone;

    bool engage = false;
    bool result = false;
    FireChoice choice;
    // Decision 2 means the choice can be taken now, 1 lets him look for another spot to fire from,
    // and 0 opens the guesses at a location.
    const std::int32_t decision = FireDecision(requested, kind, lightWeapon, &choice, 0.0f, 0.0f);
    if (decision == 2) {
        TakeFireChoice(choice);
        engage = true;
    }
    if (!engage && (teamTarget.kind == TargetRef::kLocation || teamTarget.kind == TargetRef::kLocationInSight)) {
        const bool smallArmsOnly = unit != nullptr && unit->fireOrder.flag && IsTargetOrderKind(unit->fireOrder.type);
        engage = TakeAssignedTarget(teamTarget, smallArmsOnly, teamTarget.kind == TargetRef::kLocationInSight);
    }
    // His ordered enemy unit has no member known to his own unit, so he may fire at the location
    // around the order's point instead.
    if (!engage && decision == 0 && teamTarget.kind == TargetRef::kUnit && unit != nullptr &&
        unit->FindKnownMemberOf(teamTarget.unit, nullptr, false, true) == nullptr) {
        Vector3 point;
        TargetRef guess;
        if (unit->GetFireOrderPointFor(teamTarget.unit, point) && GuessLocationTarget(point, guess)) {
            engage = TakeAssignedTarget(guess, true, false);
        }
    }
    if (!engage && decision == 0 && teamTarget.kind != TargetRef::kUnit && teamTarget.kind != TargetRef::kVehicle &&
        lastTargetSoldier != nullptr) {
        const auto j = static_cast<std::int32_t>(RandomUniform() * static_cast<float>(kLastTargetSpread)) -
                       kLastTargetHalfSpread;
        // A negative j wraps when cast, and the unsigned sum wraps back: a shot at 100000 with j =
        // -4000 gives 126000.
        const std::uint32_t until = lastShotTime + kLastTargetWindowMs + static_cast<std::uint32_t>(j);
        if (!TimeIsAfter(GameTimeNow(), until) && unit != nullptr) {
            ContactMemory entry;
            TargetRef guess;
            if (!unit->GetContact(lastTargetSoldier, &entry) && entry.time != 0 &&
                GuessLocationTarget(entry.position, guess)) {
                engage = TakeAssignedTarget(guess, true, false);
            }
        }
    }
    // A man with a crew position or a deployed second weapon stays where he is.
    if (!engage && decision == 1 && crewPosition == kNoCrewPosition &&
        (weapons[1] == nullptr || !weapons[1]->IsDeployed())) {
        result = WalkToFiringSpot(choice, teamTarget.kind == TargetRef::kLocation);
    }
    if (engage) {
        if (team != nullptr) team->SetHide(false);
        if (unit != nullptr) unit->SetHide(false);
        // Inside a building he first moves to fire from the side that faces
        // his target.
        result = ChooseBuildingSpot(true, nullptr);
        if (!result) StartFireAction(true);
    }
    return result;
}

// Tests up to ten spots in his current location and walks to the first with a clear line to the
// aim point. If none has one he stays put.
bool Soldier::WalkToFiringSpot(const FireChoice& choice, bool areaTarget) {
    if (team == nullptr || gBattle == nullptr || gBattleMap == nullptr) return false;
    LineOfSight* sight = gBattle->Sight();
    if (sight == nullptr) return false;
    const std::int32_t eye = HeightClass();
    Vector3 aim = position;
    const std::int32_t aimClass = choice.target.GetAimPoint(aim, false, true, true, &position, eye);
    const MapLocation* aimLocation = gBattleMap->LocationAt(aim);
    for (std::int32_t attempt = 0; attempt < kFiringSpotTries; ++attempt) {
        const MapLocation* here = CachedLocation();
        if (here == nullptr) return false;
        // Reset on each try, so a rejected spot never serves as the next one's starting value.
        Vector3 spot = position;
        team->ComputeSpotPosition(this, static_cast<std::int32_t>(here->index), false, spot);
        if (sight->TestPoints(spot, eye, nullptr, aim, aimClass, aimLocation, areaTarget, 0, nullptr)) {
            WalkToPoint(spot, 0);
            return true;
        }
    }
    return false;
}
