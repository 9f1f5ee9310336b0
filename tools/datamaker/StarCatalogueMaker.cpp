#include "StarCatalogueMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "scene/StarCatalogue.h"

namespace datamaker {
namespace {

// The catalogue's own generator (splitmix64) and seed: nothing else draws
// from it, so the table is the same on every run.
constexpr std::uint64_t kSeed = 0x57A2C47A1064ULL;

class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1) with 53 bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state_;
};

struct Star {
    int magnitude;
    float x, y, z;
};

// The fixed entries: the five brightest and the faintest.
constexpr Star kFirst[5] = {
    {-144, -0.199612f, 1.0f, -0.306188f},
    {-62, -0.079481f, 0.757757f, -1.0f},
    {-5, -1.0f, -0.672431f, 0.419345f},
    {-1, -0.428009f, -0.35813f, -1.0f},
    {3, 0.162575f, -1.0f, 0.814082f},
};
constexpr Star kLast = {641, -0.320108f, 0.056344f, -1.0f};
constexpr int kBrightCount = 626;   // brighter than magnitude 4.20
constexpr int kBrightLimit = 420;
constexpr int kFaintest = 641;
// Star counts grow about 10^0.46 times with each magnitude.
constexpr double kCountGrowth = 0.46;

// n magnitudes x 100 in lo..hi, drawn with the counts growing by the
// magnitude, sorted brightest first.
std::vector<int> Magnitudes(Draws& draws, int n, int lo, int hi) {
    const double a = std::pow(10.0, kCountGrowth * lo / 100.0);
    const double b = std::pow(10.0, kCountGrowth * (hi + 1) / 100.0);
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double u = draws.Uniform();
        const double m = std::log10(a + u * (b - a)) / kCountGrowth * 100.0;
        out.push_back(std::clamp(static_cast<int>(std::floor(m)), lo, hi));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A direction uniform over the sphere (a point drawn in the ball) scaled
// so that its largest component is exactly plus or minus 1, and written as
// the table holds it (six decimals).
Star Direction(Draws& draws, int magnitude) {
    for (;;) {
        const double x = draws.Uniform() * 2.0 - 1.0;
        const double y = draws.Uniform() * 2.0 - 1.0;
        const double z = draws.Uniform() * 2.0 - 1.0;
        const double r2 = x * x + y * y + z * z;
        if (r2 > 1.0 || r2 < 1e-6) continue;
        const double big = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
        const auto onCube = [&](double c) {
            if (std::fabs(c) == big) return c < 0.0 ? -1.0f : 1.0f;
            char text[32];
            std::snprintf(text, sizeof text, "%.6f", c / big);
            return std::strtof(text, nullptr);
        };
        return Star{magnitude, onCube(x), onCube(y), onCube(z)};
    }
}

void AppendEntry(std::string& out, const Star& star) {
    char line[128];
    std::snprintf(line, sizeof line, "    {%d, %d, %.6ff, %.6ff, %.6ff},\n", star.magnitude,
                  static_cast<int>(StarDirectionGroup(star.x, star.y, star.z)), static_cast<double>(star.x),
                  static_cast<double>(star.y), static_cast<double>(star.z));
    out += line;
}

}  // namespace

std::string StarCatalogueSource() {
    Draws draws(kSeed);
    std::vector<Star> stars(std::begin(kFirst), std::end(kFirst));
    const int firstDrawn = static_cast<int>(stars.size());
    for (const int m : Magnitudes(draws, kBrightCount - firstDrawn, kFirst[4].magnitude, kBrightLimit - 1)) {
        stars.push_back(Direction(draws, m));
    }
    const int faint = kStarCount - kBrightCount - 1;
    for (const int m : Magnitudes(draws, faint, kBrightLimit, kFaintest)) stars.push_back(Direction(draws, m));
    stars.push_back(kLast);

    std::string out;
    out += "// The star catalogue, written by the data maker (datamaker --star-catalogue\n";
    out += "// <file>) from its own generator with a fixed seed; not to be edited by hand.\n";
    out += "// Magnitude x 100, direction group, direction on the cube (equatorial).\n";
    out += "#include \"scene/StarCatalogue.h\"\n\n";
    out += "// clang-format off\n";
    out += "const StarEntry kStarCatalogue[kStarCount] = {\n";
    for (const Star& star : stars) AppendEntry(out, star);
    out += "};\n";
    out += "// clang-format on\n";
    return out;
}

bool WriteStarCatalogue(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string text = StarCatalogueSource();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out.good()) {
        std::fprintf(stderr, "datamaker: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace datamaker
