#include "frontend/ScreenParts.h"

#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

const std::string& ScreenLine(const char* key, int line) {
    static const std::string kNone;
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup(key, line) : kNone;
}

ImageButton* ConfirmationButton(Widget* parent, int x, int y, int command, const char* imageSet, int captionLine) {
    ButtonLookSpec look;
    look.imageSet = imageSet;
    look.hasRollover = 1;
    look.label = ScreenLine("confirmations", captionLine);
    look.normalFont = 10;
    return new ImageButton(parent, x, y, command, look);
}
