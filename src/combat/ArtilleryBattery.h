#pragma once
// An off-map artillery battery of one side: a support asset that the battle
// owns in its battery list from the moment it is made (or read).
//
// Saved record, after the asset's part: i16 weapon id (an id no weapon has
// reads as the first weapon), byte tubes, byte spotting rounds left, byte
// tubes firing, byte target class, byte adjustment steps left, byte
// first-volley flag, i16 flight time (s), i16 rounds left, i32 time of the
// last volley, f32 heat, f32 x and y of the adjustment direction, f32 x, y,
// z of the aim point, the ammunition stock.
//
// State record, after the asset's part: byte spotting rounds left, byte
// tubes firing, byte target class, i16 rounds left, f32 heat, the stock.
#include <cstdint>

#include "battle/SupportAsset.h"
#include "platform/Vector3.h"
#include "vehicle/AmmoStock.h"

class Stream;

class ArtilleryBattery : public SupportAsset {
public:
    static constexpr std::uint32_t kStateBytes = 512;
    // A battery of the type's weapon and tubes (row of the battery types).
    explicit ArtilleryBattery(std::int32_t batteryType = 1);
    ~ArtilleryBattery() override = default;

    void Write(Stream& stream) const override;
    // A battery made from its saved record, registered under its stored id
    // and in the battle's battery list; null, with nothing made, when
    // refused.
    static ArtilleryBattery* ReadSaved(Stream& stream, std::int32_t fileVersion);
    void WriteState(Stream& stream) const override;
    bool ReadState(Stream& stream) override;
    // Event 81's apply: the battery the record's id names reads the rest; an
    // id that names no battery reads nothing more. False for a damaged
    // record.
    static bool ReadStateMessage(Stream& stream);
    // The side state's and the snapshot's reader: an id that names no
    // battery refuses the record; with apply false it is only checked.
    static bool ReadListedState(Stream& stream, bool apply);
    // Posts the battery's state record as event 81 while the battle records
    // events (the fire mission's replication, when its timer is due).
    void PostState() const;

    // The asset part's.
    void OnUnitRemoved(Unit* unit) override { SupportAsset::OnUnitRemoved(unit); }
    Unit* Spotter() const override { return SupportAsset::Spotter(); }
    void SubmitRequest(const SupportRequest& request) override { SupportAsset::SubmitRequest(request); }
    std::int32_t HeadquartersLinkPenalty() const override { return SupportAsset::HeadquartersLinkPenalty(); }
    void ResolveIds() override { SupportAsset::ResolveIds(); }

    std::int32_t DirectionDifficulty() const override;
    // Two thirds the weapon's sustained rate, a third its burst rate.
    float FireRate() const override;
    bool HasAmmo() const override { return ammo.TotalRounds() > 0; }
    // While adjusting and firing for effect, its own aim point; otherwise
    // the target's.
    bool AimPoint(Vector3& out) const override;
    void EndMission(bool playCue, std::int32_t delayMs) override;
    void Acknowledge(Team* spotter, std::int32_t delayMs) override;

    std::int32_t weaponRow = 1;  // row of the artillery weapons
    std::int32_t tubes = 0;
    std::int32_t flightTime = 0;  // seconds
    float heat = 0.0f;  // 0 to 1, shared by the tubes
    AmmoStock ammo;
    std::int32_t spottingRoundsLeft = 0;
    std::int32_t roundsLeft = 0;  // of the whole mission
    Vector3 aimPoint{0.0f, 0.0f, 0.0f};
    std::int32_t tubesFiring = 0;
    std::int32_t targetClass = 0;
    std::int32_t adjustmentStepsLeft = 0;
    float adjustmentX = 0.0f;  // the adjustment direction, each in [-1, 1)
    float adjustmentY = 0.0f;
    bool firstVolley = false;
    std::int32_t lastVolleyTime = 0;

private:
    explicit ArtilleryBattery(FromRecord tag) : SupportAsset(tag) {}
    struct ClassState {
        std::int32_t spottingRoundsLeft = 0;
        std::int32_t tubesFiring = 0;
        std::int32_t targetClass = 0;
        std::int32_t roundsLeft = 0;
        float heat = 0.0f;
        AmmoStock ammo;
    };
    static bool ReadClassState(Stream& stream, ClassState& out);
    bool ReadWholeState(Stream& stream, bool apply);
};
