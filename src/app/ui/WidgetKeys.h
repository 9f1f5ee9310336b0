#pragma once
// Typed characters that belong to the widgets rather than to the controller:
// Enter presses the Environment's default button; while a text field has
// the focus, Tab moves the focus on and backspace and printable characters
// go to the field.
#include <cstdint>

// True when the character was taken; false leaves it to be a key.
bool OfferCharacterToWidgets(std::int32_t character);
