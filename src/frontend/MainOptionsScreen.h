#pragma once
// The main menu's options: one column of labelled drop-down lists for sound,
// display size, vertical sync, speed against quality, texture quality,
// antialiasing, process priority, language and, on ATI's drivers only, the
// picking option. OK (command 323) closes the screen, writes every choice
// into the preferences and the display request, applies them, and builds
// the main menu again; a language other than the one in use reloads the
// string tables and fonts.
//
// The choices start from the preferences, which come from
// "Preferences.pfc": a stored level that names no item of its list selects
// the list's default item (the preferences' own default) instead.
//
// Display sizes: automatic (0 x 0), 1024 x 768, 1152 x 864, 1280 x 960 and,
// when "display size.txt" asks for another size, that size as a fifth item
// (its automatic parts shown as the current screen's). The request is
// written back at exit and takes effect at the next start.
#include <cstdint>

#include "app/ui/Widget.h"

class DropDownList;

class MainOptionsScreen : public Widget {
public:
    static constexpr int kOpenCommand = 322;
    static constexpr int kOkCommand = 323;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kDisplaySizeRows = 5;
    static constexpr std::int32_t kAtiVendor = 2;

    // Centred in the parent; the rows come from BuildRows.
    explicit MainOptionsScreen(Widget* parent);

    // Adds the rows to parent (the screen).
    void BuildRows(Widget* parent);
    bool HandleCommand(int id) override;
    // Writes the choices back into the preferences and the display request
    // and applies them.
    void ApplySettings();

    DropDownList* Sound() const { return sound_; }
    DropDownList* DisplaySize() const { return displaySize_; }
    DropDownList* VerticalSync() const { return verticalSync_; }
    DropDownList* SpeedAgainstQuality() const { return speedQuality_; }
    DropDownList* TextureQuality() const { return textureQuality_; }
    DropDownList* Antialiasing() const { return antialiasing_; }
    DropDownList* Priority() const { return priority_; }
    DropDownList* Language() const { return language_; }
    // Null unless the graphics vendor is ATI.
    DropDownList* Picking() const { return picking_; }
    // The size a display-size item stands for.
    void DisplaySizeOf(int index, std::int32_t& width, std::int32_t& height) const;

private:
    void AddDisplaySizeRow(Widget* parent, int y);
    // A help text under a row; answers how far the pen drops after it.
    int AddHelpText(Widget* parent, int topY, int line);

    struct Size {
        std::int32_t width;
        std::int32_t height;
    };
    Size displaySizes_[kDisplaySizeRows] = {{0, 0}, {1024, 768}, {1152, 864}, {1280, 960}, {0, 0}};
    DropDownList* sound_ = nullptr;
    DropDownList* displaySize_ = nullptr;
    DropDownList* verticalSync_ = nullptr;
    DropDownList* speedQuality_ = nullptr;
    DropDownList* textureQuality_ = nullptr;
    DropDownList* antialiasing_ = nullptr;
    DropDownList* priority_ = nullptr;
    DropDownList* language_ = nullptr;
    DropDownList* picking_ = nullptr;
};
