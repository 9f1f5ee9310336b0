#pragma once
// The full-screen widget of the editor that holds every editor control: the
// commands of the editor's range (447 to 550) that bubble up to it go to
// the editor and stop here; other ids go on up the tree.
#include "app/ui/Widget.h"

class EditorWindow : public Widget {
public:
    explicit EditorWindow(Widget* parent);
    bool HandleCommand(int id) override;
};
