// A small widget tree drawn on a real GL context: a filled screen, a label
// and a filled button, checked pixel by pixel; and the window position of a
// lens-flare source.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/Button.h"
#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/FakeClock.h"
#include "support/GlTestContext.h"
#include "support/TestFont.h"

namespace {

constexpr std::uint32_t kBlue = Rgba(0, 0, 255);
constexpr std::uint32_t kGreen = Rgba(0, 255, 0);
constexpr std::uint32_t kRed = Rgba(255, 0, 0);
constexpr std::uint32_t kWhite = Rgba(255, 255, 255);

// A solid picture of one colour.
std::unique_ptr<Image> SolidImage(int width, int height, std::uint32_t colour) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), colour);
    MemoryStream bmp;
    WriteBmp24(bmp, width, height, pixels.data());
    return Image::FromBytes(bmp.Data(), bmp.StoredBytes(), Image::kNoRectangleTexture);
}

class WidgetDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        fake.desktop = {64, 64, 32, 60};
        env = std::make_unique<Environment>(nullptr);
        font = MakeTestFont(6, 14);
        screen = new Widget(nullptr, 0, 0, -1, -1, false, true, false);
        screen->SetColourRgb(0.0f, 0.0f, 1.0f);
        screen->SetFilled(true);
    }
    void TearDown() override {
        env.reset();
        font.reset();
        GlTest::TearDown();
    }

    OsFakeBackend fake;
    FakeClock clock;
    std::unique_ptr<Environment> env;
    std::unique_ptr<BitmapFont> font;
    Widget* screen = nullptr;  // owned by the root
};

TEST_F(WidgetDrawingTest, ALabelAndAButtonOverAFilledScreen) {
    const float red[3] = {1.0f, 0.0f, 0.0f};
    // Text "AB" from x 4: 'A' covers x 4..9, 'B' 10..15; glyph ink rows 2..11
    // of the cell, the cell at y 2 of the label (16 high at y 40).
    Label label(screen, 4, 40, 56, 16, "AB", -1, font.get(), red, 0, false);
    Button button(screen, 8, 8, 24, 16, 50, false, false);
    button.SetColourRgb(0.0f, 1.0f, 0.0f);
    button.SetFilled(true);
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();

    EXPECT_EQ(gl_.Pixel(2, 2), kBlue);
    EXPECT_EQ(gl_.Pixel(60, 60), kBlue);
    EXPECT_EQ(gl_.Pixel(8, 8), kGreen);    // the button's corners
    EXPECT_EQ(gl_.Pixel(31, 23), kGreen);
    EXPECT_EQ(gl_.Pixel(32, 16), kBlue);   // just right of it
    EXPECT_EQ(gl_.Pixel(20, 24), kBlue);   // just above it
    EXPECT_EQ(gl_.Pixel(4, 44), kRed);     // 'A'
    EXPECT_EQ(gl_.Pixel(15, 53), kRed);    // 'B'
    EXPECT_EQ(gl_.Pixel(16, 48), kBlue);   // after the text
    EXPECT_EQ(gl_.Pixel(6, 43), kBlue);    // below the ink
    // Drawing leaves depth writes on and no viewport clipping behind.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WidgetDrawingTest, AFocusedTextFieldShowsItsCaretAtTheRightEdgeOnOverflow) {
    const float black[3] = {0.0f, 0.0f, 0.0f};
    // Inner area 40 x 16 from (12, 12); 7 letters of 6 and a caret of 6 do
    // not fit in 40.
    TextField field(screen, 10, 10, 44, 20, "abcdefg", 0, font.get(), black, nullptr);
    ASSERT_EQ(env->FocusedTextField(), &field);
    clock.Advance(600);
    env->PumpFrame();
    env->TickWidgets();  // the caret phase turns on
    ASSERT_TRUE(field.CaretShown());
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    EXPECT_EQ(gl_.Pixel(10, 10), kWhite);  // the field's border inside its rectangle
    EXPECT_EQ(gl_.Pixel(9, 9), kBlue);
    // The caret: 6 x 2 at the inner right edge, x 46..51, y 12..13.
    EXPECT_EQ(gl_.Pixel(47, 12), Rgba(0, 0, 0));
    EXPECT_EQ(gl_.Pixel(47, 14), kWhite);
    // The text is right aligned before the caret and clipped at the left.
    EXPECT_EQ(gl_.Pixel(45, 16), Rgba(0, 0, 0));
    EXPECT_EQ(gl_.Pixel(12, 16), Rgba(0, 0, 0));
    EXPECT_EQ(gl_.Pixel(11, 16), kWhite);
    // Text wider than the inner area is clipped to it: the right border
    // stays white.
    field.SetText("abcdefgh");
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    EXPECT_EQ(gl_.Pixel(51, 16), Rgba(0, 0, 0));
    EXPECT_EQ(gl_.Pixel(52, 16), kWhite);
    EXPECT_EQ(gl_.Pixel(54, 16), kBlue);
    GLboolean scissor = GL_TRUE;
    glGetBooleanv(GL_SCISSOR_TEST, &scissor);
    EXPECT_FALSE(scissor);
}

