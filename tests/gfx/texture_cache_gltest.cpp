// The texture cache on a real (headless Mesa) context:
// one upload per name with the first request's modes, reference counts and
// purges, the missing-file picture, " mip" level files (missing and
// mis-sized ones included), reduction to the largest texture size and by the
// controller, and TextureRef loads at full detail.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

#include "app/AppController.h"
#include "gfx/BmpWriter.h"
#include "gfx/GlCapabilities.h"
#include "gfx/TextureCache.h"
#include "gfx/TextureRef.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/GlTestContext.h"
#include "support/TempBaseFolder.h"

namespace {

// Textures are uploaded compressed where the GL offers it, so colours come
// back within a few steps of what was given.
::testing::AssertionResult NearColour(std::uint32_t actual, std::uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 8 || e - a > 8) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

class ReducingController : public AppController {
public:
    explicit ReducingController(std::int32_t levels) : levels_(levels) {}
    std::int32_t TextureReduction() override { return levels_; }

private:
    std::int32_t levels_;
};

class TextureCacheTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        files_.SetBaseFolder(FilePath(folder_.ProgramPath(), true));
    }
    void TearDown() override {
        textures_.reset();  // deletes its textures while the context lives
        resources_.reset();
        GlTest::TearDown();
    }

    // A w x h picture of one colour; 32-bit when alpha is below 255.
    void WriteBmp(const std::string& name, std::int32_t w, std::int32_t h, std::uint32_t colour) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
        MemoryStream stream;
        if ((colour >> 24) == 255) {
            ASSERT_TRUE(WriteBmp24(stream, w, h, pixels.data()));
        } else {
            ASSERT_TRUE(WriteBmp32(stream, w, h, pixels.data()));
        }
        folder_.WriteFile("data/" + name + ".bmp",
                          std::string(reinterpret_cast<const char*>(stream.Data()), stream.StoredBytes()));
    }
    // A cache over a fresh index of the folder.
    TextureCache& Textures() {
        textures_.reset();
        resources_ = std::make_unique<ResourceManager>(files_);
        resources_->BuildIndex();
        textures_ = std::make_unique<TextureCache>(*resources_);
        return *textures_;
    }
    static GLint Parameter(GLuint texture, GLenum which) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        return value;
    }
    static GLint LevelSize(GLuint texture, GLint level, GLenum which) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &value);
        return value;
    }
    // The first texel of a level.
    static std::uint32_t Texel(GLuint texture, GLint level) {
        const GLint w = LevelSize(texture, level, GL_TEXTURE_WIDTH);
        const GLint h = LevelSize(texture, level, GL_TEXTURE_HEIGHT);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(w, 1)) * std::max(h, 1));
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        return pixels[0];
    }

    TempBaseFolder folder_;
    FileServices files_;
    std::unique_ptr<ResourceManager> resources_;
    std::unique_ptr<TextureCache> textures_;
};

