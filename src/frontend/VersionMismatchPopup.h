#pragma once
// The main menu's notice that the network peer runs another version of the
// program: "incompatible versions" line 0 above the two versions, each
// after its caption (line 1 this program's, line 2 the peer's).
//
// The peer's text comes from the other machine: at most kMostPeerBytes of
// it are kept, and it is cut to what its label can show.
#include <cstddef>
#include <string>

#include "frontend/NoticeWindow.h"

class BitmapFont;
class Label;

class VersionMismatchPopup : public NoticeWindow {
public:
    static constexpr int kHeight = 280;
    static constexpr std::size_t kMostPeerBytes = 64;
    static constexpr int kPeerLabelWidth = 185;

    VersionMismatchPopup(Widget* parent, const std::string& ownVersion, const std::string& peerVersion);

    Label* PeerVersionLabel() const { return peer_; }

    // The longest start of text no wider than width in font (all of it
    // without a font).
    static std::string CutToWidth(const std::string& text, const BitmapFont* font, int width);

private:
    Label* peer_ = nullptr;
};
