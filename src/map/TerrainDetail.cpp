#include "map/TerrainDetail.h"

float gTerrainDetailFactor = 10.0f;

void ResetTerrainDetailFactor() { gTerrainDetailFactor = 10.0f; }
