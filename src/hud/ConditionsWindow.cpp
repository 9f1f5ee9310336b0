/*
 * Draws a title and five rows, reading the labels from the string table and the values from
 * gMissionParameters afresh on each draw. Label and Value share the row numbering, so a new row
 * needs both.
 */
#include "hud/ConditionsWindow.h"

#include "app/ui/InterfaceFonts.h"
#include "gfx/BitmapFont.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "turns/MissionParameters.h"

namespace {

constexpr int kFont = 10;
constexpr const char* kLabels = "conditions line items";
constexpr int kTitleBelowTop = 30;
constexpr int kFirstRowBelowTop = 60;
constexpr int kRowStep = 20;
constexpr int kLabelX = 20;
constexpr int kValueX = 280;

std::string Line(const char* key, int line) {
    // Returns a copy, so Value can join several lines into one string.
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup(key, line) : std::string();
}

}  // namespace

ConditionsWindow::ConditionsWindow() : ModalInfoWindow(kWidth, kHeight) {}

std::string ConditionsWindow::Label(int row) {
    // Line 5 joins the wind's strength and direction.
    constexpr int kLabelLines[kRows] = {1, 2, 3, 4, 6};
    return row >= 0 && row < kRows ? Line(kLabels, kLabelLines[row]) : std::string();
}

std::string ConditionsWindow::Value(int row) {
    const MissionParameters& mission = gMissionParameters;
    switch (row) {
        case 0: return Line("weather", mission.weather);
        case 1: return Line("temperature", mission.temperature);
        case 2: return Line("groundcondition", mission.groundCondition);
        case 3:
            // The joining text comes from the label list, not from the wind lists.
            return Line("windstrength", mission.windStrength) + Line(kLabels, 5) + " " +
                   Line("directions", mission.windDirection);
        case 4: return Line("civilian density", mission.civilianDensity);
        default: return std::string();
    }
}

void ConditionsWindow::Draw() {
    Widget::Draw();
    BitmapFont* font = InterfaceFont(kFont);
    if (font == nullptr) return;
    font->DrawText(kWidth / 2, Height() - kTitleBelowTop, Line(kLabels, 0), 0, nullptr, 1.0f);
    for (int row = 0; row < kRows; ++row) {
        // Rows run downwards from the top edge: at height 164, row 0 lies at 104 and row 4 at 24.
        const int y = Height() - kFirstRowBelowTop - kRowStep * row;
        font->DrawText(kLabelX, y, Label(row), -1, nullptr, 1.0f);
        font->DrawText(kValueX, y, Value(row), 1, nullptr, 1.0f);
    }
}
