#pragma once
// The editor's units mode: both sides' orders of battle, their attributes,
// reinforcement groups and their placement in the preview. So far the
// shared column with the units' selector options.
#include "editor/EditorPanel.h"

class EditorUnitsPanel : public EditorPanel {
public:
    // The panel's column widget, view and selector; then its option
    // buttons, details and main controls.
    EditorUnitsPanel(Widget* column, Widget* viewArea);
};
