// The data maker's output read back as the program reads it at start: the
// resource index of the folder it writes, and its string tables loaded in the
// default language and in another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Image.h"
#include "os/OsFiles.h"
#include "os/OsMovie.h"
#include "platform/FileServices.h"
#include "platform/ResourceManager.h"
#include "platform/StringTable.h"
#include "unit/FormationTypes.h"
#include "unit/UnitNames.h"

#ifndef WARGAME_DATAMAKER
#define WARGAME_DATAMAKER WARGAME_BINARY_DIR "/tools/datamaker/datamaker"
#endif

namespace fs = std::filesystem;

namespace {

std::string MakerCommand(const fs::path& output) {
    return std::string("\"") + WARGAME_DATAMAKER + "\" \"" + output.string() + "\"";
}

class DataMakerOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: the tests may run at the same time.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base_ = fs::temp_directory_path() / (std::string("wargame_data_maker_") + info->name() + "_" +
                                               std::to_string(std::random_device()()));
        fs::remove_all(base_);
        fs::create_directories(base_);
        ASSERT_EQ(std::system(MakerCommand(base_ / "data").c_str()), 0)
            << "the data maker " << WARGAME_DATAMAKER << " failed or is not built";
        files_.SetBaseFolder(FilePath(OsToProgramPath(base_.string()), true));
        resources_ = std::make_unique<ResourceManager>(files_);
        resources_->BuildIndex();
    }
    void TearDown() override {
        resources_.reset();
        fs::remove_all(base_);
    }
    // Loads the tables the program loads at start, in the given language.
    void LoadStartTables(StringTable& table, std::uint16_t language) {
        table.SetLanguage(language);
        ASSERT_TRUE(table.Load(*resources_, "strings"));
        ASSERT_TRUE(table.Load(*resources_, "hotkeys"));
        for (const char* nationality : {"afghan", "american", "arabic", "british", "russian"}) {
            const std::string name = std::string("soldier names ") + nationality;
            ASSERT_TRUE(resources_->HasText(name)) << name;
            ASSERT_TRUE(table.Load(*resources_, name));
        }
    }

    fs::path base_;
    FileServices files_;
    std::unique_ptr<ResourceManager> resources_;
};

TEST_F(DataMakerOutput, StartTablesReadBackInTwoLanguages) {
    StringTable english;
    LoadStartTables(english, DefaultLanguageCode());
    StringTable other;
    LoadStartTables(other, LanguageCode("DE"));

    for (const StringTable* table : {&english, &other}) {
        EXPECT_NE(table->Lookup("system error", 0), "   ");
        EXPECT_FALSE(table->Lookup("system error", 0).empty());
        EXPECT_EQ(table->Lookup("codes for languages supported", 0), "E");
        EXPECT_EQ(table->Lookup("language reverses words", 0), "no");
        EXPECT_EQ(table->LineCount("font file code"), 1);
        EXPECT_EQ(table->Lookup("font file code", 0), "");
        ASSERT_EQ(table->LineCount("directories"), 8);
        for (int line = 0; line < 8; ++line) {
            const std::string& folder = table->Lookup("directories", line);
            EXPECT_FALSE(folder.empty()) << line;
            EXPECT_EQ(folder.find_first_of("\\/:*?\"<>|"), std::string::npos) << folder;
        }
        // The system keys' announcements name lines up to 13; a briefing
        // takes six default texts.
        EXPECT_EQ(table->LineCount("toggle messages"), 14);
        EXPECT_EQ(table->Lookup("toggle messages", 0), "off");
        EXPECT_EQ(table->Lookup("toggle messages", 1), "on");
        EXPECT_EQ(table->LineCount("mission_briefing_defaults"), 6);
        EXPECT_EQ(table->LineCount("command keys direct"), 26);
        EXPECT_EQ(table->LineCount("command keys default"), 9);
        EXPECT_GE(table->LineCount("misc keys"), 5);
        for (const char* nationality : {"afghan", "american", "arabic", "british", "russian"}) {
            EXPECT_GE(table->LineCount(std::string("soldier names ") + nationality), 10) << nationality;
        }
    }
    // No translations yet: the other language reads the English texts.
    for (const auto& [key, entry] : english.Entries()) {
        ASSERT_EQ(other.LineCount(key), entry.LineCount()) << key;
        for (int line = 0; line < entry.LineCount(); ++line) {
            EXPECT_EQ(other.Lookup(key, line), english.Lookup(key, line)) << key << " " << line;
            EXPECT_EQ(other.Lookup(key, line, true), english.Lookup(key, line)) << key << " " << line;
        }
    }
}

