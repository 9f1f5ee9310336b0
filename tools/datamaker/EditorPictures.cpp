/*
 * Paints the editor's panel plates and button sets pixel by pixel and writes its entries of the
 * string table. EditorPictures builds all pictures in memory from a few base shades: Plate for the
 * panels, and AddSet, which calls Face four times, for the buttons. MakeEditorPictures then
 * encodes each one as a BMP and saves it. The texts take a separate path through
 * MakeEditorStrings, which ends with MakeMissionPanelStrings. Rows run from the bottom up, so y 0
 * is the lowest row throughout, and "top" in the shading code means a large y.
 */
#include "EditorPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DataFiles.h"
#include "PictureTools.h"
#include "TextTables.h"
#include "gfx/BmpWriter.h"
#include "platform/MemoryStream.h"
#include "platform/StringTableWriter.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

// Channels are meant for 0 to 1, but nothing here clamps them: the bright line of the raised gold
// button reaches about 1.05 in red, and Put hands that on to PackPixel as it is.
struct Shade {
    float r, g, b;
};

// A factor below 1 darkens and one above 1 brightens; the hue stays, as all three channels take
// the same factor.
Shade Scaled(Shade c, float k) { return {c.r * k, c.g * k, c.b * k}; }
// Gives a at t 0 and b at t 1. Mixing toward white lightens dark shades as well, which a factor
// alone hardly does.
Shade Mixed(Shade a, Shade b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The pixels start as 0, which is alpha 0 as well as black; Put writes alpha 1, so whatever is not
// painted stays transparent. Plate and Face paint every pixel.
EditorPicture Blank(const std::string& name, int w, int h) {
    EditorPicture p;
    p.name = name;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    return p;
}

// Points outside the picture are dropped, so a mark may reach over the edge of a small picture
// without writing outside the vector.
void Put(EditorPicture& p, int x, int y, Shade c) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)] =
        PackPixel(c.r, c.g, c.b, 1.0f);
}

// A steel plate: a vertical gradient brushed with faint noise, a light rim
// at the top and left, a dark one at the bottom and right.
EditorPicture Plate(const std::string& name, int w, int h, Shade base) {
    EditorPicture p = Blank(name, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // 0 at the bottom row and 1 at the top row; a picture one pixel high would divide by
            // zero, hence the test. The brightness then runs from 0.85 at the bottom to 1.10 at
            // the top, before the grain.
            const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
            // The noise coordinates repeat every 64 pixels, so a plate 225 wide shows the same
            // grain three and a half times across.
            const float grain = 0.94f + 0.08f * WrappingNoise(x % 64, y % 64, 64, 16, 3);
            Shade c = Scaled(base, (0.85f + 0.25f * t) * grain);
            if (y == h - 1 || x == 0) c = Mixed(c, {1, 1, 1}, 0.35f);
            // This comes after the light rim, so the bottom left and top right corners, which
            // belong to both rims, are lightened first and then darkened and end up between the
            // two.
            if (y == 0 || x == w - 1) c = Scaled(c, 0.45f);
            Put(p, x, y, c);
        }
    }
    return p;
}

// A button picture: a gradient face inside a one-pixel rim, raised (lit
// from above) or pressed (lit from below).
EditorPicture Face(const std::string& name, int w, int h, Shade top, Shade bottom, bool pressed) {
    EditorPicture p = Blank(name, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
            // Turning the gradient round puts the bottom shade at the top, which makes the face
            // look sunk in.
            if (pressed) t = 1.0f - t;
            Shade c = Mixed(bottom, top, t);
            const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // The outer rim is the same dark line for raised and pressed faces. It is tested
            // first, so the bevel lines below it stay one pixel further in.
            if (rim) c = Scaled(bottom, 0.4f);
            else if (y == h - 2 || x == 1) c = Scaled(c, pressed ? 0.7f : 1.25f);
            else if (y == 1 || x == w - 2) c = Scaled(c, pressed ? 1.25f : 0.7f);
            Put(p, x, y, c);
        }
    }
    return p;
}

