#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "gfx/BmpDecoder.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kBlack = 0xFF000000u;

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16) | 0xFF000000u; }

void Put16(Bytes& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file as a test writes it by hand.
struct BmpLayout {
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bits = 24;
    std::uint32_t compression = 0;
    std::uint16_t planes = 1;
    std::vector<std::uint32_t> palette;  // as 0x00RRGGBB
    Bytes data;
    std::int64_t offsetOverride = -1;
    std::int64_t dataSizeOverride = -1;
};

Bytes MakeBmp(const BmpLayout& s) {
    Bytes f(54, 0);
    f[0] = 'B';
    f[1] = 'M';
    for (std::uint32_t c : s.palette) {
        f.push_back(static_cast<std::uint8_t>(c));        // blue
        f.push_back(static_cast<std::uint8_t>(c >> 8));   // green
        f.push_back(static_cast<std::uint8_t>(c >> 16));  // red
        f.push_back(0);
    }
    const std::uint32_t offset = static_cast<std::uint32_t>(f.size());
    f.insert(f.end(), s.data.begin(), s.data.end());
    Put32(f, 2, static_cast<std::uint32_t>(f.size()));
    Put32(f, 10, s.offsetOverride >= 0 ? static_cast<std::uint32_t>(s.offsetOverride) : offset);
    Put32(f, 14, 40);
    Put32(f, 18, static_cast<std::uint32_t>(s.width));
    Put32(f, 22, static_cast<std::uint32_t>(s.height));
    Put16(f, 26, s.planes);
    Put16(f, 28, static_cast<std::uint32_t>(s.bits));
    Put32(f, 30, s.compression);
    Put32(f, 34, s.dataSizeOverride >= 0 ? static_cast<std::uint32_t>(s.dataSizeOverride)
                                         : static_cast<std::uint32_t>(s.data.size()));
    return f;
}

std::unique_ptr<Image> Decode(const Bytes& file) { return Image::FromBytes(file.data(), file.size(), 0); }

// The image's pixels, bottom row first.
std::vector<std::uint32_t> PixelsOf(const Image& image) {
    const std::uint32_t* p = image.Pixels();
    return std::vector<std::uint32_t>(p, p + static_cast<std::size_t>(image.Width()) * image.Height());
}

void ExpectPlaceholder(const Image& image) {
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.AlphaMode(), 0);
    EXPECT_EQ(PixelsOf(image), std::vector<std::uint32_t>(4, kBlack));
}

// Palette of the run-length tests: entry i is (i, 2i, 255 - i).
std::vector<std::uint32_t> RampPalette(int n) {
    std::vector<std::uint32_t> p;
    for (int i = 0; i < n; ++i) p.push_back((static_cast<std::uint32_t>(i) << 16) | ((2u * i & 0xFF) << 8) | (255u - i));
    return p;
}
std::uint32_t Ramp(int i) { return Rgb(i, (2 * i) & 0xFF, 255 - i); }

// ---------------------------------------------------------------- images ---

TEST(ImageTest, PlaceholderIsTwoByTwoOpaqueBlack) {
    ExpectPlaceholder(Image());
    Image image;
    EXPECT_FALSE(image.Decode(nullptr, 0));
    ExpectPlaceholder(image);
    EXPECT_EQ(image.PixelAt(2, 0), 0u);  // outside
}

TEST(ImageTest, FromStreamTakesTheGivenBytesFromThePosition) {
    BmpLayout s;
    s.width = 1;
    s.height = 1;
    s.data = {0x30, 0x20, 0x10, 0};
    const Bytes file = MakeBmp(s);
    MemoryStream stream;
    stream.Write("junk", 4);
    stream.Write(file.data(), static_cast<std::uint32_t>(file.size()));
    stream.Write("tail", 4);
    stream.Seek(4, 0);
    auto image = Image::FromStream(stream, static_cast<std::uint32_t>(file.size()), 0);
    ASSERT_TRUE(image->IsLoaded());
    EXPECT_EQ(image->PixelAt(0, 0), Rgb(0x10, 0x20, 0x30));

    // A count of 0 takes the whole stream from its start: here junk first,
    // which is no BMP.
    stream.Seek(4, 0);
    ExpectPlaceholder(*Image::FromStream(stream, 0, 0));

    // A count far beyond the stream reads what there is.
    stream.Seek(4, 0);
    EXPECT_TRUE(Image::FromStream(stream, 0xFFFFFFF0u, 0)->IsLoaded());
}

