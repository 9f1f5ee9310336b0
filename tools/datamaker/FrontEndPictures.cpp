#include "FrontEndPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "DataFiles.h"
#include "TextTables.h"
#include "gfx/BmpWriter.h"
#include "platform/MemoryStream.h"
#include "platform/StringTableWriter.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

struct Rgb {
    float r, g, b;
};

std::uint32_t Pack(Rgb c, float a = 1.0f) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(a) << 24;
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Canvas {
public:
    Canvas(std::string name, int width, int height, bool alpha) {
        picture.name = std::move(name);
        picture.width = width;
        picture.height = height;
        picture.hasAlpha = alpha;
        picture.pixels.assign(static_cast<std::size_t>(width) * height, alpha ? 0u : Pack({0, 0, 0}));
    }
    int W() const { return picture.width; }
    int H() const { return picture.height; }
    // y from the bottom.
    void Set(int x, int y, Rgb c, float a = 1.0f) {
        if (x < 0 || y < 0 || x >= W() || y >= H()) return;
        picture.pixels[static_cast<std::size_t>(y) * W() + x] = Pack(c, a);
    }
    void Fill(int x, int y, int w, int h, Rgb c, float a = 1.0f) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, c, a);
    }
    // Vertical gradient from bottom to top.
    void Gradient(int x, int y, int w, int h, Rgb bottom, Rgb top) {
        for (int j = 0; j < h; ++j) Fill(x, y + j, w, 1, Mix(bottom, top, h > 1 ? float(j) / float(h - 1) : 0.0f));
    }
    // A raised (or sunken) bevel frame of the given thickness.
    void Bevel(int x, int y, int w, int h, int t, Rgb light, Rgb dark) {
        for (int k = 0; k < t; ++k) {
            Fill(x + k, y + h - 1 - k, w - 2 * k, 1, light);
            Fill(x + k, y + k, 1, h - 2 * k, light);
            Fill(x + k, y + k, w - 2 * k, 1, dark);
            Fill(x + w - 1 - k, y + k, 1, h - 2 * k, dark);
        }
    }
    void Disc(float cx, float cy, float radius, Rgb c, float a = 1.0f) {
        for (int j = int(cy - radius) - 1; j <= int(cy + radius) + 1; ++j)
            for (int i = int(cx - radius) - 1; i <= int(cx + radius) + 1; ++i) {
                const float dx = i + 0.5f - cx, dy = j + 0.5f - cy;
                if (dx * dx + dy * dy <= radius * radius) Set(i, j, c, a);
            }
    }
    void Ring(float cx, float cy, float outer, float inner, Rgb c, float a = 1.0f) {
        for (int j = int(cy - outer) - 1; j <= int(cy + outer) + 1; ++j)
            for (int i = int(cx - outer) - 1; i <= int(cx + outer) + 1; ++i) {
                const float dx = i + 0.5f - cx, dy = j + 0.5f - cy;
                const float d = dx * dx + dy * dy;
                if (d <= outer * outer && d >= inner * inner) Set(i, j, c, a);
            }
    }
    // A thick line between two points.
    void Line(float x0, float y0, float x1, float y1, float width, Rgb c, float a = 1.0f) {
        const float length = std::hypot(x1 - x0, y1 - y0);
        const int steps = std::max(1, int(length * 2));
        for (int s = 0; s <= steps; ++s) {
            const float t = float(s) / float(steps);
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c, a);
        }
    }
    FrontEndPicture picture;
};

// A 5 x 7 block alphabet: each glyph seven rows from the top, five bits each.
struct Glyph {
    char c;
    std::uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},
};

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

// Text in blocks of scale x scale pixels, its bottom left at (x, y).
void DrawText(Canvas& canvas, int x, int y, const std::string& text, int scale, Rgb colour, float a = 1.0f) {
    for (std::size_t n = 0; n < text.size(); ++n) {
        const Glyph* glyph = FindGlyph(text[n]);
        if (glyph == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int bit = 0; bit < 5; ++bit)
                if (glyph->rows[row] & (16 >> bit)) {
                    canvas.Fill(x + (static_cast<int>(n) * 6 + bit) * scale, y + (6 - row) * scale, scale, scale,
                                colour, a);
                }
    }
}

void DrawTextCentred(Canvas& canvas, int cx, int y, const std::string& text, int scale, Rgb colour,
                     float a = 1.0f) {
    DrawText(canvas, cx - TextWidth(text, scale) / 2, y, text, scale, colour, a);
}

const Rgb kOlive{0.16f, 0.2f, 0.1f};
const Rgb kDarkOlive{0.05f, 0.07f, 0.04f};
const Rgb kSand{0.86f, 0.8f, 0.62f};
const Rgb kSteel{0.7f, 0.74f, 0.78f};
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{1, 1, 1};
const Rgb kRed{0.85f, 0.1f, 0.08f};

