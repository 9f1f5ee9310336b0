#pragma once
// What team spotting needs of one spotting soldier, filled by the soldier
// for each pass (Soldier::MakeSpotterRecord). A team's records form one
// list whose first record is its reference spotter: its position is the
// team's position for every distance and bearing, its side the team's side,
// and the map location at its position the team's location.
#include <cstdint>

#include "battle/TargetRef.h"
#include "platform/Vector3.h"

class Soldier;
class Vehicle;

struct SpotterRecord {
    // The flags of his current action that set the knee of the spotting
    // curve (B gives 0.35, else A 0.5).
    bool actionFlagA = false;
    bool actionFlagB = false;
    // On foot: he is moving; in a vehicle: the vehicle is under way.
    bool moving = false;
    // His movement mode (0 to 8).
    std::int32_t movementMode = 0;
    std::int32_t side = 0;
    // Body heading in radians, 0 .. 2 pi.
    float heading = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    // His eye level row.
    std::int32_t heightClass = 2;
    // His current target (a kind below kNoTarget names a target).
    static constexpr std::int32_t kNoTarget = TargetRef::kFireAtWill;
    TargetRef target;
    // Half his field of view, and the offset of its centre from his heading
    // (radians).
    float halfViewAngle = 1.5707964f;
    float viewOffset = 0.0f;
    // His experience's spotting factor and his acuity against an object
    // not seen before and against one the team saw in its previous pass.
    float experienceFactor = 1.0f;
    float acuity = 1.0f;
    float acuityWhenSeen = 1.0f;
    // The row of kVisionDevices of his optics.
    std::int32_t visionDevice = 0;
    // The vehicle that carries him, null on foot.
    Vehicle* vehicle = nullptr;
    // He himself until he has made a call-out this pass.
    Soldier* speaker = nullptr;
};
