#pragma once
// A weapon item (gun, launcher, mortar) with an id of the weapon registry.
// The families (vehicle/Gun.h, vehicle/Launcher.h, vehicle/Mortar.h) build a
// weapon from a row of their type table; a crew-served weapon that no vehicle
// carries owns its traverse mount (the families' crew-served forms).
//
// Record (after the type byte: 2 + 2 x family, plus 1 with a mount), the
// weapon head, little-endian:
//   u16 holder soldier id (0 none); a one-byte bit group: 1 bit the loaded
//   round's model is shown, 7 bits the ground kind at the last shot; u16
//   weapon id; u16 carrying vehicle id; u16 stored id of the loaded
//   ammunition (0 none); u16 loaded rounds; u16 home vehicle id; byte count
//   n of attached equipment items and n u16 equipment ids;
// then the family's body (its type's stored id; a gun also its variant's),
// the mount record of a crew-served form and, for a mortar's, the target
// point of its last fire order (3 x f32).
//
// Records come from other players' files: a reader refuses a record cut
// short and an id that is taken, and builds nothing then; an ammunition id
// that no row carries reads as row 1, as every stored ammunition id does. Vehicle, holder and equipment ids wait in the weapon
// until ResolveIds; an id that names nothing then gives none (an attachment
// that names nothing is dropped).
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "battle/IdRegistry.h"
#include "map/CrewWeapon.h"
#include "platform/Vector3.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Item.h"
#include "vehicle/WeaponModels.h"
#include "vehicle/WeaponMount.h"

class EquipmentItem;
class FiringCurve;
class Unit;
class Vehicle;
struct AmmoType;
struct MapLocation;
struct ProjectileLaunch;

// A new model of the ammunition row's round (its detail levels and default
// textures when the resources hold it); null for a row outside 1 to 263 or
// without a model column. Weapons show it loaded; projectiles fly it.
std::unique_ptr<ModelNode> NewProjectileModel(std::int32_t ammunitionRow);

// The weapon head as read, before the weapon is built.
struct WeaponHead {
    std::int32_t holderId = 0;
    bool projectileShown = false;
    std::int32_t groundKind = 0;
    std::int32_t id = 0;
    std::int32_t vehicleId = 0;
    std::int32_t ammoRow = -1;
    std::int32_t rounds = 0;
    std::int32_t homeVehicleId = 0;
    std::vector<std::int32_t> attachmentIds;

    // False for a record cut short or an id a live weapon holds (or outside
    // the ids' range).
    bool Read(Stream& stream);
};

class Weapon : public Item, public WeaponIdEntry, public CrewWeapon {
public:
    // A new weapon under the next weapon id; withMount gives it its mount.
    explicit Weapon(bool withMount = false);
    ~Weapon() override = default;

    // The weapon's mount, null for weapons without one: the only way to a
    // mount (the mount operations below answer through it).
    WeaponMount* GetMount() const { return mount_.get(); }
    // A crew-served weapon set up on its mount.
    bool IsSetUp() const { return crewServed && mount_ != nullptr && mount_->deployed; }

