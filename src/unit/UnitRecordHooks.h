#pragma once
// The record hooks of the unit objects that the battle's lists store in
// saved battles and side-state messages (turns/BattleObjectLists.h): so far
// the formation nodes. The application installs them at start; tests and
// fuzz targets install them where they read such lists.
void InstallUnitRecordHooks();
