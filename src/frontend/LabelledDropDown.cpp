/*
 * Builds one option row in three steps: the label, a popup menu filled from the string table, and
 * the drop-down list over that menu.
 */
#include "frontend/LabelledDropDown.h"

#include "app/ui/DropDownList.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "app/ui/PopupMenu.h"
#include "frontend/ScreenParts.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {
constexpr int kLabelDrop = 4;
constexpr int kLabelHeight = 24;
constexpr int kLabelFont = 10;
}  // namespace

DropDownList* AddLabelledDropDown(int popupWidth, Widget* parent, int labelX, int listX, int y, int labelWidth,
                                  const char* labelKey, int labelLine, const char* itemsKey, bool hidden) {
    auto* label = new Label(parent, labelX, y - kLabelDrop, labelWidth, kLabelHeight, ScreenLine(labelKey, labelLine),
                            -1, InterfaceFont(kLabelFont), nullptr, 0, true);
    auto* menu = new PopupMenu(PopupList::kCloseOnEither, popupWidth);
    // Without an environment the count is 0, so the row is still built, over a menu with no items.
    const int lines = gEnvironment != nullptr ? gEnvironment->Strings().LineCount(itemsKey) : 0;
    for (int line = 0; line < lines; ++line) new PopupItem(menu, ScreenLine(itemsKey, line), 0, true);
    auto* list = new DropDownList(menu, parent, listX, y, 0);
    // Only the list is returned, so the label has to be hidden here, while its pointer is still at
    // hand.
    if (hidden) {
        label->SetVisible(false);
        list->SetVisible(false);
    }
    return list;
}
