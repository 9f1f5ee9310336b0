// A soldier made from his kind: identity and attributes from his force, the
// kit and loadout of his kind issued at the force's supply level (or a
// scenario's own kit), his body model, his name and his leadership.
//
// Every draw is taken in a fixed order whatever the data folder holds (the
// model variant and the name are drawn even when there is nothing to pick
// from), so that a team made twice from one seed makes the same men.
#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "gfx/TextureCache.h"
#include "model/SkinnedMesh.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/BodyKits.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierKits.h"
#include "soldier/SoldierModels.h"
#include "soldier/SoldierRoles.h"
#include "unit/Nationalities.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Launcher.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/Mortar.h"
#include "vehicle/MortarTypes.h"
#include "vehicle/Weapon.h"

namespace {

// A count of full supply at the supply level: c x f + 0.5, rounded down.
std::int32_t AtSupply(std::int32_t count, std::int32_t supply) {
    const float f = kSupplyLevelFactors[std::clamp(supply, 0, kSupplyLevelCount - 1)];
    return static_cast<std::int32_t>(std::floor(static_cast<float>(count) * f + 0.5f));
}

// The period of the timer that runs with a random phase.
constexpr std::int32_t kMinuteTimerMs = 60000;

// His bounding sphere: its radius and how far above his position its
// centre lies.
constexpr float kSoldierBoundsRadius = 2.0f;
constexpr float kSoldierBoundsLift = 0.1f;

// One uniform value of two draws, as a double for the index rules below.
double Uniform() { return static_cast<double>(RandomUniform()); }

// The second gun a rifle index carries (its variant row), 0 for none.
std::int32_t AttachedGun(std::int32_t gunIndex) {
    std::int32_t variant = 0;
    ResolveGunVariant(gunIndex, variant);
    return variant;
}

}  // namespace

MountIdentity Soldier::MountIdentityOf() const {
    return MountIdentity{side, nation, serviceBranch, reinforcementGroup, levelA};
}

Soldier* Soldier::Create(std::int32_t kindRow, std::int32_t slot, const SoldierSpawnParams& params,
                         SoldierSlotOverride* override) {
    if (gBattle == nullptr || kindRow <= 0 || kindRow >= kSoldierKindCount) return nullptr;
    const SoldierKindInfo& info = kSoldierKinds[kindRow];
    if (info.role == 0) return nullptr;
    const SoldierKitInfo& kit = SoldierKitAt(info.kit);
    const std::int32_t primaryGun = kit.primaryGun >= kFirstWeaponSetIndex
                                        ? PickWeaponFromSet(kit.primaryGun, params.equipmentQuality)
                                        : kit.primaryGun;

    auto* s = new Soldier();
    // A new soldier is in play (his model's set-up files him by the flag).
    s->active = true;
    s->SetIdentity(params.identity);
    s->LoadBody(info.model, params.month);
    s->number = slot & 0x7f;
    s->state = 1;
    const std::int32_t body = kit.bodyKit >= 0 && kit.bodyKit < kBodyKitCount ? kit.bodyKit : 0;
    s->bodyKit = body;
    s->protectionClass = kBodyKits[body].protectionClass;
    // In a vehicle his role makes him one of its crew or a passenger.
    s->crewsVehicle = info.role < kSoldierRoleCount && kSoldierRoles[info.role].crewClass != 0;
    s->hideMark = kBodyKits[body].combatantClass;
    s->levelA = params.combatantLevel & 7;
    s->concealmentTimer.Start(4000);
    s->kind = kindRow;
    s->experience = params.experience;
    s->motivation = params.motivation;
    s->fitness = params.fitness;
    if (override != nullptr) override->id = s->Id() == -1 ? 0 : s->Id();

    if (override != nullptr && override->customName) {
        s->name = override->name;
        s->leadership = std::clamp(override->leadership, -2, 2);
        s->appearance = std::clamp(override->appearance, 0, 32767);
    } else {
        s->AssignName();
        s->RollAppearance();
        s->RollLeadership(params.leadership);
    }
    if (override != nullptr && override->setsWoundLevel) s->woundLevel = std::clamp(override->woundLevel, 0, 3);
    if (override != nullptr && override->setsFatigue) s->exertion = std::max(override->fatigue, 0);

    if (override != nullptr && override->ownKit) {
        s->IssueOverrideKit(override->kit);
    } else {
        s->IssueKit(params.supply, params.equipmentQuality, primaryGun);
    }
    s->SetUpModel();
    s->rangeFactor = 1.0f;
    s->leadFactor = 1.0f;
    s->deviationAngle = 0.0f;
    s->previousPosture = s->posture;
    s->fireTarget.target = TargetRef();

    // Facing heading 0 in a sphere of 2 m about his middle.
    s->SetHeading(0.0f);
    s->SizeBounds();
    // A provisional point until his team places him: one draw per axis.
    const std::int32_t x = RandomDraw() % 20;
    const std::int32_t y = RandomDraw() % 20;
    s->position = Vector3{static_cast<float>(x), static_cast<float>(y),
                          gBattle->GroundHeightUnder(static_cast<float>(x), static_cast<float>(y))};
    s->UpdateBounds();

    const SoldierLoadoutInfo& loadout = SoldierLoadoutAt(info.loadout);
    s->gearFlags.flags = loadout.gearFlags;
    s->value = s->GetAmmoTotal();
    s->initialAmmoTotal = s->value;
    s->SortWeapons();
    s->RefreshAnimationSet();
    s->PlayIdlePose();
    s->minuteTimer.StartRandomPhase(kMinuteTimerMs);
    return s;
}

