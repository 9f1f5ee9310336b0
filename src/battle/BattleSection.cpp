/*
 * Both readers take nothing from the stream, leave the battle untouched and report success.
 */
#include "battle/BattleSection.h"

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "platform/Stream.h"

bool ReadScenarioObjects(Battle&, Stream&, std::int32_t, std::int32_t, bool) { return true; }

bool ReadScenarioPlans(Battle&, Stream&) { return true; }