    // ---- as an item ----
    // The holder, the vehicle and the attached equipment from their ids.
    void ResolveIds() override;
    // The record's type byte (by family and mount), head, body and tail.
    void Write(Stream& stream, bool withType) const override;
    // The type's weight (TypeWeight); with withRounds the loaded rounds'
    // mass too (a gun's counts 2.6 times below 19 mm, 1.5 times above: the
    // cartridge cases and links). A row whose mass is not known counts 0.
    float Weight(bool withRounds) const override;
    // Posed in the holder's hands (the Weapon::PoseInHands steps in
    // vehicle/WeaponPose.cpp): a detail level by distance, none beyond the
    // last; the "base" hidden, the unfolded "bipod" only under a prone
    // holder; a loader's magazine on his hand and the hatch he opens; the
    // loaded round shown at the "muzzle".
    void PoseInHands(Soldier* soldier, bool draw) override;
    // Loads the model as every item does, then finds its named parts.
    void BindModelParts() override;
    // The named parts of the model, found when it is bound (each null when
    // the model has none): the magazine, a hatch, the mount's base, the
    // unfolded and folded bipod, and the weapon itself.
    struct ModelParts {
        ModelNode* clip = nullptr;
        ModelNode* hatch = nullptr;
        ModelNode* base = nullptr;
        ModelNode* bipod = nullptr;
        ModelNode* bipodUp = nullptr;
        ModelNode* weapon = nullptr;
    };
    ModelParts parts;
    // Finds the named parts in the model as it stands.
    void FindModelParts();
    // The loaded round's model shown on the weapon (made on its first show),
    // and where its last pose put it (the muzzle, in the holder's frame).
    std::unique_ptr<ModelNode> projectileModel;
    AffineMatrix projectileAt;
    bool projectileShownAt = false;
    // The detail thresholds (metres) of a weapon in hands, with the least
    // detail factor their look-up takes; a weapon past the last is not
    // drawn.
    static constexpr std::int32_t kDetailLevels = 5;
    static constexpr float kDetailThresholds[kDetailLevels] = {10.0f, 25.0f, 50.0f, 90.0f, 160.0f};
    static constexpr float kDetailFactorFloor = 0.13f;

    // ---- what a map location asks of a weapon set up in it ----
    bool IsCrewServed() const override { return crewServed; }
    std::int32_t Family() const override { return family; }
    bool AllowedOnRoof() const override { return allowedOnRoof; }
    float DefaultCalibreMm() const override { return defaultCalibreMm; }

    // The speed (m/s) a round of the ammunition row or selector leaves the
    // muzzle with when fired at the target point (null: none given): the
    // speed the type's ammunition list stores with the round (100 for a
    // round it cannot fire); a mortar's from its firing curve.
    virtual float MuzzleSpeed(std::int32_t ammunition, const Vector3* /*target*/) const {
        return ListedSpeed(ammunition);
    }
    float MuzzleSpeed(std::int32_t ammunition, const Vector3& target) const { return MuzzleSpeed(ammunition, &target); }

    // The distance (metres) at which its last shot is noticed: the
    // families' SignatureRange. A weapon of no family has only the base
    // distance.
    virtual float FiringSignature() const { return SignatureRange(0.0f, 0, true, CurrentAmmo()); }
    // The distance (metres) at which a shot of the ammunition row is
    // noticed, by the battle's daylight L (0 night, 1 day) and the row's
    // projectile mass m: (flash + ground) x speedValue x 1.7 m^0.3 + 200.
    // The flash by its kind: 0 none, 1 a faint one (0.15 x (1 - 0.82 L)),
    // 2 a full one (1 - 0.82 L). The ground's part (none withoutGround):
    // the signature factor of the ground kind under its last shot times L,
    // at least 2 for a round with the launch blast flag.
    float SignatureRange(float speedValue, std::int32_t flashKind, bool withoutGround, std::int32_t row) const;

