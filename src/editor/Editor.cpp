#include "editor/Editor.h"

Editor* gEditor = nullptr;

Editor::Editor() { gEditor = this; }

Editor::~Editor() {
    if (gEditor == this) gEditor = nullptr;
}
