#pragma once
// The editor's mission mode: the scenario header, the mission parameters, the
// sides' parameters, briefings and objectives. So far the shared column
// with the mission's selector options.
#include "editor/EditorPanel.h"

class EditorMissionPanel : public EditorPanel {
public:
    // The panel's column widget, view and selector; then its option
    // buttons, details and main controls.
    EditorMissionPanel(Widget* column, Widget* viewArea);
};
