#pragma once
// The base of the off-map support the battle holds: artillery batteries and
// aircraft. The battle owns them in its lists, deletes them through this base
// and tells each one when a unit leaves play, so that a mission aimed at or
// called by it can follow the unit's successor or end.
#include <cstdint>

#include "battle/IdRegistry.h"

class Building;
class Unit;
struct TargetRef;
struct Vector3;

class SupportAsset : public SupportAssetIdEntry {
public:
    // A new asset under the next support id.
    SupportAsset() : SupportAssetIdEntry(this) {}
    ~SupportAsset() override = default;

    // A team or squad left play.
    virtual void OnUnitRemoved(Unit* unit);
    // A building collapsed: a mission aimed into it follows the rubble.
    virtual void OnBuildingCollapsed(Building* building);
    // The per-step support update: a battery's fire mission; nothing for
    // an aircraft.
    virtual void Update();
    // Whether its fire mission is firing now (mission phases 3, 4 and 6).
    virtual bool IsFiring() const { return false; }
    // The unit that directs its running mission (while none runs, the one
    // that made its pending request), or null.
    virtual Unit* Spotter() const { return nullptr; }
    // The target of its running mission (of the pending request while none
    // runs), or null.
    virtual const TargetRef* MissionTarget() const { return nullptr; }
    // The point its mission aims at goes to out; false without one.
    virtual bool AimPoint(Vector3& out) const;

    std::int32_t side = 0;
    // The reinforcement group it arrives with (0: there from the start).
    std::int32_t reinforcementGroup = 0;
};
