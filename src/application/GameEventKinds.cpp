/*
 * Brings up and tears down the event system for the program. PrepareGameEvents registers the kinds
 * subsystem by subsystem and builds the pools last, because the pools depend on the registered
 * kinds. ForgetGameEvents empties the log first, then drops the pools and the readers.
 */
#include "application/GameEventKinds.h"

#include "battle/Battle.h"
#include "combat/BattleEffectEvents.h"
#include "combat/EffectSpriteEvents.h"
#include "combat/ProjectileEvents.h"
#include "combat/RubbleEvents.h"
#include "combat/SupportStateEvents.h"
#include "map/MapEventSink.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "soldier/SoldierObjectiveEvent.h"
#include "soldier/SoldierStatusIconEvent.h"
#include "soldier/SoldierTeamEvent.h"
#include "turns/BuildingEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/EventPosting.h"
#include "turns/MapEvents.h"
#include "unit/TeamContactEvents.h"
#include "unit/UnitEvents.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/WeaponEvents.h"

void PrepareGameEvents() {
    // Each subsystem's kinds register here as they are built, before the
    // pools, whose slots are the pooled kinds' records.
    RegisterMapEventKinds();
    // The map is handed a pointer, so the recorder must live as long as the map may report through
    // it.
    SetMapEventSink(&TheMapEventRecorder());
    RegisterEventKind<BuildingDamageEvent>();
    RegisterEventKind<BuildingWallPartEvent>();
    RegisterRubbleEventKinds();
    RegisterProjectileEventKinds();
    RegisterUnitEventKinds();
    RegisterTeamContactEventKinds();
    RegisterWeaponEventKinds();
    RegisterVehicleMotionEventKinds();
    RegisterVehicleStateEventKinds();
    RegisterSoldierEventKinds();
    RegisterSoldierItemEventKinds();
    RegisterSoldierTeamEventKind();
    RegisterSoldierObjectiveEventKind();
    RegisterSoldierStatusIconEventKind();
    RegisterBattleEffectEventKinds();
    RegisterEffectSpriteEventKinds();
    RegisterSupportStateEventKinds();
    InitEventPools();
}

void ForgetGameEvents() {
    // Clearing needs the pools still standing: with the two calls swapped, the log would hold
    // events whose slots were already gone.
    ClearEventLog();
    ResetEventPools();
    // With the readers forgotten, PrepareGameEvents has to run again before events can be read.
    ForgetEventReaders();
}
