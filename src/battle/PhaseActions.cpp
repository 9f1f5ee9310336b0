/*
 * Keeps one unowned pointer, null until set, that each SetPhaseActions call replaces.
 */
#include "battle/PhaseActions.h"

namespace {
PhaseActions* gActions = nullptr;
}

PhaseActions* GetPhaseActions() { return gActions; }
void SetPhaseActions(PhaseActions* actions) { gActions = actions; }