// Contour lines of a made-up landscape over a dark gradient.
void Landscape(Canvas& c, Rgb bottom, Rgb top, Rgb line) {
    c.Gradient(0, 0, c.W(), c.H(), bottom, top);
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            const float h = std::sin(x * 0.011f) * std::cos(y * 0.014f) * 3.0f + std::sin((x + y) * 0.006f) * 2.0f +
                            std::cos(x * 0.023f - y * 0.017f);
            const float f = h * 2.0f - std::floor(h * 2.0f);
            if (f < 0.05f) {
                const std::uint32_t old = c.picture.pixels[static_cast<std::size_t>(y) * c.W() + x];
                const Rgb was{(old & 255) / 255.0f, ((old >> 8) & 255) / 255.0f, ((old >> 16) & 255) / 255.0f};
                c.Set(x, y, Mix(was, line, 0.35f));
            }
        }
}

FrontEndPicture SplashBackground() {
    Canvas c("splash background", 1024, 768, false);
    Landscape(c, kDarkOlive, kOlive, kSand);
    c.Fill(0, 640, 1024, 2, Mix(kOlive, kSand, 0.5f));
    c.Fill(0, 750, 1024, 2, Mix(kOlive, kSand, 0.5f));
    return c.picture;
}

FrontEndPicture Title() {
    Canvas c("vrax title", 512, 64, true);
    // A steel plate with the name stamped in it.
    for (int y = 4; y < 60; ++y) c.Fill(24, y, 464, 1, Mix(kSteel, Rgb{0.35f, 0.38f, 0.42f}, float(60 - y) / 56.0f), 0.9f);
    c.Bevel(24, 4, 464, 56, 2, kWhite, Rgb{0.2f, 0.2f, 0.22f});
    const std::string name = "VRAX";
    DrawTextCentred(c, 256 + 2, 10 - 2, name, 6, kBlack, 0.8f);
    DrawTextCentred(c, 256, 10, name, 6, Rgb{0.75f, 0.12f, 0.08f});
    return c.picture;
}

FrontEndPicture DemoPicture(const char* name, const std::string& top, const std::string& bottom) {
    Canvas c(name, 1024, 768, false);
    Landscape(c, Rgb{0.03f, 0.04f, 0.05f}, Rgb{0.12f, 0.14f, 0.16f}, kSteel);
    for (int i = 0; i < 1024; i += 64) c.Line(float(i), 0, float(i) + 200, 140, 18, Rgb{0.6f, 0.5f, 0.1f});
    c.Fill(0, 140, 1024, 8, kBlack);
    DrawTextCentred(c, 512, 470, "VRAX", 20, kRed);
    DrawTextCentred(c, 512, 380, top, 8, kSand);
    DrawTextCentred(c, 512, 300, bottom, 5, kSteel);
    return c.picture;
}

FrontEndPicture ModuleIcon(const char* name, int kind) {
    Canvas c(name, 80, 80, true);
    c.Disc(40, 40, 38, Rgb{0.1f, 0.12f, 0.08f});
    c.Ring(40, 40, 38, 34, kSand);
    if (kind == 0) {
        // The game's own emblem: a chevron over a bar.
        c.Line(20, 46, 40, 60, 7, kRed);
        c.Line(40, 60, 60, 46, 7, kRed);
        c.Fill(22, 26, 36, 8, kSand);
    } else if (kind == 1) {
        // Armour: a hull, a turret and a gun.
        c.Fill(18, 28, 44, 12, kSteel);
        c.Fill(30, 40, 18, 9, kSteel);
        c.Fill(48, 43, 18, 3, kSteel);
        for (int i = 0; i < 5; ++i) c.Disc(22.0f + i * 9.0f, 26, 4, Rgb{0.3f, 0.3f, 0.3f});
    } else {
        // Infantry: three chevrons.
        for (int i = 0; i < 3; ++i) {
            c.Line(24, 30.0f + i * 10, 40, 40.0f + i * 10, 5, kSand);
            c.Line(40, 40.0f + i * 10, 56, 30.0f + i * 10, 5, kSand);
        }
    }
    return c.picture;
}

// The cursor arrow with its tip at (x, y), pointing up and to the left.
void Arrow(Canvas& c, int x, int y, Rgb fill) {
    const int length = 17;
    for (int row = 0; row < length; ++row) {
        const int width = row < 12 ? row + 1 : 12 - (row - 12) * 2;
        for (int i = 0; i < width; ++i) {
            const bool edge = i == 0 || i == width - 1 || row == length - 1 || (row >= 11 && row <= 12);
            c.Set(x + i, y - row, edge ? kBlack : fill);
        }
    }
    // The tail.
    for (int row = 12; row < 19; ++row) {
        const int tx = x + 4 + (row - 12) / 2;
        c.Set(tx, y - row, kBlack);
        c.Set(tx + 1, y - row, fill);
        c.Set(tx + 2, y - row, kBlack);
    }
}

