#pragma once
// The terrain's detail factor: how finely the terrain's patches are refined.
// Applying the preferences sets it from the detail-distance table.

// 5, 7, 9, 10, 15 or 20; 20 until the preferences are applied.
extern float gTerrainDetailFactor;

// Back to the value before any preferences were applied (tests).
void ResetTerrainDetailFactor();
