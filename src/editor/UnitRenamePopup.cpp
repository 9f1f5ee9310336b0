/*
 * Lays out the rename controls in the constructor and copies the field's text to the node on OK.
 * The node is held by plain pointer, so it must still exist when OK arrives.
 */
#include "editor/UnitRenamePopup.h"

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "editor/Editor.h"
#include "editor/EditorTexts.h"
#include "unit/ForceNode.h"

namespace {

constexpr int kLabelFont = 10;
constexpr int kFieldFont = 12;

}  // namespace

UnitRenamePopup::UnitRenamePopup(ForceNode* node, const std::string& initialName)
    : Widget(nullptr, -1, -1, kWidth, kHeight, false, true, false), node_(node) {
    SetColourRgb(0.0f, 0.0f, 0.2f);
    SetFilled(true);
    for (int line = 0; line < 2; ++line) {
        // Heights count from the bottom edge: at a height of 200 the two lines sit at 163 and 143,
        // and the field at 103.
        new Label(this, 25, Height() - 37 - 20 * line, Width() - 50, 18, EditorLine("unit rename", line), -1,
                  InterfaceFont(kLabelFont), nullptr, 0, true);
    }
    field_ = new TextField(this, 25, Height() - 97, Width() - 35, 20, initialName, kMaxNameLength,
                           InterfaceFont(kFieldFont), nullptr, nullptr);
    new ImageButton(this, 40, 15, Editor::kRenameOkCommand,
                    EditorButtonLook("large orange button", EditorLine("confirmations", 2)));
    new ImageButton(this, 200, 15, Editor::kRenameCancelCommand,
                    EditorButtonLook("large orange button", EditorLine("confirmations", 3)));
}

bool UnitRenamePopup::HandleCommand(int id) {
    // The text is taken before Close, so the field is not read once the popup is closing.
    if (id == Editor::kRenameOkCommand && node_ != nullptr) node_->name = field_->Text();
    Close();
    return true;
}
