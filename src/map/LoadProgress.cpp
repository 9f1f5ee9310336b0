/*
 * Keeps one borrowed pointer and forwards calls to it; an installed sink must be replaced before
 * it is destroyed.
 */
#include "map/LoadProgress.h"

namespace {
LoadProgressSink* gSink = nullptr;
}  // namespace

LoadProgressSink* SetLoadProgressSink(LoadProgressSink* sink) {
    LoadProgressSink* old = gSink;
    gSink = sink;
    return old;
}

void LoadProgressStep() {
    if (gSink != nullptr) gSink->Step();
}

void LoadProgressBeginCategory(int category, int steps) {
    if (gSink != nullptr) gSink->BeginCategory(category, steps);
}
