#pragma once
// The record hooks of the combat objects that the battle's lists store in
// saved battles: the decorative props, the rubble piles, the minefields, the
// IEDs, the artillery batteries and the aircraft, the projectiles and charges
// in flight and the smoke and dust effects (turns/BattleObjectLists.h; the
// effects also in the start-of-turn snapshot). The application installs them at start;
// tests and fuzz targets install them where they read such lists.
void InstallCombatRecordHooks();
