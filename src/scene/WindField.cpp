/*
 * Stores the wind as given, neither wrapping nor limiting it.
 */
#include "scene/WindField.h"

void WindField::Init(float direction, float speed) {
    direction_ = direction;
    speed_ = speed;
}
