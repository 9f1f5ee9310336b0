// The springs' per-frame step with the Environment's game-clock step, kept
// apart so that code using the springs with its own step does not pull in
// the Environment.
#include "gfx/AngularSpring.h"
#include "gfx/DampedSpring.h"
#include "platform/Environment.h"

namespace {

std::uint32_t CurrentFrameStep() { return gEnvironment != nullptr ? gEnvironment->FrameStep() : 0; }

}  // namespace

void AngularSpring::Step() { Step(CurrentFrameStep()); }

void DampedSpring::Step() { Step(CurrentFrameStep()); }
