/*
 * Generates a small set of building parts, both textures and box-built models, in the "buildings"
 * folder. Pictures are functions from a pixel position to a colour, which WritePicture samples and
 * encodes. Models are made of slabs collected in BoxMesh objects, attached to a named root part
 * with Part and saved with WriteModel. Both halves take their texture names from the same helpers
 * and constants, so a name changed on one side must change on the other. In wall pieces x points
 * outwards, y runs along the side with 0 at its middle, and z is up from the floor.
 */
#include "BuildingPieces.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ModelTools.h"
#include "gfx/BmpWriter.h"
#include "map/BuildingModelNames.h"
#include "map/BuildingTables.h"
#include "model/RigidMesh.h"
#include "platform/MemoryStream.h"

namespace datamaker {

namespace {

constexpr float kStorey = 2.5f;
constexpr float kWall = 0.12f;       // half the wall's thickness
// MakeFacade and MakeDetails repeat this width as plain offsets of 0.5 either side of the centre,
// so they have to change with it.
constexpr float kOpeningWidth = 1.0f;
constexpr float kBalconyDepth = 2.0f;  // the grid margin it juts over
constexpr int kStyle = 1;
constexpr int kVariant = 1;
constexpr int kRoofModel = 1;
constexpr int kRoofTexture = 1;
// The patterns depend on this size: Panes places its bars for 64 pixels, and the 8 and 16 pixel
// steps of the others divide it evenly, so joints line up when the picture repeats.
constexpr int kPictureSize = 64;

// Side lengths that get facades and side pieces; roofs are made for every pairing of them.
const std::int32_t kLengths[] = {8, 12};

// ---- pictures ----

using Pixel = std::function<std::uint32_t(int x, int y)>;

bool WritePicture(const std::filesystem::path& path, const Pixel& pixel) {
    std::vector<std::uint32_t> pixels(kPictureSize * kPictureSize);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            // For example 0x8A4A32 becomes 0xFF324A8A: red and blue change places, green stays and
            // the alpha byte is filled.
            const std::uint32_t rgb = pixel(x, y);
            // 0xRRGGBB to the writer's 0xAABBGGRR.
            pixels[static_cast<std::size_t>(y * kPictureSize + x)] =
                ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) | 0xFF000000u;
        }
    }
    MemoryStream out;
    // The bitmap is encoded in memory first, so nothing is written to the path if encoding fails.
    return WriteBmp24(out, kPictureSize, kPictureSize, pixels.data()) && WriteBytes(path, out);
}

// Scales each channel by itself in whole numbers. Percentages above 100 occur, so the cap matters:
// 0xE8 at 114 percent is 264, which would otherwise spill into the next channel.
std::uint32_t Shade(std::uint32_t rgb, int percent) {
    const auto c = [&](int shift) {
        const int v = static_cast<int>((rgb >> shift) & 0xFF) * percent / 100;
        return static_cast<std::uint32_t>(v > 255 ? 255 : v) << shift;
    };
    return c(16) | c(8) | c(0);
}

// Courses of bricks with mortar joints, every other course offset.
Pixel Bricks(std::uint32_t brick, std::uint32_t mortar) {
    return [=](int x, int y) {
        const int course = y / 8;
        // Odd courses shift by half a brick: upright joints fall at x = 0, 16, 32 in even courses
        // and at 8, 24, 40 in odd ones.
        const int bx = (x + (course % 2) * 8) % 16;
        if (y % 8 == 0 || bx == 0) return mortar;
        // Varies the brightness from 90 to 109 percent by position alone, so each run gives the
        // same picture.
        return Shade(brick, 90 + ((x * 7 + course * 13) % 20));
    };
}

// Vertical boards.
Pixel Boards(std::uint32_t wood) {
    return [=](int x, int y) { return x % 16 == 0 ? Shade(wood, 60) : Shade(wood, 90 + ((y * 3 + x) % 15)); };
}