void Soldier::IssueKit(std::int32_t supply, std::int32_t equipmentQuality, std::int32_t primaryGun) {
    const SoldierKindInfo& info = kSoldierKinds[std::clamp(kind, 0, kSoldierKindCount - 1)];
    const SoldierKitInfo& kit = SoldierKitAt(info.kit);
    const SoldierLoadoutInfo& loadout = SoldierLoadoutAt(info.loadout);
    const MountIdentity mountIdentity = MountIdentityOf();

    for (const KitAmmo& entry : loadout.ammo) {
        if (entry.rounds < 1) break;
        AddAmmo(entry.row, AtSupply(entry.rounds, supply));
    }
    if (kit.mortar != 0 && IsMortarTypeRow(kit.mortar)) IssueItemWeapon(CreateMortar(kit.mortar, mountIdentity));
    IssueWeapon(primaryGun, kit.magazines, kit.extraAmmo, supply, equipmentQuality);
    IssueWeapon(loadout.specialGun, loadout.specialGunMagazines, nullptr, supply, equipmentQuality);

    if (loadout.launcher != 0 && IsLauncherTypeRow(loadout.launcher)) {
        Launcher* launcher = CreateLauncher(loadout.launcher, mountIdentity, nullptr);
        if (launcher != nullptr) {
            // A load of its first usable type from his own rounds (a stock
            // change like any other take).
            std::int32_t n = launcher->MagazineSize();
            std::int32_t row = TakeAmmoForWeapon(Weapon::kDefaultAmmo, launcher, n);
            // With nothing to load from he still starts with one round.
            if (n < 1) {
                if (row == 0) row = launcher->DefaultAmmo();
                n = 1;
            }
            launcher->LoadAmmo(row, n);
            IssueItemWeapon(launcher);
        }
    }

    for (int i = 0; i < 2; ++i) {
        const std::int32_t count = AtSupply(kit.grenadeCounts[i], supply);
        if (count < 1) break;
        for (std::int32_t k = 0; k < count; ++k) AddGrenade(new ExplosiveItem(kit.grenadeTypes[i]));
    }
    for (std::int32_t equipmentKind : kit.equipment) {
        if (equipmentKind == 0) break;
        AddEquipment(new EquipmentItem(equipmentKind));
    }
    gear.value = loadout.gearValue & 7;
    gear.flags = loadout.gear;
    gear.genericGrenades = loadout.genericGrenades;
}

