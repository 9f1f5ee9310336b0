// The soldier as a possible target and observer: whether the local player
// sees him (for drawing and contact icons), how far the enemy's spotters
// see him, his concealment ending, his radio, how threatening a passing
// round is to him, and his body as the rounds and the obstacle test meet
// it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "combat/Projectile.h"
#include "gfx/Camera.h"
#include "gfx/Capsule.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Segment.h"
#include "map/Building.h"
#include "map/LocationTree.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "model/WorldObjectMotion.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/SoldierActions.h"
#include "soldier/Soldier.h"
#include "unit/MovementModes.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Vehicle.h"

namespace {

// The player's sighting of a soldier is asked again after this much real
// time.
constexpr std::uint32_t kSightingCacheMs = 400;
// Signatures: the unscaled one, and the scaled one's base by posture.
constexpr float kFullSignature = 1000.0f;
constexpr float kProneSignature = 400.0f;
constexpr float kKneelingSignature = 500.0f;
constexpr float kHigherSignature = 600.0f;
// The experience row's column of the signature factor.
constexpr std::int32_t kSignatureColumn = 4;
// The roof of a building hides a man no better than this.
constexpr float kRoofConcealment = 0.4f;
// The threat test's spheres around his bounds centre, and their bases.
constexpr float kThreatReach = 7.0f;
constexpr float kCloseThreatReach = 2.0f;
constexpr float kCloseThreat = 1.5f;
constexpr float kFarThreat = 0.6f;
// The body capsule's radius by posture (standing, kneeling, prone, other),
// in the three lower skill levels and in the highest.
constexpr float kBodyRadius[2][4] = {{0.14f, 0.126f, 0.084f, 0.0f}, {0.112f, 0.1008f, 0.084f, 0.0f}};
constexpr std::int32_t kHighestSkill = kSkillLevelCount - 1;
// Bone lookups need at least this animation detail.
constexpr std::int32_t kBoneLookupDetail = 4;
// Head and pelvis above the feet of an unposed body by posture (standing,
// kneeling, prone).
constexpr float kUnposedHeadHeight[3] = {1.6f, 1.0f, 0.3f};
constexpr float kUnposedPelvisHeight[3] = {0.95f, 0.5f, 0.15f};
// The concealment state that panics a man on foot whose hiding ends.
constexpr std::int32_t kHiddenWithFooting = 2;
// The third flag of his gear flags (a radio) and the fifth of his gear.
constexpr std::size_t kRadioFlag = 2;
constexpr std::size_t kHandsetFlag = 4;

// The ducking curve of a ground's concealment.
float DuckingConcealment(float e) { return e * (((-1.905173f * e + 2.636086f) * e - 0.1655597f) * e + 0.1315874f); }

}  // namespace

// ---- the player's sight ----

bool Soldier::CachedSighting(ContactMemory* report) {
    const std::uint32_t t = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
    if (t >= sightingTime && t - sightingTime <= kSightingCacheMs && sightingChecked) {
        if (report != nullptr) *report = sightingReport;
        return sightingResult;
    }
    bool seen = false;
    ContactMemory found;
    BattleHost* host = GetBattleHost();
    Unit* selected = host != nullptr ? host->SelectedUnit() : nullptr;
    if (selected != nullptr && IsLocalSide() && selected->HasSoldier(this)) {
        seen = true;
    } else {
        seen = gBattle == nullptr || gBattle->IsVisibleToPlayer(this, &found);
    }
    if (report != nullptr) {
        *report = found;
        sightingTime = t;
        sightingResult = seen;
        sightingReport = found;
        sightingChecked = true;
    }
    return seen;
}

bool Soldier::IsVisibleToPlayer() {
    if (gBattle == nullptr || gBattle->IsVisibleToPlayer(this, nullptr)) return true;
    return vehicle != nullptr && vehicle->IsSeenByPlayer(false);
}