TEST(ImageTest, BmpFileSizeFollowsTheAlphaMode) {
    BmpLayout s;
    s.width = 3;
    s.height = 2;
    s.bits = 32;
    s.data.assign(24, 0xFF);
    EXPECT_EQ(Decode(MakeBmp(s))->BmpFileSize(), 54u + 2 * 12);  // mode 0: 24-bit rows of 9 + 3
    s.data[3] = 0;                                                // one transparent pixel: mode 1
    EXPECT_EQ(Decode(MakeBmp(s))->BmpFileSize(), 54u + 2 * 12);   // 32-bit rows of 12
    s.width = 2;
    s.data.assign(16, 0xFF);
    EXPECT_EQ(Decode(MakeBmp(s))->BmpFileSize(), 54u + 2 * 8);
    EXPECT_EQ(Image().BmpFileSize(), 54u + 2 * 8);
}

// --------------------------------------------------- uncompressed forms ---

TEST(BmpDecoderTest, Width3RowsSkipTheirPadding) {
    // 24-bit: rows of 9 bytes and 3 padding bytes; 16-bit: 6 and 2. The
    // padding holds 0xEE so that a misread shows.
    BmpLayout s24;
    s24.width = 3;
    s24.height = 2;
    s24.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE};
    auto image = Decode(MakeBmp(s24));
    ASSERT_TRUE(image->IsLoaded());
    EXPECT_EQ(PixelsOf(*image), (std::vector<std::uint32_t>{Rgb(3, 2, 1), Rgb(6, 5, 4), Rgb(9, 8, 7), Rgb(12, 11, 10),
                                                            Rgb(15, 14, 13), Rgb(18, 17, 16)}));
    EXPECT_EQ(image->AlphaMode(), 0);

    BmpLayout s16;
    s16.width = 3;
    s16.height = 2;
    s16.bits = 16;
    s16.data = {0x1F, 0, 0xE0, 0x03, 0x00, 0x7C, 0xEE, 0xEE, 0xFF, 0x7F, 0, 0, 0, 0x80, 0xEE, 0xEE};
    image = Decode(MakeBmp(s16));
    ASSERT_TRUE(image->IsLoaded());
    EXPECT_EQ(PixelsOf(*image), (std::vector<std::uint32_t>{Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(255, 0, 0),
                                                            Rgb(255, 255, 255), kBlack, kBlack}));
}

TEST(BmpDecoderTest, FiveFiveFiveChannelsScaleWithRounding) {
    struct Case {
        std::uint16_t value;
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {0x7FFF, 0xFFFFFFFFu},           // opaque white
        {0x001F, Rgb(0, 0, 255)},        // pure blue
        {0xFFFF, 0xFFFFFFFFu},           // bit 15 is not used
        {0x0001, Rgb(0, 0, 8)},          // 255 / 31 = 8.2
        {0x0010 << 5, Rgb(0, 132, 0)},   // 16 x 255 / 31 = 131.6
        {0x000F << 10, Rgb(123, 0, 0)},  // 15 x 255 / 31 = 123.4
    };
    for (const Case& c : cases) {
        BmpLayout s;
        s.bits = 16;
        s.data = {static_cast<std::uint8_t>(c.value), static_cast<std::uint8_t>(c.value >> 8), 0, 0};
        EXPECT_EQ(Decode(MakeBmp(s))->PixelAt(0, 0), c.pixel) << std::hex << c.value;
    }
}

TEST(BmpDecoderTest, AlphaScanOf32BitPixels) {
    struct Case {
        std::initializer_list<std::uint8_t> alphas;
        int mode;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, 0},
        {{255, 0, 255, 0}, 1},
        {{255, 128, 255, 255}, 2},
        {{0, 255, 128, 0}, 2},  // a 0 first does not end the scan
        {{1, 0, 0, 0}, 2},
        {{254, 255, 255, 255}, 2},
    };
    for (const Case& c : cases) {
        BmpLayout s;
        s.width = 2;
        s.height = 2;
        s.bits = 32;
        for (std::uint8_t a : c.alphas) s.data.insert(s.data.end(), {10, 20, 30, a});
        auto image = Decode(MakeBmp(s));
        ASSERT_TRUE(image->IsLoaded());
        EXPECT_EQ(image->AlphaMode(), c.mode);
        EXPECT_EQ(image->PixelAt(1, 1) >> 24, *(c.alphas.begin() + 3));
        EXPECT_EQ(image->PixelAt(1, 1) & 0xFFFFFFu, 30u | (20u << 8) | (10u << 16));
    }
}

