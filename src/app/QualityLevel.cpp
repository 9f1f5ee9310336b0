#include "app/QualityLevel.h"

const QualityLevel kQualityLevels[kQualityLevelCount] = {
    {0, 0.0f, 2, 3, 0, 1024}, {1, 0.0f, 1, 2, 0, 1024}, {2, 0.0f, 0, 1, 0, 2048},
    {3, 0.0f, 0, 0, 0, 2048}, {4, 2.0f, 0, 0, 0, 4096}, {5, 4.0f, 0, 0, 2, 4096},
    {6, -1.0f, 0, 0, 2, 8192},
};
