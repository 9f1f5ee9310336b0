#pragma once
// 8-bit text drawn with OpenGL from a font picture: a BMP of 16 columns by 14
// rows of equal cells holding the characters 32 to 255 (Windows-1252), the
// first row at the top of the picture. In the bottom pixel row of a cell the
// first magenta pixel (255, 0, 255) marks the glyph's advance width as its
// offset from the cell's left edge; a cell without one is as wide as the
// cell, and a picture without any marker makes a monospaced font.
//
// A picture of black and white only (black ink: any pixel that is not opaque
// white) becomes one glBitmap display list per glyph, drawn in the colour
// given when drawing. A picture with grey levels becomes one small texture
// per glyph whose opacity is the pixel's darkness, in a tint chosen at
// construction; a colour picture is used as it is, alpha included. Textured
// text takes the colours of its textures.
//
// Characters 32 and below (line feeds among them) draw and measure as the
// blank. A missing picture gives a font of empty cells: text then measures 0
// and draws nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Image;
class ResourceManager;

class BitmapFont {
public:
    static constexpr int kFirstCharacter = 32;
    static constexpr int kGlyphCount = 224;
    static constexpr int kColumns = 16;
    static constexpr int kRows = 14;
    // Modes: glyphs as glBitmap lists, glyphs as textured quads.
    static constexpr int kBitmapGlyphs = 0;
    static constexpr int kTexturedGlyphs = 2;

    // The picture resource name + ".bmp" from the resource index. tint (red,
    // green, blue) colours a grey picture; null leaves it black.
    BitmapFont(const std::string& pictureName, const float* tint);
    // The same from a given resource index.
    BitmapFont(ResourceManager& resources, const std::string& pictureName, const float* tint);
    // The same from a picture already decoded (not kept).
    BitmapFont(const Image& picture, const float* tint);
    // Frees the glyph textures and display lists (the context that built the
    // font must be current).
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Advance width of a character: the blank's for characters 32 and below
    // and for every character of a monospaced font.
    int GlyphWidth(std::uint8_t character) const;
    // Sum of the glyph widths of the bytes.
    int TextWidth(std::string_view text) const;
    // When the text is wider than maxWidth, characters are taken off its end
    // until the rest fits (all of them when even the first does not): true.
    // False, text untouched, when it fitted.
    bool FitText(std::string& text, int maxWidth) const;

    // Draws text in the current 2D set-up with its baseline cell bottom at y.
    // alignment < 0 left (starting at x), 0 centred on x, > 0 right aligned
    // ending at x; an aligned start left of 0 becomes 0. colour (red, green,
    // blue) and alpha apply to bitmap glyphs only; null colour is grey 0.5.
    // Nothing for an empty text or y <= -cell height.
    void DrawText(int x, int y, std::string_view text, int alignment, const float* colour, float alpha);
    // Draws text at the window position of a 3D point under the current
    // matrices, at the point's depth (so the scene's depth test applies).
    void DrawAtWorldPoint(float x, float y, float z, std::string_view text, int alignment, const float* colour);

    int Mode() const { return mode_; }
    int CellHeight() const { return cellHeight_; }
    int CellWidth() const { return cellWidth_; }
    bool Monospaced() const { return monospaced_; }
    // GL display list and texture of glyph i (0 to 223); 0 when none.
    std::uint32_t DisplayList(int glyph) const { return lists_[glyph]; }
    std::uint32_t Texture(int glyph) const { return textures_[glyph]; }

private:
    void Build(const Image& picture, const float* tint);
    void BuildBitmapGlyphs(const std::uint32_t* pixels, std::int32_t pictureWidth);
    void BuildTexturedGlyphs(std::uint32_t* pixels, std::int32_t pictureWidth, std::int32_t pictureHeight,
                             bool tintGreys, const float* tint);
    static void TintGreys(std::uint32_t* pixels, std::size_t count, const float* tint);
    // Pixel index of the bottom-left pixel of glyph i's cell.
    std::size_t CellOrigin(int glyph, std::int32_t pictureWidth) const;

    std::int32_t mode_ = kBitmapGlyphs;
    std::int32_t cellHeight_ = 0;
    std::int32_t cellWidth_ = 0;
    bool monospaced_ = true;
    float depth_ = 0.0f;
    std::uint8_t widths_[kGlyphCount] = {};
    std::uint32_t lists_[kGlyphCount] = {};
    std::uint32_t textures_[kGlyphCount] = {};
};
