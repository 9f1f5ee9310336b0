#include "frontend/EndScreen.h"

EndScreen::EndScreen(Widget* parent, Stream* peerData)
    : Widget(parent, 0, 0, -1, -1, true, true, false), hadPeerData_(peerData != nullptr) {
    SetColourRgb(0.0f, 0.0f, 0.0f);
    SetFilled(true);
}
