#pragma once
// Guns: rifles, pistols, machine guns, grenade launchers, sniper rifles and
// vehicle guns, each built from a row of kGunTypes (vehicle/GunTypes.h). A
// rifle may carry a variant (its under-barrel grenade launcher), a second
// row whose model and name replace the row's. CrewServedGun is the form of a
// crew-served gun that no vehicle carries: the gun with its traverse mount.
//
// Gun body after the weapon head: u16 stored id of the row, u16 stored id of
// the variant row (0, row 0's id, for none). An id no row has reads as row
// 1. The crew-served form's record goes on with its mount's record.
#include <cstdint>
#include <memory>
#include <string>

#include "vehicle/Weapon.h"

class Gun : public Weapon {
public:
    // A gun for the gun index (a set index makes its weighted choice under
    // the unit system; variants resolved) carried by the vehicle or by no
    // vehicle. withMount gives it its mount (the crew-served form).
    Gun(std::int32_t gunIndex, Vehicle* carrier, std::int32_t unitSystem, bool withMount = false);
    ~Gun() override = default;

    // The body after the type byte (the weapon head on); withMount reads the
    // mount record after it. Null, with nothing registered or listed, for a
    // record refused.
    static std::unique_ptr<Gun> ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion);

    // Row of kGunTypes whose model and name replace the row's (0 none).
    std::int32_t variantRow = 0;

    // Its model (a gun's variant row's when it has one; a mortar names
    // its own) and the model's handling class.
    std::string ModelName() const override;
    std::int32_t HandlingClass() const override;
    void RequiredEquipment(std::int32_t (&kinds)[2]) const override;
    const WeaponAmmoEntry* AmmoList() const override;
    float Weight(bool withRounds) const override;
    // The type's name line (its variant's when it has one).
    std::string DisplayName() const override;
    void FireSounds(std::int32_t& first, std::int32_t& second) const override;

    // ---- answered from the row (vehicle/Weapon.h says what each means) ----
    // A pistol: it ranges below 150 m and its class handles single rounds.
    bool IsSecondary() const override;
    // On a vehicle a cannon (default round above 19 mm); on foot a
    // crew-served gun.
    bool IsHeavyWeapon() const override;
    // Crew-served, or ranging 950 m or more.
    bool IsLongRanged() const override;
    std::int32_t PriorityClass() const override;
    // Secondary: the priority class; else its ratings against target classes
    // 0 (twice) and 4 over the five nearest range bands, plus 100 times the
    // priority class.
    std::int32_t SortValue() const override;
    // Its default round is below its class's calibre limit (on foot, or on
    // a vehicle).
    bool IsSmallCalibre() const override;
    // Its row names a crew spot set: a crew serves it from their spots.
    bool IsTeamWeapon() const override;
    // The vehicle load on a vehicle that has one, else the soldier's load.
    std::int32_t MagazineSize() const override;
    // 3 on a vehicle and for a weapon assembled on its mount but not set
    // up; else the row's value for the situation (the set-up three once set
    // up), or hurried its third value when that is 1 or lower, for a holder
    // on foot whose posture is not above the situation or riding a vehicle
    // that is not an emplacement.
    std::int32_t ReadyState(std::int32_t situation, bool hurried) const override;
    std::int32_t IdleReadyKind() const override { return Row().idleReadyKind; }
    bool ShowsReload() const override { return true; }
    std::int32_t CyclicRate() const override;
    std::int32_t SustainedRate() const override;
    // The row's burst (at least 1); the loaded rounds modulo it are those
    // already fired of the current burst.
    std::int32_t BurstLength(std::int32_t& firedOfBurst) const override;
    // The aiming law, plus 12 s per 500 m past 100 m for a marksman's
    // rifle that is not crew-served.
    std::int32_t AimTime(float range, std::int32_t experience, bool randomise) const override;
    std::int32_t SightClass() const override;
    std::int32_t ViewDevice() const override;
    float MaximumRange(std::int32_t ammunition) const override;
    std::int32_t RatingClass() const override;
    // Row of kGunClasses.
    std::int32_t GunClassRow() const;
    std::int32_t GunClass() const override { return GunClassRow(); }
    // Also not without loaded rounds when they are needed.
    bool CanFire(bool needsRounds = false) const override;
    // Set up or on a vehicle 1; else 0.4 when its default round has filler.
    float MountedFactor() const override;
    bool IsPersonalWeapon() const override;
    bool UsesClassRange() const override;
    bool EjectsCasings() const override { return Row().ejectsCasings != 0; }
    // With the row's muzzle blast flag a muzzle flash (below 19.5 mm) or a
    // blast of size c^3 v^2 shown to the side that alone sees the holder;
    // without it a small grey puff drifting along the shot at 0.012 of the
    // muzzle speed (four draws). Nothing without rounds or a battle.
    void ShowMuzzleEffect(const Vector3& firingPoint, const Vector3& aimPoint) override;
    // Noticed by its current round's muzzle speed, a full flash with the
    // muzzle blast flag (a faint one without), the ground included.
    float FiringSignature() const override;
    bool UsesAimedPose() const override { return true; }
    bool CarriedPacked() const override { return crewServed; }
    // Off a vehicle, a night sight counts in tally 2.
    void AddTallies(std::span<std::int32_t> counts) const override;
    // Its model's (its variant model's).
    std::int32_t MountKind() const override;
    std::int32_t InfoLine() const override { return Row().infoLine; }
    bool TypeFlag() const override { return Row().typeFlag != 0; }
    // 2 for a row without a traverse column; else the spots of its set.
    std::int32_t CrewSpotCount() const override;
    ::CrewSpot CrewSpot(std::int32_t index) const override;
    // Seconds by its weight; packing at least the holder's extra.
    std::int32_t SetupTime() const override;
    std::int32_t PackTime() const override;
    // The row's limits (20, -15 and 25 degrees when it has none) and rates
    // of 40, 70 and 25 degrees per second slowed by its weight
    // (GunMountRateFactor).
    float TraverseHalfArc() const override;
    float MinElevation() const override;
    float MaxElevation() const override;
    float ElevationRate() const override;
    float TraverseRate() const override;
    float MountTurnRate() const override;
    std::int32_t ExposureClass() const override { return Row().exposureClass; }
    float DispersionSlope(float /*range*/) const override { return Row().dispersion; }
    // The aim point spread by 0.15 degrees: much less on a vehicle or set
    // up; else by its readiness in the situation and the round's recoil
    // (v^2 m / 3500). Pitched up by one to 1.5 times that (two draws), then
    // turned about a random axis (one draw).
    void ApplyAimError(const Vector3& origin, Vector3& aimPoint, std::int32_t situation) const override;