    // ---- what soldiers and teams ask (the families answer from their rows) ----
    // 0 gun, 1 launcher, 2 mortar.
    std::int32_t Category() const { return Family(); }
    // A pistol or a single-shot tube: the weapon a soldier keeps second.
    virtual bool IsSecondary() const { return false; }
    // A weapon a soldier takes into his hands first: a crew-served gun, a
    // vehicle's cannon, every launcher and mortar that is not secondary.
    virtual bool IsHeavyWeapon() const { return !IsSecondary(); }
    // The rank among a soldier's weapons (4 and above count as heavy): 6
    // heavy, else 4 secondary, else 5; a gun 3 with a variant or a sight, 1
    // secondary, else 2.
    virtual std::int32_t PriorityClass() const;
    // Served by a team (a loader or ammunition carrier helps it).
    virtual bool IsTeamWeapon() const { return false; }
    // Rounds per load.
    virtual std::int32_t MagazineSize() const { return 1; }
    // Milliseconds a reload takes at the experience level (0 for guns).
    virtual std::int32_t ReloadTime(std::int32_t /*experience*/) const { return 0; }
    // Whether it may be reloaded by hand, and the posture for it (out):
    // guns and reusable launchers keep the posture; a single-shot tube and a
    // mortar (loaded by its crew) may not.
    virtual bool ReloadPosture(std::int32_t posture, std::int32_t& out) const;
    // Its holder's drawing shows the reload's first phase (guns do).
    virtual bool ShowsReload() const { return false; }
    // How the holder can handle it in the situation (his posture 0 to 2),
    // hurried or not: 3 means a soldier on foot cannot fire it.
    virtual std::int32_t ReadyState(std::int32_t /*situation*/, bool /*hurried*/) const { return 0; }
    // It can fire this step: a hand weapon always, a crew-served one while
    // its mount is whole, not moving with the crew and not turning or
    // setting up.
    bool IsReadyToFire() const;
    bool IsDeployed() const { return IsSetUp(); }
    // Thrown away once empty.
    virtual bool IsDisposable() const { return false; }
    // Rounds per minute: the cyclic rate (launchers and mortars 1), and the
    // sustained rate.
    virtual std::int32_t CyclicRate() const { return 1; }
    virtual std::int32_t SustainedRate() const { return 1; }
    // Its barrels, and the barrel of the next round (every weapon has one).
    virtual std::int32_t BarrelCount(std::int32_t& nextBarrel) const {
        nextBarrel = 0;
        return 1;
    }
    // Milliseconds to aim at a range (metres) at the experience level, with
    // its random spread when randomise (two draws).
    virtual std::int32_t AimTime(float range, std::int32_t experience, bool randomise) const;
    // Row of kSightClasses: on a vehicle its sight's (the vehicles' sights
    // join with their components; 0 until then), else the type's.
    virtual std::int32_t SightClass() const { return 0; }
    // Row of kViewDevices: the sight it is aimed through.
    virtual std::int32_t ViewDevice() const;
    // It may be fired inside a building.
    virtual bool UsableIndoors() const { return true; }
    // The least and greatest range (metres) of an ammunition row or
    // selector.
    virtual float MinimumRange(std::int32_t ammunition) const;
    virtual float MaximumRange(std::int32_t ammunition) const;
    // The row is at hand (loaded, or carried by a member of the unit or in
    // the vehicle's stocks), is smoke or illumination exactly when areaFire
    // asks for it, and reaches the range.
    bool CanEngageWith(float range, std::int32_t row, Unit* unit, const Vehicle* carrier, bool areaFire) const;
    // One row of its list can engage.
    bool CanEngage(float range, Unit* unit, const Vehicle* carrier, bool areaFire) const;
    // Of the rows that can engage (ChooseAmmo, vehicle/WeaponAmmoChoice.cpp),
    // the one with the greatest positive RoundValue against a target at the
    // aim point (the first of equals), each valued at its arrival speed at
    // the range from its firing curve; the target is in cover in a building
    // or where a standing wall is on its location. The value handed out
    // (-1 when none scored) is then changed by the weapon's use against the
    // open: in the open use 1 halves it, 2 makes it 0.01 for a vehicle's
    // weapon (carrier given) and 0 otherwise, 3 makes it 0; in cover use 3
    // halves it. kLoadedAmmo when no row scored. Fires nothing.
    std::int32_t ChooseAmmo(float range, const Vector3& aimPoint, Unit* unit, const Vehicle* carrier, bool areaFire,
                            float& value) const;
    // Against troops in the open: 0 full, 1 halved, 2 only vehicles, 3 none.
    virtual std::int32_t OpenGroundUse() const { return 0; }
    // Row of kWeaponRatings.
    virtual std::int32_t RatingClass() const { return 0; }
    // The seven ratings of its rating class against the target class.
    void GetRatings(std::int32_t targetClass, std::int32_t (&out)[7]) const;

