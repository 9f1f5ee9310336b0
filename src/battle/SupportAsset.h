#pragma once
// The base of the off-map support the battle holds: artillery batteries and
// aircraft. The battle owns them in its lists, deletes them through this base
// and tells each one when a unit leaves play or a building collapses, so that
// a mission aimed at or called by it can follow the unit's successor or end.
//
// An asset keeps a pending request (what a spotter asked for, waiting out its
// response delay on the request timer) and its running mission (phase, kind,
// target, spotter, timers). A request is handed over by SubmitRequest, by the
// support panel, the computer opponent and, for a joining machine's order
// (message 35), by the host.
//
// Saved record of the asset part (the battery's or aircraft's part follows):
// the identity; the custom name; i32 mission spotter unit id (0 none); byte
// pending flag; the pending request; the request timer only when the flag is
// set; i32 id (0 none); a 2-byte bit group (experience, motivation, phase,
// mission kind, 4 bits each, most significant first); i32 headquarters node
// id (0 none); i32 campaign value; the mission timer; f32 x, y, z of the last
// target point; the mission target.
//
// State record (events 81 and 82, the side state, the snapshot): i16 id (0
// none), then ReadState's part: i32 mission spotter unit id, byte pending
// flag, the pending request (no timer), a 1-byte bit group (phase, mission
// kind), the last target point and the mission target; the class part
// follows. Ids in it are resolved at once.
//
// Records come from other players' files and from the peer: every value is
// read before any is applied, a phase or kind that is no mission's, an id a
// live asset holds, a point that is not a number, and every cut refuse the
// record with nothing changed or made.
//
// The operations that reach the units and formation nodes are pure here:
// each support class gives them, calling the shared part (SupportAsset::X,
// in combat/SupportAsset*).
#include <cstdint>
#include <string>

#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "battle/SupportRequest.h"
#include "battle/TargetRef.h"
#include "battle/UnitIdentity.h"
#include "platform/Vector3.h"

class Building;
class FormationNode;
class Stream;
class Team;
class Unit;

class SupportAsset : public SupportAssetIdEntry {
public:
    // The phases of a fire mission.
    enum Phase : std::int32_t {
        kIdle = 0,
        kPlan = 1,
        kNoAdjustment = 2,
        kAdjusting = 3,
        kFireForEffect = 4,
        kResume = 10,
    };
    static constexpr std::int32_t kStateTimerMs = 15000;

    // A new asset under the next support id, with its state timer running
    // from a random phase.
    SupportAsset();
    ~SupportAsset() override;

    // ---- the battle's calls ----
    // A team or squad left play: a mission or pending request aimed at it
    // follows its successor team, or ends without one.
    virtual void OnUnitRemoved(Unit* unit) = 0;
    // A building collapsed: a mission aimed into it ends while its
    // spotter's unit can act.
    virtual void OnBuildingCollapsed(Building* building);
    // The per-step support update: a battery's fire mission; nothing for
    // an aircraft.
    virtual void Update();
    // Whether its fire mission is firing now (phases 3, 4 and 6).
    bool IsFiring() const { return phase == kAdjusting || phase == kFireForEffect || phase == 6; }
    // The team that directs its running mission (while none runs, the one
    // that made its pending request), or null.
    virtual Unit* Spotter() const = 0;
    // The target of its running mission (of the pending request while none
    // runs), or null while it has neither.
    virtual const TargetRef* MissionTarget() const;
    // The point its mission aims at goes to out (the aim point of its
    // target, on the ground); false without a target there.
    virtual bool AimPoint(Vector3& out) const;

