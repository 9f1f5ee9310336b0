#include "application/GameEventKinds.h"

#include "map/MapEventSink.h"
#include "turns/BuildingEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventPool.h"
#include "turns/MapEvents.h"

void PrepareGameEvents() {
    // Each subsystem's kinds register here as they are built, before the
    // pools, whose slots are the pooled kinds' records.
    RegisterMapEventKinds();
    SetMapEventSink(&TheMapEventRecorder());
    RegisterEventKind<BuildingDamageEvent>();
    RegisterEventKind<BuildingWallPartEvent>();
    InitEventPools();
}
