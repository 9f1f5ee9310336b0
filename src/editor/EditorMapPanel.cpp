/*
 * Creates the map panel under index kMapPanel, then runs three building steps.
 */
#include "editor/EditorMapPanel.h"

#include "editor/Editor.h"

EditorMapPanel::EditorMapPanel(Widget* column, Widget* viewArea) : EditorPanel(Editor::kMapPanel, column, viewArea) {
    BuildOptionButtons();
    BuildDetailPanel();
    BuildMainPanel();
}
