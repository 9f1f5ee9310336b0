#pragma once
// The base of the off-map support the battle holds: artillery batteries and
// aircraft. The battle owns them in its lists, deletes them through this base
// and tells each one when a unit leaves play, so that a mission aimed at or
// called by it can follow the unit's successor or end.
#include <cstdint>

#include "battle/IdRegistry.h"

class Building;
class Stream;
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

    // The state record the peer and the replay follow (events 81 and 82,
    // the side state): the i16 id (-1 as 0), then ReadState's part.
    void WriteStateMessage(Stream& stream) const;
    // The part after the id, read into this asset. Nothing is carried yet
    // (the fire missions and the aircraft's ammunition bring theirs); false
    // when the record is damaged.
    virtual void WriteState(Stream& stream) const;
    virtual bool ReadState(Stream& stream);
    // A state record (from its id on) applied to the asset it names; an id
    // that names none reads nothing more. False for a record cut short.
    static bool ReadStateRecord(Stream& stream);

    std::int32_t side = 0;
    // The reinforcement group it arrives with (0: there from the start).
    std::int32_t reinforcementGroup = 0;
};