    // ---- loading (vehicle/WeaponLoading.cpp) ----
    // Loads rounds of an ammunition row (0 none): the loaded round shows on
    // the weapon when its model says so, the model of the round loaded
    // before is dropped (the new row's is made when it is first shown), and
    // the change is posted (event 85) while the battle records events.
    // False, with nothing changed, for a row outside the ammunition table
    // or a negative count.
    bool LoadAmmo(std::int32_t row, std::int32_t count);
    // Hands out the loaded row (0 none) and rounds, empties the weapon and
    // drops the round's model, posted like LoadAmmo (row 0, no rounds).
    void UnloadAmmo(std::int32_t& row, std::int32_t& count);
    // Rounds are loaded and their model is one shown on the weapon while
    // loaded.
    bool ShowsLoadedRound() const;
    // A row of its ammunition list is special (flag byte 4 of its effect
    // row: a guided or self-propelled round).
    bool HasSpecialRounds() const;
    // The loaded row while rounds are loaded, else 0.
    std::int32_t LoadedRow() const { return ammoRow > 0 && rounds > 0 ? ammoRow : 0; }
    // A row's place in the list or a selector: kLoadedAmmo the loaded row (0
    // when none), kDefaultAmmo the default.
    static constexpr std::int32_t kLoadedAmmo = 265;
    static constexpr std::int32_t kDefaultAmmo = 266;
    std::int32_t AmmoRowOf(std::int32_t selector) const;

    // ---- attached equipment ----
    void Attach(EquipmentItem* item) { attachments.push_back(item); }
    // Removes and answers the last attached item (null when none).
    EquipmentItem* PopAttachment();
    // The type's two required equipment kinds (0 for none; a plain weapon
    // needs none).
    virtual void RequiredEquipment(std::int32_t (&kinds)[2]) const;
    // Adds the non-zero required kinds, up to the first 0.
    void CollectRequiredKinds(std::set<std::int32_t>& kinds) const;
    // Every non-zero required kind, up to the first 0, is among the kinds.
    bool HasRequiredKinds(const std::set<std::int32_t>& kinds) const;
    // Off a vehicle the first required kind is not 0.
    bool NeedsEquipment() const;
    // On a vehicle; else every required kind, up to the first 0, is the kind
    // of an attached item.
    bool IsAssembled() const;
    // Not while its mount moves with the crew; else when it needs no
    // equipment, is not assembled, is set up on its mount or rides a vehicle
    // (assembled on its tripod it must be set up first). The families add
    // their own conditions (needsRounds: it must hold rounds).
    virtual bool CanFire(bool needsRounds = false) const;
    // 1 when its mount is set up or it rides a vehicle, else 0.
    virtual float MountedFactor() const {
        return (mount_ != nullptr && mount_->deployed) || vehicle != nullptr ? 1.0f : 0.0f;
    }

    // ---- ammunition ----
    // The type's ammunition list (rows of the ammunition table, 0 ending
    // it); null for a plain weapon.
    virtual const WeaponAmmoEntry* AmmoList() const { return nullptr; }
    // The list's first row (0 for none).
    std::int32_t DefaultAmmo() const;
    // The loaded row, else the default.
    std::int32_t CurrentAmmo() const;
    // The row's place in the list, -1 when the weapon cannot fire it.
    std::int32_t AmmoIndex(std::int32_t row) const;

    // Of the weapon's type (the families set them from their rows; test
    // weapons set them themselves): the crew-served flag, the family (gun,
    // launcher, mortar), whether it may be set up on a roof (portable forms,
    // and crew-served ones by their mount) and its default ammunition's
    // calibre.
    bool crewServed = false;
    std::int32_t family = kGun;
    bool allowedOnRoof = true;
    float defaultCalibreMm = 0.0f;
    // Put out of use for good (its ammunition is no longer reported).
    bool destroyed = false;
    // The loaded ammunition: its row of the ammunition table (-1 none) and
    // the rounds loaded.
    std::int32_t ammoRow = -1;
    std::int32_t rounds = 0;
    // The row of the family's type table.
    std::int32_t typeRow = 0;
    // The vehicle carrying it (null for none) and the vehicle it was made
    // for (its id; 0 for none).
    Vehicle* vehicle = nullptr;
    std::int32_t homeVehicleId = 0;
    std::vector<EquipmentItem*> attachments;
    // The loaded round's model is shown on the weapon.
    bool projectileShown = false;
    // The ground kind under it at its last shot (7 bits).
    std::int32_t groundKind = 0;

