/*
 * Creates the plans panel under index kAiPanel, then runs three building steps.
 */
#include "editor/EditorAiPanel.h"

#include "editor/Editor.h"

EditorAiPanel::EditorAiPanel(Widget* column, Widget* viewArea) : EditorPanel(Editor::kAiPanel, column, viewArea) {
    BuildOptionButtons();
    BuildDetailPanel();
    BuildMainPanel();
}
