#pragma once
// The scenario editor: while it exists (gEditor) the application's play mode
// is the editor's. Its screens, preview and files join with its subsystem.

class Editor {
public:
    // Becomes gEditor.
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
};

extern Editor* gEditor;
