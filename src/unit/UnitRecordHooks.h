#pragma once
// The record hooks of the unit objects that the battle's lists store in
// saved battles and side-state messages (turns/BattleObjectLists.h): the
// formation nodes and the squads. The teams' hooks are the vehicles'
// (unit/TeamRecordHooks.h), since a team's record names vehicles. The
// application installs them at start; tests and fuzz targets install them
// where they read such lists.
void InstallUnitRecordHooks();
