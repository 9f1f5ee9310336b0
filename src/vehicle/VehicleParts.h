#pragma once
// The per-part state a vehicle keeps and replicates: its weapon mounts' aim
// and recoil, its hatches, its components' damage, its crew and passenger
// positions, and per level of detail the model parts its drawing animates
// (wheels, tracks, smoke discharger charges). The vehicle events write these
// back by index; an index outside the vehicle's lists names nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/DampedSpring.h"
#include "model/ModelNode.h"

class Soldier;

struct VehicleMountState {
    float azimuth = 0.0f;
    float elevation = 0.0f;
    // The gun's recoil: an impulse on its velocity swings it back and forth.
    DampedSpring recoil{};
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
};

struct VehicleComponent {
    // 0 intact to 1 destroyed.
    float damage = 0.0f;
};

struct VehiclePosition {
    Soldier* occupant = nullptr;
    // The exposed test as a replay replays it: 0 not recorded (the vehicle
    // works it out), 1 not exposed, 2 exposed.
    std::int32_t replayedExposed = 0;
};

struct VehicleWheel {
    ModelNode* node = nullptr;
    float radius = 0.5f;
    // Radians turned so far.
    float turnAngle = 0.0f;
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

    // Takes the node and its subtree out of the tree (deleting them) and out
    // of every list above; false when the node is not in the tree.
    bool RemovePart(ModelNode* node);
};