// The set name and its " down", " rollover" and " dim" pictures; mark, when
// given, draws a sign on each.
void AddSet(std::vector<EditorPicture>& out, const std::string& set, int w, int h, Shade top, Shade bottom,
            void (*mark)(EditorPicture&) = nullptr) {
    // All four come from the two base shades, and only " down" is a pressed face. " dim" goes four
    // fifths of the way to grey: the gold button's top red of 0.86 becomes 0.86 + (0.45 - 0.86) *
    // 0.8 = 0.53.
    EditorPicture pictures[4] = {
        Face(set, w, h, top, bottom, false),
        Face(set + " down", w, h, Scaled(top, 0.8f), Scaled(bottom, 0.7f), true),
        Face(set + " rollover", w, h, Mixed(top, {1, 1, 1}, 0.25f), Mixed(bottom, {1, 1, 1}, 0.15f), false),
        Face(set + " dim", w, h, Mixed(top, {0.45f, 0.45f, 0.45f}, 0.8f), Mixed(bottom, {0.25f, 0.25f, 0.25f}, 0.8f),
             false),
    };
    for (EditorPicture& p : pictures) {
        // Drawn after the face and in a fixed colour, so the sign looks the same on all four
        // pictures, the dim one too.
        if (mark != nullptr) mark(p);
        out.push_back(std::move(p));
    }
}

// A triangle pointing down (next page) or up (previous page), centred.
void Chevron(EditorPicture& p, bool down) {
    // Row 0 is the widest with 13 pixels, and each further row loses one on either side down to
    // the single pixel of row 6. On a 219 x 20 button the centre is column 109; pointing down, the
    // wide row lies at y 13 and the tip at y 7, below it since rows count upward.
    const int cx = p.width / 2;
    for (int row = 0; row < 7; ++row) {
        const int y = down ? p.height / 2 + 3 - row : p.height / 2 - 3 + row;
        for (int dx = -(6 - row); dx <= 6 - row; ++dx) Put(p, cx + dx, y, {0.95f, 0.92f, 0.8f});
    }
}
// AddSet takes a mark with the picture as its only argument, so each direction needs a function of
// its own.
void NextMark(EditorPicture& p) { Chevron(p, true); }
void PreviousMark(EditorPicture& p) { Chevron(p, false); }

// Writes an entry whose lines are computed rather than typed in. It stops at the first key or line
// the writer refuses; the failure passes up through every caller, and the table is then not saved
// at all.
bool ListEntry(StringTableWriter& writer, const char* key, const std::vector<std::string>& lines) {
    if (!writer.BeginEntry(key)) return false;
    for (const std::string& line : lines) {
        if (!writer.AddLine(line)) return false;
    }
    return true;
}

// The format with each number of the range.
std::vector<std::string> Numbered(const char* format, int first, int last, int step) {
    // Both ends are included when the step meets the last number: 0 to 55 by 5 gives 12 lines. The
    // format must hold exactly one int conversion; a line over 63 characters is cut by snprintf.
    std::vector<std::string> out;
    for (int n = first; n <= last; n += step) {
        char line[64];
        std::snprintf(line, sizeof line, format, n);
        out.emplace_back(line);
    }
    return out;
}

// The game length list: 10 to 60 minutes in steps of 5, to 120 in steps of
// 10, then in steps of 30.
std::vector<std::string> GameLengthLines() {
    // 11 lines for 10 to 60, 6 for 70 to 120 and 4 for 150 to 240, 21 in all. Each range starts
    // one step after the end of the one before, so that no length appears twice.
    std::vector<std::string> out = Numbered("%d minutes", 10, 60, 5);
    for (const std::string& line : Numbered("%d minutes", 70, 120, 10)) out.push_back(line);
    for (const std::string& line : Numbered("%d minutes", 150, 240, 30)) out.push_back(line);
    return out;
}