TEST_F(DataMakerOutput, EveryNameTheUnitTablesUseHasItsText) {
    StringTable table;
    LoadStartTables(table, DefaultLanguageCode());
    for (const std::int32_t line : UsedNameLines()) {
        const std::string& text = table.Lookup("name", line);
        EXPECT_FALSE(text.empty()) << "name line " << line;
        EXPECT_NE(text, table.MissingText()) << "name line " << line;
    }
    // The nations' names keep their lines.
    EXPECT_EQ(table.Lookup("name", 1), "United States");
    // Every number a formation node can carry has its ordinal word.
    ASSERT_EQ(table.LineCount("ordinalnumbers"), 255);
    for (const auto& [n, word] : {std::pair{1, "1st"}, std::pair{2, "2nd"}, std::pair{3, "3rd"},
                                  std::pair{4, "4th"}, std::pair{11, "11th"}, std::pair{12, "12th"},
                                  std::pair{13, "13th"}, std::pair{21, "21st"}, std::pair{112, "112th"},
                                  std::pair{255, "255th"}}) {
        EXPECT_EQ(table.Lookup("ordinalnumbers", n - 1), word);
    }
    // Every formation type's dated availability names a line.
    for (const FormationType& type : kFormationTypes) {
        for (const DatedEntry* entry : {&type.availability.entry, &type.availability.keyed}) {
            EXPECT_LT(entry->value, table.LineCount("availability")) << type.storedId;
        }
    }
    EXPECT_FALSE(table.Lookup("availability", 8).empty());
}

TEST_F(DataMakerOutput, SoldierNamesComeFromTheArchive) {
    FilePath path;
    ASSERT_TRUE(resources_->LooseFilePath("soldier names british.txt", path));
    EXPECT_EQ(path.path, "data\\text\\names.brz");
    EXPECT_NE(resources_->Find("soldier names british.txt")->offset, 0u);
    ASSERT_TRUE(resources_->LooseFilePath("strings.txt", path));
    EXPECT_EQ(path.path, "data\\text\\strings.txt");
}

TEST_F(DataMakerOutput, TheIntroMovieIsALooseFileOfSixSecondsWithSound) {
    FilePath path;
    ASSERT_TRUE(resources_->LooseFilePath("intro.wmv", path));
    EXPECT_EQ(path.path, "data\\movies\\intro.wmv");
    std::string error;
    auto movie = OsMovie::Open(files_.ResolvePath(path).path, error);
    ASSERT_TRUE(movie) << error;
    EXPECT_EQ(movie->Width(), 640);
    EXPECT_EQ(movie->Height(), 480);
    EXPECT_NEAR(static_cast<double>(movie->StopMs()), 6000.0, 150.0);
    EXPECT_NEAR(static_cast<double>(movie->Audio().size()) / 2.0, 6.0 * 44100.0, 4096.0);
    // It opens on black (faded in) and shows the gradient by mid-way.
    ASSERT_EQ(movie->Advance(0), OsMovie::Step::kNewPicture);
    EXPECT_LT(movie->Picture()[(10 * 640 + 320) * 3 + 2], 16);
    ASSERT_EQ(movie->Advance(3000), OsMovie::Step::kNewPicture);
    const std::uint8_t* top = movie->Picture() + (10 * 640 + 320) * 3;
    const std::uint8_t* bottom = movie->Picture() + (470 * 640 + 320) * 3;
    EXPECT_GT(top[2], top[0] + 30);
    EXPECT_GT(bottom[0], bottom[2] + 100);
}