TEST(BmpDecoderTest, PaletteForms) {
    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    const std::uint32_t k = kBlack, r = Rgb(255, 0, 0), g = Rgb(0, 255, 0), b = Rgb(0, 0, 255);
    struct Case {
        const char* what;
        int bits;
        std::int32_t width;
        Bytes data;
        std::vector<std::uint32_t> expected;  // width x 2 pixels
    };
    const Case cases[] = {
        {"8-bit, width 3: 3 bytes and 1 padding", 8, 3, {1, 2, 3, 0xEE, 3, 2, 1, 0xEE}, {r, g, b, b, g, r}},
        {"4-bit, high nibble first, width 3: 2 bytes and 2 padding", 4, 3, {0x12, 0x3F, 0xEE, 0xEE, 0x30, 0x2F, 0xEE, 0xEE},
         {r, g, b, b, k, g}},
        {"1-bit, most significant bit first, width 10", 1, 10, {0xA5, 0xFF, 0xEE, 0xEE, 0x00, 0x40, 0xEE, 0xEE},
         {r, k, r, k, k, r, k, r, r, r, k, k, k, k, k, k, k, k, k, r}},
    };
    for (const Case& c : cases) {
        BmpLayout s;
        s.bits = c.bits;
        s.width = c.width;
        s.height = 2;
        s.palette = palette;
        s.data = c.data;
        auto image = Decode(MakeBmp(s));
        ASSERT_TRUE(image->IsLoaded()) << c.what;
        EXPECT_EQ(image->AlphaMode(), 0) << c.what;
        EXPECT_EQ(PixelsOf(*image), c.expected) << c.what;
    }
}

TEST(BmpDecoderTest, IndexBeyondThePaletteGivesColourZero) {
    BmpLayout s;
    s.bits = 8;
    s.width = 4;
    s.palette = {0x123456, 0xFF0000};
    s.data = {1, 2, 200, 255};
    EXPECT_EQ(PixelsOf(*Decode(MakeBmp(s))),
              (std::vector<std::uint32_t>{Rgb(255, 0, 0), Rgb(0x12, 0x34, 0x56), Rgb(0x12, 0x34, 0x56), Rgb(0x12, 0x34, 0x56)}));
    s.palette.clear();  // no palette at all: black
    EXPECT_EQ(PixelsOf(*Decode(MakeBmp(s))), std::vector<std::uint32_t>(4, kBlack));
}

TEST(BmpDecoderTest, PaletteLongerThan256EntriesUsesTheFirst256) {
    BmpLayout s;
    s.bits = 8;
    s.width = 2;
    s.palette = RampPalette(256);
    s.palette.resize(300, 0xFFFFFF);
    s.data = {255, 7, 0, 0};
    EXPECT_EQ(PixelsOf(*Decode(MakeBmp(s))), (std::vector<std::uint32_t>{Ramp(255), Ramp(7)}));
}

TEST(BmpDecoderTest, MissingPixelDataReadsAsBlack) {
    BmpLayout s;
    s.width = 2;
    s.height = 2;
    s.bits = 32;
    s.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // 2 whole pixels and half a third
    auto image = Decode(MakeBmp(s));
    ASSERT_TRUE(image->IsLoaded());
    EXPECT_EQ(PixelsOf(*image),
              (std::vector<std::uint32_t>{Rgb(3, 2, 1) & 0x04FFFFFFu, Rgb(7, 6, 5) & 0x08FFFFFFu, kBlack, kBlack}));
}

// ----------------------------------------------------- run-length forms ---

struct RleCase {
    const char* what;
    std::int32_t width;
    std::int32_t height;
    Bytes data;
    std::vector<int> expected;  // palette indices of the ramp, -1 for black (no data)
};

void CheckRle(const RleCase& c, int bits) {
    BmpLayout s;
    s.width = c.width;
    s.height = c.height;
    s.bits = bits;
    s.compression = bits == 8 ? 1 : 2;
    s.palette = RampPalette(256);
    s.data = c.data;
    auto image = Decode(MakeBmp(s));
    ASSERT_TRUE(image->IsLoaded()) << c.what;
    std::vector<std::uint32_t> expected;
    for (int i : c.expected) expected.push_back(i < 0 ? kBlack : Ramp(i));
    EXPECT_EQ(PixelsOf(*image), expected) << c.what;
    EXPECT_EQ(image->AlphaMode(), 0) << c.what;
}

