#include "InterfaceImageMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "frontend/BattleTypeIcon.h"
#include "gfx/BmpWriter.h"
#include "platform/MemoryStream.h"
#include "unit/Nationalities.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

std::uint32_t Pack(Rgb c, bool opaque) {
    return static_cast<std::uint32_t>(Channel(c.r)) | static_cast<std::uint32_t>(Channel(c.g)) << 8 |
           static_cast<std::uint32_t>(Channel(c.b)) << 16 | (opaque ? 0xFF000000u : 0u);
}

// How far the pixel centre (x, y) lies inside a w x h rectangle whose
// corners are rounded with radius r; negative outside.
float Depth(int x, int y, int w, int h, float r) {
    const float px = static_cast<float>(x) + 0.5f;
    const float py = static_cast<float>(y) + 0.5f;
    const float cx = std::clamp(px, r, static_cast<float>(w) - r);
    const float cy = std::clamp(py, r, static_cast<float>(h) - r);
    if (cx == px || cy == py) {
        return std::min({px, static_cast<float>(w) - px, py, static_cast<float>(h) - py});
    }
    return r - std::hypot(px - cx, py - cy);
}

InterfacePicture Blank(const std::string& name, int w, int h, bool alpha) {
    InterfacePicture picture;
    picture.name = name;
    picture.width = w;
    picture.height = h;
    picture.hasAlpha = alpha;
    picture.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    return picture;
}

std::uint32_t& At(InterfacePicture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
}

// The part (x, y, w, h) of a picture as a picture of its own.
InterfacePicture Cut(InterfacePicture& from, const std::string& name, int x, int y, int w, int h) {
    InterfacePicture part = Blank(name, w, h, from.hasAlpha);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) At(part, i, j) = At(from, x + i, y + j);
    }
    return part;
}

// ---- the popup frame ----

constexpr int kFrame = 9;        // corner and edge thickness
constexpr int kFrameEdge = 16;   // length of the edge pieces
const Rgb kPopupFill = {17, 17, 17};

// A framed box: a dark outline, a steel bevel lit from the top left, a thin
// inner shadow, then the popup fill.
InterfacePicture FramedBox(int w, int h) {
    InterfacePicture box = Blank("popup box", w, h, true);
    const Rgb outline = {28, 31, 36};
    const Rgb light = {168, 176, 186};
    const Rgb shade = {72, 78, 88};
    const Rgb inner = {6, 6, 6};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = Depth(x, y, w, h, 6.0f);
            if (d < 0.0f) continue;  // transparent outside the rounded corner
            Rgb c;
            if (d < 1.0f) {
                c = outline;
            } else if (d < 4.0f) {
                // Lit from the top left: the mix runs along the diagonal.
                const float t = (static_cast<float>(x) / static_cast<float>(w) +
                                 (1.0f - static_cast<float>(y) / static_cast<float>(h))) *
                                0.5f;
                c = Mix(light, shade, t);
                if (d < 2.0f) c = Scale(c, 1.12f);  // the bevel's bright rim
            } else if (d < 5.0f) {
                c = inner;
            } else {
                c = kPopupFill;
            }
            At(box, x, y) = Pack(c, true);
        }
    }
    return box;
}

void AddPopupFrame(std::vector<InterfacePicture>& out) {
    const int size = 2 * kFrame + kFrameEdge;
    InterfacePicture box = FramedBox(size, size);
    const int far = size - kFrame;
    out.push_back(Cut(box, "popup ur", far, far, kFrame, kFrame));
    out.push_back(Cut(box, "popup ul", 0, far, kFrame, kFrame));
    out.push_back(Cut(box, "popup ll", 0, 0, kFrame, kFrame));
    out.push_back(Cut(box, "popup lr", far, 0, kFrame, kFrame));
    out.push_back(Cut(box, "popup right", far, kFrame, kFrame, kFrameEdge));
    out.push_back(Cut(box, "popup top", kFrame, far, kFrameEdge, kFrame));
    out.push_back(Cut(box, "popup left", 0, kFrame, kFrame, kFrameEdge));
    out.push_back(Cut(box, "popup bottom", kFrame, 0, kFrameEdge, kFrame));
}

// ---- the highlight bar of popup items ----