// Each step runs only while ok is still true, so nothing more is written after the first failure,
// and the result tells whether every entry went in.
bool MakeMissionPanelStrings(StringTableWriter& writer) {
    bool ok = writer.Comment("The mission panel: its header lists, the mission data rows and their lists, the");
    ok = ok && writer.Comment("briefing and objective buttons and the objectives' lists.");
    ok = ok && TextEntry(writer, "editor mission description",
                         {"Battle type", "Environment", "Time of day", "Size", "Title", "Description",
                          "Scenario picture: 180 x 200 pixels"});
    ok = ok && TextEntry(writer, "battle type",
                         {"Attack", "Defence", "Meeting engagement", "Probe", "Assault", "Battle", "Ambush"});
    ok = ok && TextEntry(writer, "battle environment",
                         {"Open country", "Farmland", "Village", "Town", "City", "Forest", "Hills", "Mountains"});
    ok = ok && TextEntry(writer, "general time of day", {"Dawn", "Day", "Dusk", "Night"});
    ok = ok && TextEntry(writer, "scenario size", {"Tiny", "Small", "Medium", "Large", "Huge"});
    ok = ok && TextEntry(writer, "editor_mission_suboption_buttons", {"Import", "Export", "Clear"});
    ok = ok && TextEntry(writer, "editor_mission_data_categories",
                         {"Game length", "Extra time", "Region", "Year", "Month", "Day", "Start hour",
                          "Start minute", "Weather", "Wind strength", "Wind direction", "Temperature",
                          "Ground condition", "Civilians", "Blue air support from", "Red air support from",
                          "Intel for", "Intel probability", "Computer plays"});
    ok = ok && ListEntry(writer, "editor_mission_data_game_length", GameLengthLines());
    ok = ok && TextEntry(writer, "editor mission data extra game length",
                         {"None", "Up to 5 minutes", "Up to 10 minutes", "Up to 15 minutes", "Up to 20 minutes",
                          "Up to 25 minutes", "Up to 30 minutes"});
    ok = ok && TextEntry(writer, "months",
                         {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                          "October", "November", "December"});
    // 24 lines from "00" to "23", so a line's index, counted from 0, is the hour itself.
    ok = ok && ListEntry(writer, "editor hour", Numbered("%02d", 0, 23, 1));
    // 12 lines, "00" to "55"; the index times 5 is the minute.
    ok = ok && ListEntry(writer, "editor minutes", Numbered("%02d", 0, 55, 5));
    ok = ok && TextEntry(writer, "weather",
                         {"Clear", "Hazy", "Thick haze", "Overcast", "Light rain", "Rain", "Heavy rain", "Drizzle",
                          "Light fog", "Fog", "Dense fog", "Light snow", "Snow", "Heavy snow", "Dust", "Sandstorm",
                          "Thunderstorm"});
    ok = ok && TextEntry(writer, "windstrength", {"Calm", "Light", "Moderate", "Strong", "Gale"});
    // Clockwise from north in steps of 45 degrees: index 2, "East", lies at 90. Reordering the
    // lines would break that relation.
    ok = ok && TextEntry(writer, "directions",
                         {"North", "North-east", "East", "South-east", "South", "South-west", "West", "North-west"});
    ok = ok && TextEntry(writer, "temperature",
                         {"Scorching", "Hot", "Warm", "Mild", "Cool", "Cold", "Freezing"});
    ok = ok && TextEntry(writer, "groundcondition",
                         {"Dry", "Damp", "Wet", "Mud", "Deep mud", "Frozen", "Snow", "Deep snow"});
    ok = ok && TextEntry(writer, "civilian density", {"None", "Few", "Some", "Many"});
    // The doubled percent sign prints a single one: 11 lines from "0 %" to "100 %".
    ok = ok && ListEntry(writer, "intel percentages", Numbered("%d %%", 0, 100, 10));
    ok = ok && TextEntry(writer, "opfor", {"Blue", "Red"});
    ok = ok && writer.Comment("The panel's captions: 5 to 7 the terrain objectives' help, 8, 9 and 26 the unit");
    ok = ok && writer.Comment("objectives', 10 an empty picture and 11 the word after a picture's size, 12 to 15");
    ok = ok && writer.Comment("the fields, 27 to 29 the briefing pictures' captions.");
    // These captions go by position, counted from 0. The five empty lines in front and the ten
    // after "Name" (16 to 25) are place holders; removing one would shift every caption behind it,
    // such as "No unit carries" away from 26.
    ok = ok && TextEntry(writer, "editormisc",
                         {"", "", "", "", "", "Paint this objective's area", "on the map with the left button;",
                          "the right button erases it.", "Give a unit this objective", "in the units mode first.",
                          "No picture", "pixels", "Points", "Count", "Parameter", "Name", "", "", "", "", "", "", "",
                          "", "", "", "No unit carries", "Picture 1", "Picture 2", "Picture 3"});
    ok = ok && TextEntry(writer, "editor_mission_option_buttons", {"Picture 1", "Picture 2", "Picture 3", "Texts"});
    ok = ok && TextEntry(writer, "editor_terrain_objective_buttons",
                         {"None", "Area 1", "Area 2", "Area 3", "Area 4", "Area 5", "Area 6", "Area 7", "Area 8"});
    ok = ok && TextEntry(writer, "editor_unit_objective_buttons",
                         {"Unit 1", "Unit 2", "Unit 3", "Unit 4", "Unit 5", "Unit 6", "Unit 7"});
    ok = ok && TextEntry(writer, "editor_terrain_objective_types", {"Hold", "Spare", "Destroy", "Reach"});
    ok = ok && TextEntry(writer, "editor_objective_knowledge", {"Own side", "Other side", "Both sides", "Nobody"});
    ok = ok && TextEntry(writer, "editor_unit_objective_types", {"Destroy", "Preserve", "Not counted"});
    return ok;
}

}  // namespace

