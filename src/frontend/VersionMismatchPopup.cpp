#include "frontend/VersionMismatchPopup.h"

#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "frontend/ScreenParts.h"
#include "gfx/BitmapFont.h"

namespace {

constexpr const char* kKey = "incompatible versions";
const float kWhite[3] = {1.0f, 1.0f, 1.0f};

}  // namespace

VersionMismatchPopup::VersionMismatchPopup(Widget* parent, const std::string& ownVersion,
                                           const std::string& peerVersion)
    : NoticeWindow(parent, kHeight) {
    Widget* in = Contents();
    new TextBlock(in, 40, 240, 440, 110, 0, ScreenLine(kKey, 0), InterfaceFont(10), nullptr);
    new Label(in, 40, 110, 440, 20, ScreenLine(kKey, 1), -1, InterfaceFont(10), nullptr, 0, true);
    BitmapFont* small = InterfaceFont(0);
    new Label(in, 60, 90, 440, 20, CutToWidth(ownVersion, small, 440), -1, small, kWhite, 0, true);
    new Label(in, 275, 110, 205, 20, ScreenLine(kKey, 2), -1, InterfaceFont(10), nullptr, 0, true);
    const std::string kept = peerVersion.substr(0, kMostPeerBytes);
    peer_ = new Label(in, 295, 90, kPeerLabelWidth, 20, CutToWidth(kept, small, kPeerLabelWidth), -1, small, kWhite,
                      0, true);
}

std::string VersionMismatchPopup::CutToWidth(const std::string& text, const BitmapFont* font, int width) {
    if (font == nullptr) return text;
    std::size_t length = text.size();
    while (length > 0 && font->TextWidth(std::string_view(text.data(), length)) > width) --length;
    return text.substr(0, length);
}
