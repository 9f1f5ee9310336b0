// Images drawn on a real (headless Mesa) context and read back: clipping at
// the viewport origin, parts, tiling, rectangle textures in both modes,
// fading, and the alpha-mode state around each draw.
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/GlTestContext.h"
#include "support/TempBaseFolder.h"

namespace {

// Column x of the test picture: red 10 x (x + 1), green 5 x (y + 1).
std::uint32_t Column(int x, int y, std::uint32_t alpha = 255) {
    return Rgba(static_cast<std::uint32_t>(10 * (x + 1)), static_cast<std::uint32_t>(5 * (y + 1)), 0, alpha);
}

std::unique_ptr<Image> Picture(std::int32_t w, std::int32_t h, int rectangleMode, std::uint32_t alpha = 255) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) pixels.push_back(Column(x, y, alpha));
    }
    MemoryStream stream;
    const bool written = alpha == 255 ? WriteBmp24(stream, w, h, pixels.data()) : WriteBmp32(stream, w, h, pixels.data());
    EXPECT_TRUE(written);
    return Image::FromBytes(stream.Data(), stream.StoredBytes(), rectangleMode);
}

class ImageDrawing : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetGlHelperState();
        SetUpPixelProjection();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glColor4f(1, 1, 1, 1);
        Clear();
    }
    void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static bool Enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }
};

TEST_F(ImageDrawing, PixelsLeftOfAndBelowTheOriginAreClipped) {
    for (const int mode : {Image::kNoRectangleTexture, Image::kRectangleTextureOnly}) {
        SCOPED_TRACE(mode);
        if (mode != 0 && !gHasTextureRectangle) continue;
        const auto image = Picture(20, 6, mode);
        Clear();
        image->Draw(-5, -2, 1.0f);
        // Column 5 of the picture lands at x = 0, row 2 at y = 0.
        EXPECT_EQ(gl_.Pixel(0, 0), Column(5, 2));
        EXPECT_EQ(gl_.Pixel(14, 3), Column(19, 5));
        EXPECT_EQ(gl_.Pixel(15, 0), Rgba(0, 0, 0));
        EXPECT_EQ(gl_.Pixel(0, 4), Rgba(0, 0, 0));

        Clear();
        image->Draw(-20, 0, 1.0f);  // wholly left of the viewport: nothing
        image->Draw(0, -6, 1.0f);
        EXPECT_EQ(gl_.Pixel(0, 0), Rgba(0, 0, 0));

        Clear();
        image->Draw(10, 20, 1.0f);
        EXPECT_EQ(gl_.Pixel(10, 20), Column(0, 0));
        EXPECT_EQ(gl_.Pixel(29, 25), Column(19, 5));
        EXPECT_EQ(gl_.Pixel(30, 20), Rgba(0, 0, 0));
    }
}

TEST_F(ImageDrawing, PartsDrawTheirSourceRectangle) {
    for (const int mode : {Image::kNoRectangleTexture, Image::kRectangleTextureAndPixels}) {
        SCOPED_TRACE(mode);
        if (mode != 0 && !gHasTextureRectangle) continue;
        const auto image = Picture(20, 6, mode);
        Clear();
        image->DrawPart(30, 30, 4, 1, 3, 2, 1.0f);
        EXPECT_EQ(gl_.Pixel(30, 30), Column(4, 1));
        EXPECT_EQ(gl_.Pixel(32, 31), Column(6, 2));
        EXPECT_EQ(gl_.Pixel(33, 30), Rgba(0, 0, 0));
        EXPECT_EQ(gl_.Pixel(30, 32), Rgba(0, 0, 0));
        // Clipped on the left: the part's own columns move over.
        Clear();
        image->DrawPart(-1, 0, 4, 1, 3, 2, 1.0f);
        EXPECT_EQ(gl_.Pixel(0, 0), Column(5, 1));
        EXPECT_EQ(gl_.Pixel(2, 0), Rgba(0, 0, 0));
    }
}

TEST_F(ImageDrawing, SourceRectanglesOutsideThePictureNeverReadPastItsPixels) {
    const auto image = Picture(4, 4, Image::kNoRectangleTexture);
    image->DrawPart(0, 0, 2, 2, 40, 40, 1.0f);  // held to the picture's 2 x 2 corner
    EXPECT_EQ(gl_.Pixel(1, 1), Column(3, 3));
    EXPECT_EQ(gl_.Pixel(2, 0), Rgba(0, 0, 0));
    image->DrawPart(10, 10, 9, 0, 2, 2, 1.0f);
    image->DrawPart(10, 10, -3, 0, 2, 2, 1.0f);
    EXPECT_EQ(gl_.Pixel(10, 10), Rgba(0, 0, 0));
}

TEST_F(ImageDrawing, TilingRepeatsWholeCopiesThenThePartThatFits) {
    const auto image = Picture(4, 3, Image::kNoRectangleTexture);
    image->TileVertically(0, 0, 8, 1.0f);
    EXPECT_EQ(gl_.Pixel(0, 0), Column(0, 0));
    EXPECT_EQ(gl_.Pixel(0, 3), Column(0, 0));
    EXPECT_EQ(gl_.Pixel(0, 6), Column(0, 0));
    EXPECT_EQ(gl_.Pixel(0, 7), Column(0, 1));
    EXPECT_EQ(gl_.Pixel(0, 8), Rgba(0, 0, 0));
    image->TileHorizontally(10, 20, 10, 1.0f);
    EXPECT_EQ(gl_.Pixel(14, 20), Column(0, 0));
    EXPECT_EQ(gl_.Pixel(19, 22), Column(1, 2));
    EXPECT_EQ(gl_.Pixel(20, 20), Rgba(0, 0, 0));
}

