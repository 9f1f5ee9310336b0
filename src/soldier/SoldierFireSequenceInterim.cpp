// The fire sequences a soldier's fire start hands on to, as far as they
// stand until the fire sequences and the mortar loop join (their names are
// in soldier/Soldier.h): aimed fire aims, turns toward the aim point or
// starts the aiming wait; the mortar sequence sends him idle.
#include "battle/TargetRef.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "vehicle/Weapon.h"

void Soldier::StartAimedFire(bool redraw) {
    // His bursts come from burst planning before the aim; a queue handed to
    // him already (the fire start's tests hand one) is kept until those
    // tests plan their own.
    if (burstQueue.empty()) PlanBursts();
    Vector3 p;
    AimWeapon(true, redraw, &p);
    if (TurnToAimPoint()) return;
    RememberShot(p);
    StartAiming(true);
}

void Soldier::StartIndirectFire(bool /*redraw*/) {
    ClearFireTarget();
    SetAction(kIdleAction);
}