void AddHighlight(std::vector<InterfacePicture>& out) {
    constexpr int kEnd = 5;
    constexpr int kMiddle = 8;
    constexpr int kHeight = 16;
    const int w = 2 * kEnd + kMiddle;
    InterfacePicture bar = Blank("popup highlight bar", w, kHeight, true);
    const Rgb top = {96, 150, 222};
    const Rgb bottom = {28, 62, 132};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = Depth(x, y, w, kHeight, 5.0f);
            if (d < 0.0f) continue;
            Rgb c = Mix(bottom, top, static_cast<float>(y) / static_cast<float>(kHeight - 1));
            if (d < 1.0f) c = Scale(c, 0.7f);                          // edge
            if (y == kHeight - 2 && d >= 1.0f) c = Scale(c, 1.25f);   // gloss line
            At(bar, x, y) = Pack(c, true);
        }
    }
    out.push_back(Cut(bar, "popup highlight left", 0, 0, kEnd, kHeight));
    out.push_back(Cut(bar, "popup highlight", kEnd, 0, kMiddle, kHeight));
    out.push_back(Cut(bar, "popup highlight right", kEnd + kMiddle, 0, kEnd, kHeight));
}

// ---- the arrows of drop-down lists ----

InterfacePicture Arrow(const std::string& name, Rgb colour) {
    constexpr int kW = 13;
    constexpr int kH = 7;
    InterfacePicture arrow = Blank(name, kW, kH, true);
    // A downward triangle: row y (from the bottom) is 2y + 1 pixels wide.
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (std::abs(x - kW / 2) > y) continue;
            const float shade = 0.8f + 0.2f * static_cast<float>(y) / static_cast<float>(kH - 1);
            At(arrow, x, y) = Pack(Scale(colour, shade), true);
        }
    }
    return arrow;
}

// ---- button image sets ----

struct ButtonPalette {
    Rgb top, bottom, rim;
};

// A rounded button with a vertical gradient, a bright rim at the top, a dark
// one at the bottom and a gloss band across its upper half. pressed
// inverts the lighting.
InterfacePicture ButtonPicture(const std::string& name, int w, int h, const ButtonPalette& p, bool pressed) {
    InterfacePicture picture = Blank(name, w, h, true);
    const float radius = std::min(8.0f, static_cast<float>(h) / 3.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = Depth(x, y, w, h, radius);
            if (d < 0.0f) continue;
            float t = static_cast<float>(y) / static_cast<float>(h - 1);
            if (pressed) t = 1.0f - t;
            Rgb c = Mix(p.bottom, p.top, t);
            if (d < 1.0f) {
                c = p.rim;
            } else if (d < 3.0f) {
                // Bevel: light above, dark below (the other way when pressed).
                const bool upper = static_cast<float>(y) > static_cast<float>(h) * 0.5f;
                c = Scale(c, upper != pressed ? 1.3f : 0.65f);
            } else if (!pressed && static_cast<float>(y) > static_cast<float>(h) * 0.55f &&
                       static_cast<float>(y) < static_cast<float>(h) * 0.8f) {
                c = Mix(c, {255, 255, 255}, 0.12f);  // gloss
            }
            At(picture, x, y) = Pack(c, true);
        }
    }
    return picture;
}

void AddButtonSet(std::vector<InterfacePicture>& out, const std::string& set, int w, int h, Rgb top, Rgb bottom) {
    const ButtonPalette normal = {top, bottom, Scale(bottom, 0.45f)};
    const ButtonPalette rollover = {Mix(top, {255, 255, 255}, 0.25f), Mix(bottom, {255, 255, 255}, 0.15f),
                                    Scale(bottom, 0.5f)};
    const ButtonPalette down = {Scale(top, 0.8f), Scale(bottom, 0.7f), Scale(bottom, 0.4f)};
    // Dim: the same shape in a flat grey with a trace of the colour.
    const Rgb greyTop = Mix(top, {120, 120, 120}, 0.8f);
    const Rgb greyBottom = Mix(bottom, {70, 70, 70}, 0.8f);
    const ButtonPalette dim = {greyTop, greyBottom, Scale(greyBottom, 0.6f)};
    out.push_back(ButtonPicture(set, w, h, normal, false));
    out.push_back(ButtonPicture(set + " down", w, h, down, true));
    out.push_back(ButtonPicture(set + " rollover", w, h, rollover, false));
    out.push_back(ButtonPicture(set + " dim", w, h, dim, false));
}