    // Ids of a record, until ResolveIds.
    std::int32_t storedVehicleId = 0;
    std::vector<std::int32_t> storedAttachmentIds;

    // ---- the rest of the weapon interface (base answers; the families
    // answer from their rows where they differ) ----
    // The row of the family's type table.
    virtual std::int32_t TypeIndex() const { return typeRow; }
    // The ammunition row of a row or selector (kLoadedAmmo, kDefaultAmmo).
    const AmmoType& AmmoTypeRecord(std::int32_t selector) const;
    // The order in which a soldier prefers his weapons: the priority class
    // times 100 (a gun adds its ratings).
    virtual std::int32_t SortValue() const { return PriorityClass() * 100; }
    virtual bool IsLongRanged() const { return IsHeavyWeapon(); }
    virtual bool IsSmallCalibre() const { return !IsHeavyWeapon(); }
    virtual bool IsReusableLauncher() const { return false; }
    virtual std::int32_t IdleReadyKind() const { return 3; }
    // The situation it is fired in (out); false when it cannot be fired.
    virtual bool FiringSituation(std::int32_t situation, std::int32_t& out) const {
        out = situation;
        return true;
    }
    virtual bool IsPersonalWeapon() const { return false; }
    // Spreads the aim point (in place) of a shot from the origin by the
    // holder's situation (two or more draws for a gun).
    virtual void ApplyAimError(const Vector3& /*origin*/, Vector3& /*aimPoint*/, std::int32_t /*situation*/) const {}
    virtual std::int32_t GunClass() const { return 0; }
    virtual bool IsHandHeld() const { return false; }
    virtual bool UsesClassRange() const { return false; }
    // The flash, blast or puff at the muzzle of a shot from the firing point
    // toward the aim point while rounds are loaded (guns; the other
    // families show none).
    virtual void ShowMuzzleEffect(const Vector3& /*firingPoint*/, const Vector3& /*aimPoint*/) {}
    virtual bool EjectsCasings() const { return false; }
    // Rounds in a burst, and those fired of the current one (out).
    virtual std::int32_t BurstLength(std::int32_t& firedOfBurst) const {
        firedOfBurst = 0;
        return 1;
    }
    virtual bool UsesAimedPose() const { return false; }
    virtual bool CarriedPacked() const { return false; }
    virtual bool FiresOnTheMove() const { return true; }
    // Adds the weapon to the counts of weapons by kind (an index outside
    // the counts is not counted).
    virtual void AddTallies(std::span<std::int32_t> /*counts*/) const {}
    virtual std::int32_t MountKind() const { return 0; }
    // Adds every row of the type's ammunition list, up to its first 0.
    void CollectAmmoTypes(std::set<std::int32_t>& rows) const;
    // The cues of its shot (0 none): the report and a second sound.
    virtual void FireSounds(std::int32_t& first, std::int32_t& second) const {
        first = 0;
        second = 0;
    }
    // Plays the report at the position and, when asked, the second cue.
    void PlayFireSound(const Vector3& position, bool withSecond) const;
    // The elevation limits of its mount (radians).
    virtual float MinElevation() const { return -0.78539819f; }
    virtual float MaxElevation() const { return 1.569051f; }
    // Raises the dust of its shot (in place, metres above the ground).
    virtual void FiringDustHeight(float& /*height*/) const {}
    // A pick of the weapon in the view: a crew-served weapon's holder
    // handles it, else its crew team; other weapons ignore it.
    void ForwardPick();

