// The rules by which the GL capabilities are read from the version and
// extension strings, and by which pixel formats are chosen.
#include <gtest/gtest.h>

#include <vector>

#include "app/GlPixelFormat.h"
#include "gfx/GlCapabilities.h"

namespace {

// Pairs a version string with the number expected from it: major * 10000 + minor * 100 + release.
// "1.2.1" gives 10000 + 200 + 1 = 10201.
struct VersionCase {
    const char* text;
    std::int32_t number;
};

// The release part is added whole and may spill into the higher digits: "2.0.6479" gives 20000 +
// 6479 = 26479, and "1.3.1072" gives 10300 + 1072 = 11372. Numbers after the first blank don't
// count, so "1.4 Mesa 5.1" stays 10400.
TEST(GlVersionNumber, ReadsVersionStringsOfRealDrivers) {
    const VersionCase cases[] = {
        {"1.2", 10200},
        {"1.1.0", 10100},
        {"1.5.0", 10500},
        {"1.2.1", 10201},
        {"2.1.2 NVIDIA 169.12", 20102},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 40500},
        {"4.6.0 NVIDIA 525.60.11", 40600},
        {"1.4 Mesa 5.1", 10400},
        {"3.0 Mesa 10.1.3", 30000},
        {"2.0.6479 WinXP Release", 26479},
        {"2.1 ATI-1.51.8", 20100},
        {"1.3.1072 WinXP Release", 11372},
        {"3", 30000},
        {"1.5.0 - Build 7.14.10.4906", 10500},
        {"", 0},
    };
    for (const VersionCase& c : cases) EXPECT_EQ(ParseGlVersionNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(GlVersionNumber, ToleratesMissingAndOversizedNumbers) {
    // Null and text without digits give 0, the same as the empty string, so such a driver falls
    // below any minimum version.
    EXPECT_EQ(ParseGlVersionNumber(nullptr), 0);
    EXPECT_EQ(ParseGlVersionNumber("x.y"), 0);
    // Digits far beyond any real version must not overflow.
    const std::int32_t huge = ParseGlVersionNumber("99999999999999.99999999999.999999999999");
    // The sign alone is checked here and for the negative string. The exact value to which
    // oversized parts are limited is left open, but wrapping round to the other sign would fail.
    EXPECT_GT(huge, 0);
    EXPECT_LT(ParseGlVersionNumber("-99999999999.-99999999999.-99999999999"), 0);
    EXPECT_LT(ParseGlVersionNumber("1.1.0"), 10200);  // refused: below 1.2
    EXPECT_GE(ParseGlVersionNumber("1.2"), 10200);    // accepted
}

// The search looks for the name plus one blank as plain text. That blank stops a prefix from
// matching, but nothing checks what stands before the name, so tails of longer names do match.
TEST(GlExtensionSearch, MatchesNameFollowedByBlankAnywhere) {
    // A real extension string with the blank the cache appends.
    const std::string cache =
        "GL_ARB_multisample GL_EXT_abgr GL_ARB_texture_env_combine GL_EXT_texture_env_combine "
        "GL_ARB_multitexture GL_NV_texture_rectangle ";
    EXPECT_TRUE(ExtensionCacheHas(cache, "GL_ARB_multisample"));
    EXPECT_TRUE(ExtensionCacheHas(cache, "GL_NV_texture_rectangle"));  // the last name, thanks to the blank
    EXPECT_FALSE(ExtensionCacheHas(cache, "GL_ARB_multi"));            // a prefix is no match
    EXPECT_FALSE(ExtensionCacheHas(cache, "GL_ARB_texture_env"));
    EXPECT_TRUE(ExtensionCacheHas(cache, "texture_env_combine"));  // the tail of a longer name matches
    // The WGL name contains the whole GL name after its leading W, so it counts as a hit. Callers
    // that must tell the two apart can't rely on this search.
    EXPECT_TRUE(ExtensionCacheHas("WGL_ARB_multisample ", "GL_ARB_multisample"));
    EXPECT_FALSE(ExtensionCacheHas(cache, "GL_EXT_texture_rectangle"));
    // An empty name needs its own refusal: with the blank added it would be found at the first
    // blank of the cache.
    EXPECT_FALSE(ExtensionCacheHas(cache, ""));
    EXPECT_FALSE(ExtensionCacheHas(cache, nullptr));
    EXPECT_FALSE(ExtensionCacheHas("", "GL_EXT_abgr"));
}

// The search asks a callback whether a square texture of a given side is accepted, so the rule can
// be run without a GL context.
TEST(GlTextureSize, LargestAcceptedProxySize) {
    struct Case {
        std::int32_t largestAccepted;  // 0: even 64 refused
        std::int32_t expected;
    };
    // With 0 the callback refuses the first probe of 64 and the answer is 32, a floor that the
    // callback would refuse as well. With 1 << 20 the callback would accept more, but the result
    // stops at 65536.
    const Case cases[] = {{4096, 4096}, {0, 32}, {64, 64}, {16384, 16384}, {1 << 20, 65536}};
    for (const Case& c : cases) {
        // Records the sides asked for, so that the start at 64 and the upper bound are checked as
        // well as the result.
        std::vector<std::int32_t> tried;
        const std::int32_t size = SearchMaxTextureSize([&](std::int32_t side) {
            tried.push_back(side);
            return side <= c.largestAccepted;
        });
        EXPECT_EQ(size, c.expected) << c.largestAccepted;
        // Must end the test on failure, since front() on an empty vector is undefined.
        ASSERT_FALSE(tried.empty());
        EXPECT_EQ(tried.front(), 64);
        for (std::int32_t side : tried) EXPECT_LE(side, 65536);
    }
}

TEST(GlTextureUnits, RulesOnUnitsEntryPointsAndCombiners) {
    struct Case {
        std::int32_t maxUnits;
        bool active, clientActive, combine;
        std::int32_t version;
        bool crossbar;
        std::int32_t expected;
    };
    // Columns are the units reported, the two entry points, the combiner extension, the version
    // and the crossbar. A missing entry point or, below 10300, a missing combiner extension cuts
    // the result to 1. Without crossbar the result is capped at 2, so 4 units on 10201 become 2.
    const Case cases[] = {
        {4, true, true, true, 10201, false, 2},   // no crossbar: two units at most
        {4, true, true, true, 10300, true, 4},    // 1.3 with crossbar: all four
        {8, true, true, false, 10400, true, 8},   // 1.3 or later needs no combiner extension
        {4, true, true, false, 10201, true, 1},   // below 1.3 without combiners: one unit
        {2, true, true, true, 10201, false, 2},   // two need no crossbar
        {0, true, true, true, 10400, true, 1},    // not read: one
        {4, false, true, true, 10400, true, 1},   // no glActiveTextureARB
        {4, true, false, true, 10400, true, 1},   // no glClientActiveTextureARB
        {1, true, true, false, 10200, false, 1},  // a single unit needs nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsableTextureUnits(c.maxUnits, c.active, c.clientActive, c.combine, c.version, c.crossbar),
                  c.expected)
            << c.maxUnits << " units, version " << c.version;
    }
}

// The kind depends on how the string starts. Strings cut short of the full prefix, such as "AT"
// and "NVIDI", give 0 like an unknown vendor.
TEST(GlVendor, KindFromVendorPrefix) {
    EXPECT_EQ(GlVendorKind("ATI Technologies Inc."), 2);
    EXPECT_EQ(GlVendorKind("NVIDIA Corporation"), 1);
    EXPECT_EQ(GlVendorKind("Mesa"), 0);
    EXPECT_EQ(GlVendorKind("nvidia"), 0);  // case matters
    EXPECT_EQ(GlVendorKind("AT"), 0);
    EXPECT_EQ(GlVendorKind("NVIDI"), 0);
    EXPECT_EQ(GlVendorKind(""), 0);
    EXPECT_EQ(GlVendorKind(nullptr), 0);
}

// The reported limit is first raised to at least 1024, then rounded down to a multiple of 3 so
// that a batch holds whole triangles. 0 becomes 1024 and then 1023; 4096 = 3 * 1365 + 1 becomes
// 4095.
TEST(GlElementIndices, RaisedAndRoundedToTriangles) {
    EXPECT_EQ(TriangleIndexLimit(0), 1023);
    EXPECT_EQ(TriangleIndexLimit(1024), 1023);
    EXPECT_EQ(TriangleIndexLimit(3000), 3000);
    EXPECT_EQ(TriangleIndexLimit(4096), 4095);
    // The largest 32-bit value leaves a remainder of 1, so rounding has to go down; rounding up
    // would overflow.
    EXPECT_EQ(TriangleIndexLimit(2147483647), 2147483646);
}

// Sets the buffering and sample fields and leaves the rest at the defaults of PixelFormatValues.
// The tests rely on those defaults being acceptable to both choosers.
PixelFormatValues Format(bool doubleBuffer, std::int32_t samples) {
    PixelFormatValues f;
    f.doubleBuffer = doubleBuffer;
    f.sampleBuffers = samples > 0 ? 1 : 0;
    f.samples = samples;
    return f;
}

std::vector<std::int32_t> SampleOrder(const std::vector<PixelFormatCandidate>& ranked) {
    std::vector<std::int32_t> order;
    for (const PixelFormatCandidate& c : ranked) order.push_back(c.values.samples);
    return order;
}

TEST(GlPixelFormat, AntialiasingPrefersFourSamplesOtherwiseNone) {
    const std::vector<PixelFormatValues> formats = {Format(true, 2), Format(true, 0), Format(true, 8),
                                                    Format(true, 4)};
    const std::vector<PixelFormatCandidate> wanted = RankAttributePixelFormats(formats, true);
    ASSERT_EQ(wanted.size(), 4u);
    // The input order is 2, 0, 8, 4, so the ranking can't come from the input by chance. Formats
    // with the wrong sample count are kept as later choices instead of being dropped.
    EXPECT_EQ(SampleOrder(wanted), (std::vector<std::int32_t>{4, 8, 2, 0}));
    EXPECT_EQ(wanted.front().format, 4);  // formats are numbered from 1
    const std::vector<PixelFormatCandidate> off = RankAttributePixelFormats(formats, false);
    ASSERT_EQ(off.size(), 4u);
    EXPECT_EQ(off.front().values.samples, 0);
}

TEST(GlPixelFormat, SampleCountRankOrder) {
    const std::vector<PixelFormatCandidate> requests = WindowFormatRequests(true);
    // After the preferred 4 come the higher counts in rising order, then 2, and no multisampling
    // as the last resort.
    EXPECT_EQ(SampleOrder(requests), (std::vector<std::int32_t>{4, 8, 16, 32, 64, 128, 256, 2, 0}));
    for (const PixelFormatCandidate& c : requests) EXPECT_TRUE(c.values.doubleBuffer);
    EXPECT_EQ(MultisampleRank(Format(true, 6), true), 2);  // an unlisted count sits above 2 samples
    EXPECT_EQ(MultisampleRank(Format(true, 2), true), 1);
    EXPECT_EQ(WindowFormatRequests(false).front().values.samples, 0);
}

TEST(GlPixelFormat, AttributeChooserRejectsAndWeighs) {
    PixelFormatValues f = Format(true, 0);
    f.depthBits = 24;
    // Depth weighs 131072 a bit, so 24 bits add 3145728. That is less than the 8388608 term, so
    // more depth bits can't make up for losing it.
    EXPECT_EQ(ScoreAttributePixelFormat(f, false), 1 + 16777216 + 8388608 + 24 * 131072 + 10 * 4096 + 32 * 64 + 32);
    PixelFormatValues generic = f;
    generic.acceleration = PixelFormatValues::kGenericAcceleration;
    EXPECT_LT(ScoreAttributePixelFormat(generic, false), ScoreAttributePixelFormat(f, false));
    PixelFormatValues deeper = f;
    deeper.depthBits = 32;
    PixelFormatValues stencil = f;
    stencil.stencilBits = 8;
    EXPECT_GT(ScoreAttributePixelFormat(deeper, false), ScoreAttributePixelFormat(f, false));
    EXPECT_LT(ScoreAttributePixelFormat(stencil, false), ScoreAttributePixelFormat(f, false));

    // Copies of one good format, with a single field spoiled in each. A score of 0 means refused;
    // the 1 at the start of the sum keeps a usable format above that.
    PixelFormatValues bad[8] = {f, f, f, f, f, f, f, f};
    bad[0].supportOpenGl = false;
    bad[1].rgba = false;
    bad[2].drawToWindow = false;
    bad[3].doubleBuffer = false;
    bad[4].colorBits = 24;
    bad[5].alphaShift = 0;
    bad[6].acceleration = PixelFormatValues::kNoAcceleration;
    bad[7].depthBits = 0;
    // Antialiasing is asked for although the formats have no samples. That isn't the reason for
    // the 0, since the ranking test above keeps a format without samples.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ScoreAttributePixelFormat(bad[i], true), 0) << i;
}

TEST(GlPixelFormat, PlainChooserSkipsLastTwentyFourFormats) {
    std::vector<PixelFormatValues> formats(24, Format(false, 0));
    EXPECT_TRUE(RankPlainPixelFormats(formats, false).empty());  // 24 or fewer: no choice
    // Inserting at the front pushes the 24 fillers to the end, where they are ignored. Of the 26
    // formats the first two remain to be judged.
    formats.insert(formats.begin(), Format(true, 0));             // format 1 double-buffered
    formats.insert(formats.begin() + 1, Format(false, 0));        // format 2 single-buffered
    const std::vector<PixelFormatCandidate> single = RankPlainPixelFormats(formats, false);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].format, 2);
    // The buffering must match the request exactly: a double-buffered format is no substitute for
    // a single-buffered one, nor the other way round.
    const std::vector<PixelFormatCandidate> twice = RankPlainPixelFormats(formats, true);
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].format, 1);
}

