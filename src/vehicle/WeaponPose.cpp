// A weapon in its holder's hands: its named parts found once its model is
// bound, and the pose of each frame (detail level, the parts a held weapon
// hides, a loader's magazine, the hatch, the loaded round at the muzzle).
#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "gfx/TextureCache.h"
#include "model/AnimatedModel.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierHandAttachment.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Weapon.h"

namespace {

// Hidden for the next draw: the part and what hangs below it.
void Hide(ModelNode* node) {
    if (node == nullptr) return;
    node->skipOwnModelOnce = true;
    node->skipChildrenOnce = true;
}

// Shown again: a hiding of an earlier pose that no draw used up is undone.
void Show(ModelNode* node) {
    if (node == nullptr) return;
    node->skipOwnModelOnce = false;
    node->skipChildrenOnce = false;
}

constexpr std::int32_t kProne = 2;

}  // namespace

void Weapon::FindModelParts() {
    parts = ModelParts{};
    if (model.CurrentMesh() == nullptr) return;
    parts.clip = model.FindNode("clip");
    parts.hatch = model.FindNode("hatch");
    parts.base = model.FindNode("base");
    parts.bipod = model.FindNode("bipod");
    parts.bipodUp = model.FindNode("bipod up");
    parts.weapon = model.FindNode("weapon");
}

void Weapon::BindModelParts() {
    Item::BindModelParts();
    FindModelParts();
}

void Weapon::PoseInHands(Soldier* soldier, bool draw) {
    Soldier* who = soldier != nullptr ? soldier : holder;
    if (who == nullptr) return;
    // 1. The detail level by distance; past the last nothing is drawn.
    const std::int32_t level =
        gBattle != nullptr
            ? gBattle->LodLevel(kDetailLevels, kDetailThresholds, who->position, true, false, kDetailFactorFloor,
                                nullptr)
            : 0;
    if (level >= kDetailLevels) return;
    model.SelectVariantClamped(level);
    // 2. Where it hangs.
    SoldierHandAttachment hands;
    who->HandAttachment(hands);
    // 3. The mount's base never shows in hands; the bipod stands unfolded
    // only under a prone holder.
    Hide(parts.base);
    const bool prone = who->posture == kProne;
    Show(prone ? parts.bipod : parts.bipodUp);
    Hide(prone ? parts.bipodUp : parts.bipod);
    // 4. A loader holds the magazine himself; his opening of the hatch.
    ModelNode* clip = nullptr;
    Show(parts.clip);
    if (hands.kind != 0 && parts.clip != nullptr) {
        Hide(parts.clip);
        clip = parts.clip;
    }
    if (hands.hatchOpening != 0.0f && parts.hatch != nullptr) parts.hatch->SetJointFraction(hands.hatchOpening, true);
    // 5. The weapon on its holder's hand (a loader's attachment names his
    // own skeleton: the weapon stays with its holder).
    AnimatedModel* skeleton = hands.kind == 0 ? hands.skeleton : &who->model;
    const std::string bone = hands.kind == 0 ? hands.bone : SoldierHandAttachment::kHandBone;
    ModelNode& held = parts.weapon != nullptr ? *parts.weapon : model;
    modelPosed = skeleton != nullptr && PoseNodeOnBone(held, *skeleton, bone, draw);
    // 6. The magazine in the loader's hand, or the loaded round at the
    // muzzle.
    if (hands.kind == 1 && hands.skeleton != nullptr && clip != nullptr) {
        clip->SelectVariantClamped(level);
        PoseNodeOnBone(*clip, *hands.skeleton, hands.bone, draw);
    } else if (hands.kind == 0 && !hands.hideRound && modelPosed && projectileShown && rounds > 0) {
        ShowLoadedRound(held, *skeleton, draw);
    }
    // 7. The hatch opening lasts one pose.
    if (hands.hatchOpening != 0.0f) who->handHatchOpening = 0.0f;
}

void Weapon::ShowLoadedRound(ModelNode& held, AnimatedModel& skeleton, bool draw) {
    const ProjectileModel& round = ProjectileModelAt(AmmoTypeAt(ammoRow).projectileModel);
    if (round.shownLoaded == 0 || round.name[0] == '\0') return;
    // A weapon read from a record has not made its round's model yet.
    if (projectileModel == nullptr) CreateProjectileModel();
    if (projectileModel == nullptr) return;
    // The fins stay folded inside the tube until the round flies.
    static const std::string kFin = "fin";
    std::vector<ModelNode*> fins;
    projectileModel->CollectNodes(fins, &kFin);
    for (ModelNode* fin : fins) Hide(fin);
    // The muzzle as posed, in the holder's frame.
    projectileShownAt = false;
    if (!held.HotSpotTransform("muzzle", &projectileAt, false)) return;
    projectileShownAt = true;
    if (!draw || projectileModel->CurrentMesh() == nullptr || !projectileModel->HasTexture()) return;
    const Vector3 at = skeleton.hasLocalTransform ? Vector3(skeleton.localTransform.m[9], skeleton.localTransform.m[10],
                                                            skeleton.localTransform.m[11])
                                                  : Vector3(0.0f, 0.0f, 0.0f);
    skeleton.PushTransform();
    glPushMatrix();
    projectileAt.MultiplyGl();
    projectileModel->Draw(&at, 1.0f);
    glPopMatrix();
    if (skeleton.hasLocalTransform) glPopMatrix();
}