void ProhibitedSign(Canvas& c, float cx, float cy, float r) {
    c.Ring(cx, cy, r, r - 3, kRed);
    c.Line(cx - r * 0.65f, cy + r * 0.65f, cx + r * 0.65f, cy - r * 0.65f, 3, kRed);
}

std::vector<FrontEndPicture> Cursors() {
    std::vector<FrontEndPicture> out;
    auto cursor = [&](const char* name, auto&& draw) {
        Canvas c(name, 32, 32, true);
        draw(c);
        out.push_back(c.picture);
    };
    cursor("cursor arrow 2d", [](Canvas& c) { Arrow(c, 1, 20, kWhite); });
    cursor("cursor arrow 3d", [](Canvas& c) { Arrow(c, 1, 21, kSand); });
    cursor("cursor target", [](Canvas& c) {
        Arrow(c, 1, 28, kWhite);
        c.Ring(22, 10, 8, 6, kRed);
        c.Fill(14, 10, 16, 1, kRed);
        c.Fill(22, 2, 1, 16, kRed);
    });
    cursor("cursor support", [](Canvas& c) {
        Arrow(c, 1, 29, kWhite);
        c.Ring(22, 10, 8, 6, Rgb{1.0f, 0.6f, 0.0f});
        c.Disc(22, 10, 2, Rgb{1.0f, 0.6f, 0.0f});
    });
    cursor("cursor support smoke", [](Canvas& c) {
        Arrow(c, 1, 29, kWhite);
        c.Disc(19, 9, 5, Rgb{0.7f, 0.7f, 0.7f});
        c.Disc(25, 11, 5, Rgb{0.8f, 0.8f, 0.8f});
        c.Disc(22, 15, 4, Rgb{0.9f, 0.9f, 0.9f});
    });
    cursor("cursor support air", [](Canvas& c) {
        Arrow(c, 1, 29, kWhite);
        c.Line(22, 2, 22, 18, 3, kSteel);
        c.Line(14, 10, 30, 10, 3, kSteel);
        c.Line(18, 3, 26, 3, 2, kSteel);
    });
    cursor("cursor move", [](Canvas& c) {
        Arrow(c, 1, 28, kWhite);
        for (int i = 0; i < 2; ++i) {
            c.Line(16.0f + i * 7, 4, 21.0f + i * 7, 9, 2, Rgb{0.2f, 0.9f, 0.2f});
            c.Line(21.0f + i * 7, 9, 16.0f + i * 7, 14, 2, Rgb{0.2f, 0.9f, 0.2f});
        }
    });
    cursor("cursor mount", [](Canvas& c) {
        Arrow(c, 1, 28, kWhite);
        c.Fill(15, 4, 14, 8, Rgb{0.2f, 0.9f, 0.2f});
        c.Fill(19, 12, 6, 4, Rgb{0.2f, 0.9f, 0.2f});
    });
    cursor("cursor prohibited", [](Canvas& c) { ProhibitedSign(c, 16, 15.5f, 12); });
    cursor("cursor prohibited move", [](Canvas& c) {
        Arrow(c, 1, 28, kWhite);
        ProhibitedSign(c, 22, 9, 8);
    });
    cursor("cursor prohibited mount", [](Canvas& c) {
        Arrow(c, 1, 28, kWhite);
        c.Fill(15, 4, 14, 8, Rgb{0.5f, 0.5f, 0.5f});
        ProhibitedSign(c, 22, 9, 8);
    });
    return out;
}

// A button set: the picture, " down", " rollover" and " dim".
void ButtonSet(std::vector<FrontEndPicture>& out, const std::string& name, int w, int h,
               void (*face)(Canvas&, Rgb)) {
    const char* suffixes[4] = {"", " down", " rollover", " dim"};
    const Rgb bodies[4] = {Rgb{0.55f, 0.52f, 0.42f}, Rgb{0.42f, 0.4f, 0.32f}, Rgb{0.66f, 0.63f, 0.5f},
                           Rgb{0.45f, 0.45f, 0.45f}};
    for (int i = 0; i < 4; ++i) {
        Canvas c(name + suffixes[i], w, h, false);
        c.Gradient(0, 0, w, h, Mix(bodies[i], kBlack, 0.25f), bodies[i]);
        if (i == 1) {
            c.Bevel(0, 0, w, h, 2, Rgb{0.2f, 0.2f, 0.15f}, Rgb{0.8f, 0.8f, 0.7f});
        } else {
            c.Bevel(0, 0, w, h, 2, Rgb{0.85f, 0.83f, 0.75f}, Rgb{0.2f, 0.2f, 0.15f});
        }
        face(c, i == 3 ? Rgb{0.3f, 0.3f, 0.3f} : kBlack);
        out.push_back(c.picture);
    }
}

