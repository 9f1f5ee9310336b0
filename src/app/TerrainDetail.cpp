#include "app/TerrainDetail.h"

float gTerrainDetailFactor = 20.0f;

void ResetTerrainDetailFactor() { gTerrainDetailFactor = 20.0f; }
