#include "editor/Editor.h"

#include "battle/BattleHost.h"

Editor* gEditor = nullptr;

namespace {
EditorHost* gEditorHost = nullptr;
}  // namespace

EditorHost* GetEditorHost() { return gEditorHost; }
void SetEditorHost(EditorHost* host) { gEditorHost = host; }

Editor::Editor() { gEditor = this; }

Editor::~Editor() {
    if (gEditor == this) gEditor = nullptr;
}

void Editor::ReturnFromPreview() {
    if (BattleHost* host = GetBattleHost()) host->SelectUnit(nullptr);
    HandleCommand(kLeavePreviewCommand);
    if (EditorHost* host = GetEditorHost()) host->UpdatePointerImage();
}

bool Editor::HandleCommand(std::int32_t id) {
    if (id == kLeavePreviewCommand) {
        EndPreview();
        return true;
    }
    return false;
}

void Editor::EndPreview() {
    if (EditorHost* host = GetEditorHost()) host->EndPreviewBattle();
}