void Soldier::IssueWeapon(std::int32_t gunIndex, std::int32_t magazines, const KitAmmo* extra, std::int32_t supply,
                          std::int32_t equipmentQuality) {
    if (gunIndex == 0) return;
    Gun* gun = CreateGun(gunIndex, MountIdentityOf(), equipmentQuality, nullptr);
    if (gun == nullptr) return;
    const float f = kSupplyLevelFactors[std::clamp(supply, 0, kSupplyLevelCount - 1)];
    const std::int32_t size = gun->MagazineSize();
    if (magazines >= 1) {
        gun->LoadAmmo(gun->DefaultAmmo(), size);
        const auto loose = static_cast<std::int32_t>(
            std::floor((static_cast<float>(magazines) * f - 1.0f) * static_cast<float>(size) + 0.5f));
        if (loose > 0) AddAmmo(gun->LoadedRow(), loose);
    } else if (ammoStock != nullptr) {
        ammoStock->ReloadWeapon(*gun, 0);
    }
    const std::int32_t second = AttachedGun(gunIndex);
    IssueItemWeapon(gun);
    if (second == 0 || extra == nullptr) return;
    Gun* attached = CreateGun(second, MountIdentityOf(), equipmentQuality, nullptr);
    if (attached == nullptr) return;
    AddAmmo(extra[0].row, AtSupply(extra[0].rounds, supply));
    AddAmmo(extra[1].row, AtSupply(extra[1].rounds, supply));
    if (ammoStock != nullptr) ammoStock->LoadType(*attached, extra[0].row, 0);
    IssueItemWeapon(attached);
}

void Soldier::IssueItemWeapon(Weapon* weapon) {
    if (weapon == nullptr) return;
    // The same in every play mode: the issue never replaces a weapon.
    for (Weapon*& slot : weapons) {
        if (slot != nullptr) continue;
        slot = weapon;
        weapon->SetHolder(this);
        motionCommandRebuild = true;
        return;
    }
    // Nobody can carry it: it leaves the battle's items for good.
    if (gBattle != nullptr) gBattle->lists.items.Remove(weapon);
    delete weapon;
}

void Soldier::IssueOverrideKit(const SoldierOverrideKit& kit) {
    if (ammoStock == nullptr) ammoStock = std::make_shared<AmmoStock>();
    *ammoStock = kit.ammunition;
    gear.value = kit.gearValue & 7;
    for (int i = 0; i < 5; ++i) gear.flags[i] = kit.gearFlags[i];
    gear.genericGrenades = kit.gearCount;
    const MountIdentity mountIdentity = MountIdentityOf();
    for (const SoldierOverrideKit::WeaponEntry& entry : kit.weapons) {
        if (entry.kind == 2 || entry.kind == 3) {
            Gun* gun = CreateGun(entry.type, mountIdentity, 2, nullptr);
            if (gun == nullptr) continue;
            ammoStock->ReloadWeapon(*gun, 0);
            const std::int32_t second = AttachedGun(entry.type);
            IssueItemWeapon(gun);
            if (second == 0) continue;
            if (Gun* attached = CreateGun(second, mountIdentity, 2, nullptr)) {
                ammoStock->ReloadWeapon(*attached, 0);
                IssueItemWeapon(attached);
            }
        } else if ((entry.kind == 4 || entry.kind == 5) && IsLauncherTypeRow(entry.type)) {
            if (Launcher* launcher = CreateLauncher(entry.type, mountIdentity, nullptr)) {
                ammoStock->ReloadWeapon(*launcher, 0);
                IssueItemWeapon(launcher);
            }
        } else if ((entry.kind == 6 || entry.kind == 7) && IsMortarTypeRow(entry.type)) {
            IssueItemWeapon(CreateMortar(entry.type, mountIdentity));
        }
    }
    for (std::int32_t type : kit.explosives) {
        if (IsExplosiveType(type)) AddGrenade(new ExplosiveItem(type));
    }
    for (std::int32_t equipmentKind : kit.equipment) AddEquipment(new EquipmentItem(equipmentKind));
}