TEST_F(WidgetDrawingTest, ARightAlignedLabelWiderThanItselfStartsAtItsLeftEdge) {
    const float red[3] = {1.0f, 0.0f, 0.0f};
    Label label(screen, 20, 20, 10, 14, "ABC", 1, font.get(), red, 0, false);
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    EXPECT_EQ(gl_.Pixel(20, 26), kRed);
    EXPECT_EQ(gl_.Pixel(37, 26), kRed);  // its end runs on past the label
    EXPECT_EQ(gl_.Pixel(38, 26), kBlue);
    EXPECT_EQ(gl_.Pixel(19, 26), kBlue);
}

TEST_F(WidgetDrawingTest, ImagesAreDrawnAtTheCornerOrCentred) {
    Widget corner(screen, 4, 4, 20, 20, false, true, false);
    corner.SetOwnedImage(SolidImage(8, 8, kRed), true);
    Widget centred(screen, 30, 4, 20, 20, false, true, false);
    centred.SetOwnedImage(SolidImage(8, 8, kGreen), false);
    // A picture larger than its widget shows its lower-left part.
    Widget small(screen, 4, 40, 6, 6, false, true, false);
    small.SetOwnedImage(SolidImage(10, 10, kWhite), false);
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    EXPECT_EQ(gl_.Pixel(4, 4), kRed);
    EXPECT_EQ(gl_.Pixel(11, 11), kRed);
    EXPECT_EQ(gl_.Pixel(12, 12), kBlue);
    EXPECT_EQ(gl_.Pixel(35, 9), kBlue);    // (20 - 8) / 2 = 6 in
    EXPECT_EQ(gl_.Pixel(36, 10), kGreen);
    EXPECT_EQ(gl_.Pixel(43, 17), kGreen);
    EXPECT_EQ(gl_.Pixel(44, 18), kBlue);
    EXPECT_EQ(gl_.Pixel(4, 40), kWhite);
    EXPECT_EQ(gl_.Pixel(9, 45), kWhite);
    EXPECT_EQ(gl_.Pixel(10, 46), kBlue);
}

TEST_F(WidgetDrawingTest, AThreeDimensionalWidgetFillsItsBackgroundIn2D) {
    Widget view(screen, 10, 10, 20, 20, false, false, false);
    view.SetColourRgb(1.0f, 0.0f, 0.0f);
    view.SetFilled(true);
    ASSERT_TRUE(env->DrawFrame(0, 0));
    glFinish();
    EXPECT_EQ(gl_.Pixel(10, 10), kRed);
    EXPECT_EQ(gl_.Pixel(29, 29), kRed);
    EXPECT_EQ(gl_.Pixel(30, 30), kBlue);
}

TEST_F(WidgetDrawingTest, ALensFlareSourceIsKeptAtItsWindowPosition) {
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    env->AddLensFlareSource(0.5f, -0.5f, 0.0f);
    EXPECT_EQ(env->LensFlarePoints(), (std::vector<std::int32_t>{48, 16}));
}

}  // namespace
