#pragma once
// The per-part state a vehicle keeps and replicates: its weapon mounts' aim
// and recoil, its hatches, its components' damage, its crew and passenger
// positions with their tasks, what it remembers of threats, and per level of
// detail the model parts its drawing animates (wheels, tracks, smoke
// discharger charges). The vehicle events write these back by index; an index
// outside the vehicle's lists names nothing.
//
// The records of these parts sit inside the vehicle's saved record and its
// state snapshot (vehicle/VehicleSubRecords.cpp; a bit group is flushed to
// whole bytes before the plain fields, floats are their 4 bytes):
//   mount:     bits remaining traverse present, remaining elevation present,
//              controlling position present, recoil flag; f32 yaw, f32
//              pitch, then the present ones (f32, f32, byte);
//   component: bits damage present (above 0), item present; byte charges;
//              f32 damage; i16 item id and, from version 51, i16 bound
//              weapon id, when an item is present;
//   hatch:     byte state, i32 time of the last state change, f32 angle;
//   task:      bits requested exposure (3), task kind (5); byte weapon
//              component, byte mount (255 for -1); f32 score; byte crew slot
//              (kinds 3, 4, 5); f32 bearing (kinds 0, 1, 9) or i16 stored
//              ammunition id (kinds 3, 4, 8); the target (kinds 3, 8);
//   threat:    f32 bearing, byte level, byte effectiveness, byte known (from
//              version 6) and the point when known, byte combatant kind + 1
//              (from version 7) and i32 its id when not 0, i32 time.
// They come from other players' files and turns: a cut record, a float that
// is not a number or a combatant kind outside the three refuse it (an
// ammunition id no row carries reads as row 1), and a refused record leaves the part as it
// was. Indices into the vehicle's lists are checked by the vehicle's reader,
// which knows them. Ids stay ids until ResolveIds.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/GameTimer.h"
#include "gfx/DampedSpring.h"
#include "model/ModelNode.h"
#include "platform/Vector3.h"
#include "unit/TargetRef.h"

class Combatant;
class Soldier;
class Stream;
class Vehicle;
class Weapon;

// A point with a heading (radians, 0 to 2 pi) in the coordinates of one of
// the vehicle's mounts: the offset from the mount part's origin in level 0's
// model coordinates, and the turn of the point's x axis from the part's.
struct MountPoint {
    Vector3 point{0.0f, 0.0f, 0.0f};
    float heading = 0.0f;
};

struct VehicleMountState {
    // Its definition's index in the type's mounts.
    std::int32_t definition = 0;
    // Yaw (relative to the parent part) and pitch, radians.
    float azimuth = 0.0f;
    float elevation = 0.0f;
    // What the mount still has to turn.
    float remainingYaw = 0.0f;
    float remainingPitch = 0.0f;
    // The position that works it (-1 none).
    std::int32_t controllingPosition = -1;
    // A weapon sits on it, so its recoil spring runs.
    bool recoilFlag = false;
    // The gun's recoil: an impulse on its velocity swings it back and forth.
    DampedSpring recoil{};

    void Write(Stream& stream) const;
    bool Read(Stream& stream);
};

struct VehicleHatch {
    static constexpr std::int32_t kOpen = 0;
    static constexpr std::int32_t kOpening = 1;
    static constexpr std::int32_t kClosing = 2;
    static constexpr std::int32_t kClosed = 3;
    // 0 open, 1 opening, 2 closing, 3 closed (any other value a replayed
    // event may set counts as at rest).
    std::int32_t state = kClosed;
    // Game time of the last state change (the present movement's start).
    std::int32_t moveStart = 0;
    // The opening angle (radians).
    float angle = 0.0f;
    // Its definition's hatch kind (row of kVehicleHatchKinds).
    std::int32_t kind = 0;
    // Its definition's index, the mount that carries it, where the occupant
    // stands in it (in that mount's coordinates) and where he steps down
    // outside (in the hull's).
    std::int32_t definition = 0;
    std::int32_t mount = 0;
    MountPoint hatchPoint;
    MountPoint groundPoint;

    void Write(Stream& stream) const;
    bool Read(Stream& stream);
};