// Panes in a frame.
Pixel Panes(std::uint32_t frame, std::uint32_t glass) {
    return [=](int x, int y) {
        // A border 4 pixels wide plus a cross at 30 to 33 in both directions, which leaves four
        // panes.
        const bool bar = x < 4 || y < 4 || x > 59 || y > 59 || (x > 29 && x < 34) || (y > 29 && y < 34);
        return bar ? frame : Shade(glass, 80 + (x + y) % 30);
    };
}

Pixel Tiles(std::uint32_t tile) {
    return [=](int x, int y) { return x % 16 == 0 || y % 16 == 0 ? Shade(tile, 70) : tile; };
}

Pixel Speckle(std::uint32_t base) {
    // Mixing the coordinates by exclusive or breaks up visible stripes; the result lies between 75
    // and 114 percent.
    return [=](int x, int y) { return Shade(base, 75 + ((x * 31 + y * 17) ^ (x * y)) % 40); };
}

bool MakePictures(const std::filesystem::path& folder) {
    // The stem already holds the style, and the parts built below refer to these same names
    // without the ".bmp".
    const std::string stem = FacadeTextureStem(kStyle);
    const struct {
        std::string name;
        Pixel pixel;
    } pictures[] = {
        {stem + "interior", Speckle(0xd8d0c0)},
        {stem + "exterior-bottom", Bricks(0x8a4a32, 0xb8b0a0)},
        {stem + "exterior-middle", Bricks(0x9a5a3c, 0xb8b0a0)},
        {stem + "exterior-single", Bricks(0x925236, 0xb8b0a0)},
        {stem + "exterior-top", Bricks(0xa2623f, 0xc0b8a8)},
        {stem + "detail", Speckle(0xc8c0b0)},
        {AppendFacadeStyle("door ", kStyle), Boards(0x6a4a2a)},
        {AppendFacadeStyle("window ", kStyle), Panes(0xe8e8e0, 0x405870)},
        {AppendFacadeStyle("longwindow ", kStyle), Panes(0xe0e0d8, 0x385068)},
        {AppendFacadeStyle("balcony", kStyle), Boards(0x7a7a78)},
        {RoofTextureName(kRoofTexture, kStyle), Tiles(0x5a5a58)},
        {"roof-mosque", Tiles(0x3a8a7a)},
        {"rubblewalldetail", Speckle(0x8a7a6a)},
        {"floor", Boards(0x9a7a52)},
        {"ceiling", Speckle(0xe8e4dc)},
        {"ground rubble", Speckle(0x7a6e60)},
    };
    for (const auto& p : pictures) {
        if (!WritePicture(folder / (p.name + ".bmp"), p.pixel)) return false;
    }
    return true;
}

// ---- models ----

// A box across a stretch of the side: y from a to b, z from lo to hi, x
// from the outer to the inner offset.
void Slab(BoxMesh& mesh, float x0, float x1, float a, float b, float lo, float hi) {
    // The first corner takes the lower bounds and the second the upper ones, so callers pass each
    // pair in ascending order.
    mesh.Box({x0, a, lo}, {x1, b, hi}, kWholePicture);
}

// The openings of a layout along a side of the given length: the centre y
// of each door and each window (long windows count as windows).
void Openings(std::int32_t layout, float length, std::vector<float>& doors, std::vector<float>& windows) {
    for (const WallLayoutPart& part : kWallLayouts[layout].parts) {
        if (part.part <= 0) continue;
        // The position is a fraction of the side, moved so that 0 is the middle: 0.25 on a side of
        // 8 gives y = -2.
        const float y = length * (part.modelPosition - 0.5f);
        (kWallParts[part.part].openingKind == 2 ? doors : windows).push_back(y);
    }
}