TEST(BmpDecoderTest, Rle8Rules) {
    const RleCase cases[] = {
        {"run ending at the row end, then end of line: no blank row", 3, 2, {3, 5, 0, 0, 3, 6, 0, 1}, {5, 5, 5, 6, 6, 6}},
        {"end of line mid-row fills the row with entry 0", 3, 2, {1, 5, 0, 0, 2, 6, 0, 1}, {5, 0, 0, 6, 6, 0}},
        {"second end of line adds a whole row", 2, 3, {2, 5, 0, 0, 0, 0, 2, 6, 0, 1}, {5, 5, 0, 0, 6, 6}},
        {"end of line at the very start fills the first row", 2, 2, {0, 0, 2, 9, 0, 1}, {0, 0, 9, 9}},
        {"runs wrap to the next row", 3, 2, {4, 7, 2, 8, 0, 1}, {7, 7, 7, 7, 8, 8}},
        {"delta writes dx + dy x width pixels of entry 0", 3, 3, {1, 4, 0, 2, 1, 1, 2, 9, 0, 1}, {4, 0, 0, 0, 0, 9, 9, 0, 0}},
        {"delta ending at a row end counts like a run", 2, 2, {1, 4, 0, 2, 1, 0, 0, 0, 2, 5, 0, 1}, {4, 0, 5, 5}},
        {"absolute run, odd count padded to an even byte count", 4, 1, {0, 3, 10, 200, 30, 0xEE, 1, 40, 0, 1}, {10, 200, 30, 40}},
        {"index 200 shows entry 200", 2, 1, {2, 200, 0, 1}, {200, 200}},
        {"end of bitmap after the first row: the rest is entry 0", 2, 3, {2, 9, 0, 1, 2, 8}, {9, 9, 0, 0, 0, 0}},
        {"end of bitmap mid-row", 3, 2, {1, 9, 0, 1}, {9, 0, 0, 0, 0, 0}},
        {"data ending without end of bitmap leaves black", 2, 2, {3, 9}, {9, 9, 9, -1}},
        {"absolute run cut short by the data", 4, 1, {0, 4, 11, 12}, {11, 12, -1, -1}},
    };
    for (const RleCase& c : cases) CheckRle(c, 8);
}

TEST(BmpDecoderTest, Rle4Rules) {
    const RleCase cases[] = {
        {"run alternates high and low nibble", 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}},
        {"absolute run of nibbles, padded to an even byte count", 5, 1, {0, 5, 0x34, 0x56, 0x7F, 0xEE, 0, 1}, {3, 4, 5, 6, 7}},
        {"absolute run of 3 nibbles takes 2 bytes", 4, 1, {0, 3, 0x9A, 0xB0, 1, 0xC0, 0, 1}, {9, 10, 11, 12}},
        {"run ending at the row end, then end of line", 2, 2, {2, 0x11, 0, 0, 2, 0x22, 0, 1}, {1, 1, 2, 2}},
        {"end of line and delta fill with entry 0", 3, 2, {1, 0x50, 0, 0, 0, 2, 1, 0, 1, 0x60, 0, 1}, {5, 0, 0, 0, 6, 0}},
    };
    for (const RleCase& c : cases) CheckRle(c, 4);
}

TEST(BmpDecoderTest, RleStaysInsideThePicture) {
    // Runs, deltas, line ends and absolute runs that reach far beyond a 3 x 2
    // picture; the sanitizer build checks that nothing is written outside.
    const RleCase cases[] = {
        {"huge runs", 3, 2, {255, 1, 255, 2, 255, 3, 0, 1}, {1, 1, 1, 1, 1, 1}},
        {"huge delta", 3, 2, {1, 1, 0, 2, 255, 255, 2, 4, 0, 1}, {1, 0, 0, 0, 0, 0}},
        {"line ends past the last row", 3, 2, {0, 0, 0, 0, 0, 0, 0, 0, 3, 7}, {0, 0, 0, 0, 0, 0}},
        {"absolute run past the end", 3, 2, {0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6}},
        {"delta cut short", 3, 2, {1, 5, 0, 2, 1}, {5, -1, -1, -1, -1, -1}},
        {"lone count byte", 3, 2, {2, 5, 9}, {5, 5, -1, -1, -1, -1}},
    };
    for (const RleCase& c : cases) CheckRle(c, 8);
}

