#pragma once
// The editor's computer-plan mode: each side's plan sets, their orders and
// support targets. So far the shared column with the plans' selector
// options.
#include "editor/EditorPanel.h"

class EditorAiPanel : public EditorPanel {
public:
    // The panel's column widget, view and selector; then its option
    // buttons, details and main controls.
    EditorAiPanel(Widget* column, Widget* viewArea);
};
