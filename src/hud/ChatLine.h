#pragma once
// The chat line: the one-line entry at the bottom of the battle's view with
// which a player writes to the opponent in network play. The battle makes
// it hidden with its other widgets; the chat key shows it and Enter sends
// what was typed.
#include "app/ui/Widget.h"
#include "platform/MemoryStream.h"

class MessageSender;

class TextField;

class ChatLine : public Widget {
public:
    static constexpr int kWidth = 598;
    static constexpr int kHeight = 30;
    static constexpr int kMaxCharacters = 83;

    // At (0, parent height - 30) in the parent, filled black at alpha 0.2,
    // with its empty field; hidden.
    explicit ChatLine(Widget* parent);

    // Shows or hides the line; either way the typed text is discarded.
    void SetVisible(bool visible) override;

    TextField* Field() const { return field_; }
    // Reused for every message.
    MemoryStream& Stream() { return stream_; }

private:
    TextField* field_ = nullptr;
    MemoryStream stream_{16384};
};

// Sends what was typed, if anything: into the battle's game view's message
// log as the player's own line and to the peer as a chat message (kind 4,
// through the sender when there is one); then the line hides, which empties
// it.
void SendChatLine(ChatLine& line, MessageSender* sender);