bool Soldier::IsSeenByPlayer(bool notify) {
    ContactMemory report;
    if (CachedSighting(&report)) {
        if (IsPassenger()) return false;
        const std::int32_t pass = gShadowPassMode;
        if (gGlVendor != 1 && pass == 0) return true;
        const bool shadows = gBattle != nullptr && gBattle->shadowsActive;
        if (!shadows || gPicking) return true;
        const bool inside = IsInBuilding(false);
        const bool hidden = pass == 1 || pass == 2 ? inside : !inside;
        return !hidden;
    }
    if (notify && report.time != 0 && (casualtyTime == 0 || spottedLevel <= 1) && hideMark == 0 &&
        gBattle != nullptr) {
        gBattle->AddContactMarker(side, report.position, kSoldierKind);
    }
    return false;
}

// ---- how the enemy sees him ----

float Soldier::SpottingSignature() { return SignatureFrom(kFullSignature); }

float Soldier::SpottingSignatureScaled(float fraction) {
    const float base = posture == 2 ? kProneSignature : posture == 1 ? kKneelingSignature : kHigherSignature;
    return SignatureFrom(fraction * base);
}

float Soldier::SignatureFrom(float s) {
    const MapLocation* location = CachedLocation();
    if (IsMoving()) s *= kMovementModes[std::clamp(moveMode, 0, kMovementModeCount - 1)].soldierPace;
    s *= ExperienceValue(experience, kSignatureColumn);
    float e = 1.0f;
    if (location != nullptr) {
        const Building* building = location->building;
        if (location->IsStorey() && building != nullptr &&
            static_cast<std::int64_t>(location->index) - building->firstLocation >= building->storeyCount) {
            e = kRoofConcealment;
        } else {
            e = SignatureFactor(location->type);
        }
    }
    if (IsSoldierAction(state) && kSoldierActions[state].ducking != 0) e = DuckingConcealment(e);
    s *= e;
    if (location != nullptr) {
        for (std::int32_t i = std::min<std::int32_t>(location->treeCount, MapLocation::kMostTrees) - 1; i >= 0; --i) {
            if (const LocationTree* tree = location->trees[i]) s *= tree->FireTransmission();
        }
    }
    return s + FiringSignature();
}

std::int32_t Soldier::MoveSpeedClass() {
    const std::int32_t mode =
        vehicle == nullptr && IsMoving() && moveMode >= 0 && moveMode < kMovementModeCount ? moveMode : 0;
    return kMovementModes[mode].concealmentClass;
}

std::int32_t Soldier::GetLocationNode() {
    const MapLocation* location = CachedLocation();
    return location != nullptr ? static_cast<std::int32_t>(location->index) : -1;
}

void Soldier::ClearMark(bool notify) {
    if (hideMark == 0) return;
    const bool panics = hideMark == kHiddenWithFooting && vehicle == nullptr;
    hideMark = 0;
    if (notify) {
        if (Unit* unit = CommandingUnit()) unit->ResetMembersAction();
        if (vehicle != nullptr) vehicle->ClearMark(true);
    }
    if (panics) Panic();
}

bool Soldier::IsHostileTo(std::int32_t otherSide, std::int32_t /*a*/, std::int32_t /*b*/) const {
    return (otherSide != side || otherSide == 2) && casualtyTime == 0;
}

std::int32_t Soldier::CommunicationsLevel() const {
    if (gearFlags.flags[kRadioFlag]) return 2;
    if (gear.flags[kHandsetFlag]) return 1;
    return 0;
}

// ---- rounds around him ----

float Soldier::ThreatFrom(const Projectile& projectile) const {
    if (casualtyTime != 0 || IsPassenger()) return 0.0f;
    const Segment path(projectile.previousPosition, projectile.position - projectile.previousPosition);
    // The spheres meet the step's path itself, not its line.
    const float d2 = path.DistanceSquaredTo(bounds.centre);
    if (d2 > kThreatReach * kThreatReach) return 0.0f;
    const float base = d2 <= kCloseThreatReach * kCloseThreatReach ? kCloseThreat : kFarThreat;
    if (IsMoving()) return base;
    float a = GroundBearing(position, projectile.origin) - Heading(true);
    WrapAnglePi(a);
    a = std::fabs(a);
    return base * (((-0.092878f * a + 0.43764f) * a + 0.17839f) * a + 1.0f);
}

