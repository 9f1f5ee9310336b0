// A popup menu drawn over an image button on a real GL context: the
// button's pressed picture, the menu's nine-slice frame and fill over it,
// the item's background and text, and the highlight bar under the pointer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/PopupFrame.h"
#include "app/ui/PopupItem.h"
#include "app/ui/PopupMenu.h"
#include "gfx/BitmapFont.h"
#include "gfx/BmpWriter.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "support/FakeClock.h"
#include "support/GlTestContext.h"
#include "support/TempBaseFolder.h"
#include "support/TestFont.h"

namespace {

constexpr std::uint32_t kBlue = Rgba(0, 0, 255);
constexpr std::uint32_t kGreen = Rgba(0, 255, 0);
constexpr std::uint32_t kRed = Rgba(255, 0, 0);
constexpr std::uint32_t kWhite = Rgba(255, 255, 255);
constexpr std::uint32_t kYellow = Rgba(255, 255, 0);
constexpr std::uint32_t kCyan = Rgba(0, 255, 255);
constexpr std::uint32_t kFill = Rgba(17, 17, 17);

class PopupDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        fake.desktop = {64, 64, 32, 60};
        env = std::make_unique<Environment>(nullptr);
        env->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
        font = MakeTestFont(6, 14);
        for (BitmapFont*& f : table) f = font.get();
        UseInterfaceFonts(table);
        screen = new Widget(nullptr, 0, 0, -1, -1, false, true, false);
        screen->SetColourRgb(0.0f, 0.0f, 1.0f);
        screen->SetFilled(true);
    }
    void TearDown() override {
        env.reset();
        font.reset();
        ResetInterfaceFonts();
        ResetFileServices();
        GlTest::TearDown();
    }
    void WriteImage(const std::string& name, int width, int height, std::uint32_t colour) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), colour);
        MemoryStream bmp;
        ASSERT_TRUE(WriteBmp24(bmp, width, height, pixels.data()));
        folder.WriteFile("data/" + name + ".bmp",
                         std::string(reinterpret_cast<const char*>(bmp.Data()), bmp.StoredBytes()));
    }

    TempBaseFolder folder;
    OsFakeBackend fake;
    FakeClock clock;
    std::unique_ptr<Environment> env;
    std::unique_ptr<BitmapFont> font;
    BitmapFont* table[kInterfaceFontCount] = {};
    Widget* screen = nullptr;  // owned by the root
};

