// A soldier's hand grenades: one taken out of his stock into his hand at the
// end of the wind-up, and the throw at the end of the throwing clip: where it
// is aimed, the hand it leaves from, how far and how wide of the aim it goes,
// and the charge handed to the battle, which flies it and sets it off. A
// casualty still holding one drops it beside him, live.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/Battle.h"
#include "battle/TargetRef.h"
#include "gfx/AffineMatrix.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"

namespace {

// The bone of the figures that holds the grenade, and the hand's height
// above the feet of a figure without one.
constexpr const char* kGrenadeBone = "grenade";
constexpr float kHandHeight = 1.3f;
// A grenade aimed into a building goes this far above the aim point, off
// the storey's floor.
constexpr float kIndoorAimLift = 0.1f;
// A throw carries 75 % to 125 % of the distance to the aim point, turned
// by up to 15 degrees.
constexpr float kShortestThrow = 0.75f;
constexpr float kThrowSpread = 0.5f;
constexpr float kMostTurnDegrees = 15.0f;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
// A casualty's grenade falls within 3 m across and 2 m up or down of his
// hand.
constexpr float kDropAcross = 3.0f;
constexpr float kDropUpDown = 2.0f;
// The aim point's viewer class without a viewer.
constexpr std::int32_t kNoViewerClass = 2;

}  // namespace

ExplosiveItem* Soldier::TakeGrenade(bool clearHolder, bool special) {
    ExplosiveItem* taken = nullptr;
    std::vector<ExplosiveItem*>& list = special ? specialGrenades : grenades;
    if (!list.empty()) {
        taken = list.back();
        list.pop_back();
    } else if (!special && gear.genericGrenades > 0 && gBattle != nullptr && gBattle->spareGrenade != nullptr) {
        // The battle made its spare grenade an explosive item.
        taken = static_cast<ExplosiveItem*>(gBattle->spareGrenade.get());
        --gear.genericGrenades;
    }
    if (taken != nullptr && clearHolder) taken->ClearHolder();
    return taken;
}

void Soldier::TakeGrenadeInHand(bool special) { heldItem = TakeGrenade(false, special); }

void Soldier::ThrowGrenade() {
    if (ExplosiveItem* grenade = heldItem) {
        const std::int32_t row = grenade->type;
        // Row 0 (and a row the table lacks) is no grenade: it is only let go.
        if (row != 0 && IsExplosiveType(row)) {
            bool sameBuilding = false;
            const Vector3 aim = GrenadeAimPoint(row, sameBuilding);
            const Vector3 hand = GrenadeHandPoint();
            const Vector3 landing = GrenadeLandingPoint(hand, aim);
            if (gBattle != nullptr) {
                gBattle->ThrowCharge(row, this, kExplosiveTypes[row].ThrowRange(posture), hand, landing,
                                     sameBuilding);
            }
        }
        grenade->ClearHolder();
        heldItem = nullptr;
    }
    fireTarget.target.kind = TargetRef::kNone;
}

Vector3 Soldier::GrenadeAimPoint(std::int32_t row, bool& sameBuilding) {
    sameBuilding = false;
    if (kExplosiveTypes[row].category != 0 || fireTarget.target.kind == TargetRef::kNone) {
        // Straight ahead at the type's range, whatever the target's distance.
        const float range = kExplosiveTypes[row].throwRange;
        const float heading = Heading(true);
        Vector3 aim = position + Vector3(range * std::cos(heading), range * std::sin(heading), 0.0f);
        if (gBattleMap != nullptr) gBattleMap->PlaceOnGround(aim);
        return aim;
    }
    // A target that gives no point (gone, or a targetless fire mode) leaves
    // the point his throw was started toward.
    Vector3 aim = launchVector;
    fireTarget.target.GetAimPoint(aim, true, false, true, nullptr, kNoViewerClass);
    if (gBattle == nullptr) return aim;
    if (const Building* into = gBattle->BuildingAt(aim, true)) {
        aim.z += kIndoorAimLift;
        sameBuilding = into == gBattle->BuildingAt(position, true);
    }
    return aim;
}

Vector3 Soldier::GrenadeHandPoint() {
    UpdatePose();
    Vector3 hand = position + Vector3(0.0f, 0.0f, kHandHeight);
    const std::uint32_t bone =
        gEnvironment != nullptr ? gEnvironment->Resources().NameId(kGrenadeBone, false) : 0;
    if (bone != 0) {
        // The simulation's point: a pose of now at full detail, whatever
        // detail and rate his drawing chose, so that the throw never depends
        // on the view.
        const std::int32_t drawnDetail = model.boneLevelLimit;
        constexpr std::int32_t kFullDetail = std::numeric_limits<std::int32_t>::max();
        model.boneLevelLimit = kFullDetail;
        const auto now = static_cast<std::int32_t>(GameTimeNow());
        if (model.poseLevelLimit != kFullDetail || model.lastPoseTime != now) model.boneCache.clear();
        Vector3 point;
        if (model.BoneTransform(static_cast<std::int32_t>(bone), false, &point, nullptr)) hand = point;
        model.boneLevelLimit = drawnDetail;
    }
    // The display tilt the pose applied leaves his simulated place as it was.
    CommitPendingPose();
    return hand;
}

Vector3 Soldier::GrenadeLandingPoint(const Vector3& hand, const Vector3& aim) const {
    if (casualtyTime != 0) {
        // Dropped: one draw for each axis, in the order x, y, z.
        Vector3 drop;
        drop.x = 2.0f * kDropAcross * RandomUniform() - kDropAcross;
        drop.y = 2.0f * kDropAcross * RandomUniform() - kDropAcross;
        drop.z = 2.0f * kDropUpDown * RandomUniform() - kDropUpDown;
        return hand + drop;
    }
    // The distance, the two turns of which the smaller is taken (small
    // errors are likelier than large ones), and its side: one draw each.
    Vector3 d = aim - hand;
    const float reach = kShortestThrow + kThrowSpread * RandomUniform();
    d = d * reach;
    const float b = kMostTurnDegrees * RandomUniform();
    const float c = kMostTurnDegrees * RandomUniform();
    float e = std::min(b, c);
    if (static_cast<std::int32_t>(2.0f * RandomUniform()) == 0) e = -e;
    AffineMatrix turn;
    turn.SetRotationZ(e * kRadiansPerDegree);
    return hand + turn.TransformDirection(d);
}