TEST(GlPixelFormat, PlainChooserScoreAndOrder) {
    PixelFormatValues f = Format(false, 0);
    f.depthBits = 16;
    // Depth weighs 4096 a bit here, so going from 16 to 24 bits gains 32768. The ranking below
    // depends on how other properties compare with that step.
    EXPECT_EQ(ScorePlainPixelFormat(f, false), 1 + 524288 + 16 * 4096 + 32 * 64 + 32);
    PixelFormatValues accelerated = f;
    accelerated.genericAccelerated = true;
    PixelFormatValues deep = f;
    deep.depthBits = 24;
    PixelFormatValues accum = deep;
    accum.accumBits = 16;
    PixelFormatValues noAlpha = f;
    noAlpha.alphaShift = 0;
    std::vector<PixelFormatValues> formats = {f, accum, noAlpha, deep, accelerated};
    // Pads the list with 24 fillers, because the plain chooser ignores that many at the end and
    // would otherwise have nothing to rank.
    formats.resize(formats.size() + 24, Format(false, 0));
    const std::vector<PixelFormatCandidate> ranked = RankPlainPixelFormats(formats, false);
    // Five formats go in and four come out: format 3 has no alpha shift and is refused.
    ASSERT_EQ(ranked.size(), 4u);
    EXPECT_EQ(ranked[0].format, 5);  // generic acceleration outweighs 8 more depth bits
    EXPECT_EQ(ranked[1].format, 4);
    EXPECT_EQ(ranked[2].format, 2);  // accumulation bits count against a format
    // The format with accumulation bits still beats this one, so 16 of those bits cost less than
    // the 8 extra depth bits bring in.
    EXPECT_EQ(ranked[3].format, 1);
}

}  // namespace
