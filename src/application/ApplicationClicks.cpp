// What clicks on the objects of the battle's 3D view select.
#include <algorithm>

#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/ForceElement.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "platform/Environment.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {
constexpr std::int32_t kNoCommand = 0;
constexpr std::int32_t kGroundFireMode = 2;
constexpr std::int32_t kTargetMode = 4;
}  // namespace

// Null means either no selection or a selected element that is not a unit, so callers cannot tell
// the two apart.
Unit* Application::SelectedUnit() const {
    ForceElement* element = selection.selected;
    return element != nullptr && element->ElementKind() == ForceElement::kUnit ? element->AsUnit() : nullptr;
}

void Application::SelectElement(ForceElement* element) {
    // Selecting the current element again, or null when nothing is selected, leaves the further
    // selection intact.
    if (element == selection.selected) return;
    std::vector<ForceElement*>& further = selection.further;
    const auto inFurther = std::find(further.begin(), further.end(), element);
    const bool shift = gEnvironment != nullptr && gEnvironment->Shift();
    // Shift adds a local-side element to the further selection or takes it out; the main selection
    // stays. An element of the other side falls through to a plain selection.
    if (element != nullptr && selection.selected != nullptr && shift && element->identity.side == localSide) {
        if (inFurther != further.end()) {
            further.erase(inFurther);
        } else {
            further.push_back(element);
        }
        return;
    }
    // Choosing a member of the group swaps it with the main one: with A selected and B, C further,
    // B becomes selected and A, C further.
    if (element != nullptr && selection.selected != nullptr && inFurther != further.end()) {
        *inFurther = selection.selected;
    } else {
        further.clear();
    }
    // Null never overwrites the previous selection, so deselecting first and then selecting still
    // remembers the last real element.
    if (selection.selected != nullptr) selection.previous = selection.selected;
    selection.selected = element;
}

void Application::ClickUnit(Unit* unit) {
    if (commandMode != kNoCommand) return;
    // Returning here also keeps the selected waypoint.
    if (unit == SelectedUnit()) return;
    selectedWaypoint = -1;
    SelectElement(unit);
    // In a phase without a battle world (the editor's preview, the idle
    // phase) a click on either side's unit makes that side the local one.
    if (unit != nullptr && gBattle != nullptr && gBattle->WorldMode() == 0) localSide = unit->identity.side;
}

void Application::ClickVehicle(Unit* unit, Vehicle* vehicle) {
    if (commandMode != kNoCommand) return;
    if (unit != nullptr) {
        ClickUnit(unit);
        return;
    }
    // This drops a selected unit, so Shift cannot group the vehicle with it. A selected non-unit
    // stays, and Shift can then extend from it.
    ClickUnit(nullptr);
    SelectElement(vehicle);
}

void Application::ClickMinefield(Minefield* minefield) {
    if (commandMode != kNoCommand) return;
    ClickUnit(nullptr);
    SelectElement(minefield);
}

void Application::ClickIed(Ied* ied) {
    if (commandMode != kNoCommand) return;
    ClickUnit(nullptr);
    SelectElement(ied);
}

void Application::ClickWaypoint(std::int32_t index) {
    if (commandMode == kNoCommand) {
        selectedWaypoint = index;
    } else if (commandMode == kGroundFireMode || commandMode == kTargetMode) {
        // The click only ends the mode; the selected waypoint is unchanged.
        commandMode = kNoCommand;
    }
}