    // ---- family answers: set-up, mount limits, spread, curves and aim ----
    // Seconds to set it up and to pack it (the unit's statuses 16 and 17).
    virtual std::int32_t SetupTime() const { return 0; }
    virtual std::int32_t PackTime() const { return 0; }
    // The seconds a portable weapon's packing takes at least for its
    // weight w: 600 x (w - 40) / 40 held to 0 .. 600, rounded; 0 for a
    // weapon that is not portable, and 0 when its holder's commanding unit
    // is about to board a vehicle within 20 m of him (its first waypoint).
    std::int32_t HolderPackingExtra() const;
    // How far it may be moved while set up: 1 a short way (below 40 kg
    // without rounds), 2 a few steps (below 100 kg), 3 not at all.
    virtual std::int32_t MoveClass() const;
    // The mount's limits (radians) and rates (radians per second), and the
    // eye level 0-2 at which it is seen and aimed at on its mount.
    virtual float TraverseHalfArc() const { return 0.34906584f; }
    virtual float ElevationRate() const { return 0.0f; }
    virtual float TraverseRate() const { return 0.0f; }
    virtual float MountTurnRate() const { return 0.0f; }
    virtual std::int32_t ExposureClass() const { return 0; }
    // Above this it fires only high-angle (guns 90, launchers 0.5235988,
    // a mortar its row's highest elevation in degrees).
    virtual float HighAngleLimit() const { return 90.0f; }
    // The spread of its rounds: slope (by range, metres) and base.
    virtual float DispersionSlope(float /*range*/) const { return 0.0f; }
    virtual float DispersionBase() const { return 0.0f; }
    // The weapon panel's information line; the type's flag.
    virtual std::int32_t InfoLine() const { return 0; }
    virtual bool TypeFlag() const { return false; }
    // Its crew's spots (the type's crew spot set), the index held to 0 ..
    // CrewSpotCount() - 1; an empty spot without a set.
    virtual std::int32_t CrewSpotCount() const { return 0; }
    virtual ::CrewSpot CrewSpot(std::int32_t index) const;
    // The crew slot of a crew position (its spot): whether the man there
    // operates the weapon for its holder (kind 1), whether he stands free
    // (the same posts: he keeps his own weapon and need not stand on the
    // spot's very point), and his post's side and forward offsets (metres,
    // the spot's lateral and forward values) and facing (degrees, relative
    // to the weapon).
    struct CrewSlotRecord {
        // The spot's kind: 0 ends the list, 2 the holder's post, 3 the
        // team's senior soldier's, any other value anyone's.
        std::int32_t kind = 0;
        bool operating = false;
        bool freeStance = false;
        float sideOffset = 0.0f;
        float forwardOffset = 0.0f;
        float facingDegrees = 0.0f;
    };
    CrewSlotRecord CrewSlot(std::int32_t position) const;
    // Its serving soldier ends a round's loading with the trigger clip
    // ("triggermortar") rather than covering his ears.
    virtual bool HasTriggerClip() const { return false; }
    // The crew fire sequence of a crew-served weapon for a round just
    // loaded (code, the aim point): true when the crew is to be set in
    // motion. The sequence is the mount's own drill; until it joins no
    // weapon starts one (false).
    virtual bool StartCrewFire(std::int32_t /*code*/, const Vector3& /*aimPoint*/) { return false; }
    // Its crew positions: its crew spots (at most 5), 2 without a spot set.
    std::int32_t CrewSize() const {
        const std::int32_t spots = CrewSpotCount();
        return spots > 0 ? (spots < 5 ? spots : 5) : 2;
    }
    // The built firing curve of an ammunition row or selector: the curve of
    // the row's entry in the type's list (entry 0 for a row it cannot
    // fire) in its family's table; null before the tables are built.
    virtual const ::FiringCurve* FiringCurve(std::int32_t ammunition) const;
    // The elevation to fire at from one point to another: the curve of the
    // ammunition (kAnyAmmo: the loaded row, else the default) solved for the
    // straight distance and the height; failing that for 0.95, 0.85, 0.75,
    // 0.5, 1.5 and 3 times the distance (the first that solves), else half a
    // degree above the line. The aim point is the target's x and y at the
    // height the elevation gives over the distance. flightTime takes the
    // solution's time of flight (kept when no attempt solves). True when
    // the first attempt solved.
    static constexpr std::int32_t kAnyAmmo = -1;
    bool SolveAimElevation(const Vector3& from, const Vector3& to, std::uint32_t& flightTime, Vector3& aimPoint,
                           std::int32_t ammunition = kAnyAmmo) const;

