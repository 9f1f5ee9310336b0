#include "support/SmokeSession.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "gfx/Image.h"
#include "support/TempBaseFolder.h"

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(500);
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kEndLimit = std::chrono::seconds(30);

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

SmokeSession::SmokeSession(const TempBaseFolder& folder, std::string clickHelper)
    : folder_(folder), clickHelper_(std::move(clickHelper)) {
    const std::string dir = folder_.HostPath().string();
    // xvfb-run gives the command the display and its authority file; the
    // test's own clients (the screenshots, the clicks) take both from it.
    const std::string script =
        "cd '" + dir + "' && export XDG_RUNTIME_DIR='" + dir + "/run' && unset SDL_VIDEODRIVER && "
        "(timeout 900 xvfb-run -a -s '-screen 0 1024x768x24' sh -c '"
        "echo \"$XAUTHORITY\" > xauthority; ./wargame & echo $! > pid; echo \"$DISPLAY\" > display; "
        "wait $!; echo $? > exit_code' > log.txt 2>&1 &)";
    std::system(script.c_str());
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < until) {
        display_ = Trimmed(ReadFileBytes(folder_.Host("display")));
        if (!display_.empty()) break;
        std::this_thread::sleep_for(kPollStep);
    }
    xauthority_ = Trimmed(ReadFileBytes(folder_.Host("xauthority")));
    pid_ = Trimmed(ReadFileBytes(folder_.Host("pid")));
    started_ = !display_.empty() && !pid_.empty();
}

SmokeSession::~SmokeSession() {
    if (started_ && !ended_) End();
}

std::string SmokeSession::Run(const std::string& command) const {
    return "DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ + "' " + command;
}

Shot SmokeSession::Take() {
    if (!started_) return Shot{std::string()};
    const std::filesystem::path file = folder_.Host("shot.rgb");
    std::filesystem::remove(file);
    std::system(Run("import -window root -depth 8 rgb:'" + file.string() + "' 2>/dev/null").c_str());
    return Shot{ReadFileBytes(file)};
}

bool SmokeSession::WaitFor(const std::string& name, const std::function<bool(const Shot&)>& awaited, Shot& out,
                           std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    bool seen = false;
    for (;;) {
        out = Take();
        ++shots_;
        seen = out.Valid() && awaited(out);
        if (seen || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(kPollStep);
    }
    const std::string png = folder_.Host(name + ".png").string();
    std::system(Run("import -window root '" + png + "' 2>/dev/null").c_str());
    // Kept beyond the run when asked, for a look at what the test saw.
    if (const char* keep = std::getenv("WARGAME_SMOKE_SHOTS")) {
        std::error_code error;
        std::filesystem::create_directories(keep, error);
        std::filesystem::copy_file(png, std::filesystem::path(keep) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    return seen;
}

void SmokeSession::Click(int x, int y) {
    std::system(Run("'" + clickHelper_ + "' " + std::to_string(x) + " " + std::to_string(y)).c_str());
}

void SmokeSession::HoldKey(int x, int y, const std::string& keysym, int ms) {
    std::system(Run("'" + clickHelper_ + "' key " + std::to_string(x) + " " + std::to_string(y) + " '" + keysym +
                    "' " + std::to_string(ms))
                    .c_str());
}

int SmokeSession::End() {
    if (!started_ || ended_) return -1000;
    ended_ = true;
    std::system(("kill -TERM " + pid_ + " 2>/dev/null").c_str());
    const auto until = std::chrono::steady_clock::now() + kEndLimit;
    while (std::chrono::steady_clock::now() < until) {
        const std::string code = Trimmed(ReadFileBytes(folder_.Host("exit_code")));
        if (!code.empty()) return std::atoi(code.c_str());
        std::this_thread::sleep_for(kPollStep);
    }
    return -1000;
}

std::string SmokeSession::Log() const { return ReadFileBytes(folder_.Host("log.txt")); }

double DifferingShareAt(const Shot& shot, const Image& picture, int atX, int atY, int x0, int y0, int w, int h) {
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t expected = picture.PixelAt(x - atX, y - atY) & 0xffffff;
            if (ColourDistance(shot.At(x, y), expected) > 40) ++differing;
        }
    return static_cast<double>(differing) / (w * h);
}

std::uint32_t MeanColour(const Shot& shot, int x0, int y0, int w, int h) {
    std::uint64_t sum[3] = {0, 0, 0};
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t c = shot.At(x, y);
            for (int k = 0; k < 3; ++k) sum[k] += (c >> (8 * k)) & 255;
        }
    const std::uint64_t n = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    return static_cast<std::uint32_t>(sum[0] / n) | static_cast<std::uint32_t>(sum[1] / n) << 8 |
           static_cast<std::uint32_t>(sum[2] / n) << 16;
}

std::unique_ptr<Image> DataPicture(const TempBaseFolder& folder, const std::string& relative) {
    const std::string bytes = ReadFileBytes(folder.Host("data/" + relative));
    if (bytes.empty()) return nullptr;
    return Image::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0);
}

double LitShare(const Shot& shot, int x0, int y0, int w, int h) {
    int lit = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) lit += ColourDistance(shot.At(x, y), 0) > 30 ? 1 : 0;
    return static_cast<double>(lit) / (w * h);
}

bool SmokeSession::ReachMenu() {
    const auto splash = DataPicture(folder_, "frontend/splash background.bmp");
    if (!Started() || splash == nullptr) return false;
    Shot shot;
    WaitFor("splash", [](const Shot& s) { return LitShare(s, 0, 0, 1024, 768) > 0.5; }, shot);
    Click(900, 700);
    return WaitFor("menu", [&](const Shot& s) { return DifferingShare(s, *splash, 760, 150, 200, 300) < 0.02; }, shot);
}
