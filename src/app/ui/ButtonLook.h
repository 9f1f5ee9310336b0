#pragma once
// The image-set look of an image button: the normal, pressed, rollover and
// dim pictures of a set, a text label with a colour and a font for each
// state, a frame animation and an overlay picture. The look draws in the
// button's 2D set-up (its bottom left at the origin); the button classes
// (ImageButtons.h) combine it with the push, toggle and radio buttons.
//
// The images belong to the look and go with it; the overlay gives its
// texture back to the resource manager first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/ButtonLookSpec.h"

class BitmapFont;
class Image;
struct TexturedQuad;

// What a look draws for one enabled flag and look state.
struct LookChoice {
    const Image* image = nullptr;
    const float* colour = nullptr;  // red, green, blue
    BitmapFont* font = nullptr;     // null: no font loaded
    int dx = 0;                     // offset of the label and the overlay
    int dy = 0;
};

class ButtonLook {
public:
    // The look states of Button.
    static constexpr int kNormal = 0;
    static constexpr int kRollover = 1;
    static constexpr int kPressed = 2;
    static constexpr int kSelected = 3;
    // Colour slots.
    static constexpr int kNormalSlot = 0;
    static constexpr int kRolloverSlot = 1;
    static constexpr int kPressedSlot = 2;
    static constexpr int kDimSlot = 3;

    // Loads the images of the set from the Environment's resources (missing
    // ones give the 2 x 2 placeholder) and resolves the colours and fonts.
    explicit ButtonLook(const ButtonLookSpec& spec);
    ButtonLook(const ButtonLook&) = delete;
    ButtonLook& operator=(const ButtonLook&) = delete;

    // Draws the look for the button's enabled flag and look state (advancing
    // a running animation first).
    virtual void Draw(bool enabled, int lookState);
    // For left presses, left double-clicks and right presses the camera
    // controller's drags end.
    virtual void MouseHook(int code, int x, int y);
    virtual ~ButtonLook();

    // The image, colour, font and offset for an enabled flag and look state.
    LookChoice Choose(bool enabled, int lookState) const;

    // Period above 0: starts the frame animation from the normal image;
    // 0 or less: stops it and shows the normal image. Nothing without
    // frames or when the animation is already in the asked state.
    void Animate(std::int32_t periodMs);
    bool Animating() const { return frameIndex_ >= 0; }
    int FrameIndex() const { return frameIndex_; }
    // The normal image followed by the numbered frames; empty without the
    // animated flag.
    const std::vector<Image*>& Frames() const { return frames_; }

    // The overlay picture's turn in radians, counter-clockwise (nothing
    // without an overlay; 0 for none).
    void SetOverlayRotation(float radians);
    float OverlayRotation() const;

    const std::string& Label() const { return label_; }
    const Image* NormalImage() const { return normalImage_.get(); }
    const Image* CurrentImage() const { return currentImage_; }
    const Image* PressedImage() const { return pressedImage_.get(); }
    const Image* RolloverImage() const { return rolloverImage_.get(); }
    const Image* DimImage() const { return dimImage_.get(); }
    const float* SlotColour(int slot) const { return colours_[slot]; }
    BitmapFont* SlotFont(int slot) const { return fonts_[slot]; }
    // Width and height of the normal image: the button's size.
    int ImageWidth() const;
    int ImageHeight() const;

protected:
    // Draws the chosen image, then the label and the overlay, with the
    // label raised by labelDy. The choice made is answered.
    LookChoice DrawLook(bool enabled, int lookState, int labelDy);
    void SetLabel(const std::string& label) { label_ = label; }

private:
    void StepAnimation();

    std::string label_;
    float colours_[4][3] = {};
    BitmapFont* fonts_[4] = {};
    Image* currentImage_ = nullptr;
    std::unique_ptr<Image> normalImage_;
    std::unique_ptr<Image> rolloverImage_;
    std::unique_ptr<Image> pressedImage_;
    std::unique_ptr<Image> dimImage_;
    std::unique_ptr<TexturedQuad> overlay_;
    std::int32_t overlayX_ = 0;
    std::int32_t overlayY_ = 0;
    std::vector<Image*> frames_;
    std::vector<std::unique_ptr<Image>> frameImages_;  // frames 1, 2 ...
    int frameIndex_ = -1;
    std::uint32_t frameTime_ = 0;
    std::int32_t framePeriod_ = 0;
};
