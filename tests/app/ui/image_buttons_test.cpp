// Image buttons: what a look draws over enabled flag x look state x the
// optional images and fonts, the label split of labelled buttons, the frame
// animation, and the buttons' mouse path with the camera drags they end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/ButtonLook.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/LabelButtonLook.h"
#include "gfx/BitmapFont.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "hud/CameraController.h"
#include "platform/FilePath.h"
#include "platform/MemoryStream.h"
#include "support/TempBaseFolder.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"

namespace {

constexpr float kNormalColour[3] = {0.1f, 0.2f, 0.3f};
constexpr float kRolloverColour[3] = {0.4f, 0.5f, 0.6f};
constexpr float kPressedColour[3] = {0.7f, 0.8f, 0.9f};
constexpr float kDimColour[3] = {0.2f, 0.2f, 0.2f};

// Fonts of the table: normal, rollover, pressed, dim.
constexpr int kFontN = 4;
constexpr int kFontR = 6;
constexpr int kFontP = 8;
constexpr int kFontD = 9;

class ImageButtonsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (int i = 0; i < kInterfaceFontCount; ++i) {
            fonts_.push_back(MakeTestFont(6, 14));
            table_[i] = fonts_.back().get();
        }
        UseInterfaceFonts(table_);
        env->SetFilesBaseFolder(FilePath(folder_.ProgramPath(), true));
        screen = new Widget(nullptr, 0, 0, 1024, 768, false, true, false);
    }
    void TearDown() override {
        delete screen;
        ResetInterfaceFonts();
        gCameraController = nullptr;
        WidgetTest::TearDown();
    }

    // A solid BMP of the size as data/<name>.bmp; the index is rebuilt.
    void WriteImage(const std::string& name, int width, int height) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0xFF204060u);
        MemoryStream bmp;
        ASSERT_TRUE(WriteBmp24(bmp, width, height, pixels.data()));
        folder_.WriteFile("data/" + name + ".bmp",
                          std::string(reinterpret_cast<const char*>(bmp.Data()), bmp.StoredBytes()));
        env->Resources().BuildIndex();
    }

    BitmapFont* Font(int index) { return table_[index]; }

    TempBaseFolder folder_;
    std::vector<std::unique_ptr<BitmapFont>> fonts_;
    BitmapFont* table_[kInterfaceFontCount] = {};
    Widget* screen = nullptr;
};

// ---- the choice of image, colour, font and offset ----

enum ImageKind { kCurrent, kRolloverImage, kPressedImage, kDimImage };
enum ColourKind { kCN, kCR, kCP, kCD };

struct ChoiceCase {
    const char* spec;  // "full": rollover and dim images, all colours and fonts; "bare": none of them;
                       // "pressedFont": no optional images or colours, only a pressed font
    bool enabled;
    int state;
    ImageKind image;
    ColourKind colour;
    int font;
    int dx, dy;
};

ButtonLookSpec SpecNamed(const std::string& kind) {
    ButtonLookSpec spec;
    spec.imageSet = "plain button";
    spec.label = "GO";
    spec.normalColour = kNormalColour;
    spec.normalFont = kFontN;
    if (kind == "full") {
        spec.hasRollover = 1;
        spec.hasDim = 1;
        spec.rolloverColour = kRolloverColour;
        spec.rolloverFont = kFontR;
        spec.pressedColour = kPressedColour;
        spec.pressedFont = kFontP;
        spec.dimColour = kDimColour;
        spec.dimFont = kFontD;
    } else if (kind == "pressedFont") {
        spec.pressedFont = kFontP;
    }
    return spec;
}

