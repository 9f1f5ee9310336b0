#pragma once
// The battle's wind field: the wind's direction and mean speed, set from
// the mission when the battle is set up. The gusts that sway trees and the
// ground cover join with the scene's wind; until then the field holds only
// what the set-up gives it.
class WindField {
public:
    // Blows toward direction (radians) at speed (m/s).
    void Init(float direction, float speed);

    float Direction() const { return direction_; }
    float Speed() const { return speed_; }

private:
    float direction_ = 0.0f;
    float speed_ = 0.0f;
};
