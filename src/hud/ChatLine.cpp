/*
 * Builds the chat entry as a translucent strip holding a text field, and sends its text. Showing
 * or hiding goes through SetVisible, which empties the field, so SendChatLine copies the text
 * before it hides the line.
 */
#include "hud/ChatLine.h"

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/TextField.h"
#include "battle/Battle.h"
#include "hud/GameView.h"

namespace {
constexpr float kLineAlpha = 0.2f;
constexpr float kFieldAlpha = 0.7f;
constexpr int kFieldInset = 5;
constexpr int kFieldFont = 0;
constexpr float kBlackText[3] = {0.0f, 0.0f, 0.0f};
}  // namespace

ChatLine::ChatLine(Widget* parent)
    : Widget(parent, 0, parent != nullptr ? parent->Height() - kHeight : 0, kWidth, kHeight, false, true, false) {
    SetColourRgb(0.0f, 0.0f, 0.0f);
    SetAlpha(kLineAlpha);
    SetFilled(true);
    field_ = new TextField(this, kFieldInset, kFieldInset, kWidth - 2 * kFieldInset, kHeight - 2 * kFieldInset, "",
                           kMaxCharacters, InterfaceFont(kFieldFont), kBlackText, nullptr);
    field_->SetAlpha(kFieldAlpha);
    // Needs field_ in place, since SetVisible also empties and redraws it.
    SetVisible(false);
}

void ChatLine::SetVisible(bool visible) {
    if (field_ != nullptr) {
        field_->SetText("");
        field_->Invalidate();
    }
    Widget::SetVisible(visible);
}

void SendChatLine(ChatLine& line, MessageSender* sender) {
    const std::string text = line.Field() != nullptr ? line.Field()->Text() : std::string();
    if (!text.empty()) {
        MemoryStream& stream = line.Stream();
        // The stream still holds the previous message; without rewinding and truncating, a shorter
        // text could leave old bytes behind.
        stream.Seek(0, 0);
        stream.Truncate();
        stream.WriteString(text);
        stream.CutAndRewind();
        if (gBattle != nullptr && gBattle->gameView != nullptr) gBattle->gameView->AddChatText(false, text);
        if (sender != nullptr) sender->SendMessage(kMsgChat, &stream, true);
    }
    // Runs for an empty text too, so sending nothing simply closes the line.
    line.SetVisible(false);
}