std::vector<FrontEndPicture> FileDialogPictures() {
    std::vector<FrontEndPicture> out;
    {
        Canvas c("file dialog window", 824, 618, false);
        c.Gradient(0, 0, 824, 618, Rgb{0.55f, 0.53f, 0.45f}, Rgb{0.7f, 0.68f, 0.58f});
        c.Bevel(0, 0, 824, 618, 3, Rgb{0.9f, 0.88f, 0.8f}, Rgb{0.25f, 0.24f, 0.2f});
        // The title strip with the folder path, the list well and the name row.
        c.Fill(8, 540, 808, 40, Rgb{0.25f, 0.3f, 0.2f});
        c.Fill(170, 550, 492, 22, Rgb{0.92f, 0.9f, 0.84f});
        c.Bevel(20, 78, 749, 440, 2, Rgb{0.3f, 0.3f, 0.25f}, Rgb{0.9f, 0.88f, 0.8f});
        c.Fill(8, 8, 808, 52, Rgb{0.6f, 0.58f, 0.5f});
        out.push_back(c.picture);
    }
    {
        Canvas c("file save name", 519, 40, false);
        c.Fill(0, 0, 519, 40, Rgb{0.6f, 0.58f, 0.5f});
        c.Fill(8, 9, 503, 22, Rgb{1, 1, 1});
        c.Bevel(6, 7, 507, 26, 2, Rgb{0.3f, 0.3f, 0.25f}, Rgb{0.9f, 0.88f, 0.8f});
        out.push_back(c.picture);
    }
    {
        Canvas c("file folder icon", 16, 16, true);
        c.Fill(1, 2, 14, 10, Rgb{0.9f, 0.75f, 0.3f});
        c.Fill(1, 12, 6, 2, Rgb{0.9f, 0.75f, 0.3f});
        c.Fill(1, 2, 14, 1, Rgb{0.5f, 0.4f, 0.1f});
        out.push_back(c.picture);
    }
    ButtonSet(out, "file folder button", 32, 32, [](Canvas& c, Rgb ink) {
        c.Fill(7, 8, 18, 13, Rgb{0.9f, 0.75f, 0.3f});
        c.Fill(7, 21, 8, 3, Rgb{0.9f, 0.75f, 0.3f});
        c.Line(16, 11, 16, 19, 2, ink);
        c.Line(12, 15, 16, 19, 2, ink);
        c.Line(20, 15, 16, 19, 2, ink);
    });
    ButtonSet(out, "file ok button", 64, 24, [](Canvas& c, Rgb ink) { DrawTextCentred(c, 32, 5, "OK", 2, ink); });
    ButtonSet(out, "file cancel button", 64, 24,
              [](Canvas& c, Rgb ink) { DrawTextCentred(c, 32, 8, "CANCEL", 1, ink); });
    ButtonSet(out, "file triangle up button", 36, 216, [](Canvas& c, Rgb ink) {
        for (int row = 0; row < 12; ++row) c.Fill(18 - row, 100 + 11 - row, 2 * row + 1, 1, ink);
    });
    ButtonSet(out, "file triangle down button", 36, 216, [](Canvas& c, Rgb ink) {
        for (int row = 0; row < 12; ++row) c.Fill(18 - row, 100 + row, 2 * row + 1, 1, ink);
    });
    return out;
}

FrontEndPicture ForceChoiceBackground() {
    Canvas c("force choice screen background", 640, 405, false);
    Landscape(c, kDarkOlive, kOlive, kSand);
    c.Bevel(0, 0, 640, 405, 3, Mix(kOlive, kSand, 0.6f), kBlack);
    return c.picture;
}

// The turn computation's progress view: its 411 x 70 background and the
// bar that fills from its left (drawn at (8, 7)).
FrontEndPicture ActionProgressBackground() {
    Canvas c("action progress view background", 411, 70, false);
    c.Gradient(0, 0, 411, 70, kDarkOlive, kOlive);
    c.Bevel(0, 0, 411, 70, 2, Mix(kOlive, kSand, 0.6f), kBlack);
    c.Fill(6, 5, 399, 20, kBlack);
    return c.picture;
}

FrontEndPicture ActionProgressBar() {
    Canvas c("action progress view bar", 395, 16, false);
    c.Gradient(0, 0, 395, 16, Mix(kSand, kBlack, 0.4f), kSand);
    return c.picture;
}

