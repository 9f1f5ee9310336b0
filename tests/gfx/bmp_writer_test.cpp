#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32At(const Bytes& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<std::uint32_t>(f[at + 3]) << 24);
}
std::uint16_t U16At(const Bytes& f, std::size_t at) { return static_cast<std::uint16_t>(f[at] | (f[at + 1] << 8)); }

Bytes Written(bool thirtyTwo, std::int32_t w, std::int32_t h, const std::vector<std::uint32_t>& pixels) {
    MemoryStream stream;
    EXPECT_TRUE(thirtyTwo ? WriteBmp32(stream, w, h, pixels.data()) : WriteBmp24(stream, w, h, pixels.data()));
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

// Pixel n of a test picture: red n, green 100 + n, blue 200 + n, alpha 50 + n.
std::vector<std::uint32_t> Numbered(int count) {
    std::vector<std::uint32_t> p;
    for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(count); ++n) {
        p.push_back(n | ((100 + n) << 8) | ((200 + n) << 16) | ((50 + n) << 24));
    }
    return p;
}

TEST(BmpWriterTest, SizesAndHeader) {
    struct Case {
        bool thirtyTwo;
        std::int32_t w, h;
        std::uint32_t imageSize, fileSize;
    };
    const Case cases[] = {
        {false, 1, 1, 4, 58},    // 3 pixel bytes and 1 padding byte
        {false, 2, 2, 16, 70},   // rows of 6 bytes and 2 padding bytes
        {false, 4, 3, 36, 90},   // no padding
        {false, 3, 1, 12, 66},   // 9 bytes and 3 padding bytes
        {true, 3, 2, 24, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.thirtyTwo ? " 32-bit" : " 24-bit"));
        const Bytes f = Written(c.thirtyTwo, c.w, c.h, Numbered(c.w * c.h));
        ASSERT_EQ(f.size(), c.fileSize);
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        EXPECT_EQ(U32At(f, 2), c.fileSize);
        EXPECT_EQ(U32At(f, 6), 0u);
        EXPECT_EQ(U32At(f, 10), 54u);
        EXPECT_EQ(U32At(f, 14), 40u);
        EXPECT_EQ(U32At(f, 18), static_cast<std::uint32_t>(c.w));
        EXPECT_EQ(U32At(f, 22), static_cast<std::uint32_t>(c.h));
        EXPECT_EQ(U16At(f, 26), 1u);
        EXPECT_EQ(U16At(f, 28), c.thirtyTwo ? 32u : 24u);
        EXPECT_EQ(U32At(f, 30), 0u);
        EXPECT_EQ(U32At(f, 34), c.imageSize);
        EXPECT_EQ(U32At(f, 38), 2834u);
        EXPECT_EQ(U32At(f, 42), 2834u);
        EXPECT_EQ(U32At(f, 46), 0u);
        EXPECT_EQ(U32At(f, 50), 0u);
        EXPECT_EQ(BmpRowBytes(c.thirtyTwo ? 32 : 24, c.w) * static_cast<std::uint32_t>(c.h), c.imageSize);
    }
}

TEST(BmpWriterTest, PixelBytesAndRowPadding) {
    // 24-bit, width 2: B, G, R of each pixel, then two zero bytes per row.
    const Bytes f24 = Written(false, 2, 2, Numbered(4));
    const Bytes rows24(f24.begin() + 54, f24.end());
    EXPECT_EQ(rows24, (Bytes{200, 100, 0, 201, 101, 1, 0, 0, 202, 102, 2, 203, 103, 3, 0, 0}));
    // 32-bit: B, G, R, A and no padding.
    const Bytes f32 = Written(true, 3, 1, Numbered(3));
    const Bytes rows32(f32.begin() + 54, f32.end());
    EXPECT_EQ(rows32, (Bytes{200, 100, 0, 50, 201, 101, 1, 51, 202, 102, 2, 52}));
}

TEST(BmpWriterTest, ImagesChooseTheirFormByAlphaMode) {
    MemoryStream stream;
    const Image placeholder;  // opaque
    ASSERT_TRUE(WriteImageBmp(stream, placeholder));
    EXPECT_EQ(stream.Size(), placeholder.BmpFileSize());
    EXPECT_EQ(stream.Data()[28], 24);

    // A 32-bit picture with a transparent pixel, written and read back.
    MemoryStream source;
    std::vector<std::uint32_t> pixels = Numbered(4);
    pixels[2] &= 0x00FFFFFFu;
    ASSERT_TRUE(WriteBmp32(source, 2, 2, pixels.data()));
    source.CutAndRewind();
    auto image = Image::FromStream(source, 0, 0);
    ASSERT_EQ(image->AlphaMode(), 2);
    MemoryStream out;
    ASSERT_TRUE(WriteImageBmp(out, *image));
    EXPECT_EQ(out.Data()[28], 32);
    EXPECT_EQ(out.Size(), image->BmpFileSize());
    EXPECT_EQ(Bytes(out.Data(), out.Data() + out.Size()), Bytes(source.Data(), source.Data() + source.Size()));
}

TEST(BmpWriterTest, NothingWrittenForAnEmptyPicture) {
    const std::vector<std::uint32_t> one = {0};
    MemoryStream stream;
    EXPECT_FALSE(WriteBmp24(stream, 0, 1, one.data()));
    EXPECT_FALSE(WriteBmp32(stream, 1, -1, one.data()));
    EXPECT_FALSE(WriteBmp24(stream, 1, 1, nullptr));
    EXPECT_FALSE(WriteBmp32(stream, 0x40000000, 4, one.data()));  // beyond the 32-bit sizes
    EXPECT_EQ(stream.Size(), 0u);
}

}  // namespace
