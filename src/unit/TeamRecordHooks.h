#pragma once
// The record hooks of the teams that the battle's lists store in saved
// battles, side-state messages and snapshots (turns/BattleObjectLists.h):
// set here, with the vehicles, since a team's record names vehicles and
// weapon mounts. The application installs them at start; tests and fuzz
// targets install them where they read such lists.
void InstallTeamRecordHooks();