// The briefing screen's 1024 x 756 panel: a map-table frame with the title
// strip at the top, the two picture boxes below it and the paper the text
// pages lie on (887 x 321 at (65, 88); the large picture takes the same
// place, 952 x 350 at (37, 73)).
FrontEndPicture BriefingBackground() {
    Canvas c("briefing background", 1024, 756, false);
    Landscape(c, kDarkOlive, kOlive, kSand);
    c.Bevel(0, 0, 1024, 756, 3, Mix(kOlive, kSand, 0.6f), kBlack);
    c.Fill(200, 706, 624, 40, Mix(kDarkOlive, kBlack, 0.5f));
    c.Bevel(200, 706, 624, 40, 2, Mix(kOlive, kSand, 0.5f), kBlack);
    for (int box = 0; box < 2; ++box) {
        const int x = box == 0 ? 23 : 289;
        const int w = box == 0 ? 232 : 710;
        c.Fill(x, 468, w, 232, Mix(kDarkOlive, kBlack, 0.6f));
        c.Bevel(x, 468, w, 232, 2, kBlack, Mix(kOlive, kSand, 0.5f));
    }
    const Rgb paper{0.9f, 0.86f, 0.74f};
    c.Gradient(33, 69, 958, 358, Mix(paper, kSand, 0.5f), paper);
    c.Bevel(33, 69, 958, 358, 2, kBlack, Mix(kOlive, kSand, 0.5f));
    return c.picture;
}

// The chooser of games: the list's well on the left (rows from y 242 to
// 483, the selector ring at x 216), the details on the right (the title
// strip at y 459, the picture box at (588, 289), the icons at x 542 and
// 770, the description at y 237 to 280) and the title strip at y 524.
FrontEndPicture LoadGameBackground() {
    Canvas c("load game screen background", 1024, 768, false);
    Landscape(c, kDarkOlive, kOlive, kSand);
    const Rgb well = Mix(kDarkOlive, kBlack, 0.55f);
    const Rgb edge = Mix(kOlive, kSand, 0.5f);
    c.Fill(200, 170, 644, 390, Mix(kDarkOlive, kBlack, 0.3f));
    c.Bevel(200, 170, 644, 390, 3, edge, kBlack);
    c.Fill(213, 519, 600, 28, well);
    c.Bevel(213, 519, 600, 28, 2, kBlack, edge);
    c.Fill(210, 232, 292, 254, well);
    c.Bevel(210, 232, 292, 254, 2, kBlack, edge);
    for (int k = 1; k < 12; ++k) c.Fill(216, 482 - 20 * k, 280, 1, Mix(well, kSand, 0.12f));
    c.Fill(522, 232, 296, 254, well);
    c.Bevel(522, 232, 296, 254, 2, kBlack, edge);
    c.Fill(586, 287, 174, 174, kBlack);
    c.Bevel(586, 287, 174, 174, 2, edge, kBlack);
    return c.picture;
}

// The ring before the selected row of the list.
FrontEndPicture SelectorRing() {
    Canvas c("load game screen selector ring", 10, 10, true);
    c.Ring(5, 5, 5, 3, Rgb{1.0f, 0.85f, 0.3f});
    return c.picture;
}

// The 20 x 20 lamp above a module's icon that a chosen file needs.
FrontEndPicture ModuleLight() {
    Canvas c("module light", 20, 20, true);
    c.Disc(10, 10, 9, kBlack, 0.8f);
    c.Disc(10, 10, 7, Rgb{0.3f, 1.0f, 0.3f});
    c.Disc(8, 12, 2.5f, Rgb{0.85f, 1.0f, 0.85f});
    return c.picture;
}

// A 31 x 30 icon of a header value: a framed tile with the sketch on it.
Canvas HeaderIcon(const std::string& name, Rgb ground) {
    Canvas c(name, 31, 30, false);
    c.Gradient(0, 0, 31, 30, Mix(ground, kBlack, 0.4f), ground);
    c.Bevel(0, 0, 31, 30, 1, Mix(ground, kWhite, 0.4f), kBlack);
    return c;
}

