#pragma once
// Launchers: rocket launchers, disposable tubes, guided missile launchers and
// the recoilless gun, each built from a row of kLauncherTypes
// (vehicle/LauncherTypes.h). CrewServedLauncher is the form of a crew-served
// launcher that no vehicle carries: the launcher with its mount.
//
// Launcher body after the weapon head: u16 stored id of the row (an id no
// row has reads as row 1). The crew-served form's record goes on with its
// mount's record.
#include <cstdint>
#include <memory>
#include <string>

#include "vehicle/Gun.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/Weapon.h"

class Launcher : public Weapon {
public:
    Launcher(std::int32_t row, Vehicle* carrier, bool withMount = false);
    ~Launcher() override = default;

    // As Gun::ReadRecord.
    static std::unique_ptr<Launcher> ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion);

    // Its model (a gun's variant row's when it has one; a mortar names
    // its own) and the model's handling class.
    std::string ModelName() const override;
    std::int32_t HandlingClass() const override;
    void RequiredEquipment(std::int32_t (&kinds)[2]) const override;
    const WeaponAmmoEntry* AmmoList() const override;
    // The type's name lines.
    std::string DisplayName() const override;
    std::string SecondName() const override;
    void FireSounds(std::int32_t& first, std::int32_t& second) const override;

    // ---- answered from the row (vehicle/Weapon.h says what each means) ----
    // A single-shot tube.
    bool IsSecondary() const override;
    // Its row names a crew spot set.
    bool IsTeamWeapon() const override;
    // A crew-served launcher that fires special rounds: 60 s over its
    // reload class less 5 s, at least 5 s; else by the default round's
    // mass. Scaled by the reload factor of experience 2 over the level's.
    std::int32_t ReloadTime(std::int32_t experience) const override;
    // A single-shot tube is not reloaded.
    bool ReloadPosture(std::int32_t posture, std::int32_t& out) const override;
    // Situation 2 only with the row's flag; else 0 set up or when not
    // crew-served, 3 off situation 0, else the row's assembled state.
    std::int32_t ReadyState(std::int32_t situation, bool hurried) const override;
    bool IsDisposable() const override;
    std::int32_t SustainedRate() const override;
    // Special rounds are aimed for 8 s scaled by the experience and the
    // row's aiming factor; other rounds by the aiming law.
    std::int32_t AimTime(float range, std::int32_t experience, bool randomise) const override;
    std::int32_t ViewDevice() const override;
    // Only when its default round raises no launch blast.
    bool UsableIndoors() const override;
    float MinimumRange(std::int32_t ammunition) const override;
    float MaximumRange(std::int32_t ammunition) const override;
    std::int32_t OpenGroundUse() const override;
    std::int32_t RatingClass() const override;
    // Noticed at a speed value of 400 with a full flash and the ground for
    // a round with the launch blast flag; else only the base distance.
    float FiringSignature() const override;
    // Secondary: the priority class; else 100 times it.
    std::int32_t SortValue() const override;
    bool IsSmallCalibre() const override { return false; }
    bool IsReusableLauncher() const override { return Row().reusable != 0; }
    std::int32_t IdleReadyKind() const override { return Row().idleReadyKind; }
    // Any situation with the row's flag; else a situation other than 0
    // (situation 0 answers false and gives 1).
    bool FiringSituation(std::int32_t situation, std::int32_t& out) const override;
    // Rounds needed and none loaded, or the base rule fails: no. On foot a
    // crew-served launcher must be set up. On a vehicle that moves or
    // whose main gun aims, only a round whose effect row has flag byte 7.
    bool CanFire(bool needsRounds = false) const override;
    bool FiresOnTheMove() const override { return !crewServed; }
    bool UsesAimedPose() const override;
    // Its own tally, its loaded rounds in their supply category's and, off
    // a vehicle with a night sight, tally 2.
    void AddTallies(std::span<std::int32_t> counts) const override;
    std::int32_t MountKind() const override;
    std::int32_t InfoLine() const override { return Row().infoLine; }
    std::int32_t CrewSpotCount() const override;
    ::CrewSpot CrewSpot(std::int32_t index) const override;
    // The row's set-up seconds; packing the most of 20 s, an eighth of the
    // set-up and the holder's extra.
    std::int32_t SetupTime() const override { return Row().setupSeconds; }
    std::int32_t PackTime() const override;
    float TraverseHalfArc() const override { return 20.0f * 0.017453292f; }
    float MinElevation() const override { return -30.0f * 0.017453292f; }
    float ElevationRate() const override { return 5.0f * 0.017453292f; }
    float TraverseRate() const override { return 25.0f * 0.017453292f; }
    float MountTurnRate() const override { return 15.0f * 0.017453292f; }
    // 1 below 75 kg, else 2.
    std::int32_t ExposureClass() const override { return Row().weightKg < 75.0f ? 1 : 2; }
    float HighAngleLimit() const override { return 0.5235988f; }
    float DispersionSlope(float /*range*/) const override { return Row().dispersionSlope; }
    float DispersionBase() const override { return Row().dispersionBase; }
    // No dust of its own at the firing point.
    void FiringDustHeight(float& height) const override { height = -1.0f; }

protected:
    explicit Launcher(FromRecord tag) : Weapon(tag) {}
    void WriteBody(Stream& stream) const override;
    float TypeWeight() const override;
    void TakeRow();
    const LauncherType& Row() const;
};

class CrewServedLauncher : public Launcher {
public:
    explicit CrewServedLauncher(std::int32_t row) : Launcher(row, nullptr, true) {}
};

// The reload (ms, before the experience scaling) of a crew-served launcher
// that fires special rounds: 60 s over the reload class less 5 s, at least
// 5 s (a class of 0 or less counts as 5).
std::int32_t SpecialRoundReloadMs(std::int32_t reloadClass);

// A CrewServedLauncher with its mount when the row is crew-served and no
// vehicle is given, else a plain Launcher.
Launcher* CreateLauncher(std::int32_t row, const MountIdentity& identity, Vehicle* carrier);