struct VehicleComponent {
    // 0 intact to 1 destroyed.
    float damage = 0.0f;
    // Discharger charges or a capacity.
    std::int32_t charges = 0;
    // The weapon item of a weapon component (null for the others), and its
    // id as read until ResolveIds.
    Weapon* item = nullptr;
    std::int32_t itemId = 0;
    // The id of a passenger's own weapon bound to it (0 none).
    std::int32_t boundWeaponId = 0;

    void Write(Stream& stream) const;
    bool Read(Stream& stream, std::int32_t fileVersion);
    void ResolveIds();
};

// What a crew position is doing: its task kind, the weapon or mount it
// works, the target and ammunition, the exposure it asks for.
struct PositionTask {
    static constexpr std::int32_t kNoTask = 2;
    // A weapon component index (or a mount's) and a mount index, -1 none.
    std::int32_t weaponComponent = -1;
    std::int32_t mount = -1;
    float score = 0.0f;
    std::int32_t crewSlot = 0;
    std::int32_t requestedExposure = 0;
    std::int32_t kind = kNoTask;
    float bearing = 0.0f;
    TargetRef target;
    // A row of the ammunition table.
    std::int32_t ammoRow = 0;

    void Write(Stream& stream) const;
    bool Read(Stream& stream, std::int32_t fileVersion);
    void ResolveIds();
};

// One crew or passenger position. Its record (VehiclePosition::Write):
// bits occupied, task flag, exposure (6); then, when occupied, byte last
// pose, i8 state, u16 occupant id, f32 figure heading, f32 heading target,
// f32 progress of a move between positions, the position timer, and the
// task when its flag is set. An empty position is one byte.
struct VehiclePosition {
    // Empty at exposure 0, with no task target; on a network client its
    // figure shows until the host's events say otherwise.
    VehiclePosition();
    Soldier* occupant = nullptr;
    // The occupant's soldier id as read, until ResolveIds.
    std::int32_t occupantId = 0;
    // Whether the figure shows as a replay (or a network client following
    // the host's events) takes it: 0 not recorded (the vehicle works it
    // out), 1 hidden, 2 shown.
    std::int32_t replayedExposed = 0;
    // 0 inside, 1 partly exposed, 2 exposed.
    std::int32_t exposure = 0;
    // Radians, relative to the vehicle.
    float figureHeading = 0.0f;
    float figureHeadingTarget = 0.0f;
    std::int32_t lastPose = 0;
    float moveProgress = 0.0f;
    std::int32_t state = 0;
    bool hasTask = false;
    PositionTask task;
    // Its definition's index, the mount it rides on and a second mount it
    // works, and where its occupant sits at exposure 0, 1 and 2, in the
    // first mount's coordinates (from the model's seat points).
    std::int32_t definition = 0;
    std::int32_t mount = 0;
    std::int32_t secondMount = 0;
    std::array<MountPoint, 3> seats{};
    // Takes its definition and mounts, empties it and reads its seats from
    // the vehicle's model: the point name alone for all three; else name
    // + " a" inside, " b" (else " bc", else inside) partly exposed and " c"
    // (else partly exposed) exposed; else name + " ab" for both inner seats,
    // when it exists or required (then the root's own place), and " c".
    // False, with the points unchanged, when nothing was found and it was
    // not required.
    bool InitSeatPoints(Vehicle& vehicle, const std::string& name, std::int32_t definitionIndex,
                        std::int32_t mountIndex, std::int32_t second, bool required);
    // Held apart so that the position can move within the vehicle's list.
    std::unique_ptr<GameTimer> timer = std::make_unique<GameTimer>();
    // What the vehicle's update last posted of it (events 88 and 46) and
    // when (0 never).
    Soldier* sentOccupant = nullptr;
    std::uint32_t sentOccupantTime = 0;
    bool sentShown = false;
    std::uint32_t sentShownTime = 0;
    // Whether its occupant's figure shows: in a phase that replays or
    // follows recorded events as recorded (2 shown, 1 hidden), else when it
    // has a pose or an exposure change (task kind 7) is under way.
    bool FigureShown() const;
    // ---- seating (vehicle/VehiclePositionSeat.cpp; the state byte is
    // vehicle/VehiclePositionState.h) ----
    // The task kind of an exposure change.
    static constexpr std::int32_t kExposureChangeTask = 7;
    // Takes the soldier (none empties it) seated at the exposure (held to
    // 0..2), facing the heading of that seat, the vehicle's weapons it
    // works bound to him. A weapon of a vehicle in his hands is let go
    // first.
    void Seat(Soldier* soldier, Vehicle& vehicle, std::int32_t newExposure);
    void SetExposure(std::int32_t newExposure);
    // An occupant's exposure change (task kind 7) is under way.
    bool ExposureChanging() const;
    // Where its occupant sits, in its mount's coordinates: the seat of its
    // exposure, or during an exposure change between that seat and the
    // requested one by the share of the position's timer gone (the
    // heading too, not wrapped).
    void SeatPoint(Vector3& point, float& heading) const;
    // Its occupant is inside: strict, at exposure 0 and not changing it;
    // else at any exposure but 2. False when empty.
    bool IsInside(bool strict) const;
    // Its seated, fit occupant may fire the personal weapon in his hands
    // (one that can fire and belongs to no vehicle) in a battle under way,
    // the position having a fire arc: from any of its exposures that allow
    // it with any, else from his present one.
    bool CanFirePersonalWeapon(const Vehicle& vehicle, bool any) const;
    // Each weapon of a component that this position operates (its crew
    // slot 0) has its occupant (or nobody) as holder.
    void BindWeapons(Vehicle& vehicle);