TEST(BmpDecoderTest, RleDataSizeIsLimitedToTheFile) {
    BmpLayout s;
    s.width = 2;
    s.height = 1;
    s.bits = 8;
    s.compression = 1;
    s.palette = RampPalette(16);
    s.data = {2, 3, 0, 1};
    s.dataSizeOverride = 0x7FFFFFFF;  // far beyond the file
    EXPECT_EQ(PixelsOf(*Decode(MakeBmp(s))), (std::vector<std::uint32_t>{Ramp(3), Ramp(3)}));
    s.dataSizeOverride = 2;  // the stored size ends the data after the run
    s.width = 3;
    EXPECT_EQ(PixelsOf(*Decode(MakeBmp(s))), (std::vector<std::uint32_t>{Ramp(3), Ramp(3), kBlack}));
    s.dataSizeOverride = 0;  // no stored size: the rest of the file
    EXPECT_EQ(PixelsOf(*Decode(MakeBmp(s))), (std::vector<std::uint32_t>{Ramp(3), Ramp(3), Ramp(0)}));
}

// ------------------------------------------------------------ refusals ---

TEST(BmpDecoderTest, RefusedHeadersGiveThePlaceholder) {
    struct Case {
        const char* what;
        BmpLayout layout;
    };
    BmpLayout base;
    base.width = 2;
    base.height = 2;
    base.bits = 8;
    base.palette = {0xFFFFFF};
    base.data.assign(8, 0);
    auto with = [&](auto change) {
        BmpLayout s = base;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"bit fields compression", with([](BmpLayout& s) { s.compression = 3; })},
        {"two planes", with([](BmpLayout& s) { s.planes = 2; })},
        {"depth 2", with([](BmpLayout& s) { s.bits = 2; })},
        {"RLE8 with 4 bits", with([](BmpLayout& s) { s.bits = 4; s.compression = 1; })},
        {"RLE4 with 8 bits", with([](BmpLayout& s) { s.compression = 2; })},
        {"RLE8 with 24 bits", with([](BmpLayout& s) { s.bits = 24; s.compression = 1; })},
        {"width 0", with([](BmpLayout& s) { s.width = 0; })},
        {"negative height (top-down rows)", with([](BmpLayout& s) { s.height = -2; })},
        {"negative width", with([](BmpLayout& s) { s.width = -2; })},
        {"width above the limit", with([](BmpLayout& s) { s.width = kMaxBmpSide + 1; })},
        {"height of 2^31 - 1", with([](BmpLayout& s) { s.height = 0x7FFFFFFF; })},
        {"too many pixels", with([](BmpLayout& s) { s.width = kMaxBmpSide; s.height = kMaxBmpSide; })},
        {"pixel data offset beyond the file", with([](BmpLayout& s) { s.offsetOverride = 1000; })},
        {"pixel data offset of 2^32 - 1", with([](BmpLayout& s) { s.offsetOverride = 0xFFFFFFFFu; })},
        {"palette image with its data inside the header", with([](BmpLayout& s) { s.offsetOverride = 20; })},
        {"24-bit image with an offset beyond the file", with([](BmpLayout& s) { s.bits = 24; s.offsetOverride = 5000; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectPlaceholder(*Decode(MakeBmp(c.layout)));
    }
    Bytes file = MakeBmp(base);
    EXPECT_TRUE(Decode(file)->IsLoaded());
    file[1] = 'A';
    ExpectPlaceholder(*Decode(file));
    ExpectPlaceholder(*Image::FromBytes(file.data(), 53, 0));
    ExpectPlaceholder(*Image::FromBytes(nullptr, 0, 0));
}

TEST(BmpDecoderTest, LargestAcceptedSizeDecodesFromAShortFile) {
    BmpLayout s;
    s.width = kMaxBmpSide;
    s.height = static_cast<std::int32_t>(kMaxBmpPixels / kMaxBmpSide);
    s.bits = 24;
    s.data = {1, 2, 3};
    auto image = Decode(MakeBmp(s));
    ASSERT_TRUE(image->IsLoaded());
    EXPECT_EQ(image->PixelAt(0, 0), Rgb(3, 2, 1));
    EXPECT_EQ(image->PixelAt(kMaxBmpSide - 1, s.height - 1), kBlack);
}

// ----------------------------------------------------- hostile files ---

std::vector<Bytes> SampleFiles() {
    std::vector<Bytes> files;
    const int depths[] = {1, 4, 8, 16, 24, 32};
    for (int bits : depths) {
        BmpLayout s;
        s.width = 5;
        s.height = 3;
        s.bits = bits;
        if (bits <= 8) s.palette = RampPalette(1 << bits);
        const std::uint32_t row = (static_cast<std::uint32_t>(s.width) * bits + 31) / 32 * 4;
        for (std::uint32_t i = 0; i < row * 3; ++i) s.data.push_back(static_cast<std::uint8_t>(i * 37 + 11));
        files.push_back(MakeBmp(s));
    }
    BmpLayout rle8;
    rle8.width = 5;
    rle8.height = 3;
    rle8.bits = 8;
    rle8.compression = 1;
    rle8.palette = RampPalette(256);
    rle8.data = {3, 1, 0, 3, 9, 8, 7, 0, 0, 0, 2, 1, 1, 2, 0, 0, 4, 6, 0, 1};
    files.push_back(MakeBmp(rle8));
    BmpLayout rle4 = rle8;
    rle4.bits = 4;
    rle4.compression = 2;
    rle4.palette = RampPalette(16);
    rle4.data = {3, 0x12, 0, 3, 0x98, 0x70, 0, 0, 0, 2, 1, 1, 0, 0, 4, 0x66, 0, 1};
    files.push_back(MakeBmp(rle4));
    return files;
}

TEST(BmpDecoderTest, TruncatedFilesFailCleanly) {
    for (const Bytes& file : SampleFiles()) {
        ASSERT_TRUE(Decode(file)->IsLoaded());
        for (std::size_t n = 0; n < file.size(); ++n) {
            // Exactly the bytes that remain, in a buffer of their own, so that
            // the sanitizer sees any read past them.
            std::unique_ptr<std::uint8_t[]> cut(new std::uint8_t[n + 1]);
            std::memcpy(cut.get(), file.data(), n);
            auto image = Image::FromBytes(cut.get(), n, 0);
            ASSERT_TRUE(image->Width() > 0 && image->Height() > 0);
        }
    }
}

TEST(BmpDecoderTest, DamagedFilesFailCleanly) {
    // Random changes of bytes in the header and the data, drawn from a fixed
    // seed so that a failure repeats.
    SeedRandom(4242);
    for (const Bytes& original : SampleFiles()) {
        for (int round = 0; round < 400; ++round) {
            Bytes file = original;
            const int changes = 1 + RandomDraw() % 6;
            for (int i = 0; i < changes; ++i) {
                const int at = RandomDraw() % static_cast<int>(file.size());
                const int value = RandomDraw() & 0xFF;
                file[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
            }
            auto image = Decode(file);
            ASSERT_NE(image->Pixels(), nullptr);
            if (!image->IsLoaded()) ExpectPlaceholder(*image);
        }
    }
    ResetRandom();
}

// ------------------------------------------------ written and read back ---

TEST(BmpDecoderTest, WriterOutputReadsBack) {
    const std::int32_t w = 3;
    const std::int32_t h = 2;
    const std::vector<std::uint32_t> opaque = {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9),
                                               Rgb(10, 11, 12), Rgb(13, 14, 15), Rgb(250, 251, 252)};
    std::vector<std::uint32_t> blended = opaque;
    blended[4] = (blended[4] & 0xFFFFFFu) | (77u << 24);
    struct Case {
        const char* what;
        bool thirtyTwo;
        const std::vector<std::uint32_t>* pixels;
        int mode;
    };
    const Case cases[] = {
        {"24-bit", false, &opaque, 0},
        {"32-bit opaque", true, &opaque, 0},
        {"32-bit blended", true, &blended, 2},
    };
    for (const Case& c : cases) {
        MemoryStream stream;
        ASSERT_TRUE(c.thirtyTwo ? WriteBmp32(stream, w, h, c.pixels->data()) : WriteBmp24(stream, w, h, c.pixels->data()));
        stream.CutAndRewind();
        auto image = Image::FromStream(stream, 0, 0);
        ASSERT_TRUE(image->IsLoaded()) << c.what;
        EXPECT_EQ(image->Width(), w);
        EXPECT_EQ(image->Height(), h);
        EXPECT_EQ(image->AlphaMode(), c.mode) << c.what;
        EXPECT_EQ(PixelsOf(*image), *c.pixels) << c.what;
        EXPECT_EQ(image->BmpFileSize(), stream.Size()) << c.what;
    }
}

}  // namespace
