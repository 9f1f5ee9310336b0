#include "editor/EditorMissionPanel.h"

#include "editor/Editor.h"

EditorMissionPanel::EditorMissionPanel(Widget* column, Widget* viewArea) : EditorPanel(Editor::kMissionPanel, column, viewArea) {
    BuildOptionButtons();
    BuildDetailPanel();
    BuildMainPanel();
}