TEST_F(TextureCacheTest, LoadsOnceAndKeepsTheModesOfTheFirstRequest) {
    WriteBmp("glass", 8, 4, Rgba(10, 20, 30, 128));
    TextureCache& textures = Textures();
    std::int32_t alpha = -1;
    std::int16_t w = 0, h = 0;
    const std::uint32_t texture =
        textures.Texture("glass", kTextureSingleLevel, kWrapClampToEdge, kWrapMirroredRepeat, 0.0f, &alpha, &w, &h);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(alpha, 2);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_TRUE(NearColour(Texel(texture, 0), Rgba(10, 20, 30, 128)));
    EXPECT_EQ(LevelSize(texture, 0, GL_TEXTURE_COMPRESSED), gHasGl13 ? GL_TRUE : GL_FALSE);

    alpha = -1;
    w = h = 0;
    EXPECT_EQ(textures.Texture("glass", kTextureGeneratedMipmaps, kWrapRepeat, kWrapRepeat, 0.0f, &alpha, &w, &h),
              texture);
    EXPECT_EQ(alpha, 2);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    ASSERT_NE(textures.CachedTexture("glass"), nullptr);
    EXPECT_EQ(textures.CachedTexture("glass")->refCount, 2);

    // An unknown wrap mode repeats; generated mipmaps are asked for.
    WriteBmp("brick", 4, 4, Rgba(1, 2, 3));
    TextureCache& fresh = Textures();
    const std::uint32_t brick = fresh.Texture("brick", kTextureGeneratedMipmaps, 9, -1);
    EXPECT_EQ(Parameter(brick, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(Parameter(brick, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(Parameter(brick, GL_GENERATE_MIPMAP), GL_TRUE);
    EXPECT_EQ(LevelSize(brick, 2, GL_TEXTURE_WIDTH), 1);
}

TEST_F(TextureCacheTest, MissingFileIsTheBlackPictureCachedUnderItsName) {
    TextureCache& textures = Textures();
    std::int32_t alpha = -1;
    std::int16_t w = 0, h = 0;
    const std::uint32_t texture =
        textures.Texture("nothing", kTextureSingleLevel, kWrapRepeat, kWrapRepeat, 0.0f, &alpha, &w, &h);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(Texel(texture, 0), Rgba(0, 0, 0));
    EXPECT_EQ(textures.Texture("nothing"), texture);
    EXPECT_EQ(textures.CachedTexture("nothing")->refCount, 2);
}

TEST_F(TextureCacheTest, PurgeDeletesTexturesReleasedAsOftenAsAcquired) {
    WriteBmp("a", 2, 2, Rgba(1, 1, 1));
    WriteBmp("b", 2, 2, Rgba(2, 2, 2));
    WriteBmp("c", 2, 2, Rgba(3, 3, 3));
    TextureCache& textures = Textures();
    const std::uint32_t a = textures.Texture("a");
    textures.Texture("a");
    const std::uint32_t b = textures.Texture("b");
    const std::uint32_t c = textures.Texture("c");
    textures.ReleaseTexture(a);
    textures.ReleaseTexture(a);
    textures.ReleaseTexture(b);
    textures.ReleaseTexture(c);
    textures.ReleaseTexture(c);  // once too often: count -1
    textures.ReleaseTexture(12345);  // no entry: nothing
    EXPECT_TRUE(glIsTexture(a));      // a count of 0 deletes nothing yet

    // FindTexture holds b again.
    const TextureEntry* found = textures.FindTexture(b);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->refCount, 1);
    EXPECT_EQ(textures.FindTexture(98765), nullptr);

    textures.PurgeTextures();
    EXPECT_FALSE(glIsTexture(a));
    EXPECT_EQ(textures.CachedTexture("a"), nullptr);
    EXPECT_TRUE(glIsTexture(b));
    EXPECT_TRUE(glIsTexture(c));
    EXPECT_EQ(textures.CachedTexture("c")->refCount, -1);

    // A purged name is loaded again.
    const std::uint32_t again = textures.Texture("a");
    EXPECT_NE(again, 0u);
    EXPECT_EQ(textures.CachedTexture("a")->refCount, 1);
}

// A texture name the GL hands out again after a purge belongs to the new
// entry alone: releasing and finding it never reach the purged one.
TEST_F(TextureCacheTest, AGlNameGivenAgainAfterAPurgeCountsForItsNewEntry) {
    WriteBmp("a", 2, 2, Rgba(1, 1, 1));
    WriteBmp("z", 2, 2, Rgba(2, 2, 2));
    TextureCache& textures = Textures();
    const std::uint32_t a = textures.Texture("a");
    textures.ReleaseTexture(a);
    textures.PurgeTextures();
    const std::uint32_t z = textures.Texture("z");
    ASSERT_NE(z, 0u);
    textures.Texture("z");
    textures.ReleaseTexture(z);
    EXPECT_EQ(textures.CachedTexture("z")->refCount, 1);
    const TextureEntry* found = textures.FindTexture(z);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, textures.CachedTexture("z"));
    EXPECT_EQ(found->refCount, 2);
    EXPECT_EQ(textures.CachedTexture("a"), nullptr);
}

TEST_F(TextureCacheTest, MipFilesAreReadDownToOnePixel) {
    // 1024 x 256 reads " mip1" (512 x 128) to " mip10" (1 x 1).
    WriteBmp("ground", 1024, 256, Rgba(0, 0, 0));
    std::int32_t w = 1024, h = 256;
    for (int n = 1; n <= 10; ++n) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        WriteBmp("ground mip" + std::to_string(n), w, h, Rgba(static_cast<std::uint32_t>(n * 20), 0, 0));
    }
    WriteBmp("ground mip11", 1, 1, Rgba(255, 255, 255));  // never read
    TextureCache& textures = Textures();
    std::int16_t tw = 0, th = 0;
    const std::uint32_t texture =
        textures.Texture("ground", kTextureMipFiles, kWrapRepeat, kWrapRepeat, 0.0f, nullptr, &tw, &th);
    EXPECT_EQ(tw, 1024);
    EXPECT_EQ(th, 256);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MAX_LEVEL), 10);
    EXPECT_EQ(LevelSize(texture, 1, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(LevelSize(texture, 1, GL_TEXTURE_HEIGHT), 128);
    EXPECT_EQ(LevelSize(texture, 10, GL_TEXTURE_WIDTH), 1);
    for (const int n : {1, 5, 9, 10}) {
        EXPECT_TRUE(NearColour(Texel(texture, n), Rgba(static_cast<std::uint32_t>(n * 20), 0, 0))) << n;
    }
}

TEST_F(TextureCacheTest, MissingAndMisSizedMipFilesStandAsBlackLevels) {
    // 8 x 8: " mip1" is missing, " mip2" has the wrong size (4 x 4 where
    // 2 x 2 belongs), " mip3" is right.
    WriteBmp("wall", 8, 8, Rgba(90, 90, 90));
    WriteBmp("wall mip2", 4, 4, Rgba(50, 60, 70));
    WriteBmp("wall mip3", 1, 1, Rgba(200, 0, 0));
    TextureCache& textures = Textures();
    const std::uint32_t texture = textures.Texture("wall", kTextureMipFiles);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MAX_LEVEL), 3);
    EXPECT_EQ(LevelSize(texture, 1, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(Texel(texture, 1), Rgba(0, 0, 0));
    EXPECT_EQ(LevelSize(texture, 2, GL_TEXTURE_WIDTH), 2);
    EXPECT_EQ(Texel(texture, 2), Rgba(0, 0, 0));
    EXPECT_TRUE(NearColour(Texel(texture, 3), Rgba(200, 0, 0)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A 2 x 2 texture's " mip1" is 1 x 1: the 2 x 2 picture that stands for
    // the missing file does not fit it, so level 1 is black.
    WriteBmp("tile", 2, 2, Rgba(9, 9, 9));
    TextureCache& fresh = Textures();
    const std::uint32_t tile = fresh.Texture("tile", kTextureMipFiles);
    EXPECT_EQ(Parameter(tile, GL_TEXTURE_MAX_LEVEL), 1);
    EXPECT_EQ(Texel(tile, 1), Rgba(0, 0, 0));
}

TEST_F(TextureCacheTest, TexturesAreReducedToTheLargestSizeAndByTheController) {
    WriteBmp("wide", 4096, 2, Rgba(40, 50, 60));
    WriteBmp("small", 16, 16, Rgba(70, 80, 90));
    TextureCache& textures = Textures();
    gMaxTextureSize = 2048;
    std::int16_t w = 0, h = 0;
    const std::uint32_t wide =
        textures.Texture("wide", kTextureSingleLevel, kWrapRepeat, kWrapRepeat, 0.0f, nullptr, &w, &h);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(LevelSize(wide, 0, GL_TEXTURE_WIDTH), 2048);
    EXPECT_TRUE(NearColour(Texel(wide, 0), Rgba(40, 50, 60)));

    ReducingController controller(2);
    textures.Texture("small", kTextureSingleLevel, kWrapRepeat, kWrapRepeat, 0.0f, nullptr, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);

    // TextureRef loads switch the reduction off for themselves.
    TextureCache& fresh = Textures();
    TextureRef ref;
    ref.Load(fresh, "small", true);
    EXPECT_EQ(ref.width, 16);
    EXPECT_EQ(ref.height, 16);
    EXPECT_EQ(ref.alphaMode, 0);
    EXPECT_NE(ref.texture, 0u);
    EXPECT_TRUE(fresh.ReduceTextures());
    EXPECT_EQ(Parameter(ref.texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

    // Loading another releases the one held before.
    const std::uint32_t small = ref.texture;
    ref.Load(fresh, "wide", false);
    EXPECT_EQ(fresh.CachedTexture("small")->refCount, 0);
    EXPECT_EQ(ref.width, 2048);
    EXPECT_EQ(Parameter(ref.texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
    ref.Release(fresh);
    EXPECT_EQ(ref.texture, 0u);
    EXPECT_EQ(fresh.CachedTexture("wide")->refCount, 0);
    fresh.PurgeTextures();
    EXPECT_FALSE(glIsTexture(small));
}

}  // namespace