// The nations' insignia for the side password popup: a ring in the
// nation's colours with a bar across, 128 x 128 with alpha; one for every
// nation of the program's table (a nation without colours of its own here
// gets grey ones).
void AddInsignia(std::vector<InterfacePicture>& out) {
    struct Colours {
        const char* word;
        Rgb outer, inner;
    };
    const Colours nations[] = {{"afghan", {30, 30, 30}, {40, 140, 60}},
                               {"american", {40, 60, 140}, {230, 230, 230}},
                               {"arabic", {30, 110, 50}, {230, 230, 230}},
                               {"british", {30, 50, 120}, {200, 40, 40}},
                               {"russian", {200, 40, 40}, {230, 230, 230}}};
    constexpr int kSize = 128;
    for (const NationalityName& name : kNationalityNames) {
        Colours nation = {name.word, {90, 90, 90}, {200, 200, 200}};
        for (const Colours& own : nations) {
            if (std::string(own.word) == name.word) nation = own;
        }
        InterfacePicture picture = Blank(std::string("insignia ") + name.word, kSize, kSize, true);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = static_cast<float>(x) - 63.5f;
                const float dy = static_cast<float>(y) - 63.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r > 62.0f) continue;
                const bool bar = std::fabs(dy) < 10.0f && r < 50.0f;
                At(picture, x, y) = Pack(r > 50.0f || bar ? nation.outer : nation.inner, true);
            }
        }
        out.push_back(std::move(picture));
    }
}

// The end screen's pictures: the arrows that point at a hovered category
// row (left for side 0, right for side 1) and the three check marks of a
// result state (failed, half, achieved), 24 x 24 with alpha.
void AddEndScreenPictures(std::vector<InterfacePicture>& out) {
    constexpr int kArrow = 32;
    for (const bool left : {true, false}) {
        InterfacePicture arrow = Blank(left ? "victory arrow left" : "victory arrow right", kArrow, kArrow, true);
        for (int y = 0; y < kArrow; ++y) {
            for (int x = 0; x < kArrow; ++x) {
                // A triangle whose tip points away from its side's column.
                const int reach = left ? x : kArrow - 1 - x;
                if (std::abs(y - kArrow / 2) > (kArrow - 1 - reach) / 2) continue;
                At(arrow, x, y) = Pack({250, 190, 60}, true);
            }
        }
        out.push_back(std::move(arrow));
    }
    constexpr int kMark = 24;
    const Rgb colours[3] = {{200, 50, 40}, {230, 190, 40}, {60, 200, 70}};
    for (int state = 0; state < 3; ++state) {
        InterfacePicture mark = Blank("victory check mark " + std::to_string(state + 1), kMark, kMark, true);
        for (int y = 0; y < kMark; ++y) {
            for (int x = 0; x < kMark; ++x) {
                // A tick: the short stroke down to (8, 4), the long one up to (21, 20).
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                const bool shortStroke =
                    fx >= 3.0f && fx <= 9.0f && std::fabs(fy - (12.0f - (fx - 3.0f) * 1.3f)) < 2.2f;
                const bool longStroke =
                    fx >= 8.0f && fx <= 21.0f && std::fabs(fy - (4.0f + (fx - 8.0f) * 1.2f)) < 2.2f;
                if (shortStroke || longStroke) At(mark, x, y) = Pack(colours[state], true);
            }
        }
        out.push_back(std::move(mark));
    }
}