    // ---- the mount operations: a crew-served form's answer through its
    // mount (GetMount); a weapon without a mount gives the answers here.
    // Aiming, turning, recoil, firing and the mount's model points are the
    // mount's own drills, which answer these here until they join ----
    void MountAimAt(float /*azimuth*/, float /*elevation*/) {}
    void MountRecoil(std::int32_t /*ammunition*/, std::int32_t /*index*/) {}
    void MountPlaceAtHolder() {}
    bool MountIsTurning() const;
    bool MountIsSetUp() const;
    // Sets the mount up or packs it (nothing without a mount). A weapon of
    // 100 kg or more stays set up: packing it (while it is whole) has its
    // crew move it (state 5), setting it up makes it ready (state 0). A
    // lighter one is set up (ready, in the battle's active mount list) or
    // packed (in the inactive list), its change posted as the mount's
    // Deploy and Undeploy post it.
    void MountSetUp();
    void MountPackUp();
    // Its crew is moving it.
    bool MountIsMoving() const;
    // Light enough to be carried by its crew (below 100 kg).
    bool MountIsPortable() const;
    bool MountIsIntact() const;
    bool MountIsKnockedOut() const;
    void MountTurnTo(float /*heading*/) {}
    std::int32_t MountAimAtPoint(const Vector3& /*point*/) { return 0; }
    bool MountCovers(const Vector3& /*point*/) const { return true; }
    // A point and facing of the weapon's own frame (in place) turned into
    // the world by its anchor's orientation and position (a crew-served
    // form's mount, else its holder; unchanged without either), the
    // anchor's heading added to the facing (wrapped into 0 .. 2 pi); a point
    // outside buildings is held inside the map.
    void SpotToWorld(Vector3& point, float& heading) const;
    void MountReset(bool /*abandon*/) {}
    bool MountFire(std::int32_t /*layingMs*/, const Vector3& /*target*/) { return false; }
    bool MountModelPoint(const std::string& /*part*/, Vector3& /*point*/, Vector3& /*direction*/,
                         bool /*identityWhenMissing*/) {
        return false;
    }

