/*
 * Passes fixed arguments to the Sprite base and adds no state.
 */
#include "combat/ContactIconSprite.h"

#include <string>


ContactIconSprite::ContactIconSprite() : Sprite(0, 1.0f, 1.0f, std::string(), nullptr, false, false) {}