TEST_F(DataMakerOutput, TheCloudShadowPictureCarriesCloudsInItsAlpha) {
    ASSERT_TRUE(resources_->HasImage("alpha clouds2"));
    const std::unique_ptr<Image> clouds = Image::FromResource(*resources_, "alpha clouds2", 0);
    ASSERT_TRUE(clouds->IsLoaded());
    EXPECT_EQ(clouds->AlphaMode(), Image::kBlended);
    EXPECT_EQ(clouds->Width(), 256);
    EXPECT_EQ(clouds->Height(), 256);
    // Clear sky, thick cloud and the shades between; and no seam where the
    // picture repeats (neighbours across the edge differ as little as inside).
    int clear = 0;
    int thick = 0;
    int worstEdgeStep = 0;
    int worstInnerStep = 0;
    for (std::int32_t y = 0; y < 256; ++y) {
        for (std::int32_t x = 0; x < 256; ++x) {
            const int a = static_cast<int>(clouds->PixelAt(x, y) >> 24);
            clear += a == 0 ? 1 : 0;
            thick += a == 255 ? 1 : 0;
        }
        const auto alphaAt = [&](std::int32_t x) { return static_cast<int>(clouds->PixelAt(x, y) >> 24); };
        worstEdgeStep = std::max(worstEdgeStep, std::abs(alphaAt(255) - alphaAt(0)));
        worstInnerStep = std::max(worstInnerStep, std::abs(alphaAt(128) - alphaAt(127)));
    }
    EXPECT_GT(clear, 256 * 256 / 20);
    EXPECT_GT(thick, 256 * 256 / 50);
    EXPECT_LT(clear + thick, 256 * 256 * 9 / 10);
    EXPECT_LE(worstEdgeStep, std::max(worstInnerStep, 1) * 2);
}

