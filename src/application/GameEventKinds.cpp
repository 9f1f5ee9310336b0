#include "application/GameEventKinds.h"

#include "turns/EventPool.h"

void PrepareGameEvents() {
    // Each subsystem's kinds register here as they are built, before the
    // pools, whose slots are the pooled kinds' records.
    InitEventPools();
}