std::vector<FrontEndPicture> HeaderIcons() {
    std::vector<FrontEndPicture> out;
    const Rgb sky{0.35f, 0.5f, 0.7f};
    const char* environments[8] = {"city", "town", "village", "open", "rough", "forest", "hills", "river"};
    for (int e = 0; e < 8; ++e) {
        Canvas c = HeaderIcon(std::string("enviro ") + environments[e], e == 7 ? Rgb{0.2f, 0.35f, 0.55f} : sky);
        const Rgb earth{0.3f, 0.38f, 0.2f};
        c.Fill(1, 1, 29, 7, earth);
        switch (e) {
            case 0:  // tall blocks
                for (int i = 0; i < 4; ++i) c.Fill(3 + 7 * i, 8, 5, 10 + (i * 7) % 13, kSteel);
                break;
            case 1:  // lower blocks
                for (int i = 0; i < 3; ++i) c.Fill(4 + 9 * i, 8, 7, 7 + 3 * (i % 2), kSand);
                break;
            case 2:  // two houses with roofs
                for (int i = 0; i < 2; ++i) {
                    c.Fill(5 + 12 * i, 8, 8, 6, kSand);
                    for (int r = 0; r < 4; ++r) c.Fill(4 + 12 * i + r, 14 + r, 10 - 2 * r, 1, kRed);
                }
                break;
            case 3:  // a flat horizon
                c.Fill(1, 8, 29, 2, Mix(earth, kSand, 0.5f));
                break;
            case 4:  // rocks
                c.Disc(9, 10, 4, kSteel);
                c.Disc(20, 9, 5, Mix(kSteel, kBlack, 0.3f));
                break;
            case 5:  // trees
                for (int i = 0; i < 3; ++i) {
                    c.Fill(6 + 9 * i, 8, 2, 4, Rgb{0.3f, 0.2f, 0.1f});
                    c.Disc(7 + 9 * i, 16, 4, Rgb{0.1f, 0.35f, 0.1f});
                }
                break;
            case 6:  // hills
                c.Disc(10, 4, 10, earth);
                c.Disc(23, 2, 9, Mix(earth, kBlack, 0.2f));
                break;
            default:  // a river through the fields
                c.Line(2, 4, 28, 20, 3, Rgb{0.4f, 0.65f, 0.95f});
                break;
        }
        out.push_back(c.picture);
    }
    const char* times[4] = {"dawn", "day", "dusk", "night"};
    const Rgb skies[4] = {{0.8f, 0.5f, 0.3f}, {0.45f, 0.65f, 0.9f}, {0.5f, 0.3f, 0.45f}, {0.05f, 0.07f, 0.15f}};
    for (int t = 0; t < 4; ++t) {
        Canvas c = HeaderIcon(std::string("time ") + times[t], skies[t]);
        if (t == 3) {
            c.Disc(15, 16, 7, kSand);
            c.Disc(18, 18, 6, skies[3]);
        } else {
            c.Disc(15, t == 1 ? 16.0f : 6.0f, 7, Rgb{1.0f, 0.85f, 0.3f});
            c.Fill(1, 1, 29, 5, Mix(skies[t], kBlack, 0.6f));
        }
        out.push_back(c.picture);
    }
    const char* sizes[5] = {"tiny", "small", "medium", "large", "huge"};
    for (int z = 0; z < 5; ++z) {
        Canvas c = HeaderIcon(std::string("scenario size ") + sizes[z], kOlive);
        // One to five bars of rising height.
        for (int i = 0; i <= z; ++i) c.Fill(3 + 5 * i, 4, 4, 4 + 4 * i, kSand);
        out.push_back(c.picture);
    }
    return out;
}

// The load progress screen: a framed panel in the middle with the bar's
// trough (580 x 6 at (224, 387)), the category's name just above the bar
// (y 394) and the caption with the percentage above that (y 418).
FrontEndPicture LoadProgressBackground() {
    Canvas c("load progress screen background", 1024, 768, false);
    Landscape(c, kDarkOlive, kOlive, kSand);
    c.Fill(200, 360, 624, 112, Mix(kDarkOlive, kBlack, 0.5f));
    c.Bevel(200, 360, 624, 112, 3, Mix(kOlive, kSand, 0.6f), kBlack);
    c.Fill(222, 385, 584, 10, kBlack);
    return c.picture;
}

FrontEndPicture LoadProgressBar() {
    Canvas c("load progress screen red bar", 580, 6, false);
    c.Gradient(0, 0, 580, 6, Rgb{0.5f, 0.05f, 0.03f}, Rgb{0.95f, 0.2f, 0.12f});
    return c.picture;
}

// The network and options screens: framed steel-blue panels, the join
// screen with wells under its five fields (the address at y 134 from x 234,
// 49 apart, the port at y 93), the host screen with a well behind its
// address list and the options screen with one under its column of lists
// (x 500, from y 597 down).
const Rgb kPanelBlue{0.16f, 0.22f, 0.32f};
const Rgb kDarkBlue{0.05f, 0.07f, 0.12f};

Canvas SteelPanel(const char* name, int w, int h) {
    Canvas c(name, w, h, false);
    Landscape(c, kDarkBlue, kPanelBlue, Mix(kPanelBlue, kSand, 0.5f));
    c.Bevel(0, 0, w, h, 3, Mix(kPanelBlue, kSand, 0.6f), kBlack);
    return c;
}

FrontEndPicture NetworkJoinBackground() {
    Canvas c = SteelPanel("network join screen background", 550, 225);
    for (int part = 0; part < 4; ++part) c.Bevel(234 + 49 * part - 2, 132, 45, 28, 2, kBlack, kPanelBlue);
    c.Bevel(232, 91, 63, 28, 2, kBlack, kPanelBlue);
    return c.picture;
}

FrontEndPicture NetworkConnectingBackground() {
    return SteelPanel("network join connecting screen background", 480, 150).picture;
}

