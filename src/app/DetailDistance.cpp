#include "app/DetailDistance.h"

const DetailDistance kDetailDistances[kDetailDistanceCount] = {
    {5.0f, 1, 50.0f, 0.6f},  {7.0f, 2, 45.0f, 0.8f},  {9.0f, 3, 40.0f, 1.0f},
    {10.0f, 4, 35.0f, 1.25f}, {15.0f, 5, 30.0f, 1.75f}, {20.0f, 6, 30.0f, 2.5f},
};
