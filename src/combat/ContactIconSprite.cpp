#include "combat/ContactIconSprite.h"

#include <string>

#include "battle/BattlePools.h"

namespace {
// The battle makes its contact-icon pool through this, as it cannot see the
// class.
const ContactIconPoolEntry kPoolEntry(
    [] { return new ContactIconPool(kContactIconPoolSize.slotsRequested, kContactIconPoolSize.initialPages); });
}  // namespace

ContactIconSprite::ContactIconSprite() : Sprite(0, 1.0f, 1.0f, std::string(), nullptr, false, false) {}