// Gives 41 pictures: five plates and nine sets of four. The names become the file names.
std::vector<EditorPicture> EditorPictures() {
    std::vector<EditorPicture> out;
    const Shade steel = {0.30f, 0.33f, 0.36f};
    // All plates use the one steel shade at different strengths, so a change of that shade
    // recolours the whole panel column evenly.
    out.push_back(Plate("editor panel 1", 225, 64, steel));
    out.push_back(Plate("editor panel 2", 225, 31, Scaled(steel, 0.9f)));
    out.push_back(Plate("editor panel 3r", 6, 260, Scaled(steel, 0.7f)));
    out.push_back(Plate("editor panel 4", 225, 231, Scaled(steel, 0.8f)));
    out.push_back(Plate("editor panel 5", 225, 182, Scaled(steel, 0.75f)));
    AddSet(out, "editor master button", 106, 27, {0.55f, 0.62f, 0.42f}, {0.22f, 0.28f, 0.14f});
    AddSet(out, "editor selector button", 219, 20, {0.36f, 0.40f, 0.46f}, {0.16f, 0.18f, 0.22f});
    // The two page buttons share size and shades and differ only in the mark; the warmer colour
    // sets them apart from the plain selector options.
    AddSet(out, "editor selector button next", 219, 20, {0.42f, 0.36f, 0.24f}, {0.20f, 0.16f, 0.08f}, NextMark);
    AddSet(out, "editor selector button previous", 219, 20, {0.42f, 0.36f, 0.24f}, {0.20f, 0.16f, 0.08f},
           PreviousMark);
    AddSet(out, "editor option button generic", 36, 36, {0.50f, 0.52f, 0.56f}, {0.20f, 0.22f, 0.26f});
    // The mission panel's picture and briefing buttons (three in a row 150
    // apart, three in a column 28 apart) and its three option-button sets.
    AddSet(out, "gold button", 140, 24, {0.86f, 0.70f, 0.26f}, {0.48f, 0.34f, 0.08f});
    AddSet(out, "editor option button mission briefing", 36, 36, {0.40f, 0.56f, 0.66f}, {0.14f, 0.24f, 0.32f});
    AddSet(out, "editor option button terrain objective", 36, 36, {0.52f, 0.62f, 0.36f}, {0.22f, 0.30f, 0.12f});
    AddSet(out, "editor option button unit objective", 36, 36, {0.66f, 0.44f, 0.38f}, {0.32f, 0.16f, 0.12f});
    return out;
}