    void Write(Stream& stream) const;
    // Files up to version 36 numbered the states above 9 differently.
    bool Read(Stream& stream, std::int32_t fileVersion);
    // The occupant's id to the soldier (none when no soldier has it), then
    // the task's target.
    void ResolveIds();
    // Takes every recorded field of another position read from a record
    // (the timer's values too); the occupant pointer stays for ResolveIds.
    void TakeRecord(const VehiclePosition& read);
};

// A threat the vehicle has noted: where it lies, how dangerous it is and who
// it is. Until ResolveIds the combatant is only its kind and stored id.
struct ThreatEntry {
    float bearing = 0.0f;
    std::int32_t level = 0;
    std::int32_t effectiveness = 0;
    bool known = false;
    Vector3 position{0.0f, 0.0f, 0.0f};
    // 0 soldier, 1 vehicle, 2 crew-served weapon, -1 none.
    std::int32_t combatantKind = -1;
    std::int32_t combatantId = 0;
    const Combatant* combatant = nullptr;
    std::int32_t time = 0;

    void Write(Stream& stream) const;
    bool Read(Stream& stream, std::int32_t fileVersion);
    void ResolveIds();
};

struct VehicleWheel {
    // The offset of a wheel that never touches the ground (not sprung).
    static constexpr float kUnsprung = 999.0f;
    ModelNode* node = nullptr;
    float radius = 0.5f;
    // How far the wheel's lowest point sits above the model origin
    // (kUnsprung for a wheel that is not sprung).
    float verticalOffset = 0.0f;
    // Radians turned so far.
    float turnAngle = 0.0f;
    // It turns with the steering.
    bool steers = false;
};

// One level of detail's model and the parts of it that the events move or
// remove; the lists point into the tree.
struct VehicleModelState {
    std::unique_ptr<ModelNode> root;
    std::vector<VehicleWheel> leftWheels, rightWheels;
    std::vector<ModelNode*> leftTracks, rightTracks;
    // The smoke discharger charges still shown, in firing order reversed
    // (the last is the next to go).
    std::vector<ModelNode*> shownCharges;
    // The part of each mount (null where the level has none), the parts
    // inside the hull, the rounds shown for a weapon component (component
    // index, "ammo" part) and the two leaves of each hatch (null when
    // absent).
    std::vector<ModelNode*> mountNodes;
    std::vector<ModelNode*> interiorNodes;
    std::vector<std::pair<std::int32_t, ModelNode*>> ammoLinks;
    std::vector<std::array<ModelNode*, 2>> hatchLeaves;
    // Every node of the level to the index of the mount that carries it
    // (looked up only, never walked).
    std::map<const ModelNode*, std::int32_t> nodeMounts;

    // Takes the node and its subtree out of the tree (deleting them) and out
    // of every list above; false when the node is not in the tree.
    bool RemovePart(ModelNode* node);
};