// The wall pieces between openings, both faces: the outer face is the root
// part, the inner face "wall-interior".
void WallWithOpenings(BoxMesh& outer, BoxMesh& inner, float length, const std::vector<float>& doors,
                      const std::vector<float>& windows, float height) {
    struct Gap {
        float centre;
        float lo, hi;
    };
    std::vector<Gap> gaps;
    for (float y : doors) gaps.push_back({y, 0.0f, 2.1f});
    for (float y : windows) gaps.push_back({y, 0.9f, 2.0f});
    // The sweep below goes from one end to the other and needs ascending centres, while doors and
    // windows arrive in separate lists.
    std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.centre < b.centre; });
    // Marks where the wall built so far ends. With length 8 and one window at -2, full-height wall
    // runs from -4 to -2.5, the opening takes -2.5 to -1.5, and the last piece fills -1.5 to 4.
    float from = -length * 0.5f;
    for (const Gap& g : gaps) {
        const float a = g.centre - kOpeningWidth * 0.5f, b = g.centre + kOpeningWidth * 0.5f;
        // Skips the pier when an opening starts right at the end of the wall or of the previous
        // opening, which would give a slab without width.
        if (a > from) {
            Slab(outer, 0.0f, kWall, from, a, 0.0f, height);
            Slab(inner, -kWall, 0.0f, from, a, 0.0f, height);
        }
        // Windows get a piece of wall below them; doors reach the floor and get none.
        if (g.lo > 0.0f) {
            Slab(outer, 0.0f, kWall, a, b, 0.0f, g.lo);
            Slab(inner, -kWall, 0.0f, a, b, 0.0f, g.lo);
        }
        Slab(outer, 0.0f, kWall, a, b, g.hi, height);
        Slab(inner, -kWall, 0.0f, a, b, g.hi, height);
        from = b;
    }
    if (from < length * 0.5f) {
        Slab(outer, 0.0f, kWall, from, length * 0.5f, 0.0f, height);
        Slab(inner, -kWall, 0.0f, from, length * 0.5f, 0.0f, height);
    }
}

// Builds one facade model: Openings reads the layout, WallWithOpenings builds the two wall faces
// around the gaps, and the leaves and panes are then set into those gaps as separate parts.
bool MakeFacade(const std::filesystem::path& folder, std::int32_t length, std::int32_t layout) {
    const float l = static_cast<float>(length);
    const bool breached = kWallLayouts[layout].rubbleHole != 0;
    std::vector<float> doors, windows;
    // A breached layout takes no openings from the table. Both lists stay empty, so no door or
    // window parts are added further down.
    if (!breached) Openings(layout, l, doors, windows);
    BoxMesh outer, inner, detail, door, doorInside, window, windowInside;
    const float height = breached ? 1.2f : kStorey;
    WallWithOpenings(outer, inner, l, doors, breached ? std::vector<float>{-l * 0.33f, 0.0f, l * 0.33f} : windows,
                     height);
    // A band under the eaves, or the broken edge of a breach.
    Slab(detail, kWall, kWall + 0.04f, -l * 0.5f, l * 0.5f, height - 0.2f, height);
    // The leaf has the same width and height as the door gap in WallWithOpenings, and must keep
    // them to fill it. At 0.02 to 0.06 from the middle it sits recessed within the wall's 0.12; a
    // second leaf mirrors it for the inside.
    for (float y : doors) {
        Slab(door, 0.02f, 0.06f, y - 0.5f, y + 0.5f, 0.0f, 2.1f);
        Slab(doorInside, -0.06f, -0.02f, y - 0.5f, y + 0.5f, 0.0f, 2.1f);
    }
    // Panes match the window gap in the same way, from 0.9 to 2.0 in height.
    for (float y : windows) {
        Slab(window, 0.02f, 0.04f, y - 0.5f, y + 0.5f, 0.9f, 2.0f);
        Slab(windowInside, -0.04f, -0.02f, y - 0.5f, y + 0.5f, 0.9f, 2.0f);
    }
    const std::string name = FacadeModelName(length, layout);
    const std::string exterior = FacadeExteriorTextureName(kStyle, 1, 3);
    std::vector<RigidMesh*> parts;
    // The root part has an empty parent and bears the model's own name; the other parts give that
    // name as their parent, and the file uses it too.
    Part(parts, name, "", exterior, outer);
    Part(parts, "wall-interior", name, FacadeTextureStem(kStyle) + "interior", inner);
    Part(parts, "detail", name, FacadeTextureStem(kStyle) + "detail", detail);
    // Parts are added only when they have something in them, so a layout without doors has no
    // empty door mesh.
    if (!doors.empty()) {
        Part(parts, "door", name, AppendFacadeStyle("door ", kStyle), door);
        Part(parts, "door-interior", name, AppendFacadeStyle("door ", kStyle), doorInside);
    }
    if (!windows.empty()) {
        Part(parts, "window", name, AppendFacadeStyle("window ", kStyle), window);
        Part(parts, "window-interior", name, AppendFacadeStyle("window ", kStyle), windowInside);
    }
    return WriteModel(folder / (name + ".mdr"), parts);
}

