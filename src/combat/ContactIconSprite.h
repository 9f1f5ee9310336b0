#pragma once
// The billboard behind each contact icon the scene draws over a spotted
// enemy: screen-aligned, 1 x 1 and without a texture when built, since the
// icon drawing sets its texture and size every time it takes one from the
// battle's contact-icon pool.
#include "model/Sprite.h"

class ContactIconSprite final : public Sprite {
public:
    ContactIconSprite();
};
