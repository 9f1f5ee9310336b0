#pragma once
// The editor's units mode: both sides' orders of battle, their attributes,
// reinforcement groups and their placement in the preview. So far the
// shared column with the units' selector options.
#include <cstdint>

#include "editor/EditorPanel.h"

class EditorUnitsPanel : public EditorPanel {
public:
    // The panel's column widget, view and selector; then its option
    // buttons, details and main controls.
    EditorUnitsPanel(Widget* column, Widget* viewArea);

    // The force purchase record built afresh for the mission's date (the
    // mission panel's change of region, year or month). Nothing yet: the
    // panel has no force lists.
    virtual void ResetCatalogue();
    // Whether some force node of the side carries the unit objective (1 to
    // 7). False while the panel has no force tree.
    virtual bool SideCarriesUnitObjective(std::int32_t side, std::int32_t objective);
};