FrontEndPicture NetworkHostBackground() {
    Canvas c = SteelPanel("network host screen background", 700, 400);
    c.Fill(40, 110, 620, 215, Mix(kDarkBlue, kBlack, 0.4f));
    c.Bevel(40, 110, 620, 215, 2, kBlack, kPanelBlue);
    return c.picture;
}

FrontEndPicture MainOptionsBackground() {
    Canvas c = SteelPanel("main options screen background", 1024, 768);
    c.Fill(250, 150, 540, 480, Mix(kDarkBlue, kBlack, 0.4f));
    c.Bevel(250, 150, 540, 480, 3, kBlack, kPanelBlue);
    c.Fill(200, 670, 624, 40, Mix(kDarkBlue, kBlack, 0.5f));
    c.Bevel(200, 670, 624, 40, 2, Mix(kPanelBlue, kSand, 0.5f), kBlack);
    return c.picture;
}

}  // namespace

std::vector<FrontEndPicture> FrontEndPictures() {
    std::vector<FrontEndPicture> out;
    out.push_back(SplashBackground());
    out.push_back(Title());
    out.push_back(DemoPicture("demo splash", "DEMO", "A GAME OF ARMOURED WARFARE"));
    out.push_back(DemoPicture("demo exit", "THANK YOU FOR PLAYING", "THE DEMO ENDS HERE"));
    out.push_back(ModuleIcon("module icon vrax", 0));
    out.push_back(ModuleIcon("module icon osprel", 1));
    out.push_back(ModuleIcon("module icon vendry", 2));
    for (FrontEndPicture& cursor : Cursors()) out.push_back(std::move(cursor));
    for (FrontEndPicture& picture : FileDialogPictures()) out.push_back(std::move(picture));
    out.push_back(ForceChoiceBackground());
    out.push_back(ActionProgressBackground());
    out.push_back(ActionProgressBar());
    out.push_back(BriefingBackground());
    out.push_back(LoadGameBackground());
    out.push_back(SelectorRing());
    out.push_back(ModuleLight());
    for (FrontEndPicture& icon : HeaderIcons()) out.push_back(std::move(icon));
    out.push_back(LoadProgressBackground());
    out.push_back(LoadProgressBar());
    out.push_back(NetworkJoinBackground());
    out.push_back(NetworkConnectingBackground());
    out.push_back(NetworkHostBackground());
    out.push_back(MainOptionsBackground());
    return out;
}

FrontEndPicture TitlePicture() { return Title(); }