std::string Soldier::ModelName(std::int32_t modelRow, std::int32_t month) {
    const std::string base = kSoldierModels[ResolveModelRow(modelRow, month)].name;
    std::int32_t count = 0;
    if (gEnvironment != nullptr && !base.empty()) {
        while (gEnvironment->Resources().HasMdsModel(base + " " + std::to_string(count + 1))) ++count;
    }
    const double u = Uniform();
    if (count == 0) return base;
    const auto variant = static_cast<std::int32_t>(u * static_cast<double>(count)) + 1;
    return base + " " + std::to_string(std::min(variant, count));
}

void Soldier::RollAppearance() {
    appearance = std::clamp(static_cast<std::int32_t>(Uniform() * 32767.0), 0, 32767);
}

void Soldier::RollLeadership(std::int32_t parameter) {
    if (number == 0) {
        leadership = std::clamp(parameter, -2, 2);
        return;
    }
    const std::int32_t role = Role();
    const std::int32_t level = role > 0 && role < kSoldierRoleCount ? kSoldierRoles[role].commandLevel : 0;
    if (level == 2 || level == 4) {
        leadership = std::clamp(parameter, -2, 2);
        return;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 1;
    if (IsNationRow(nation)) {
        lo = kNations[nation].leastLeadershipDeduction;
        hi = kNations[nation].greatestLeadershipDeduction;
    }
    const std::int32_t span = (level == 1 || level == 3) ? hi + 1 - lo : hi + 3 - lo;
    const auto drawn = static_cast<std::int32_t>(std::trunc(Uniform() * static_cast<double>(span)));
    leadership = std::clamp(parameter - lo - drawn, -2, 2);
}

void Soldier::AssignName() {
    std::string key = "soldier names ";
    if (IsNationRow(nation)) {
        const std::int32_t word = kNations[nation].nationality;
        if (word >= 0 && word < kNationalityCount) key += kNationalityNames[word].word;
    }
    const int n = gEnvironment != nullptr ? gEnvironment->Strings().LineCount(key) : 0;
    const double u = Uniform();
    if (n <= 0) {
        name = "Abc";
        return;
    }
    const auto line = std::min(static_cast<int>(std::trunc(u * n)), n - 1);
    name = gEnvironment->Strings().Lookup(key, line);
}

namespace {

constexpr const char* kPelvisBone = "bip01 pelvis";
constexpr const char* kHeadBone = "bip01 head";

// The name ids of the bones aiming and hits look for. Looked up in the
// environment's own names each time: a program-wide copy of the ids would
// outlive the environment that gave them. Setting up a soldier's model
// enters both names (create); the many calls of the hit tests after that
// only look them up, without normalising the name again.
std::int32_t BoneId(const char* name, bool create) {
    if (gEnvironment == nullptr) return 0;
    return static_cast<std::int32_t>(gEnvironment->Resources().NameId(name, create));
}

}  // namespace

void Soldier::LoadBody(std::int32_t modelRow, std::int32_t month) {
    modelName = ModelName(modelRow, month);
    // His body, standing on the battle map.
    if (gBattle != nullptr) LoadModel(gBattle->FigureTerrain(), modelName, std::string());
}

void Soldier::SizeBounds() {
    bounds.radius = kSoldierBoundsRadius;
    boundsOffset = Vector3{0.0f, 0.0f, kSoldierBoundsLift};
    UpdateBounds();
}

std::int32_t Soldier::PelvisBoneId() { return BoneId(kPelvisBone, false); }

std::int32_t Soldier::HeadBoneId() { return BoneId(kHeadBone, false); }

std::string Soldier::TextureVariant(const ResourceManager& resources, const std::string& texture,
                                    std::int32_t appearanceValue) {
    if (texture.empty()) return texture;
    std::int32_t count = 0;
    while (resources.HasImage(texture + " " + std::to_string(count + 1))) ++count;
    if (count == 0) return texture;
    const std::string variant = texture + " " + std::to_string(std::max(appearanceValue, 0) % count + 1);
    return resources.HasImage(variant) ? variant : texture;
}

void Soldier::SetUpModel() {
    motionIndex = -1;
    aimError = Vector3{0.0f, 0.0f, 0.0f};
    aimOffset = Vector3{0.0f, 0.0f, 0.0f};
    // His bones' names are known before his model asks for them.
    BoneId(kPelvisBone, true);
    BoneId(kHeadBone, true);
    SetActive(active);
    lastMotionEventTime = 0;
    postureCheckTimer.Start(2500);
    aimTimer.Start(500);
    positionCheckTimer.Start(4000);
    weaponCheckTimer.Start(5000);
    StartThinkTimer();
    // Each part of his body in the variant his appearance picks.
    const SkinnedMesh* body = model.BaseMesh();
    if (body == nullptr || gEnvironment == nullptr) return;
    const ResourceManager& resources = gEnvironment->Resources();
    for (std::size_t i = body->drawGroups.size(); i-- > 0;) {
        model.SetTexture(static_cast<int>(i), TextureVariant(resources, body->drawGroups[i].textureName, appearance),
                         kTextureGeneratedMipmaps);
    }
}

void Soldier::StartThinkTimer(bool afterShot) {
    // The think period of his experience: a random part of it, or after a
    // thought the whole of it while his last shot is recent, else 30 %.
    constexpr std::int32_t kThinkPeriodColumn = 2;
    constexpr std::uint32_t kRecentShotMs = 5000;
    constexpr double kQuietShare = 0.3;
    auto ms = static_cast<std::int32_t>(ExperienceValue(experience, kThinkPeriodColumn));
    if (!afterShot) {
        const double u = Uniform();
        ms = static_cast<std::int32_t>(std::trunc(static_cast<double>(ms) * u)) + 1;
    } else if (TimeIsAfter(GameTimeNow(), lastShotTime + kRecentShotMs)) {
        ms = static_cast<std::int32_t>(std::trunc(static_cast<double>(ms) * kQuietShare));
    }
    thinkTimer.Start(std::max(ms, 1));
}

void Soldier::PlayIdlePose() {
    constexpr std::int32_t kHeavyClipCommand = 8;
    constexpr std::int32_t kActionClipCommand = 7;
    constexpr float kIdleBlendMs = 500.0f;
    const Weapon* primary = weapons[0];
    const bool heavy = primary != nullptr && primary->IsCrewServed() && primary->GetMount() != nullptr;
    SoldierMotionCommand idle;
    idle.type = heavy ? kHeavyClipCommand : kActionClipCommand;
    idle.first = 0;
    idle.posture = posture;
    idle.second = SoldierMotionCommand::FloatBits(kIdleBlendMs);
    motionCommand = idle;
    ExecuteMotionCommand(false, false, false);
}

bool SoldierKindHasCrewWeapon(std::int32_t kindRow, std::int32_t unitSystem) {
    if (kindRow <= 0 || kindRow >= kSoldierKindCount) return false;
    const SoldierKindInfo& info = kSoldierKinds[kindRow];
    const SoldierKitInfo& kit = SoldierKitAt(info.kit);
    const SoldierLoadoutInfo& loadout = SoldierLoadoutAt(info.loadout);
    // Each gun resolved as the issue resolves it (a set's choice draws).
    auto crewGun = [unitSystem](std::int32_t index) {
        if (index == 0) return false;
        std::int32_t variant = 0;
        const std::int32_t row = ResolveGunVariant(PickWeaponFromSet(index, unitSystem), variant);
        return IsGunTypeRow(row) && kGunTypes[row].crewServed != 0;
    };
    const bool primary = crewGun(kit.primaryGun);
    const bool special = crewGun(loadout.specialGun);
    if (primary || special || kit.mortar != 0) return true;
    return loadout.launcher != 0 && IsLauncherTypeRow(loadout.launcher) &&
           kLauncherTypes[loadout.launcher].crewServed != 0;
}
