#include "platform/LineStepper.h"

#include <cstdlib>

bool LineStepper::Start(int x0, int y0, int x1, int y1, bool skipFirst, bool leaveLastOut) {
    dx = std::abs(x1 - x0);
    dy = std::abs(y1 - y0);
    x = x0;
    y = y0;
    const int sx = x1 < x0 ? -1 : 1;
    const int sy = y1 < y0 ? -1 : 1;
    if (dx < dy) {
        majorStepX = 0;
        majorStepY = sy;
        minorStepX = sx;
        minorStepY = 0;
        majorDelta = dy;
        minorDelta = dx;
    } else {
        majorStepX = sx;
        majorStepY = 0;
        minorStepX = 0;
        minorStepY = sy;
        majorDelta = dx;
        minorDelta = dy;
    }
    error = majorDelta / 2;
    cellCount = majorDelta + 1;
    cellCountF = static_cast<float>(cellCount);
    countdown = cellCount;
    remaining = cellCount;
    if (leaveLastOut) {
        stopThreshold = 1;
        remaining = majorDelta;
    } else {
        stopThreshold = 0;
    }
    if (skipFirst) {
        int unusedX = 0;
        int unusedY = 0;
        Next(unusedX, unusedY);
        remaining -= 1;
    }
    if (remaining < 0) remaining = 0;
    return stopThreshold < countdown;
}