// The battle types' pictures, 31 x 30: chevrons in the attacker's colour
// pointing at the defender, one for a probe, two for an attack, three for an
// assault; a meeting shows one chevron of each side pointing at the other.
void AddBattleTypePictures(std::vector<InterfacePicture>& out) {
    constexpr int kWidth = BattleTypeIcon::kWidth;
    constexpr int kHeight = BattleTypeIcon::kHeight;
    const Rgb blue = {70, 110, 230};
    const Rgb red = {220, 60, 50};
    // A chevron whose tip is at (15, tipY), pointing up or down.
    auto chevron = [](InterfacePicture& p, int tipY, bool up, Rgb colour) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int along = up ? tipY - y : y - tipY;
                const int arm = std::abs(x - 15);
                if (along - arm >= 0 && along - arm < 4 && arm <= 12) At(p, x, y) = Pack(colour, true);
            }
        }
    };
    for (std::int32_t battleType = 0; battleType < kBattleTypeCount; ++battleType) {
        // Negative: red points down at blue; positive: blue up at red.
        const int chevrons = battleType - 3;
        InterfacePicture picture = Blank(std::string("battle ") + kBattleTypeNames[battleType], kWidth, kHeight, true);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (Depth(x, y, kWidth, kHeight, 4.0f) > 0.0f) At(picture, x, y) = Pack({28, 28, 28}, true);
            }
        }
        if (chevrons == 0) {
            chevron(picture, 14, true, blue);
            chevron(picture, 15, false, red);
        } else {
            const bool up = chevrons > 0;
            const int count = std::abs(chevrons);
            for (int i = 0; i < count; ++i) {
                const int tip = up ? 27 - 6 * i : 2 + 6 * i;
                chevron(picture, tip, up, up ? blue : red);
            }
        }
        out.push_back(std::move(picture));
    }
}

// The command panel's pictures: its background (one for real-time play,
// one for turns: a dark steel plate with a lighter rim), the group tabs,
// the high-level buttons, go, the replay controls, pause, halt and evade,
// and the unit command buttons, one colour per icon number.
void AddCommandPanelPictures(std::vector<InterfacePicture>& out) {
    constexpr int kPanelWidth = 320;
    constexpr int kPanelHeight = 164;
    for (const bool realTime : {true, false}) {
        InterfacePicture panel = Blank(realTime ? "control panel background rt" : "control panel background tb",
                                       kPanelWidth, kPanelHeight, false);
        const Rgb plate = realTime ? Rgb{46, 50, 54} : Rgb{50, 48, 44};
        for (int y = 0; y < kPanelHeight; ++y) {
            for (int x = 0; x < kPanelWidth; ++x) {
                const bool rim = Depth(x, y, kPanelWidth, kPanelHeight, 6.0f) < 3.0f;
                const float shade = 0.85f + 0.15f * static_cast<float>(y) / kPanelHeight;
                At(panel, x, y) = Pack(rim ? Rgb{110, 112, 116} : Scale(plate, shade), true);
            }
        }
        out.push_back(std::move(panel));
    }
    AddButtonSet(out, "command group selector", 24, 24, {150, 160, 170}, {60, 66, 74});
    AddButtonSet(out, "medium orange button", 120, 26, {246, 168, 70}, {168, 78, 18});
    AddButtonSet(out, "small orange button", 78, 23, {246, 168, 70}, {168, 78, 18});
    AddButtonSet(out, "go button", 44, 40, {120, 210, 100}, {30, 110, 30});
    AddButtonSet(out, "go button blink", 44, 40, {200, 250, 170}, {80, 170, 60});
    for (const char* name : {"rewind button", "rewind full button", "fast forward button", "play button"}) {
        AddButtonSet(out, name, 24, 24, {170, 180, 200}, {60, 70, 90});
    }
    AddButtonSet(out, "pause", 26, 22, {230, 200, 90}, {130, 100, 20});
    AddButtonSet(out, "halt", 26, 22, {230, 110, 90}, {130, 40, 20});
    AddButtonSet(out, "evade", 26, 22, {120, 170, 230}, {30, 70, 130});
    const Rgb icons[10] = {{120, 170, 110}, {110, 160, 150}, {150, 150, 100}, {160, 130, 90},  {170, 110, 100},
                           {120, 130, 170}, {150, 120, 160}, {130, 150, 130}, {170, 150, 120}, {130, 140, 150}};
    for (int icon = 0; icon < 10; ++icon) {
        AddButtonSet(out, "command " + std::to_string(icon), 78, 32, icons[icon], Scale(icons[icon], 0.4f));
    }
}

