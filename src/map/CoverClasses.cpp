#include "map/CoverClasses.h"

// blocking, blocking kind, step costs (movement classes 0-6), later, AI value.
const CoverClassRow kCoverClasses[kCoverClassCount] = {
    {0, 0, {0, 0, 0, 0, 0, 0, 0}, 1, 15.0f},
    {0, 0, {40, 0, 0, 0, 0, 0, 0}, 2, 25.0f},
    {1, 0, {200, 100, 75, 0, 0, 0, 0}, 3, 70.0f},
    {1, 2, {9999, 9999, 9999, 0, 0, 0, 0}, 4, 80.0f},
    {1, 1, {9999999, 9999999, 200, 0, 0, 0, 0}, 0, 0.0f},
};
