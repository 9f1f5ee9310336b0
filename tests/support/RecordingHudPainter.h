/*
 * Turns each drawing call into one Drawn entry appended to a public vector, so a test can check
 * what a HUD element painted without a screen. Measuring calls answer with fixed arithmetic and
 * leave no entry, which makes layouts predictable. Tests read the vector directly or through the
 * query methods, which filter it without changing it. Nothing here empties it, so entries of
 * successive paints pile up until the test clears them.
 */
#pragma once
// A HUD painter that keeps what it was asked to draw, in order: every font
// is 7 pixels a character and 12 high.
#include <string>
#include <vector>

#include "gfx/TexturedQuad.h"
#include "hud/HudPainter.h"

class RecordingHudPainter final : public HudPainter {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kCell = 12;

    // One struct serves every kind, and fields a call does not set keep their defaults: a flash
    // has font -1 and position 0, 0. The kind has no default, so each call gives it first.
    struct Drawn {
        enum Kind { kText, kFill, kFrame, kPicture, kFlash } kind;
        int font = -1;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::string text;
        int alignment = 0;
        float colour[3] = {1.0f, 1.0f, 1.0f};
        float alpha = 1.0f;  // a frame's line width
        float rotation = 0.0f;
        // Points at the caller's own quad, set for pictures only; read through it only while that
        // quad lives.
        const TexturedQuad* quad = nullptr;
    };

    void Text(int font, int x, int y, const std::string& text, int alignment, const float* colour,
              float alpha) override {
        Drawn d{Drawn::kText};
        d.font = font;
        d.x = x;
        d.y = y;
        d.text = text;
        d.alignment = alignment;
        SetColour(d, colour);
        d.alpha = alpha;
        drawn.push_back(d);
    }
    // Counts bytes, whatever the font: "abc" is 3 * 7 = 21 wide, an empty text 0.
    int TextWidth(int, const std::string& text) override { return kCharWidth * static_cast<int>(text.size()); }
    int CellHeight(int) override { return kCell; }
    void FillRect(int x, int y, int width, int height, const float* colour, float alpha) override {
        Drawn d{Drawn::kFill};
        d.x = x;
        d.y = y;
        d.width = width;
        d.height = height;
        SetColour(d, colour);
        d.alpha = alpha;
        drawn.push_back(d);
    }
    void FrameRect(int x, int y, int width, int height, const float* colour, float lineWidth) override {
        Drawn d{Drawn::kFrame};
        d.x = x;
        d.y = y;
        d.width = width;
        d.height = height;
        SetColour(d, colour);
        d.alpha = lineWidth;
        drawn.push_back(d);
    }
    void Picture(const TexturedQuad& quad, float x, float y, int width, int height, float rotation) override {
        Drawn d{Drawn::kPicture};
        // The cast drops the fraction towards zero: 10.9 is kept as 10, -0.5 as 0.
        d.x = static_cast<int>(x);
        d.y = static_cast<int>(y);
        d.width = width;
        d.height = height;
        d.rotation = rotation;
        d.quad = &quad;
        drawn.push_back(d);
    }
    void Flash(int width, int height, float alpha) override {
        Drawn d{Drawn::kFlash};
        d.width = width;
        d.height = height;
        d.alpha = alpha;
        drawn.push_back(d);
    }

    // The texts drawn, in order.
    std::vector<Drawn> Texts() const {
        std::vector<Drawn> texts;
        for (const Drawn& d : drawn) {
            if (d.kind == Drawn::kText) texts.push_back(d);
        }
        return texts;
    }
    // The first text drawn that equals text, or null.
    const Drawn* FindText(const std::string& text) const {
        for (const Drawn& d : drawn) {
            // The pointer leads into drawn, so a later drawing call may leave it dangling when the
            // vector grows.
            if (d.kind == Drawn::kText && d.text == text) return &d;
        }
        return nullptr;
    }
    std::vector<Drawn> OfKind(Drawn::Kind kind) const {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn) {
            if (d.kind == kind) out.push_back(d);
        }
        return out;
    }

    std::vector<Drawn> drawn;

private:
    // A null colour leaves the entry's default white.
    static void SetColour(Drawn& d, const float* colour) {
        if (colour == nullptr) return;
        for (int i = 0; i < 3; ++i) d.colour[i] = colour[i];
    }
};
