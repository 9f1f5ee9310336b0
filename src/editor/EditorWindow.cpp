/*
 * Compares a command's id with the editor's first and last ids, both included, before choosing its
 * handler.
 */
#include "editor/EditorWindow.h"

#include "editor/Editor.h"

EditorWindow::EditorWindow(Widget* parent) : Widget(parent, 0, 0, -1, -1, false, true, false) {}

bool EditorWindow::HandleCommand(int id) {
    if (id < Editor::kFirstCommand || id > Editor::kLastCommand) return Widget::HandleCommand(id);
    Editor::Dispatch(id);
    return true;
}
