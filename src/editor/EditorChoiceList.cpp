/*
 * Turns a ChoiceListSpec into a drop-down list: the entries are counted, added as popup items in
 * the wanted order, and the stored value is mapped to the item that shows it. A separate calendar
 * function gives month lengths.
 */
#include "editor/EditorChoiceList.h"

#include <string>

#include "app/ui/DropDownList.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "app/ui/PopupMenu.h"
#include "editor/EditorTexts.h"
#include "gfx/BitmapFont.h"

namespace {

constexpr const char* kPopupsKey = "editor unit popups";
constexpr std::int32_t kExtraItemLine = 8;
constexpr int kLabelFont = 6;

}  // namespace

DropDownList* BuildChoiceList(const ChoiceListSpec& spec, Widget* parent, int x, int y) {
    const bool labelled = spec.labelLine >= 0;
    auto* menu = new PopupMenu(PopupList::kCloseOnEither, labelled ? 124 : 205);
    std::int32_t entries = 0;
    if (spec.strings != nullptr) {
        entries = static_cast<std::int32_t>(spec.strings->size());
    } else if (!spec.key.empty()) {
        entries = EditorLineCount(spec.key);
    } else {
        entries = spec.lastNumber - spec.firstNumber + 1;
        // A last number more than one below the first would count negative: 5 to 3 gives -1,
        // raised to 0.
        if (entries < 0) entries = 0;
    }
    const std::int32_t command = spec.commandBase != 0 ? spec.commandBase + spec.valueOffset : 0;
    if (spec.extraItem && spec.reversed) new PopupItem(menu, EditorLine(kPopupsKey, kExtraItemLine), command, true);
    for (std::int32_t i = 0; i < entries; ++i) {
        const std::int32_t entry = spec.reversed ? entries - 1 - i : i;
        std::string text;
        if (spec.strings != nullptr) {
            text = (*spec.strings)[static_cast<std::size_t>(entry)];
        } else if (!spec.key.empty()) {
            text = EditorLine(spec.key, entry);
        } else {
            text = std::to_string(spec.firstNumber + entry);
        }
        new PopupItem(menu, text, command, true);
    }
    if (spec.extraItem && !spec.reversed) new PopupItem(menu, EditorLine(kPopupsKey, kExtraItemLine), command, true);

    auto* list = new DropDownList(menu, parent, x, y - 1, 0);
    const int count = list->ItemCount();
    // The count includes the extra item. Reversed, with 3 entries and the extra one, value 0 is
    // item 3 and value 3, the extra, is item 0.
    list->Select(spec.reversed ? count - 1 - spec.selected : spec.selected, false);
    if (labelled) {
        const std::string text = EditorLine(kPopupsKey, spec.labelLine);
        BitmapFont* font = InterfaceFont(kLabelFont);
        const int width = (font != nullptr ? font->TextWidth(text) : 0) + 10;
        new Label(parent, x - width, y, width, 20, text, -1, font, nullptr, 0, true);
    }
    return list;
}

std::int32_t DaysInMonth(std::int32_t month, std::int32_t year) {
    // Months count from 0, so 1 is February and 3, 5, 8 and 10 are the months of 30 days. The
    // century rule makes February 28 days in 1900 but 29 in 2000.
    if (month == 1) {
        const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
        return leap ? 29 : 28;
    }
    if (month == 3 || month == 5 || month == 8 || month == 10) return 30;
    return 31;
}