bool MakeSidePieces(const std::filesystem::path& folder, std::int32_t length) {
    const float l = static_cast<float>(length);
    std::vector<RigidMesh*> parts;
    // The broken wall left standing on a storey that lost those above.
    const std::string rubble = RubbleWallModelName(length);
    BoxMesh outer, inner, edge;
    for (int i = 0; i < 4; ++i) {
        const float a = -l * 0.5f + l * 0.25f * static_cast<float>(i);
        // Gives the four quarters a ragged top without random numbers: 0.6, 1.3, 0.95 and 0.6.
        const float top = 0.6f + 0.35f * static_cast<float>((i * 5) % 3);
        Slab(outer, 0.0f, kWall, a, a + l * 0.25f, 0.0f, top);
        Slab(inner, -kWall, 0.0f, a, a + l * 0.25f, 0.0f, top);
        // Caps each quarter across both faces, so the break shows the rubble texture instead of
        // the open tops of the wall.
        Slab(edge, -kWall, kWall, a, a + l * 0.25f, top, top + 0.08f);
    }
    Part(parts, rubble, "", FacadeExteriorTextureName(kStyle, 1, 3), outer);
    Part(parts, "wall-interior", rubble, FacadeTextureStem(kStyle) + "interior", inner);
    Part(parts, "detail", rubble, "rubblewalldetail", edge);
    if (!WriteModel(folder / (rubble + ".mdr"), parts)) return false;

    // A balcony: a floor slab over the margin with a railing at its edge.
    const std::string balcony = BalconyModelName(length, 1);
    BoxMesh slab;
    // The floor's upper side is at z = 0, level with the storey, and it starts at the wall's outer
    // face. For a side of 8 it is 6.4 wide.
    Slab(slab, kWall, kBalconyDepth, -l * 0.4f, l * 0.4f, -0.15f, 0.0f);
    // Three thin panels, 1 high, close the front and both ends; the side towards the wall stays
    // open.
    Slab(slab, kBalconyDepth - 0.06f, kBalconyDepth, -l * 0.4f, l * 0.4f, 0.0f, 1.0f);
    Slab(slab, kWall, kBalconyDepth, -l * 0.4f, -l * 0.4f + 0.06f, 0.0f, 1.0f);
    Slab(slab, kWall, kBalconyDepth, l * 0.4f - 0.06f, l * 0.4f, 0.0f, 1.0f);
    Part(parts, balcony, "", AppendFacadeStyle("balcony", kStyle), slab);
    return WriteModel(folder / (balcony + ".mdr"), parts);
}

