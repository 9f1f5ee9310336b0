// The computer side's fire-at-will factor (ai/AiPostureFireFactor.h).
#include "ai/AiPostureFireFactor.h"

float AiPostureFireFactor(const Unit& /*unit*/) { return 1.0f; }