// The sky's pictures: every cloud layer that is meant to let the sky show
// through carries its clouds in a real alpha channel (a layer without alpha
// would count as opaque and hide the dome), the overcast layer is opaque;
// the domes run from a pale horizon to a deeper zenith; each horizon panel
// is solid at its foot and clear at its top; the ground is opaque.
TEST_F(DataMakerOutput, TheSkyPicturesCarryAlphaWhereTheSkyShowsThrough) {
    const auto load = [&](const std::string& name) {
        EXPECT_TRUE(resources_->HasImage(name)) << name;
        return Image::FromResource(*resources_, name, 0);
    };
    const auto alpha = [](const Image& image, std::int32_t x, std::int32_t y) {
        return static_cast<int>(image.PixelAt(x, y) >> 24);
    };
    for (const char* name : {"alpha clouds", "alpha clouds2"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Image> clouds = load(name);
        ASSERT_TRUE(clouds->IsLoaded());
        EXPECT_EQ(clouds->AlphaMode(), Image::kBlended);
        int clear = 0;
        int cloudy = 0;
        for (std::int32_t y = 0; y < clouds->Height(); ++y) {
            for (std::int32_t x = 0; x < clouds->Width(); ++x) {
                clear += alpha(*clouds, x, y) == 0 ? 1 : 0;
                cloudy += alpha(*clouds, x, y) > 128 ? 1 : 0;
            }
        }
        const int all = clouds->Width() * clouds->Height();
        EXPECT_GT(clear, all / 20) << "blue sky between the clouds";
        EXPECT_GT(cloudy, all / 50) << "and clouds";
    }
    const std::unique_ptr<Image> overcast = load("overcast clouds");
    ASSERT_TRUE(overcast->IsLoaded());
    EXPECT_EQ(overcast->AlphaMode(), Image::kOpaque);
    for (const char* name : {"worldbox sky", "worldbox sky haze", "worldbox sky thick haze"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Image> dome = load(name);
        ASSERT_TRUE(dome->IsLoaded());
        EXPECT_EQ(dome->AlphaMode(), Image::kOpaque);
        const std::uint32_t horizon = dome->PixelAt(0, 0);
        const std::uint32_t zenith = dome->PixelAt(0, dome->Height() - 1);
        EXPECT_GT((horizon >> 8) & 255, (zenith >> 8) & 255) << "paler at the horizon";
    }
    for (const char* haze : {"mountains", "mountains haze", "mountains thick haze"}) {
        for (const char* side : {" north", " south", " east", " west"}) {
            const std::string name = std::string(haze) + side;
            SCOPED_TRACE(name);
            const std::unique_ptr<Image> panel = load(name);
            ASSERT_TRUE(panel->IsLoaded());
            EXPECT_NE(panel->AlphaMode(), Image::kOpaque);
            for (std::int32_t x = 0; x < panel->Width(); x += 16) {
                EXPECT_EQ(alpha(*panel, x, 0), 255) << x;
                EXPECT_EQ(alpha(*panel, x, panel->Height() - 1), 0) << x;
            }
        }
    }
    const std::unique_ptr<Image> ground = load("ground dirt");
    ASSERT_TRUE(ground->IsLoaded());
    EXPECT_EQ(ground->AlphaMode(), Image::kOpaque);
    // The moon's phases: clear outside the disc, the lit part shrinking from
    // the full disc to a crescent at the top (towards the sun).
    int lastLit = 1 << 30;
    for (int phase = 0; phase < 8; ++phase) {
        const std::string name = "worldbox moon0" + std::to_string(phase);
        SCOPED_TRACE(name);
        const std::unique_ptr<Image> moon = load(name);
        ASSERT_TRUE(moon->IsLoaded());
        EXPECT_EQ(moon->AlphaMode(), Image::kBlended);
        const std::int32_t side = moon->Width();
        EXPECT_EQ(alpha(*moon, 0, 0), 0);
        EXPECT_EQ(alpha(*moon, side - 1, side - 1), 0);
        EXPECT_GT(alpha(*moon, side / 2, side - 3), 200) << "the limb towards the sun is lit";
        int lit = 0;
        for (std::int32_t y = 0; y < side; ++y) {
            for (std::int32_t x = 0; x < side; ++x) lit += alpha(*moon, x, y) > 128 ? 1 : 0;
        }
        EXPECT_LT(lit, lastLit);
        EXPECT_GT(lit, 0);
        lastLit = lit;
    }
}

// The crater decal: opaque in the middle, clear in the corners (the square
// decal shows round), a pit darker than its rim, and brown rather than grey.
TEST_F(DataMakerOutput, TheCraterPictureIsARoundDarkPitInAClearSquare) {
    ASSERT_TRUE(resources_->HasImage("crater"));
    const std::unique_ptr<Image> crater = Image::FromResource(*resources_, "crater", 0);
    ASSERT_TRUE(crater->IsLoaded());
    EXPECT_EQ(crater->AlphaMode(), Image::kBlended);
    ASSERT_EQ(crater->Width(), 128);
    ASSERT_EQ(crater->Height(), 128);
    const auto alpha = [&](std::int32_t x, std::int32_t y) { return static_cast<int>(crater->PixelAt(x, y) >> 24); };
    const auto red = [&](std::int32_t x, std::int32_t y) { return static_cast<int>(crater->PixelAt(x, y) & 0xFF); };
    const auto blue = [&](std::int32_t x, std::int32_t y) {
        return static_cast<int>((crater->PixelAt(x, y) >> 16) & 0xFF);
    };
    for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 0}, {0, 64}}) {
        EXPECT_EQ(alpha(x, y), 0) << x << ", " << y;
    }
    EXPECT_EQ(alpha(64, 64), 255);
    EXPECT_EQ(alpha(64, 64 + 35), 255) << "the rim is solid";
    int pit = 0;
    int rim = 0;
    for (std::int32_t d = -3; d <= 3; ++d) {
        pit += red(64 + d, 64);
        rim = std::max(rim, red(64 + 38 + d, 64));
    }
    EXPECT_LT(pit / 7, rim);
    EXPECT_GT(red(64, 64 + 38), blue(64, 64 + 38));
}