    // ---- requests ----
    // Takes a request as its pending one. Before the battle runs a
    // cancellation ends the mission at once and anything else is
    // acknowledged; with a spotter the request timer starts with the
    // response delay; a request without a spotter is dropped.
    virtual void SubmitRequest(const SupportRequest& request) = 0;
    // Seconds until a request takes effect (a cancellation a tenth, an
    // adjustment 0.4 of it; none before the battle runs with preplanned).
    std::int32_t ResponseDelay(Team* spotter, bool isCancel, bool isAdjustment, bool randomize,
                               bool preplannedCheck) const;
    // The delay's first steps, in seconds, from the link quality (0 to 100)
    // and the spotter's skill gap.
    static std::int32_t BaseResponseSeconds(double quality, double gap);
    // Seconds scaled by the skill level's delay factor, a random factor
    // (with randomize) and the spotter's communications level.
    std::int32_t ScaledDelay(Team* spotter, std::int32_t seconds, bool randomize) const;
    // 0 to 100: how well the spotter reaches the asset.
    std::int32_t LinkQuality(Team* spotter) const;
    // How far the spotter's skill falls short of what directing the asset
    // takes (0 or more); his experience and communications level go out.
    std::int32_t SpotterSkillGap(Team* spotter, std::int32_t* experienceOut, std::int32_t* commsOut) const;
    virtual std::int32_t HeadquartersLinkPenalty() const = 0;
    // The skill directing it takes (the weapon's or the aircraft type's).
    virtual std::int32_t DirectionDifficulty() const { return 0; }
    virtual bool IsAir() const { return false; }
    // Mean rounds per minute of each tube (an aircraft: 1).
    virtual float FireRate() const { return 1.0f; }
    // Whether any of its ammunition kinds has rounds left (an asset of no
    // stock of its own: true).
    virtual bool HasAmmo() const { return true; }
    // False (both outs false) without a pending request; else true, with
    // whether it cancels and whether it adjusts a running mission.
    bool HasPendingRequest(bool* isCancel, bool* isAdjustment) const;
    // Where the mission (while idle: the pending request) should strike:
    // with exact where the target truly is, else where the spotter believes
    // it is (in sight now, or last seen); a location's ground point. False,
    // out taking the last target point, for a target that is gone, one the
    // spotter does not know, or no target.
    bool ComputeAimPoint(Vector3& out, bool exact) const;
    // What the per-step update does with a pending request whose timer is
    // due: nothing is due; a cancellation ended the mission (after the
    // given cue, when above 0, to the mission spotter); or the request's
    // kind, target and spotter became the mission's, the phase left to the
    // class. Either way the pending flag is cleared; the request itself
    // stays readable (tubes, length, target class).
    enum class TakeOver { kNothingDue, kCancelled, kTaken };
    TakeOver TakeOverDueRequest(std::int32_t cancelCue);
    // Never: no class of support is withheld from the roster.
    virtual bool IsUnavailable() const { return false; }
    // The roster's mark against the rating of a would-be spotter: 3 not
    // available, 2 out of ammunition, 0 within 5 of what directing it
    // takes, else 1.
    std::int32_t RosterStatus(std::int32_t rating) const;
    // False, outs untouched, while idle with nothing pending; else the
    // current target's shape and aim point, an area's radius (shape 65)
    // and a line's far end (shape 66); each out may be null.
    bool DescribeTarget(std::int32_t* shape, Vector3* centre, Vector3* farEnd, std::int32_t* radius) const;
    // The mission's target while one runs, else the pending request's.
    const SupportTarget& CurrentTarget() const { return phase != kIdle ? missionTarget : pendingRequest.target; }
    // Back to idle without a mission spotter; the classes first play their
    // closing cue to him after delay (with playCue).
    virtual void EndMission(bool playCue, std::int32_t delayMs);
    // The class's voice cue to the spotter after delay.
    virtual void Acknowledge(Team* spotter, std::int32_t delayMs);
    // A target vehicle in reach of the spotter's radio reacts to him as to
    // an unseen shooter (his vehicle, else his leader).
    void InterceptSpotterRadio(Team& spotter, const SupportTarget& target);
    // Sets the headquarters and joins its list of support assets.
    void SetHeadquarters(FormationNode* node);

    // ---- records ----
    // The saved record; the classes add their part.
    virtual void Write(Stream& stream) const = 0;
    // The stored ids back to their objects after a whole battle was read.
    virtual void ResolveIds() = 0;
    // The state record the peer and the replay follow: the i16 id (-1 as
    // 0), then WriteState's part.
    void WriteStateMessage(Stream& stream) const;
    // The part after the id; ReadState reads it into this asset and answers
    // false, with nothing changed, for a damaged record.
    virtual void WriteState(Stream& stream) const = 0;
    virtual bool ReadState(Stream& stream) = 0;

    // ---- identity ----
    // Its side, nation, service branch, the reinforcement group it arrives
    // with (0: there from the start) and its computer group (-1: none).
    UnitIdentity identity{0, 0, 0, 0, -1};
    std::string customName;
    FormationNode* headquarters = nullptr;
    std::int32_t experience = 0;  // 0 to 5
    std::int32_t motivation = 0;
    // The first field of a campaign's carry-over record; only kept.
    std::int32_t campaignValue = 0;

    // ---- the pending request ----
    bool hasPendingRequest = false;
    SupportRequest pendingRequest;
    GameTimer requestTimer;

    // ---- the mission ----
    Team* missionSpotter = nullptr;
    std::int32_t phase = kIdle;
    std::int32_t missionKind = 2;
    SupportTarget missionTarget;
    Vector3 lastTargetPoint{0.0f, 0.0f, 0.0f};
    GameTimer missionTimer;
    GameTimer stateTimer;

protected:
    struct FromRecord {};
    // An asset about to be read: unregistered, state timer not started.
    explicit SupportAsset(FromRecord);
    // Reads the asset part into this unregistered asset; the stored id goes
    // to storedId for the class reader to register once its part was read.
    bool ReadRecord(Stream& stream, std::int32_t fileVersion, std::int32_t& storedId);

    // The asset part of a state record, read whole before it is applied.
    struct StatePart {
        std::int32_t spotterId = 0;
        bool pending = false;
        SupportRequest request;
        std::int32_t phase = kIdle;
        std::int32_t kind = 0;
        Vector3 point{0.0f, 0.0f, 0.0f};
        SupportTarget target;
    };
    static bool ReadStatePart(Stream& stream, StatePart& out);
    // Applies it, resolving its ids at once.
    void ApplyStatePart(StatePart& part);

    // The ids a saved record holds until ResolveIds.
    std::int32_t missionSpotterId_ = 0;
    std::int32_t headquartersId_ = 0;
};