bool MakeDetails(const std::filesystem::path& folder) {
    std::vector<RigidMesh*> parts;
    BoxMesh sill;
    // The sill ends at 0.9 and the lintel starts at 2.0, the edges of a window gap, and both stand
    // out 0.1 beyond it on either side. The model is centred on y = 0, not on a particular
    // opening.
    Slab(sill, kWall, kWall + 0.1f, -0.6f, 0.6f, 0.82f, 0.9f);
    Slab(sill, kWall, kWall + 0.05f, -0.6f, 0.6f, 2.0f, 2.08f);
    const std::string window = DetailModelName(kVariant, 1);
    Part(parts, window, "", FacadeTextureStem(kStyle) + "detail", sill);
    if (!WriteModel(folder / (window + ".mdr"), parts)) return false;
    BoxMesh frame;
    // Two posts and a head frame the door gap, leaving 1.0 by 2.1 clear; they start at the outer
    // face, so they do not sink into the wall.
    Slab(frame, kWall, kWall + 0.06f, -0.6f, -0.5f, 0.0f, 2.2f);
    Slab(frame, kWall, kWall + 0.06f, 0.5f, 0.6f, 0.0f, 2.2f);
    Slab(frame, kWall, kWall + 0.06f, -0.6f, 0.6f, 2.1f, 2.25f);
    const std::string door = DetailModelName(kVariant, 2);
    Part(parts, door, "", FacadeTextureStem(kStyle) + "detail", frame);
    return WriteModel(folder / (door + ".mdr"), parts);
}

// A flat roof of a footprint a x b (along local x and y), its underside the
// "roof-interior"; the damaged form has a hole in the middle.
bool MakeRoof(const std::filesystem::path& folder, std::int32_t a, std::int32_t b, bool damaged) {
    // Half the footprint plus an overhang of 0.2 on each side: a side of 8 gives x = 4.2.
    const float x = static_cast<float>(a) * 0.5f + 0.2f, y = static_cast<float>(b) * 0.5f + 0.2f;
    BoxMesh top, under;
    if (damaged) {
        // Leaves out the middle 30 percent of x, from -1.26 to 1.26 for a side of 8, along the
        // whole of y. The ceiling is cut at the same places so that one can see through.
        Slab(top, -x, -x * 0.3f, -y, y, 0.02f, 0.3f);
        Slab(top, x * 0.3f, x, -y, y, 0.02f, 0.3f);
        Slab(under, -x, -x * 0.3f, -y, y, 0.0f, 0.02f);
        Slab(under, x * 0.3f, x, -y, y, 0.0f, 0.02f);
    } else {
        Slab(top, -x, x, -y, y, 0.02f, 0.3f);
        Slab(under, -x, x, -y, y, 0.0f, 0.02f);
    }
    const std::string name = RoofModelName(a, b, kRoofModel, damaged);
    std::vector<RigidMesh*> parts;
    Part(parts, name, "", RoofTextureName(kRoofTexture, kStyle), top);
    Part(parts, "roof-interior", name, "ceiling", under);
    return WriteModel(folder / (name + ".mdr"), parts);
}

}  // namespace

// Stops at the first failure and returns false; files written before it remain.
bool MakeBuildingPieces(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "buildings";
    if (!MakePictures(folder) || !MakeDetails(folder)) return false;
    for (const std::int32_t length : kLengths) {
        // Layouts start at 1 and include the last one, kRubbleHoleLayout.
        for (std::int32_t layout = 1; layout <= kRubbleHoleLayout; ++layout) {
            if (!MakeFacade(folder, length, layout)) return false;
        }
        if (!MakeSidePieces(folder, length)) return false;
    }
    for (const std::int32_t a : kLengths) {
        // Both orders of two lengths are made, since 8 x 12 and 12 x 8 differ in local axes. That
        // makes four footprints, each whole and damaged.
        for (const std::int32_t b : kLengths) {
            if (!MakeRoof(folder, a, b, false) || !MakeRoof(folder, a, b, true)) return false;
        }
    }
    return true;
}

}  // namespace datamaker
