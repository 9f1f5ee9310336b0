/*
 * Draws a centred two-tone frame whose inner panel derived notices fill, and closes itself on its
 * button's command.
 */
#include "frontend/NoticeWindow.h"

#include "app/ui/ImageButtons.h"
#include "frontend/ScreenParts.h"

namespace {

constexpr const char* kButtonSet = "large orange button";
constexpr int kOkLine = 2;

}  // namespace

// In a parent 1024 wide the left edge is (1024 - 520) / 2 = 252; without a parent the window sits
// at 0, 0.
NoticeWindow::NoticeWindow(Widget* parent, int height)
    : Widget(parent, parent != nullptr ? (parent->Width() - kWidth) / 2 : 0,
             parent != nullptr ? (parent->Height() - height) / 2 : 0, kWidth, height, false, true, false) {
    SetColourRgb(0.7f, 0.0f, 0.2f);
    SetFilled(true);
    contents_ = new Widget(this, 5, 5, kWidth - 10, height - 10, false, true, false);
    contents_->SetColourRgb(0.3f, 0.0f, 0.1f);
    contents_->SetFilled(true);
    ConfirmationButton(this, kWidth / 2 - 60, 10, kCloseCommand, kButtonSet, kOkLine);
}

bool NoticeWindow::HandleCommand(int id) {
    // Other commands are reported as unhandled without asking Widget.
    if (id != kCloseCommand) return false;
    Close();
    return true;
}