    // ---- firing a round (vehicle/WeaponFiring.cpp) ----
    // Fires the loaded round (nothing without a holder, a battle or a
    // loaded round): the dust of the shot at the launch point
    // (RaiseFiringDust with the row's projectile mass and the muzzle speed
    // toward the target point), its noise (Battle::ReportShot with the
    // holder's identity), one round fewer, event 85 for a weapon off
    // vehicles (not for the local side's own in network play) while the
    // battle records events; then the launch takes the weapon, the row and
    // the projectile model and the battle launches it
    // (Battle::SpawnProjectile), the report of the shot sounds at the launch
    // point, and a weapon that handed over its model makes the next
    // round's while rounds remain.
    void LaunchRound(ProjectileLaunch& shot);
    // The dust a shot raises at the point: the ground kind there
    // (Battle::GroundTypeAt, the vehicles' and fire's surface class)
    // becomes the weapon's; then, for a round of 0.07 kg or more over ground
    // that gives dust, D = m v^2 x the kind's firing dust, lowered by
    // (0.5 / h)^2.5 above 0.5 m over the terrain (FiringDustHeight may
    // replace h; below 0 none), makes a dust cloud (kind 9, drift 3) of
    // size D^(1/3) living 7 s per metre of it, its life spread by 1 to 1.2
    // or its inverse (two draws), owned by the holder's acting combatant.
    void RaiseFiringDust(const Vector3& point, float mass, float speed);
    // The loaded round's model (made afresh; none for a row outside 1 to
    // 263 or without a model column): its detail levels and default
    // textures when the resources hold it.
    void CreateProjectileModel();
    // Where crew spot n stands (the gunner's is 0): the spot's local point
    // (forward, -lateral, 0) and facing (radians), turned into the world by
    // SpotToWorld unless local is set without a location; with a location,
    // the world point walks 0.25 m at a time (at most 12 steps) toward the
    // location's ground point until it lies in it. With local set the local
    // values are the answer, else the world ones. Answers whether the man
    // at that post stands free (CrewSlot's freeStance).
    bool CrewPosition(std::int32_t spot, Vector3& point, float& facing, const MapLocation* location,
                      bool local) const;
    // Where the weapon stands when its gunner holds it: his position less
    // the gunner's spot offset turned by the weapon's heading (his heading
    // less the spot's facing), held 4 m inside the map and set on the
    // ground unless he stands in a building (at his height then). The
    // heading lies in 0 .. 2 pi. Without a holder the point and heading are
    // left.
    void PlaceFromHolder(Vector3& point, float& heading) const;
    // Recoil lifts the launch line of the next round of a burst: by 3, 2
    // and 1 mrad standing, kneeling and prone.
    void ApplyRecoil(const Vector3& muzzle, Vector3& launchVector, std::int32_t posture) const;
    // Throws out spent cases (a gun whose row says so).
    bool EjectsCases() const;
    // The loaded round's class has its first effect flag (flag byte 4: a
    // round aimed straight at its point and steered there); false without
    // rounds.
    bool LoadedAmmoFlag() const;
    // Row of kGunClasses for the ammunition selector: a gun's type's class,
    // 0 for the other families.
    std::int32_t ClassRow(std::int32_t selector) const;
    // The chance that a shot of it is remembered by its firer to correct
    // his range estimate: 1 for launchers, mortars and vehicles' weapons,
    // whose fall of shot is seen, 0.25 for hand-held guns.
    float ShotMemoryChance() const;
    // A crew-served weapon whose mount is turning or setting up; false for
    // hand weapons.
    bool IsMountBusy() const;
    // The mount turns toward the point: 0 on it, 1 turning, 2 it cannot
    // bear; 0 for a weapon without a mount.
    std::int32_t TurnMountToward(const Vector3& point);
    // A named point of the mount of a set-up weapon, and its direction.
    bool LocateMountPoint(const std::string& name, Vector3& point, Vector3& direction);

protected:
    // The weight of the type without rounds (none for a weapon of no row).
    virtual float TypeWeight() const { return 0.0f; }
    // The loaded rounds' mass: 0 without rounds or for a row whose mass is
    // not known.
    float LoadedRoundsMass() const;
    // A crew-served weapon of 100 kg or more: it moves only with its crew.
    bool IsTowed() const { return crewServed && Weight(false) >= 100.0f; }
    // Steps 1 to 3 of the aiming law (range, experience factor) and its
    // random spread.
    static std::int32_t AimTimeLaw(float range, std::int32_t experience, bool towed);
    static std::int32_t Randomised(std::int32_t t);
    // The speed the ammunition list stores with the selected row, 100 when
    // the row is not in it.
    float ListedSpeed(std::int32_t selector) const;

    // A weapon being read: its id is registered once the whole record was
    // read (RegisterStoredId).
    explicit Weapon(FromRecord tag) : Item(tag) {}
    // Takes the head's fields (the id aside).
    void TakeHead(const WeaponHead& head);
    // Registers the head's id (id 0 stays unregistered); false when refused.
    bool RegisterStoredId(std::int32_t id);
    // A weapon read as a crew-served form: its mount, read from its record.
    WeaponMount& MakeMount();

    // The family's body (its type's stored ids) and what follows the mount
    // record; a plain weapon writes itself as a gun of its row.
    virtual void WriteBody(Stream& stream) const;
    virtual void WriteTail(Stream& /*stream*/) const {}

private:
    void WriteWeaponHead(Stream& stream) const;
    // Posing step 6: the loaded round at the held part's "muzzle", its fins
    // folded.
    void ShowLoadedRound(ModelNode& held, AnimatedModel& skeleton, bool draw);

    std::unique_ptr<WeaponMount> mount_;
};

// A line of the weapons' texts under the key ("" without the texts).
std::string WeaponText(const std::string& key, std::int32_t line);

// The mount of the weapon with the id, or null.
inline WeaponMount* FindWeaponMount(std::int32_t weaponId) {
    Weapon* weapon = FindWeaponById(weaponId);
    return weapon != nullptr ? weapon->GetMount() : nullptr;
}