TEST_F(PopupDrawingTest, APopupMenuOverAnImageButton) {
    WriteImage("gl button", 24, 16, kGreen);
    WriteImage("gl button down", 24, 16, kRed);
    // The frame: white corners, yellow edges; the highlight bar cyan.
    for (const char* corner : {"popup ur", "popup ul", "popup ll", "popup lr"}) WriteImage(corner, 9, 9, kWhite);
    WriteImage("popup right", 9, 4, kYellow);
    WriteImage("popup left", 9, 4, kYellow);
    WriteImage("popup top", 4, 9, kYellow);
    WriteImage("popup bottom", 4, 9, kYellow);
    for (const char* part : {"popup highlight left", "popup highlight", "popup highlight right"}) {
        WriteImage(part, 5, 16, kCyan);
    }
    env->Resources().BuildIndex();

    ButtonLookSpec spec;
    spec.imageSet = "gl button";
    ImageButton button(screen, 4, 4, 90, spec);
    button.SetLook(Button::kPressed);
    // 36 x 26 at (10, 10): corners 9 x 9, the item at (13, 13), 30 x 20.
    auto* menu = new PopupMenu(1, nullptr, 10, 10, 30);
    auto* item = new PopupItem(menu, "AB", 95, true);
    ASSERT_EQ(item->X(), 13);
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();

    EXPECT_EQ(gl_.Pixel(5, 5), kRed);      // the button, pressed, outside the menu
    EXPECT_EQ(gl_.Pixel(8, 18), kRed);
    EXPECT_EQ(gl_.Pixel(28, 5), kBlue);    // right of the button
    EXPECT_EQ(gl_.Pixel(11, 11), kWhite);  // lower-left corner, over the button
    EXPECT_EQ(gl_.Pixel(22, 12), kYellow); // bottom edge, over the button
    EXPECT_EQ(gl_.Pixel(44, 34), kWhite);  // upper-right corner
    EXPECT_EQ(gl_.Pixel(11, 34), kWhite);  // upper-left corner
    EXPECT_EQ(gl_.Pixel(44, 11), kWhite);  // lower-right corner
    EXPECT_EQ(gl_.Pixel(40, 22), kYellow); // right edge
    EXPECT_EQ(gl_.Pixel(30, 33), kYellow); // top edge
    EXPECT_EQ(gl_.Pixel(46, 20), kBlue);   // right of the menu
    EXPECT_EQ(gl_.Pixel(36, 28), kYellow); // the top edge's last, cut tile
    // The item: its background from (16, 16), text width 12 + 7 wide and a
    // cell high; "AB" from x 23 with ink in rows 2..11 of the cell.
    EXPECT_EQ(gl_.Pixel(17, 17), kFill);
    EXPECT_EQ(gl_.Pixel(34, 29), kFill);
    const std::uint32_t ink = gl_.Pixel(24, 20);
    EXPECT_NE(ink, kFill);
    EXPECT_EQ(ink & 0xFF, (ink >> 8) & 0xFF);  // grey: the fonts' default colour
    EXPECT_EQ(gl_.Pixel(20, 20), kFill);       // between background start and text

    // Hovered, the item shows its highlight bar over the frame's right edge.
    env->DispatchMouse(0, 20, 20);
    ASSERT_EQ(item->Look(), Button::kRollover);
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    EXPECT_EQ(gl_.Pixel(39, 23), kCyan);
    EXPECT_EQ(gl_.Pixel(16, 16), kCyan);
    EXPECT_EQ(gl_.Pixel(40, 14), kWhite);  // below the bar (item rows 2..17): the corner
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PopupDrawingTest, ALabelButtonCentresItsLabelLowerAndShiftsItWhenPressed) {
    WriteImage("gl label", 60, 30, kGreen);
    WriteImage("gl label down", 60, 30, kBlue);
    WriteImage("gl mark", 8, 8, kWhite);
    env->Resources().BuildIndex();
    const float red[3] = {1.0f, 0.0f, 0.0f};
    const float yellow[3] = {1.0f, 1.0f, 0.0f};
    ButtonLookSpec spec;
    spec.imageSet = "gl label";
    spec.label = "AB";
    spec.normalColour = red;
    spec.pressedColour = yellow;
    spec.overlayImage = "gl mark";
    spec.overlayWidth = 8;
    spec.overlayHeight = 8;
    spec.overlayX = 44;
    spec.overlayY = 16;
    LabelButton button('K', screen, 2, 20, 91, false, spec);
    ASSERT_TRUE(button.SecondLine().empty());
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    // "AB" (12 wide) centred on x 30, its cell at y (30 - 14 + 1) / 2 - 6 =
    // 2: ink x 24..35, rows 4..13 of the button, which is at (2, 20).
    EXPECT_EQ(gl_.Pixel(26, 24), kRed);
    EXPECT_EQ(gl_.Pixel(37, 33), kRed);
    EXPECT_EQ(gl_.Pixel(25, 23), kGreen);
    EXPECT_EQ(gl_.Pixel(38, 28), kGreen);
    // The hotkey at x 9, its cell at 30 - 2 - 14 = 14: ink rows 16..25.
    EXPECT_EQ(gl_.Pixel(12, 37), kRed);
    EXPECT_EQ(gl_.Pixel(16, 45), kRed);
    EXPECT_EQ(gl_.Pixel(10, 36), kGreen);
    // The overlay quad from (44, 16 - 6) of the button, 8 x 8.
    EXPECT_EQ(gl_.Pixel(49, 33), kWhite);
    EXPECT_EQ(gl_.Pixel(46, 29), kGreen);

    // Pressed: the pressed picture, colour, and everything one pixel right
    // and one down.
    button.SetLook(Button::kPressed);
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    EXPECT_EQ(gl_.Pixel(27, 23), kYellow);
    EXPECT_EQ(gl_.Pixel(38, 32), kYellow);
    EXPECT_EQ(gl_.Pixel(26, 33), kBlue);
    EXPECT_EQ(gl_.Pixel(13, 36), kYellow);  // the hotkey (font 3 now)
    EXPECT_EQ(gl_.Pixel(50, 32), kWhite);
    EXPECT_EQ(gl_.Pixel(47, 28), kBlue);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PopupDrawingTest, ASplitLabelDrawsItsFirstWordsAbove) {
    WriteImage("gl wide", 40, 40, kGreen);
    env->Resources().BuildIndex();
    const float red[3] = {1.0f, 0.0f, 0.0f};
    ButtonLookSpec spec;
    spec.imageSet = "gl wide";
    spec.label = "ABCD EF";  // 42 wide, more than 40 - 10
    spec.normalColour = red;
    LabelButton button(0, screen, 4, 4, 92, false, spec);
    ASSERT_EQ(button.SecondLine(), "ABCD");
    ASSERT_EQ(button.Label(), "EF");
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    // "EF" centred on 20 from x 14, cell at (40 - 14 + 1) / 2 - 6 = 7: ink
    // rows 9..18. "ABCD" centred on 20 + 8 = 28 from x 16, cell at 14 + 2 =
    // 16: ink rows 18..27 (drawn after, over the first line's top row).
    EXPECT_EQ(gl_.Pixel(4 + 14, 4 + 9), kRed);
    EXPECT_EQ(gl_.Pixel(4 + 25, 4 + 9), kRed);
    EXPECT_EQ(gl_.Pixel(4 + 26, 4 + 9), kGreen);
    EXPECT_EQ(gl_.Pixel(4 + 16, 4 + 27), kRed);
    EXPECT_EQ(gl_.Pixel(4 + 39, 4 + 27), kRed);
    EXPECT_EQ(gl_.Pixel(4 + 15, 4 + 27), kGreen);
    EXPECT_EQ(gl_.Pixel(4 + 16, 4 + 28), kGreen);
}

}  // namespace
