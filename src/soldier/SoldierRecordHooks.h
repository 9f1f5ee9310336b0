#pragma once
// The record hooks of the soldiers (turns/BattleObjectLists.h): the saved
// lists (active and waiting soldiers as one list, then the removed ones),
// the fix-up and after-load refresh, and the state snapshot that the side
// state (message 7) and the start-of-turn snapshot carry. They sit with the
// vehicles, where the soldier's record is defined. The application installs
// them at start; tests and fuzz targets install them where they read such
// lists.
void InstallSoldierRecordHooks();
