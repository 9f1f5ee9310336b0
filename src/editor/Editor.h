#pragma once
// The scenario editor: while it exists (gEditor) the application's play mode
// is the editor's. Its screens and files join with its subsystem; so far
// the way back from the 3D preview of the edited battle, which the battle's
// Esc key and its return-to-editor confirmation take.
//
// What the editor asks of the application (ending the preview battle, the
// pointer's picture) goes through EditorHost, which the application
// installs; without one the editor asks nothing.
#include <cstdint>

class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The preview battle is deleted (gBattle becomes null).
    virtual void EndPreviewBattle() = 0;
    // The pointer's picture is chosen afresh for what lies under it.
    virtual void UpdatePointerImage() {}
};

EditorHost* GetEditorHost();
void SetEditorHost(EditorHost* host);

class Editor {
public:
    // The command that leaves the preview.
    static constexpr std::int32_t kLeavePreviewCommand = 459;

    // Becomes gEditor.
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Leaves the preview back to the editor: nothing stays selected, the
    // preview battle ends and the pointer's picture is chosen again.
    void ReturnFromPreview();
    // The editor's commands; so far only leaving the preview. True when
    // handled.
    bool HandleCommand(std::int32_t id);

private:
    // The preview torn down: the battle deleted. (Storing the preview's
    // viewpoint and forces back into the panels joins with the panels.)
    void EndPreview();
};

extern Editor* gEditor;