TEST_F(ImageButtonsTest, LookChoiceOverEnabledStateAndOptionalImages) {
    const ChoiceCase cases[] = {
        {"full", true, 0, kCurrent, kCN, kFontN, 0, 0},
        {"full", true, 1, kRolloverImage, kCR, kFontR, 0, 0},
        {"full", true, 2, kPressedImage, kCP, kFontP, 1, -1},
        {"full", true, 3, kPressedImage, kCP, kFontP, 1, -1},
        {"full", false, 0, kDimImage, kCD, kFontD, 0, 0},
        {"full", false, 1, kDimImage, kCD, kFontD, 0, 0},
        {"full", false, 2, kDimImage, kCD, kFontD, 0, 0},
        {"full", false, 3, kDimImage, kCD, kFontD, 1, -1},
        // Without rollover the normal image shows while hovered; without dim
        // a disabled button shows its normal image, or pressed in state 3.
        // Colours and fonts not given are the normal ones.
        {"bare", true, 0, kCurrent, kCN, kFontN, 0, 0},
        {"bare", true, 1, kCurrent, kCN, kFontN, 0, 0},
        {"bare", true, 2, kPressedImage, kCN, kFontN, 1, -1},
        {"bare", true, 3, kPressedImage, kCN, kFontN, 1, -1},
        {"bare", false, 0, kCurrent, kCN, kFontN, 0, 0},
        {"bare", false, 1, kCurrent, kCN, kFontN, 0, 0},
        {"bare", false, 2, kCurrent, kCN, kFontN, 0, 0},
        {"bare", false, 3, kPressedImage, kCN, kFontN, 1, -1},
        // A disabled selected button takes the pressed font when there is no
        // dim font; other disabled states keep the normal font.
        {"pressedFont", false, 3, kPressedImage, kCN, kFontP, 1, -1},
        {"pressedFont", false, 0, kCurrent, kCN, kFontN, 0, 0},
        {"pressedFont", true, 1, kCurrent, kCN, kFontN, 0, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spec << " enabled " << c.enabled << " state " << c.state);
        ButtonLook look(SpecNamed(c.spec));
        const LookChoice choice = look.Choose(c.enabled, c.state);
        const Image* images[4] = {look.CurrentImage(), look.RolloverImage(), look.PressedImage(), look.DimImage()};
        ASSERT_NE(images[c.image], nullptr);
        EXPECT_EQ(choice.image, images[c.image]);
        const float* colours[4] = {kNormalColour, kRolloverColour, kPressedColour, kDimColour};
        ASSERT_NE(choice.colour, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(choice.colour[i], colours[c.colour][i]);
        EXPECT_EQ(choice.font, Font(c.font));
        EXPECT_EQ(choice.dx, c.dx);
        EXPECT_EQ(choice.dy, c.dy);
    }
}

TEST_F(ImageButtonsTest, OptionalImagesAreLoadedOnlyWhenTheSpecAsksAndFont15MeansFont1ForNormalOnly) {
    ButtonLookSpec spec;
    spec.imageSet = "plain button";
    ButtonLook bare(spec);
    EXPECT_EQ(bare.RolloverImage(), nullptr);
    EXPECT_EQ(bare.DimImage(), nullptr);
    EXPECT_NE(bare.PressedImage(), nullptr);
    EXPECT_TRUE(bare.Frames().empty());
    EXPECT_EQ(bare.SlotFont(ButtonLook::kNormalSlot), Font(1));
    EXPECT_EQ(bare.SlotFont(ButtonLook::kRolloverSlot), nullptr);
    EXPECT_EQ(bare.Choose(true, 1).font, Font(1));
    // Without a normal colour the font's default grey is used everywhere.
    for (int slot = 0; slot < 4; ++slot) EXPECT_FLOAT_EQ(bare.SlotColour(slot)[0], 0.5f);
    // An index outside the fonts is no font.
    spec.rolloverFont = 14;
    spec.normalFont = -3;
    ButtonLook odd(spec);
    EXPECT_EQ(odd.SlotFont(ButtonLook::kRolloverSlot), nullptr);
    EXPECT_EQ(odd.SlotFont(ButtonLook::kNormalSlot), nullptr);
}

TEST_F(ImageButtonsTest, TheSetsImagesComeFromTheResourcesAndSizeTheButton) {
    WriteImage("big button", 120, 40);
    WriteImage("big button down", 120, 41);
    WriteImage("big button rollover", 120, 42);
    WriteImage("big button dim", 120, 43);
    ButtonLookSpec spec;
    spec.imageSet = "big button";
    spec.hasRollover = 1;
    spec.hasDim = 1;
    ImageButton button(screen, 10, 20, 77, spec);
    EXPECT_EQ(button.Width(), 120);
    EXPECT_EQ(button.Height(), 40);
    EXPECT_EQ(button.X(), 10);
    EXPECT_EQ(button.PressedImage()->Height(), 41);
    EXPECT_EQ(button.RolloverImage()->Height(), 42);
    EXPECT_EQ(button.DimImage()->Height(), 43);
    EXPECT_FALSE(button.FiresOnPress());
}

// ---- label splitting ----

TEST_F(ImageButtonsTest, LabelsWiderThanTheImageLessTenAreSplitNearTheMiddle) {
    WriteImage("label button", 100, 40);  // labels up to 90 pixels (15 glyphs of 6) stay whole
    struct Case {
        std::string label, secondLine, rest;
    };
    const Case cases[] = {
        {"ABCDEFG HIJKLMN", "", "ABCDEFG HIJKLMN"},        // exactly 10 narrower: whole
        {"ABCDEFGHIJKLMNOP", "", "ABCDEFGHIJKLMNOP"},      // no blank: never split
        {"ABCDEFG HIJKLMNO", "ABCDEFG", "HIJKLMNO"},       // the blank left of the middle
        {"ABCDEFGH IJKLMNO", "ABCDEFGH", "IJKLMNO"},       // the middle itself
        {"AB CDEFGHIJKLMNOPQ", "AB", "CDEFGHIJKLMNOPQ"},   // far left
        {"ABCDEFGHIJKLMNOPQ ", "", "ABCDEFGHIJKLMNOPQ "},  // only as the last character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ButtonLookSpec spec;
        spec.imageSet = "label button";
        spec.label = c.label;
        LabelButtonLook look('x', false, spec);
        EXPECT_EQ(look.SecondLine(), c.secondLine);
        EXPECT_EQ(look.Label(), c.rest);
    }
}

TEST(LabelSplitIndex, RightIsTestedBeforeLeftAndTheLastCharacterEndsTheSearch) {
    EXPECT_EQ(LabelButtonLook::SplitIndex("AAAA  BBBB"), 5);  // 5 (right) before 4 (left)
    EXPECT_EQ(LabelButtonLook::SplitIndex("AAAB "), -1);      // the last character is not tested
    EXPECT_EQ(LabelButtonLook::SplitIndex("A B"), 1);
    EXPECT_EQ(LabelButtonLook::SplitIndex(""), -1);
    EXPECT_EQ(LabelButtonLook::SplitIndex("AB CD"), 2);
}

// ---- frame animation ----

TEST_F(ImageButtonsTest, AnimationCyclesThroughTheFramesThatExist) {
    WriteImage("beacon", 30, 20);
    WriteImage("beacon 1", 31, 20);
    WriteImage("beacon 2", 32, 20);
    WriteImage("beacon 4", 34, 20);  // after the missing 3: never loaded
    ButtonLookSpec spec;
    spec.imageSet = "beacon";
    spec.animated = 1;
    ImageButton button(screen, 0, 0, 60, spec);
    ASSERT_EQ(button.Frames().size(), 3u);
    EXPECT_FALSE(button.Animating());

    button.Animate(100);
    EXPECT_TRUE(button.Animating());
    button.Animate(50);  // already running: nothing changes
    std::vector<int> widths;
    for (int step = 0; step < 7; ++step) {
        Frame(50);  // the frame clock moves on 50 ms
        button.ButtonLook::Draw(true, 0);
        widths.push_back(button.CurrentImage()->Width());
    }
    // One frame every 100 ms: normal, 1, 2, normal ...
    EXPECT_EQ(widths, (std::vector<int>{30, 31, 31, 32, 32, 30, 30}));

    button.Animate(0);
    EXPECT_FALSE(button.Animating());
    EXPECT_EQ(button.CurrentImage(), button.NormalImage());
    EXPECT_EQ(button.Choose(true, 0).image, button.NormalImage());
}

TEST_F(ImageButtonsTest, ALookWithoutFramesDoesNotAnimate) {
    ButtonLookSpec spec;
    spec.imageSet = "still";
    ButtonLook look(spec);
    look.Animate(100);
    EXPECT_FALSE(look.Animating());
    EXPECT_EQ(look.CurrentImage(), look.NormalImage());
}

// ---- the buttons' mouse path ----

TEST_F(ImageButtonsTest, PressesEndTheCameraDragsAndTheButtonsFireAsTheirKindSays) {
    WriteImage("push", 50, 20);
    gCameraController = &CameraController::Instance();
    auto drag = [] {
        CameraController& c = *gCameraController;
        c.leftPressed = c.rightPressed = c.leftDragging = c.rightDragging = true;
    };
    auto dragsCleared = [] {
        const CameraController& c = *gCameraController;
        return !c.leftPressed && !c.rightPressed && !c.leftDragging && !c.rightDragging;
    };
    ButtonLookSpec spec;
    spec.imageSet = "push";
    ImageButton push(screen, 0, 0, 71, spec);
    ImageToggleButton toggle(screen, 100, 0, 72, spec);
    LabelButton label('L', screen, 200, 0, 73, true, spec);
    RadioGroup group(true);
    ImageRadioButton radioA(&group, true, screen, 300, 0, 74, spec);
    LabelRadioButton radioB('R', &group, true, screen, 400, 0, 75, false, spec);

    drag();
    env->DispatchMouse(0, 10, 10);  // a move leaves the drags
    EXPECT_FALSE(dragsCleared());
    EXPECT_EQ(push.Look(), Button::kRollover);
    env->DispatchMouse(2, 10, 10);
    EXPECT_TRUE(dragsCleared());
    EXPECT_EQ(push.Look(), Button::kPressed);
    EXPECT_TRUE(controller->commands.empty());  // fires on release
    env->DispatchMouse(4, 10, 10);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{71});

    drag();
    env->DispatchMouse(5, 110, 10);  // a right press ends the drags too
    EXPECT_TRUE(dragsCleared());
    env->DispatchMouse(2, 110, 10);  // a toggle fires on the press
    EXPECT_EQ(controller->commands.back(), 72);
    EXPECT_EQ(toggle.Look(), Button::kSelected);
    env->DispatchMouse(4, 110, 10);

    env->DispatchMouse(2, 210, 10);
    env->DispatchMouse(4, 210, 10);
    EXPECT_EQ(controller->commands.back(), 73);

    EXPECT_EQ(group.Selected(), &radioA);
    env->DispatchMouse(2, 410, 10);
    EXPECT_EQ(controller->commands.back(), 75);
    EXPECT_EQ(group.Selected(), &radioB);
    env->DispatchMouse(4, 410, 10);
    const std::size_t sent = controller->commands.size();
    env->DispatchMouse(2, 410, 10);  // already selected: nothing sent
    env->DispatchMouse(4, 410, 10);
    EXPECT_EQ(controller->commands.size(), sent);
}

// A panel that deletes itself (and so its buttons) when a command reaches it.
class SelfDeletingPanel : public Widget {
public:
    SelfDeletingPanel(Widget* parent, int* deleted) : Widget(parent, 0, 0, 200, 200, false, true, false), deleted_(deleted) {}
    bool HandleCommand(int) override {
        int* deleted = deleted_;
        delete this;
        ++*deleted;
        return true;
    }

private:
    int* deleted_;
};

TEST_F(ImageButtonsTest, AButtonDeletedByItsOwnCommandEndsItsMouseEventSafely) {
    ButtonLookSpec spec;
    spec.imageSet = "push";
    int deleted = 0;
    auto* panel = new SelfDeletingPanel(screen, &deleted);
    new ImageToggleButton(panel, 0, 0, 81, spec);  // owned by the panel
    gCameraController = &CameraController::Instance();
    gCameraController->leftDragging = true;
    env->DispatchMouse(2, 1, 1);  // fires on the press; the panel goes with the button
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(gCameraController->leftDragging);  // the deleted button's hook did not run
}

}  // namespace
