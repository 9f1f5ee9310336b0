#pragma once
// The editor's map mode: the editable map, its painting tools, its tile view
// and the preview battle's map. So far the shared column with the map's
// selector options.
#include "editor/EditorPanel.h"

class EditorMapPanel : public EditorPanel {
public:
    // The panel's column widget, view and selector; then its option
    // buttons, details and main controls.
    EditorMapPanel(Widget* column, Widget* viewArea);
};
