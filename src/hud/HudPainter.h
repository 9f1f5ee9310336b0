#pragma once
// What the game view's HUD draws with: texts in the interface fonts (by
// their index), filled and outlined rectangles, turned pictures and the
// screen flash, in widget pixels from the bottom left of the 2D set-up the
// view has begun. The view draws through the GL painter; a test hands the
// HUD a painter that records what it was asked to draw.
#include <string>

struct TexturedQuad;

class HudPainter {
public:
    virtual ~HudPainter() = default;

    // alignment -1 left of x, 0 centred on x, 1 right of x; colour red,
    // green, blue.
    virtual void Text(int font, int x, int y, const std::string& text, int alignment, const float* colour,
                      float alpha) = 0;
    // The text's width and the font's cell height in pixels (0 for a font
    // that is not loaded).
    virtual int TextWidth(int font, const std::string& text) = 0;
    virtual int CellHeight(int font) = 0;
    virtual void FillRect(int x, int y, int width, int height, const float* colour, float alpha) = 0;
    // The outline at the given line width; the colour and line width go back
    // to white and 1 afterwards.
    virtual void FrameRect(int x, int y, int width, int height, const float* colour, float lineWidth) = 0;
    // The picture centred on (x, y), width x height pixels, turned
    // counter-clockwise by rotation radians.
    virtual void Picture(const TexturedQuad& quad, float x, float y, int width, int height, float rotation) = 0;
    // A white quad over (0, 0) to (width, height) added to what is drawn.
    virtual void Flash(int width, int height, float alpha) = 0;
};

// The painter of the real frame: the Application's fonts, the 2D
// primitives, the pictures' textures.
class GlHudPainter final : public HudPainter {
public:
    void Text(int font, int x, int y, const std::string& text, int alignment, const float* colour,
              float alpha) override;
    int TextWidth(int font, const std::string& text) override;
    int CellHeight(int font) override;
    void FillRect(int x, int y, int width, int height, const float* colour, float alpha) override;
    void FrameRect(int x, int y, int width, int height, const float* colour, float lineWidth) override;
    void Picture(const TexturedQuad& quad, float x, float y, int width, int height, float rotation) override;
    void Flash(int width, int height, float alpha) override;
};

// A text on a dark box: nothing for an empty text; otherwise, with w the
// text's width, a black box at (x - w / 2 - 2, y - 2) of w + 4 by the cell
// height + 2 at boxAlpha, and the text centred on x in the colour (white
// when null).
void DrawBoxedText(HudPainter& painter, int x, int y, int font, const std::string& text, float boxAlpha,
                   const float* colour);
