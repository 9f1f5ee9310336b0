#pragma once
// The nine-slice frame of popup menus and drop-down lists: four corner and
// four edge pictures, 9 pixels thick, around a dark fill.
#include <memory>

class Image;

// Fill of frames and popup item backgrounds (alpha 1).
inline constexpr float kPopupFillColour[3] = {0.067f, 0.067f, 0.067f};

class PopupFrame {
public:
    static constexpr int kThickness = 9;
    // Image slots, in the order of their names.
    enum Piece { kUpperRight, kUpperLeft, kLowerLeft, kLowerRight, kRight, kTop, kLeft, kBottom, kPieceCount };

    // Loads "popup ur", "popup ul", "popup ll", "popup lr", "popup right",
    // "popup top", "popup left" and "popup bottom" (placeholders when
    // missing).
    PopupFrame();
    virtual ~PopupFrame();
    PopupFrame(const PopupFrame&) = delete;
    PopupFrame& operator=(const PopupFrame&) = delete;

    // In the current 2D set-up, around the rectangle (x, y, w, h): the fill
    // inside the 9-pixel border, the edges tiled along it, then the corners.
    void Draw(int x, int y, int w, int h) const;

    static const char* PieceName(int piece);
    const Image& PieceImage(int piece) const { return *pieces_[piece]; }

private:
    std::unique_ptr<Image> pieces_[kPieceCount];
};