bool Soldier::ShapeIntersects(const BoundingShape* first, const BoundingShape* second) {
    Vector3 head;
    Vector3 pelvis;
    ContactBodyPoints(head, pelvis);
    BattleHost* host = GetBattleHost();
    const std::int32_t skill = host != nullptr ? host->SkillSettings().index : 0;
    const float radius = kBodyRadius[skill >= kHighestSkill ? 1 : 0][std::clamp(posture, 0, 3)];
    const Capsule body(Segment(pelvis, head - pelvis), radius);
    const BoundingShape* shape = second != nullptr ? second : first;
    if (shape == nullptr) return false;
    // A swept path is a bounded segment (a segment's own overlap test
    // stands for its whole line).
    if (const auto* path = dynamic_cast<const Segment*>(shape)) return body.TouchesSegment(*path);
    return shape->IntersectsCapsule(body);
}

void Soldier::ContactBodyPoints(Vector3& head, Vector3& pelvis) {
    const std::uint64_t serial = ContactTestSerial();
    const std::uint32_t now = GameTimeNow();
    ContactBody& kept = contactBody;
    if (serial != 0 && kept.serial == serial && kept.time == now &&
        std::memcmp(&kept.position, &position, sizeof(Vector3)) == 0 &&
        std::memcmp(&kept.orientation, &orientation, sizeof(Quaternion)) == 0) {
        head = kept.head;
        pelvis = kept.pelvis;
        return;
    }
    BodyPoints(head, pelvis);
    if (serial == 0) return;
    // Where posing left him (it puts back his place and orientation).
    kept.serial = serial;
    kept.time = now;
    kept.position = position;
    kept.orientation = orientation;
    kept.head = head;
    kept.pelvis = pelvis;
}

void Soldier::BodyPoints(Vector3& head, Vector3& pelvis) {
    UpdatePose();
    // The points are the simulation's (rounds meet him by them), so they
    // never depend on how he was last drawn: the pose is taken afresh at
    // full detail now, whatever detail and rate his drawing chose. A pose
    // taken at full detail at this very time stands (every round of the
    // step that passes near him asks again), and a head it lacks is not
    // looked for in a second pose of the same time.
    const std::int32_t drawnDetail = model.boneLevelLimit;
    constexpr std::int32_t kFullDetail = std::numeric_limits<std::int32_t>::max();
    model.boneLevelLimit = kFullDetail;
    const std::int32_t now = static_cast<std::int32_t>(GameTimeNow());
    if (model.poseLevelLimit != kFullDetail || model.lastPoseTime != now) model.boneCache.clear();
    bool found = model.BoneTransform(HeadBoneId(), false, &head, nullptr);
    const bool posedNow = model.poseLevelLimit == kFullDetail && model.lastPoseTime == now;
    if (!found && !posedNow) {
        model.boneCache.clear();
        found = model.BoneTransform(HeadBoneId(), false, &head, nullptr);
    }
    // Without a posed skeleton (no model, no clip yet) the lookup answers
    // the model's origin; his body is then where his posture puts it above
    // his feet, so that rounds still meet him where he stands.
    const std::size_t p = static_cast<std::size_t>(std::clamp(posture, 0, 2));
    if (!found) head = position + Vector3(0.0f, 0.0f, kUnposedHeadHeight[p]);
    if (!model.BoneTransform(PelvisBoneId(), false, &pelvis, nullptr)) {
        pelvis = position + Vector3(0.0f, 0.0f, kUnposedPelvisHeight[p]);
    }
    model.boneLevelLimit = std::max(drawnDetail, kBoneLookupDetail);
    // The display tilt the pose applied leaves his simulated place as it was.
    CommitPendingPose();
}

bool Soldier::OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) {
    const std::int32_t kind = other.Kind();
    if (notify) {
        std::int32_t local = 0;
        other.OnContact(*this, ms, false, &local);
    }
    if (kind == Projectile::kKind) {
        const bool passes = TakeProjectileHit(static_cast<Projectile&>(other));
        if (passes && result != nullptr) *result = 1;
    }
    return false;
}
