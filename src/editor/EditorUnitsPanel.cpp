/*
 * Runs three inherited build steps once the base constructor is done: option buttons, then
 * details, then main controls.
 */
#include "editor/EditorUnitsPanel.h"

#include "editor/Editor.h"

EditorUnitsPanel::EditorUnitsPanel(Widget* column, Widget* viewArea) : EditorPanel(Editor::kUnitsPanel, column, viewArea) {
    BuildOptionButtons();
    BuildDetailPanel();
    BuildMainPanel();
}

void EditorUnitsPanel::ResetCatalogue() {}

bool EditorUnitsPanel::SideCarriesUnitObjective(std::int32_t, std::int32_t) { return false; }
