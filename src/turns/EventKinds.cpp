/*
 * Holds the fixed table of event kinds and, beside it, the readers registered for them at run
 * time. Registration checks a kind against its table row and fills its slot once; the list reader
 * then looks the slot up by type byte, and the record size and destructor are there for the pooled
 * kinds. The table is indexed by type - 1 and the registrations by type itself, so all access goes
 * through the range check in EventKindOf first. Registration has to come before any event list is
 * read, since a type without a reader makes ReadEventList refuse the whole list.
 */
#include "turns/EventKinds.h"

#include <array>

// The kinds by type byte, with how each kind's records are stored.
const EventKindRow kEventKinds[kLastEventType] = {
    {1, "UnitActiveEvent", EventStorage::kSingle},
    {2, "UnitMoraleEvent", EventStorage::kSingle},
    {3, "UnitFireOrderEvent", EventStorage::kSingle},
    {4, "UnitCommandLinkEvent", EventStorage::kSingle},
    {5, "UnitFormationEvent", EventStorage::kSingle},
    {6, "UnitPauseEvent", EventStorage::kSingle},
    {7, "SquadTeamsEvent", EventStorage::kSingle},
    {8, "SquadStateEvent", EventStorage::kStream},
    {9, "TeamSquadEvent", EventStorage::kSingle},
    {10, "TeamMembersEvent", EventStorage::kSingle},
    {11, "TeamSightedEvent", EventStorage::kSingle},
    {12, "TeamContactsEvent", EventStorage::kSingle},
    {13, "UnitStateEvent", EventStorage::kStream},
    {14, "SoldierMoveEvent", EventStorage::kPool},
    {15, "SoldierHeadingEvent", EventStorage::kPool},
    {16, "SoldierMotionEvent", EventStorage::kPool},
    {17, "SoldierFigureEvent", EventStorage::kSingle},
    {18, "SoldierSlopeEvent", EventStorage::kSingle},
    {19, "SoldierDeactivateEvent", EventStorage::kSingle},
    {20, "SoldierPickUpEvent", EventStorage::kSingle},
    {21, "SoldierHeldItemEvent", EventStorage::kSingle},
    {22, "SoldierActionEvent", EventStorage::kPool},
    {23, "SoldierPostureEvent", EventStorage::kPool},
    {24, "SoldierWoundEvent", EventStorage::kSingle},
    {25, "SoldierCarrierEvent", EventStorage::kSingle},
    {26, "SoldierTeamEvent", EventStorage::kSingle},
    {27, "SoldierObjectiveEvent", EventStorage::kSingle},
    {28, "SoldierSnapshotEvent", EventStorage::kStream},
    {29, "VehicleCommandEvent", EventStorage::kSingle},
    {30, "VehicleStatusEvent", EventStorage::kSingle},
    {31, "VehicleThrottleEvent", EventStorage::kSingle},
    {32, "VehicleRunningGearEvent", EventStorage::kSingle},
    {33, "VehicleIgniteEvent", EventStorage::kSingle},
    {34, "VehicleJoltEvent", EventStorage::kSingle},
    {35, "VehicleDriveEvent", EventStorage::kSingle},
    {36, "VehicleTiltEvent", EventStorage::kSingle},
    {37, "VehicleMoveEvent", EventStorage::kSingle},
    {38, "VehicleOrientationEvent", EventStorage::kSingle},
    {39, "VehicleMotionStateEvent", EventStorage::kSingle},
    {40, "VehicleDischargerEvent", EventStorage::kSingle},
    {41, "VehicleHatchEvent", EventStorage::kSingle},
    {42, "VehicleComponentEvent", EventStorage::kSingle},
    {43, "VehicleSpeedFactorEvent", EventStorage::kSingle},
    {44, "VehicleInertEvent", EventStorage::kSingle},
    {45, "VehicleAmmoEvent", EventStorage::kSingle},
    {46, "VehicleExposureEvent", EventStorage::kSingle},
    {47, "VehicleSnapshotEvent", EventStorage::kStream},
    {48, "VehicleMountAzimuthEvent", EventStorage::kSingle},
    {49, "VehicleMountElevationEvent", EventStorage::kSingle},
    {50, "VehicleMountRecoilEvent", EventStorage::kSingle},
    {51, "ProjectileLaunchEvent", EventStorage::kPool},
    {52, "ProjectileFlightEvent", EventStorage::kPool},
    {53, "GuidedProjectileFlightEvent", EventStorage::kSingle},
    {54, "ProjectileRemoveEvent", EventStorage::kPool},
    {55, "ChargeAppearEvent", EventStorage::kSingle},
    {56, "ChargeFlightEvent", EventStorage::kSingle},
    {57, "ChargeRemoveEvent", EventStorage::kSingle},
    {58, "MountDeployEvent", EventStorage::kSingle},
    {59, "MountAzimuthEvent", EventStorage::kSingle},
    {60, "MountElevationEvent", EventStorage::kSingle},
    {61, "MountPositionEvent", EventStorage::kSingle},
    {62, "MountOrientationEvent", EventStorage::kSingle},
    {63, "MountOperatorEvent", EventStorage::kSingle},
    {64, "MuzzleStarEvent", EventStorage::kPool},
    {65, "MuzzleBlastEvent", EventStorage::kPool},
    {66, "LightFlashEvent", EventStorage::kSingle},
    {67, "SmokeColumnEvent", EventStorage::kSingle},
    {68, "SmokeEffectEvent", EventStorage::kSingle},
    {69, "BuildingDamageEvent", EventStorage::kSingle},
    {70, "BuildingWallPartEvent", EventStorage::kSingle},
    {71, "RubbleAddEvent", EventStorage::kSingle},
    {72, "RubbleRemoveEvent", EventStorage::kSingle},
    {73, "IedSpentEvent", EventStorage::kSingle},
    {74, "IedTriggeredEvent", EventStorage::kSingle},
    {75, "ExplosionEvent", EventStorage::kSingle},
    {76, "BlastShakeEvent", EventStorage::kSingle},
    {77, "LegacyCasingEvent", EventStorage::kSingle},
    {78, "MinefieldStateEvent", EventStorage::kSingle},
    {79, "SoldierStatusIconEvent", EventStorage::kSingle},
    {80, "SoundCueEvent", EventStorage::kPool},
    {81, "BatteryStateEvent", EventStorage::kStream},
    {82, "AircraftStateEvent", EventStorage::kStream},
    {83, "FormationStateEvent", EventStorage::kStream},
    {84, "SoldierAmmoEvent", EventStorage::kSingle},
    {85, "WeaponAmmoEvent", EventStorage::kSingle},
    {86, "SoldierWeaponsEvent", EventStorage::kSingle},
    {87, "WallStateEvent", EventStorage::kSingle},
    {88, "VehicleOccupantEvent", EventStorage::kSingle},
    {89, "VehicleSwayEvent", EventStorage::kSingle},
    {90, "SoldierExertionEvent", EventStorage::kSingle},
    {91, "CraterEvent", EventStorage::kSingle},
    {92, "MapCellRestoreEvent", EventStorage::kSingle},
    {93, "TeamSuppressionEvent", EventStorage::kSingle},
    {94, "TreeFallEvent", EventStorage::kSingle},
    {95, "GroundTypeEvent", EventStorage::kSingle},
    {96, "MuzzleDustEvent", EventStorage::kSingle},
    {97, "VehicleEraEvent", EventStorage::kSingle},
    {98, "MountDamageEvent", EventStorage::kSingle},
    {99, "CasingEvent", EventStorage::kSingle},
};