bool MakeEditorPictures(const fs::path& data) {
    for (const EditorPicture& picture : EditorPictures()) {
        // Asks for four bytes a pixel and 64 more for the header: 57,664 for the 225 x 64 plate.
        MemoryStream bmp(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4 + 64);
        const fs::path file = data / "editor" / (picture.name + ".bmp");
        // The picture is encoded whole in memory first, and the file is opened only if that
        // worked, so a failed encoding leaves no partial file behind.
        if (!WriteBmp32(bmp, picture.width, picture.height, picture.pixels.data()) ||
            !WriteDataFile(file, bmp.Data(), bmp.Size())) {
            std::fprintf(stderr, "datamaker: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    return true;
}

// Adds to a writer that may already hold other entries and leaves saving to the caller. The order
// of the calls is the order in the table.
bool MakeEditorStrings(StringTableWriter& writer) {
    bool ok = writer.Comment("The scenario editor: the master buttons (save, open, leave, new), the modes with the");
    ok = ok && writer.Comment("preview last, the bake item and the campaign notice (title, text, the force tree's");
    ok = ok && writer.Comment("campaign mark, the mode item).");
    ok = ok && TextEntry(writer, "editormasterbuttons", {"Save", "Open", "Leave", "New"});
    ok = ok && TextEntry(writer, "editormodes", {"Mission", "Map", "Units", "Computer plans", "Preview"});
    ok = ok && TextEntry(writer, "editor bake", {"Bake lighting"});
    // The long text is two literals that join into one line, so the entry has four lines. The last
    // two read the same but fill different places, the mark and the mode item.
    ok = ok && TextEntry(writer, "campaign",
                         {"Campaigns", "A campaign carries the forces of one battle into the next. Campaigns cannot be "
                                       "made in this editor yet.",
                          "Campaign", "Campaign"});
    ok = ok && writer.Comment("The selector options of the mission, map, units and computer-plan panels, in that");
    ok = ok && writer.Comment("order (10, 14, 7 and 12 lines).");
    // One flat list for four panels: counted from 0, the mission options start at 0, the map's at
    // 10, the units' at 24 and the computer plans' at 31, 43 lines in all. A line added to one
    // panel moves the start of every later one.
    ok = ok && TextEntry(writer, "editorselectors",
                         {"Scenario", "Conditions", "Blue briefing", "Blue parameters", "Blue terrain objectives",
                          "Blue unit objectives", "Red briefing", "Red parameters", "Red terrain objectives",
                          "Red unit objectives",
                          "Ground", "More ground", "Ground overlay", "Trees", "Roads", "Walls", "Buildings", "Objects",
                          "More objects", "Craters", "Elevation", "Names", "Zones", "Bridges",
                          "Blue forces", "Blue reinforcements", "Blue preview", "Red forces", "Red reinforcements",
                          "Red preview", "Campaign",
                          "Blue plan 1", "Blue plan 2", "Blue plan 3", "Blue plan 4", "Blue plan 5", "Blue support",
                          "Red plan 1", "Red plan 2", "Red plan 3", "Red plan 4", "Red plan 5", "Red support"});
    ok = ok && writer.Comment("The labels of the units' attribute lists, then the item of a rolled value.");
    ok = ok && TextEntry(writer, "editor unit popups",
                         {"Experience", "Motivation", "Leadership", "Equipment", "Fitness", "Supply", "Headcount",
                          "Condition", "Random"});
    ok = ok && TextEntry(writer, "unit rename", {"Rename the unit", "New name:"});
    return ok && MakeMissionPanelStrings(writer);
}

}  // namespace datamaker
