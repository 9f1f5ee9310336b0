#pragma once
// The record hooks of the vehicles in the battle's lists
// (turns/BattleObjectLists.h): the saved record in the battle section (the
// vehicles in play and those still to arrive, as one list), the fix-up, and
// the state snapshot, which the start-of-turn snapshot, event 47 and the
// side state carry; and the weapon mounts' state records, which travel in
// the same two. The application installs them at start; tests and fuzz
// targets install them where they read such lists.
void InstallVehicleRecordHooks();
