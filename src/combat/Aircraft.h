#pragma once
// A support aircraft of one side: a support asset that the battle owns in its
// aircraft list from the moment it is made (or read). It takes requests and
// answers the support panel; it flies no attack pass, so its attack state is
// only kept, saved and loaded.
//
// Saved record, after the asset's part: i16 loadout id (an id no loadout
// has reads as the first); attack byte, flag 1, weapon slot, flag 2 (bytes);
// i16 value C; i32 value A; f32 x, y, z of the second, the third and the
// first point; five i16 ammunition counts; the target object (byte 1, byte
// kind 0 vehicle, 1 soldier, 2 weapon mount, i32 its id; or byte 0); from
// version 23 three further bytes, the alternation bit and flag 3 (before, 0
// and a random bit); from version 43 i32 value B (before, 0). A weapon slot
// whose loadout entry carries no weapon reads as slot 0.
//
// State record, after the asset's part: five i16 ammunition counts.
#include <cstdint>

#include "battle/SupportAsset.h"
#include "platform/Vector3.h"

class Combatant;
class Stream;

class Aircraft : public SupportAsset {
public:
    static constexpr int kAmmoEntries = 5;
    // An aircraft of the loadout (row of the aircraft loadouts), with its
    // counts; buildCount is how many aircraft the set-up built before it.
    explicit Aircraft(std::int32_t loadout = 1, std::int32_t buildCount = 0);
    ~Aircraft() override = default;

    void Write(Stream& stream) const override;
    // An aircraft made from its saved record, registered under its stored
    // id and in the battle's aircraft list; null, with nothing made, when
    // refused.
    static Aircraft* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The asset's ids, then the target object by its kind.
    void ResolveIds() override;
    void WriteState(Stream& stream) const override;
    bool ReadState(Stream& stream) override;
    // Event 82's apply: the aircraft the record's id names reads the rest;
    // an id that names no aircraft reads nothing more.
    static bool ReadStateMessage(Stream& stream);
    // The side state's and the snapshot's reader: an id that names no
    // aircraft refuses the record; with apply false it is only checked.
    static bool ReadListedState(Stream& stream, bool apply);

    // The asset part's.
    void OnUnitRemoved(Unit* unit) override { SupportAsset::OnUnitRemoved(unit); }
    Unit* Spotter() const override { return SupportAsset::Spotter(); }
    void SubmitRequest(const SupportRequest& request) override { SupportAsset::SubmitRequest(request); }
    std::int32_t HeadquartersLinkPenalty() const override { return SupportAsset::HeadquartersLinkPenalty(); }

    bool IsAir() const override { return true; }
    bool HasAmmo() const override {
        for (const std::int32_t rounds : ammo) {
            if (rounds > 0) return true;
        }
        return false;
    }
    bool IsHelicopter() const;
    std::int32_t DirectionDifficulty() const override;
    void EndMission(bool playCue, std::int32_t delayMs) override;
    void Acknowledge(Team* spotter, std::int32_t delayMs) override;

    std::int32_t loadoutRow = 1;
    std::int32_t ammo[kAmmoEntries] = {};
    // ---- the attack state ----
    std::uint8_t attack = 0;
    Combatant* targetObject = nullptr;
    // 0 vehicle, 1 soldier, 2 weapon mount.
    std::uint8_t targetKind = 0;
    Vector3 firstPoint{0.0f, 0.0f, 0.0f};
    Vector3 secondPoint{0.0f, 0.0f, 0.0f};
    Vector3 thirdPoint{0.0f, 0.0f, 0.0f};
    std::int32_t valueA = 0;
    std::int32_t valueB = 0;
    std::int32_t valueC = 0;
    std::uint8_t flag1 = 0;
    std::uint8_t flag2 = 0;
    std::uint8_t flag3 = 0;
    std::uint8_t further[3] = {};
    std::int32_t weaponSlot = 0;  // 0 to 4, an entry of the loadout
    std::uint8_t alternation = 0;

private:
    explicit Aircraft(FromRecord tag) : SupportAsset(tag) {}
    bool ReadWholeState(Stream& stream, bool apply);
    // The target object's id as read, until ResolveIds.
    std::int32_t targetId_ = 0;
    bool hasStoredTarget_ = false;
};