bool MakeFrontEndPictures(const fs::path& data) {
    for (const FrontEndPicture& picture : FrontEndPictures()) {
        MemoryStream bmp(static_cast<std::size_t>(picture.width) * picture.height * 4 + 64);
        const bool made = picture.hasAlpha ? WriteBmp32(bmp, picture.width, picture.height, picture.pixels.data())
                                           : WriteBmp24(bmp, picture.width, picture.height, picture.pixels.data());
        const fs::path file = data / "frontend" / (picture.name + ".bmp");
        if (!made || !WriteDataFile(file, bmp.Data(), bmp.Size())) {
            std::fprintf(stderr, "datamaker: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    return true;
}

// The network screens' and the main options' keys.
static bool MakeNetworkAndOptionStrings(StringTableWriter& writer) {
    bool ok = writer.Comment("The join screen: its title, the connect button, the two rows' labels, then the");
    ok = ok && writer.Comment("connecting window's two states.");
    ok = ok && TextEntry(writer, "network join screen",
                         {"Join a network game", "Connect", "Host address:", "Port:", "Connecting to the host...",
                          "Connected. Waiting for the host's battle..."});
    ok = ok && writer.Comment("The host screen: its title, the waiting line, the labels of the addresses and");
    ok = ok && writer.Comment("the port, the hint, and the line shown when no port could be opened.");
    ok = ok && TextEntry(writer, "network host screen",
                         {"Host a network game", "Waiting for the other player to join", "This machine's addresses:",
                          "Port:", "The first player to connect to this port joins the game.",
                          "No network port could be opened for the game."});
    ok = ok && writer.Comment("The main options: the title, the rows' labels by line (1 sound, 2 vertical");
    ok = ok && writer.Comment("sync, 3 speed against quality, 4 textures, 6 antialiasing, 9 language, 10");
    ok = ok && writer.Comment("display size, 13 picking, 15 priority), the automatic size (11) and the help");
    ok = ok && writer.Comment("texts (5, 7, 8, 12, 14).");
    ok = ok && TextEntry(writer, "main options screen",
                         {"Options", "Sound:", "Vertical sync:", "Speed against quality:", "Texture quality:",
                          "Lower texture quality loads faster and needs less graphics memory.", "Antialiasing:",
                          "Smooths the edges of everything drawn; takes effect at the next start.",
                          "This graphics card offers no antialiasing.", "Language:", "Display size:", "Automatic",
                          "The display size takes effect at the next start.", "Picking:",
                          "Another way of finding what the pointer points at, for some graphics drivers.",
                          "High process priority:"});
    ok = ok && TextEntry(writer, "on or off", {"On", "Off"});
    ok = ok && TextEntry(writer, "on better or off faster", {"On (better)", "Off (faster)"});
    ok = ok && TextEntry(writer, "on faster or off smoother mouse input",
                         {"On (faster)", "Off (smoother mouse input)"});
    ok = ok && writer.Comment("One line per speed-against-quality level and per texture quality level.");
    ok = ok && TextEntry(writer, "speedvsquality message",
                         {"Fastest", "Faster", "Balanced", "Better", "Best", "Best, far view"});
    ok = ok && TextEntry(writer, "options screen texture quality",
                         {"Lowest", "Very low", "Low", "Medium", "High", "Very high", "Highest"});
    ok = ok && writer.Comment("The languages by name, line by line as \"codes for languages supported\".");
    ok = ok && TextEntry(writer, "languages supported", {"English"});
    return ok;
}

bool MakeFrontEndStrings(StringTableWriter& writer) {
    bool ok = writer.Comment("Front end: the main menu's eight buttons in order.");
    ok = ok && TextEntry(writer, "splash screen",
                         {"New Battle", "Quick Battle", "Campaign", "Load Game", "Join Network Game", "Options",
                          "Scenario Editor", "Exit"});
    ok = ok && writer.Comment("The file dialog: the name row, then the folder row when saving and when opening.");
    ok = ok && TextEntry(writer, "filedialog", {"File name:", "Save in:", "Look in:"});
    ok = ok && writer.Comment("Warnings of the file dialog and the editor.");
    ok = ok && TextEntry(writer, "editorwarnings",
                         {"A file of that name exists. Replace it?", "A folder of that name exists.",
                          "That name cannot be used for a file.", "Leave out slashes, colons, stars, question marks and quotes."});
    ok = ok && TextEntry(writer, "choose force screen", {"Choose your force"});
    // The third line: the editor's intel for both forces.
    ok = ok && TextEntry(writer, "force names", {"Blue Force", "Red Force", "Both forces"});
    ok = ok && writer.Comment("The briefing: its title, the six section headings from line 2, the buttons that");
    ok = ok && writer.Comment("show the text pages (line 10) and the large picture (line 11).");
    ok = ok && TextEntry(writer, "briefing",
                         {"Briefing", "", "Situation", "Mission", "Execution", "Support", "Command and signals",
                          "Notes", "", "", "Show text", "Show picture"});
    ok = ok && writer.Comment("The chooser of games: its title for a new battle, the previous and next page");
    ok = ok && writer.Comment("buttons, then its titles for a saved game, a campaign and a campaign battle.");
    ok = ok && TextEntry(writer, "load game screen",
                         {"Choose a battle", "Previous", "Next", "Choose a saved game", "Choose a campaign",
                          "Choose a campaign battle"});
    ok = ok && writer.Comment("The notice over a file that needs a content module this program lacks.");
    ok = ok && TextEntry(writer, "module warning",
                         {"This game needs a content module that is not installed.", "Content module missing",
                          "It cannot be played here."});
    ok = ok && writer.Comment("The notice over the main menu when the network peer runs another version:");
    ok = ok && writer.Comment("the explanation, then the captions of this program's and the peer's version.");
    ok = ok && TextEntry(writer, "incompatible versions",
                         {"The other player's program is of another version. Both players need the same "
                          "version to play together.",
                          "This version:", "Other version:"});
    ok = ok && writer.Comment("The player options: the title, the two rows' labels, then the configurations");
    ok = ok && writer.Comment("in play-mode order.");
    ok = ok && TextEntry(writer, "options screen", {"Player options", "Players:", "Skill level:"});
    ok = ok && TextEntry(writer, "options screen player config menu",
                         {"Against the computer, real time", "Against the computer, in turns",
                          "Two players on this machine", "Two players by e-mail", "Two players over the network"});
    ok = ok && writer.Comment("The load progress screen: the caption before the percentage, then the");
    ok = ok && writer.Comment("names of the six loading categories.");
    ok = ok && TextEntry(writer, "load progress screen", {"Loading"});
    ok = ok && TextEntry(writer, "load progress categories",
                         {"Preparing", "Reading the game file", "Making the battle", "Building the battle map",
                          "Setting up the battle", "Ready"});
    ok = ok && writer.Comment("The caption over the bar while a turn is computed.");
    ok = ok && TextEntry(writer, "action progress view", {"Computing the turn"});
    ok = ok && MakeNetworkAndOptionStrings(writer);
    return ok;
}

}  // namespace datamaker
