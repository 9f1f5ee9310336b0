#pragma once
// A soldier whose figure answers as the test says: his current clip, turn
// and jump complete on demand (clipDone, turnDone, jumpDone), the clip that
// starts reports the remaining ms given; the calls of behaviour that later
// code brings are counted, and a few answer what the test sets.
#include <cstdint>

#include "soldier/Soldier.h"

class SoldierFigureDouble : public Soldier {
public:
    bool clipDone = false;
    bool turnDone = false;
    bool jumpDone = false;
    std::int32_t clipElapsed = 0;
    std::int32_t clipRemaining = 600;

    std::int32_t idleUpdates = 0;
    std::int32_t fireWeaponCalls = 0;
    std::int32_t grenadesTaken = 0;
    std::int32_t grenadesThrown = 0;
    bool aimingHolds = false;
    Soldier* reloadPartner = nullptr;
    // The crew-position record of his crew position: none unless set.
    bool hasCrewRecord = false;
    bool crewLoader = false;
    float crewSideOffset = 0.0f;
    std::int32_t crewPosture = 2;

    bool ClipDone(std::int32_t* elapsed, std::int32_t* remaining) override {
        if (elapsed != nullptr) *elapsed = clipElapsed;
        if (remaining != nullptr) *remaining = clipDone ? 0 : clipRemaining;
        return clipDone;
    }
    bool TurnDone() override { return turnDone; }
    bool JumpDone() override { return jumpDone; }
    void UpdateIdle() override { ++idleUpdates; }
    bool FireWeapon(std::uint8_t* /*finished*/, std::int32_t* /*rounds*/, std::int32_t* /*ammoType*/) override {
        ++fireWeaponCalls;
        return false;
    }
    void TakeGrenadeInHand(bool /*special*/) override { ++grenadesTaken; }
    void ThrowGrenade() override { ++grenadesThrown; }
    bool UpdateAiming() override { return aimingHolds; }
    Soldier* FindReloadPartner() override { return reloadPartner; }
    std::int32_t TeamCrewPosture() override { return crewPosture; }
    bool CrewPositionRecord(bool* loader, float* sideOffset) override {
        if (!hasCrewRecord) return false;
        *loader = crewLoader;
        *sideOffset = crewSideOffset;
        return true;
    }
};
