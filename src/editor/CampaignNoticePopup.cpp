/*
 * Builds a fixed-size notice with two texts and two buttons, and closes itself on either button's
 * command, calling the editor's BeginCampaign first for the second.
 */
#include "editor/CampaignNoticePopup.h"

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/TextBlock.h"
#include "editor/Editor.h"
#include "editor/EditorTexts.h"

namespace {

constexpr int kTextFont = 10;

}  // namespace

CampaignNoticePopup::CampaignNoticePopup() : Widget(nullptr, -1, -1, kWidth, kHeight, false, true, false) {
    SetColourRgb(0.1f, 0.1f, 0.5f);
    SetFilled(true);
    new TextBlock(this, 40, Height() - 32, Width() - 80, Height() - 80, 0, EditorLine("campaign", 0),
                  InterfaceFont(kTextFont), nullptr);
    new TextBlock(this, 40, 105, Width() - 80, 80, 0, EditorLine("campaign", 1), InterfaceFont(kTextFont), nullptr);
    new ImageButton(this, Width() - 200, 20, kCloseCommand,
                    EditorButtonLook("medium green button", EditorLine("confirmations", 12)));
    new ImageButton(this, Width() - 100, 20, kBeginCommand,
                    EditorButtonLook("medium green button", EditorLine("confirmations", 13)));
}

bool CampaignNoticePopup::HandleCommand(int id) {
    // Other ids are refused before Close is reached, so an unrelated command leaves the popup
    // open.
    if (id != kCloseCommand && id != kBeginCommand) return false;
    // Without an editor the begin button only closes the popup.
    if (id == kBeginCommand && gEditor != nullptr) gEditor->BeginCampaign();
    Close();
    return true;
}