namespace {

// What a kind has registered. A null reader marks a free slot. Kinds stored singly or with a
// stream set only the reader, so their size stays 0 and their destructor null; a pooled kind
// always has all three.
struct Registration {
    EventReader reader = nullptr;
    std::uint32_t recordSize = 0;
    ObjectPool::Destroy destroy = nullptr;
};

// One slot more than there are kinds, so that a type byte is its own index: type 99 uses slot 99,
// and slot 0 is never filled.
std::array<Registration, kLastEventType + 1> gRegistrations;

// The one place that decides whether a slot may be filled. The row test comes first because it
// also keeps the index into gRegistrations in range. A taken slot is refused, so a second
// registration cannot replace the first.
bool MayRegister(int type, EventReader reader, EventStorage pooled) {
    const EventKindRow* row = EventKindOf(type);
    if (row == nullptr || reader == nullptr || gRegistrations[type].reader != nullptr) return false;
    // Only pooled against not pooled is compared, so stream kinds register through the same
    // function as single ones. Type 8 (kStream) offered as kSingle gives false == false and
    // passes; type 14 (kPool) offered as kSingle gives true == false and is refused.
    return (row->storage == EventStorage::kPool) == (pooled == EventStorage::kPool);
}

}  // namespace

// Relies on the rows standing in type order without gaps: type 69 reads element 68. A new kind
// must therefore go at the end, with kLastEventType raised to match.
const EventKindRow* EventKindOf(int type) {
    if (type < kFirstEventType || type > kLastEventType) return nullptr;
    return &kEventKinds[type - 1];
}

bool RegisterEventReader(int type, EventReader reader) {
    if (!MayRegister(type, reader, EventStorage::kSingle)) return false;
    // Sets the reader alone; size and destructor keep their empty defaults.
    gRegistrations[type].reader = reader;
    return true;
}

bool RegisterPooledEventReader(int type, EventReader reader, std::uint32_t recordSize, ObjectPool::Destroy destroy) {
    // A size of 0 or a missing destructor is refused here, since a pool could neither lay out its
    // slots nor destroy what they hold without them.
    if (recordSize == 0 || destroy == nullptr || !MayRegister(type, reader, EventStorage::kPool)) return false;
    gRegistrations[type] = {reader, recordSize, destroy};
    return true;
}

// The type comes straight from a stream, where a byte can hold 0 to 255. For 0 and for 100 upwards
// the range check answers null before the array is touched, the same answer as for a kind nobody
// registered.
EventReader FindEventReader(int type) {
    return EventKindOf(type) != nullptr ? gRegistrations[type].reader : nullptr;
}

// A size of 0 covers three cases alike: a type out of range, a kind not registered yet, and one
// that is not pooled.
std::uint32_t PooledEventRecordSize(int type) {
    return EventKindOf(type) != nullptr ? gRegistrations[type].recordSize : 0;
}

// Null in the same cases as a size of 0, so the two can be tested together.
ObjectPool::Destroy PooledEventDestroy(int type) {
    return EventKindOf(type) != nullptr ? gRegistrations[type].destroy : nullptr;
}

// Empties the slots but leaves the kind table as it is, so every type can be registered again
// afterwards.
void ForgetEventReaders() { gRegistrations.fill(Registration{}); }
