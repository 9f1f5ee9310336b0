#pragma once
// An integer walk over the grid cells of a line (Bresenham), used by line of
// sight and route code. The fields are public so that loops can expand the
// step inline.
//
//   LineStepper walk;
//   int x, y;
//   if (walk.Start(x0, y0, x1, y1, false, false))
//       while (walk.Next(x, y)) { visit (x, y) }
//
// A walk from (0, 0) to (3, 1) yields (0, 0), (1, 0), (2, 1), (3, 1).
#include <cstdint>

struct LineStepper {
    // Starts a walk from (x0, y0) to (x1, y1), both included. skipFirst
    // leaves out the start cell, leaveLastOut the end cell. True when at least
    // one cell will be yielded.
    bool Start(int x0, int y0, int x1, int y1, bool skipFirst, bool leaveLastOut);
    // The next cell into (outX, outY); false when the walk is over.
    bool Next(int& outX, int& outY) {
        const int c = countdown;
        countdown -= 1;
        if (c <= stopThreshold) return false;
        outX = x;
        outY = y;
        error += minorDelta;
        if (error >= majorDelta) {
            error -= majorDelta;
            x += minorStepX;
            y += minorStepY;
        }
        x += majorStepX;
        y += majorStepY;
        return true;
    }

    int x = 0, y = 0;  // the current cell
    int minorStepX = 0, majorStepX = 0, minorStepY = 0, majorStepY = 0;
    int error = 0;       // starts at majorDelta / 2
    int minorDelta = 0;  // |difference| along the minor axis
    int majorDelta = 0;  // |difference| along the major axis (x on ties)
    int dx = 0, dy = 0;  // |x1 - x0|, |y1 - y0|
    int cellCount = 0;   // majorDelta + 1
    int remaining = 0;   // cells the walk yields, counted at the start
    int stopThreshold = 0;  // 1 when the last cell is left out
    int countdown = 0;      // the walk yields while countdown > stopThreshold
    float cellCountF = 0.0f;
};