// The game view's pictures: the compass (a pale disc, on which the clock's
// black digits read, with a dark rim and tick marks every 45 degrees, and a
// pair of arrows, north red and south dark grey, on transparent ground) and the icon strip's two side triangles,
// pointing down, blue and red.
void AddGameViewPictures(std::vector<InterfacePicture>& out) {
    constexpr float kPi = 3.14159265f;
    InterfacePicture compass = Blank("compass background", 82, 82, true);
    for (int y = 0; y < 82; ++y) {
        for (int x = 0; x < 82; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 41.0f;
            const float dy = static_cast<float>(y) + 0.5f - 41.0f;
            const float r = std::hypot(dx, dy);
            if (r > 40.0f) continue;
            const float angle = std::atan2(dy, dx);
            const float nearestTick = std::round(angle / (kPi / 4.0f)) * (kPi / 4.0f);
            const bool tick = r > 31.0f && std::fabs(angle - nearestTick) * r < 1.2f;
            const bool rim = r > 37.0f;
            const Rgb face = Mix({232, 228, 210}, {205, 200, 180}, r / 40.0f);
            At(compass, x, y) = Pack(rim || tick ? Rgb{45, 48, 42} : face, true);
        }
    }
    out.push_back(std::move(compass));
    InterfacePicture arrows = Blank("compass arrows", 52, 52, true);
    for (int y = 0; y < 52; ++y) {
        for (int x = 0; x < 52; ++x) {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - 26.0f);
            const float dy = static_cast<float>(y) + 0.5f - 26.0f;
            // A diamond 8 pixels wide at the middle, 24 long each way.
            if (dx > 4.0f * (1.0f - std::fabs(dy) / 24.0f)) continue;
            At(arrows, x, y) = Pack(dy > 0.0f ? Rgb{210, 40, 30} : Rgb{70, 70, 70}, true);
        }
    }
    out.push_back(std::move(arrows));
    const Rgb sides[2] = {{60, 110, 235}, {225, 50, 40}};
    const char* names[2] = {"blue triangle", "red triangle"};
    for (int side = 0; side < 2; ++side) {
        InterfacePicture triangle = Blank(names[side], 16, 16, true);
        for (int y = 0; y < 16; ++y) {
            // Rows from the bottom: the point at the bottom, the base on top.
            const float half = (static_cast<float>(y) + 0.5f) / 2.0f;
            for (int x = 0; x < 16; ++x) {
                if (std::fabs(static_cast<float>(x) + 0.5f - 8.0f) <= half) {
                    At(triangle, x, y) = Pack(sides[side], true);
                }
            }
        }
        out.push_back(std::move(triangle));
    }
}

bool WriteBytes(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    return out.good();
}

}  // namespace

std::vector<InterfacePicture> InterfacePictures() {
    std::vector<InterfacePicture> pictures;
    AddPopupFrame(pictures);
    AddHighlight(pictures);
    pictures.push_back(Arrow("popup arrow white", {236, 236, 236}));
    pictures.push_back(Arrow("popup arrow gray", {112, 112, 112}));
    AddButtonSet(pictures, "huge green button", 182, 40, {118, 196, 92}, {34, 96, 30});
    AddButtonSet(pictures, "medium green button", 90, 30, {118, 196, 92}, {34, 96, 30});
    AddButtonSet(pictures, "small green button", 64, 24, {118, 196, 92}, {34, 96, 30});
    AddButtonSet(pictures, "force choice blue button", 200, 200, {96, 140, 226}, {22, 44, 120});
    AddButtonSet(pictures, "force choice red button", 200, 200, {226, 104, 92}, {120, 26, 22});
    AddButtonSet(pictures, "large orange button", 120, 36, {246, 168, 70}, {168, 78, 18});
    AddInsignia(pictures);
    AddEndScreenPictures(pictures);
    AddBattleTypePictures(pictures);
    AddCommandPanelPictures(pictures);
    AddGameViewPictures(pictures);
    return pictures;
}

bool MakeInterfaceImages(const fs::path& data) {
    for (const InterfacePicture& picture : InterfacePictures()) {
        MemoryStream bmp(4096);
        const bool written = picture.hasAlpha
                                 ? WriteBmp32(bmp, picture.width, picture.height, picture.pixels.data())
                                 : WriteBmp24(bmp, picture.width, picture.height, picture.pixels.data());
        if (!written) {
            std::fprintf(stderr, "datamaker: picture \"%s\" cannot be written as BMP\n", picture.name.c_str());
            return false;
        }
        const fs::path file = data / "interface" / (picture.name + ".bmp");
        if (!WriteBytes(file, bmp.Data(), bmp.Size())) {
            std::fprintf(stderr, "datamaker: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace datamaker
