#include "app/ui/PopupFrame.h"

#include "gfx/Draw2D.h"
#include "gfx/Image.h"

namespace {

constexpr const char* kPieceNames[PopupFrame::kPieceCount] = {
    "popup ur", "popup ul", "popup ll", "popup lr", "popup right", "popup top", "popup left", "popup bottom",
};

}  // namespace

PopupFrame::PopupFrame() {
    for (int piece = 0; piece < kPieceCount; ++piece) {
        pieces_[piece] = Image::FromResource(kPieceNames[piece], Image::kRectangleTextureOnly);
    }
}

PopupFrame::~PopupFrame() = default;

const char* PopupFrame::PieceName(int piece) {
    return piece >= 0 && piece < kPieceCount ? kPieceNames[piece] : "";
}

void PopupFrame::Draw(int x, int y, int w, int h) const {
    constexpr int t = kThickness;
    FillRect2D(x + t, y + t, w - 2 * t, h - 2 * t, kPopupFillColour, 1.0f);
    pieces_[kRight]->TileVertically(x + w - t, y + t, h - 2 * t, 1.0f);
    pieces_[kTop]->TileHorizontally(x + t, y + h - t, w - 2 * t, 1.0f);
    pieces_[kLeft]->TileVertically(x, y + t, h - 2 * t, 1.0f);
    pieces_[kBottom]->TileHorizontally(x + t, y, w - 2 * t, 1.0f);
    pieces_[kUpperRight]->Draw(x + w - t, y + h - t, 1.0f);
    pieces_[kUpperLeft]->Draw(x, y + h - t, 1.0f);
    pieces_[kLowerLeft]->Draw(x, y, 1.0f);
    pieces_[kLowerRight]->Draw(x + w - t, y, 1.0f);
}