// The sprites' pictures: every explosion frame, the beams and the smoke
// puffs, blended, clear at their edges and solid where they show most; the
// explosion starts hot and bright and ends thin; the tracer is bright at its
// head (the picture's top) and faint at its tail.
TEST_F(DataMakerOutput, TheSpritePicturesAreBlendedAndClearAtTheirEdges) {
    const auto alphaOf = [](const Image& i, std::int32_t x, std::int32_t y) {
        return static_cast<int>(i.PixelAt(x, y) >> 24);
    };
    std::vector<std::string> names;
    for (int frame = 1; frame <= 25; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "explosiona%03d", frame);
        names.push_back(name);
    }
    for (const char* name : {"smoke gray", "smoke white", "smoke dust", "beam", "beam_tracer"}) names.push_back(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(resources_->HasImage(name));
        const std::unique_ptr<Image> picture = Image::FromResource(*resources_, name, 0);
        ASSERT_TRUE(picture->IsLoaded());
        EXPECT_EQ(picture->AlphaMode(), Image::kBlended);
        const std::int32_t w = picture->Width();
        const std::int32_t h = picture->Height();
        EXPECT_EQ(alphaOf(*picture, 0, h / 2), 0) << "the left edge";
        if (name.rfind("beam", 0) != 0) {
            EXPECT_EQ(w, 64);
            EXPECT_EQ(alphaOf(*picture, w / 2, 0), 0);
            EXPECT_EQ(alphaOf(*picture, w - 1, h - 1), 0);
        }
    }
    const auto explosion = [&](const char* name) { return Image::FromResource(*resources_, name, 0); };
    const std::unique_ptr<Image> first = explosion("explosiona001");
    const std::unique_ptr<Image> last = explosion("explosiona025");
    EXPECT_GT(first->PixelAt(32, 32) & 0xFF, 200u) << "a hot core";
    EXPECT_GT(alphaOf(*first, 32, 32), 200);
    EXPECT_LT(alphaOf(*last, 32, 32), alphaOf(*first, 32, 32) / 2) << "thinned out";
    EXPECT_GT(alphaOf(*last, 32, 8), 0) << "and swollen";
    EXPECT_EQ(alphaOf(*first, 32, 8), 0);

    const std::unique_ptr<Image> tracer = explosion("beam_tracer");
    ASSERT_EQ(tracer->Width(), 32);
    ASSERT_EQ(tracer->Height(), 128);
    EXPECT_GT(alphaOf(*tracer, 16, 127), 200);
    EXPECT_LT(alphaOf(*tracer, 16, 4), 20);
    const std::unique_ptr<Image> beam = explosion("beam");
    EXPECT_EQ(alphaOf(*beam, 16, 4), alphaOf(*beam, 16, 120)) << "even along its length";
}

// The lens flare's pictures: grey with the same alpha, clear at the edge, and
// each its own shape along a radius: the ring bright at 0.78 of the half side
// and dark inside, the pinpoint brightest at the centre and falling fast, the
// medium disc falling slowly, the even disc flat out to its rim.
TEST_F(DataMakerOutput, TheLensFlarePicturesAreGreyRadialShapes) {
    const auto load = [&](const char* name) { return Image::FromResource(*resources_, name, 0); };
    std::map<std::string, std::vector<int>> radius;  // alpha along the radius to the right
    for (const char* name : {"lensflare ring", "lensflare pinpoint", "lensflare medium", "lensflare even"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(resources_->HasImage(name));
        const std::unique_ptr<Image> picture = load(name);
        ASSERT_TRUE(picture->IsLoaded());
        ASSERT_EQ(picture->Width(), 64);
        EXPECT_EQ(picture->AlphaMode(), Image::kBlended);
        for (std::int32_t x = 32; x < 64; ++x) {
            const std::uint32_t p = picture->PixelAt(x, 32);
            EXPECT_EQ(p & 0xFF, p >> 24) << "grey with its alpha at " << x;
            radius[name].push_back(static_cast<int>(p >> 24));
        }
        EXPECT_EQ(radius[name].back(), 0);
        EXPECT_EQ(picture->PixelAt(0, 0) >> 24, 0u);
    }
    const std::vector<int>& ring = radius["lensflare ring"];
    EXPECT_LT(ring[0], 10);
    EXPECT_GT(*std::max_element(ring.begin() + 22, ring.begin() + 27), 230);
    const std::vector<int>& pin = radius["lensflare pinpoint"];
    EXPECT_GT(pin[0], 240);
    EXPECT_LT(pin[8], pin[0] / 3);
    const std::vector<int>& medium = radius["lensflare medium"];
    EXPECT_GT(medium[8], medium[0] / 2);
    const std::vector<int>& even = radius["lensflare even"];
    EXPECT_EQ(even[0], 255);
    EXPECT_EQ(even[20], 255);
}

TEST_F(DataMakerOutput, RefusesToEmptyAFolderItDidNotWrite) {
    const fs::path foreign = base_ / "foreign";
    fs::create_directories(foreign);
    {
        std::FILE* f = std::fopen((foreign / "keep.me").string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_NE(std::system((MakerCommand(foreign) + " 2>/dev/null").c_str()), 0);
    EXPECT_TRUE(fs::exists(foreign / "keep.me"));
    // Writing again over its own output works.
    EXPECT_EQ(std::system(MakerCommand(base_ / "data").c_str()), 0);
    EXPECT_TRUE(fs::exists(base_ / "data" / "text" / "strings.txt"));
}

}  // namespace
