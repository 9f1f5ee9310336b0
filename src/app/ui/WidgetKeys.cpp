#include "app/ui/WidgetKeys.h"

#include "app/ui/TextField.h"
#include "platform/Environment.h"

bool OfferCharacterToWidgets(std::int32_t c) {
    if (gEnvironment == nullptr) return false;
    if (c == 13) {
        // A release at (1, 1) with the button holding the capture fires it
        // like a click inside.
        Widget* button = gEnvironment->DefaultButton();
        if (button != nullptr) {
            button->MouseEvent(Widget::kLeftRelease, 1, 1, Widget::kCaptureHere);
            return true;
        }
    }
    const bool forField = (c >= 32 && c != 127 && c <= 255) || c == 9 || c == 8;
    if (!forField) return false;
    TextField* field = gEnvironment->FocusedTextField();
    if (field == nullptr) return false;
    if (c == 9) {
        gEnvironment->FocusNextTextField();
    } else {
        field->TypeChar(static_cast<std::uint8_t>(c));
    }
    return true;
}