TEST_F(ImageDrawing, RectangleTexturesFreeOrKeepThePixelsAndGoWithTheImage) {
    if (!gHasTextureRectangle) GTEST_SKIP() << "no rectangle textures on this GL";
    auto only = Picture(5, 3, Image::kRectangleTextureOnly);
    auto both = Picture(5, 3, Image::kRectangleTextureAndPixels);
    const auto none = Picture(5, 3, Image::kNoRectangleTexture);
    EXPECT_NE(only->RectangleTexture(), 0u);
    EXPECT_EQ(only->Pixels(), nullptr);
    EXPECT_NE(both->RectangleTexture(), 0u);
    ASSERT_NE(both->Pixels(), nullptr);
    EXPECT_EQ(both->PixelAt(4, 2), Column(4, 2));
    EXPECT_EQ(none->RectangleTexture(), 0u);
    const GLuint texture = only->RectangleTexture();
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    only->Draw(0, 0, 1.0f);
    EXPECT_FALSE(Enabled(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_TRUE(Enabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(Enabled(GL_TEXTURE_COORD_ARRAY));
    only.reset();
    EXPECT_FALSE(glIsTexture(texture));
    // A failed decode leaves no texture behind either.
    const GLuint kept = both->RectangleTexture();
    EXPECT_FALSE(both->DecodeBytes(nullptr, 0, Image::kRectangleTextureAndPixels));
    EXPECT_EQ(both->RectangleTexture(), 0u);
    EXPECT_FALSE(glIsTexture(kept));
}

TEST_F(ImageDrawing, FadingAndTheAlphaModeStateAroundADraw) {
    // Blended pixels fade through the pixel transfer's alpha scale.
    const auto blended = Picture(4, 4, Image::kNoRectangleTexture, 128);
    ASSERT_EQ(blended->AlphaMode(), Image::kBlended);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blended->Draw(0, 0, 0.5f);
    // Red 10 at alpha 64/255 over black.
    EXPECT_NEAR(static_cast<int>(gl_.Pixel(0, 0) & 0xFF), 3, 1);
    GLfloat scale = 0.0f;
    glGetFloatv(GL_ALPHA_SCALE, &scale);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_FALSE(Enabled(GL_BLEND));
    EXPECT_FALSE(Enabled(GL_ALPHA_TEST));

    // Opaque pixels fade through the constant alpha.
    ASSERT_NE(gGlBlendColor, nullptr);
    const auto opaque = Picture(20, 4, Image::kNoRectangleTexture);
    Clear();
    opaque->Draw(0, 0, 0.5f);
    EXPECT_NEAR(static_cast<int>(gl_.Pixel(19, 0) & 0xFF), 100, 1);  // red 200 at half
    EXPECT_FALSE(Enabled(GL_BLEND));

    // While the shadow renderer holds them, the alpha test and blending stay.
    gShadowAdditiveDraw = true;
    blended->Draw(0, 0, 1.0f);
    EXPECT_TRUE(Enabled(GL_ALPHA_TEST));
    EXPECT_TRUE(Enabled(GL_BLEND));
    gShadowAdditiveDraw = false;
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
}

TEST(ImageResources, MissingShortAndUnnamedResourcesGiveThePlaceholder) {
    TempBaseFolder folder;
    MemoryStream stream;
    const std::uint32_t pixels[6] = {Column(0, 0), Column(1, 0), Column(2, 0), Column(0, 1), Column(1, 1), Column(2, 1)};
    ASSERT_TRUE(WriteBmp24(stream, 3, 2, pixels));
    folder.WriteFile("data/flag.bmp", std::string(reinterpret_cast<const char*>(stream.Data()), stream.StoredBytes()));
    folder.WriteFile("data/short.bmp", std::string(reinterpret_cast<const char*>(stream.Data()), 54));
    FileServices files;
    files.SetBaseFolder(FilePath(folder.ProgramPath(), true));
    ResourceManager resources(files);
    resources.BuildIndex();

    const auto flag = Image::FromResource(resources, "flag", Image::kNoRectangleTexture);
    EXPECT_TRUE(flag->IsLoaded());
    EXPECT_EQ(flag->Width(), 3);
    EXPECT_EQ(flag->PixelAt(2, 1), Column(2, 1));
    for (const char* name : {"short", "missing", ""}) {
        const auto image = Image::FromResource(resources, name, Image::kNoRectangleTexture);
        EXPECT_FALSE(image->IsLoaded()) << name;
        EXPECT_EQ(image->Width(), 2) << name;
        EXPECT_EQ(image->PixelAt(1, 1), Rgba(0, 0, 0)) << name;
    }
    // Without an Environment there are no resources to read.
    EXPECT_FALSE(Image::FromResource("flag", Image::kNoRectangleTexture)->IsLoaded());
}

}  // namespace
