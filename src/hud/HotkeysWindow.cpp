/*
 * Fills and draws the table of keys and actions. Each column is a list of texts with row numbers,
 * and a key stands beside its action only because both columns count the same rows, so a change to
 * one column's runs needs the same change in its partner. A shared row counter passes through the
 * helpers, and an extra step of it leaves an empty row. Drawing builds the columns anew each time.
 */
#include "hud/HotkeysWindow.h"

#include "app/ui/InterfaceFonts.h"
#include "gfx/BitmapFont.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

constexpr int kFont = 10;
constexpr int kFirstRowBelowTop = 60;
constexpr int kTitleBelowTop = 26;
constexpr int kRowStep = 20;
constexpr int kEdge = 20;
constexpr int kMiddleGap = 35;

// Appends lines [first, last] of a key (last -1: to the key's last line),
// one row each, from row.
void AddLines(std::vector<HotkeysWindow::Row>& rows, int& row, const char* key, int first, int last) {
    // Uses the environment unchecked; Column tests it before any call. With no lines under the
    // key, last stays -1 and the loop adds nothing.
    const StringTable& strings = gEnvironment->Strings();
    if (last < 0) last = strings.LineCount(key) - 1;
    for (int line = first; line <= last; ++line) rows.push_back({row++, strings.Lookup(key, line)});
}

// The runs of the right-hand columns: 0 to 3, 4 to 8, 9 to 11, the rest.
void AddRightRuns(std::vector<HotkeysWindow::Row>& rows, const char* key) {
    // Serves both right columns, so that they split alike: the runs start at rows 0, 5, 11 and 15.
    int row = 0;
    AddLines(rows, row, key, 0, 3);
    ++row;
    AddLines(rows, row, key, 4, 8);
    ++row;
    AddLines(rows, row, key, 9, 11);
    ++row;
    AddLines(rows, row, key, 12, -1);
}

}  // namespace

HotkeysWindow::HotkeysWindow() : ModalInfoWindow(kWidth, kHeight) {}

std::vector<HotkeysWindow::Row> HotkeysWindow::Column(int column) {
    std::vector<Row> rows;
    if (gEnvironment == nullptr) return rows;
    const StringTable& strings = gEnvironment->Strings();
    int row = 0;
    switch (column) {
        case 0:
            // The first run matches the 14 actions of column 1 when the camera keys have 12 lines,
            // as two more keys follow. The second run has 7 rows in both columns: two, the joined
            // one, one and three.
            AddLines(rows, row, "camera keys", 0, -1);
            AddLines(rows, row, "hotkeys key left", 0, 1);
            ++row;
            AddLines(rows, row, "misc keys", 0, 1);
            // One row joined from three texts of two tables, so it counts once.
            rows.push_back({row++, strings.Lookup("misc keys", 2) + " " + strings.Lookup("hotkeys key left", 2) + " " +
                                       strings.Lookup("misc keys", 3)});
            AddLines(rows, row, "misc keys", 4, 4);
            AddLines(rows, row, "hotkeys key left", 3, 5);
            ++row;
            AddLines(rows, row, "hotkeys key left", 6, 11);
            break;
        case 1:
            AddLines(rows, row, "hotkeys action left", 0, 13);
            ++row;
            AddLines(rows, row, "hotkeys action left", 14, 20);
            ++row;
            AddLines(rows, row, "hotkeys action left", 21, -1);
            break;
        case 2: AddRightRuns(rows, "hotkeys key right"); break;
        case 3: AddRightRuns(rows, "hotkeys action right"); break;
        // An unknown column gives an empty list.
        default: break;
    }
    return rows;
}

void HotkeysWindow::Draw() {
    Widget::Draw();
    BitmapFont* font = InterfaceFont(kFont);
    if (font == nullptr || gEnvironment == nullptr) return;
    font->DrawText(kWidth / 2, Height() - kTitleBelowTop, gEnvironment->Strings().Lookup("hotkeys window title", 0), 0,
                   nullptr, 1.0f);
    struct Placement {
        int x;
        int alignment;
    };
    // The edge columns start at 20 and end at 780; the middle ones end at 365 and start at 435,
    // leaving 70 pixels between the halves.
    constexpr Placement kColumns[4] = {
        {kEdge, -1}, {kWidth / 2 - kMiddleGap, 1}, {kWidth / 2 + kMiddleGap, -1}, {kWidth - kEdge, 1}};
    for (int column = 0; column < 4; ++column) {
        for (const Row& row : Column(column)) {
            // Row 0 is at 584, and each further row 20 lower.
            font->DrawText(kColumns[column].x, Height() - kFirstRowBelowTop - kRowStep * row.row, row.text,
                           kColumns[column].alignment, nullptr, 1.0f);
        }
    }
}
