// The controller's world-object motion services: the installed steps run
// with the environment's frame step.
#include "app/AppController.h"
#include "platform/Environment.h"

namespace {

std::uint32_t FrameStepNow() { return gEnvironment != nullptr ? gEnvironment->FrameStep() : 0; }

}  // namespace

void AppController::MoveObjects(WorldObjectList list) {
    if (worldObjectSteps_ != nullptr) worldObjectSteps_->MoveObjects(list, FrameStepNow());
}

void AppController::UpdateObjects(WorldObjectList list) {
    if (worldObjectSteps_ != nullptr) worldObjectSteps_->UpdateObjects(list, FrameStepNow());
}

void AppController::CollideMovedObjects(WorldObjectList movers, WorldObjectList others) {
    if (worldObjectSteps_ != nullptr) {
        worldObjectSteps_->CollideMovedObjects(movers, others, FrameStepNow());
    }
}

void AppController::CollideObject(WorldObject& object, WorldObjectList list, bool testAll) {
    if (worldObjectSteps_ != nullptr) {
        worldObjectSteps_->CollideObject(object, list, testAll, FrameStepNow());
    }
}