protected:
    explicit Gun(FromRecord tag) : Weapon(tag) {}
    const GunType& Row() const { return kGunTypes[IsGunTypeRow(typeRow) ? typeRow : 0]; }
    void WriteBody(Stream& stream) const override;
    float TypeWeight() const override;
    // The row's figures the weapon keeps (crew-served flag, calibre).
    void TakeRow();
};

class CrewServedGun : public Gun {
public:
    CrewServedGun(std::int32_t gunIndex, std::int32_t unitSystem) : Gun(gunIndex, nullptr, unitSystem, true) {}
};

// The unit's identity a crew-served form's mount takes: side a, nation b,
// service branch c, reinforcement group e, combatant level f.
struct MountIdentity {
    std::int32_t side = 0;
    std::int32_t nation = 0;
    std::int32_t serviceBranch = 0;
    std::int32_t reinforcementGroup = 0;
    std::int32_t level = 0;
};

// A gun for the index: a CrewServedGun with its mount (of the identity) when
// the type is crew-served and no vehicle is given, else a plain Gun. A set
// index tests its first choice's gun. Null for an index that is no row (71),
// no variant (77) and no set (79 and above, below 0).
Gun* CreateGun(std::int32_t gunIndex, const MountIdentity& identity, std::int32_t unitSystem, Vehicle* carrier);

// A gun row's sustained rate (rounds per minute): its own when not 0, 71
// and more counting as 70; else its class's.
std::int32_t GunSustainedRate(std::int32_t rowRate, std::int32_t classRate);

// What a marksman's long-range aiming adds (ms) at the range: 12 s per 500
// m past 100 m, the range held to 3500 m.
std::int32_t MarksmanAimAddition(float range);

// How a gun's weight w (kg) slows its mount: 1 - 0.9888012 w / (w +
// 69.876114), in double precision (1 at 0 kg, 0.6511 at 38.1 kg).
float GunMountRateFactor(float weightKg);

// Gives a new crew-served form's mount its identity, its bounds (the
// weapon model's sphere, 1.2 times as wide), its set-up flag (a weapon of
// 100 kg or more starts set up) and its battle list.
void StartNewMount(Weapon& weapon, const MountIdentity& identity);
