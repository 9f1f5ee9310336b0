// What the soldier tells the item in his hands about where it hangs.
#include "soldier/SoldierHandAttachment.h"

#include "soldier/Soldier.h"

void Soldier::HandAttachment(SoldierHandAttachment& out) {
    out = SoldierHandAttachment{};
    out.bone = SoldierHandAttachment::kHandBone;
    out.skeleton = &model;
    out.hatchOpening = handHatchOpening;
}
