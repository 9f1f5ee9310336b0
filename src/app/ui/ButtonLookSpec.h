#pragma once
// The description of an image button's look, filled by the caller and
// handed to every image- and label-button constructor.
//
// Font indexes are indexes into the application's fonts (InterfaceFont);
// kNoFont means none, except for the normal font, where it means font 1.
// A colour pointer (red, green, blue) is only read during construction;
// null takes the normal colour (for the normal colour: the font's default,
// grey 0.5).
#include <cstdint>
#include <string>

struct ButtonLookSpec {
    static constexpr int kNoFont = 15;

    // The image set: the name itself, + " down", + " rollover", + " dim",
    // and + " 1", " 2" ... for animation frames.
    std::string imageSet;
    std::uint8_t hasRollover = 0;
    std::uint8_t hasDim = 0;
    std::uint8_t animated = 0;

    std::string label;  // may be empty
    const float* normalColour = nullptr;
    int normalFont = kNoFont;
    const float* rolloverColour = nullptr;
    int rolloverFont = kNoFont;
    const float* pressedColour = nullptr;
    int pressedFont = kNoFont;
    const float* dimColour = nullptr;
    int dimFont = kNoFont;

    // A texture drawn over the button (empty for none), its quad size and
    // the offset of its bottom left from the button's.
    std::string overlayImage;
    std::int32_t overlayWidth = 0;
    std::int32_t overlayHeight = 0;
    std::int32_t overlayX = 0;
    std::int32_t overlayY = 0;
};
