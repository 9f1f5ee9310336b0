/*
 * Ties an item to the battle, to its holder and to its model. A default-constructed item enters
 * itself in the battle's list, while one read from a record waits with storedHolderId until
 * ResolveIds finds the soldier. BindModelParts has to fill the model before PoseInHands can hang
 * it on a bone, since PoseNodeOnBone turns away a node without mesh or texture.
 */
#include "vehicle/Item.h"

#include <GL/gl.h>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "gfx/TextureCache.h"
#include "model/AnimatedModel.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierHandAttachment.h"

Item::Item() {
    if (gBattle != nullptr) gBattle->AddItem(this);
}

void Item::ResolveIds() { SetHolder(FindSoldierById(storedHolderId)); }

void Item::WriteHead(Stream& stream) const {
    stream.WriteU16(holder != nullptr ? StoredItemId(holder->SoldierIdEntry::Id()) : 0);
}

void Item::BindModelParts() {
    const std::string name = ModelName();
    // A model the data folder lacks is left out rather than drawn as the
    // cache's placeholder box in a soldier's hand.
    if (name.empty() || gEnvironment == nullptr || !gEnvironment->Resources().HasMdrModel(name)) return;
    model.Load(name, true);
    int group = -2;
    model.LoadDefaultTextures(&group, kTextureGeneratedMipmaps);
}

bool Item::PoseNodeOnBone(ModelNode& node, AnimatedModel& skeleton, const std::string& bone, bool draw) {
    if (gEnvironment == nullptr || node.BaseMesh() == nullptr || !node.HasTexture()) return false;
    const int boneId = static_cast<int>(gEnvironment->Resources().NameId(bone, true));
    if (boneId == 0) return false;
    // The bones are the figure's own: its placement goes onto the matrix
    // first, as its own draw does.
    const Vector3 at = skeleton.hasLocalTransform
                           ? Vector3(skeleton.localTransform.m[9], skeleton.localTransform.m[10],
                                     skeleton.localTransform.m[11])
                           : Vector3(0.0f, 0.0f, 0.0f);
    if (draw) skeleton.PushTransform();
    node.PoseOnSkeleton(draw ? &at : nullptr, 1.0f, &skeleton, true, boneId);
    // The pop depends on hasLocalTransform, so the GL matrix stack stays balanced only if
    // PushTransform pushes under that same condition.
    if (draw && skeleton.hasLocalTransform) glPopMatrix();
    return true;
}

void Item::PoseInHands(Soldier* soldier, bool draw) {
    Soldier* who = soldier != nullptr ? soldier : holder;
    if (who == nullptr) return;
    SoldierHandAttachment hands;
    who->HandAttachment(hands);
    if (hands.skeleton == nullptr) return;
    // A failed pose clears the flag, whereas the early returns above leave it as it was.
    modelPosed = PoseNodeOnBone(model, *hands.skeleton, hands.bone, draw);
}
