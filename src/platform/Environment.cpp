#include "platform/Environment.h"

#include "os/OsDisplay.h"
#include "os/OsInput.h"
#include "os/OsProcess.h"
#include "os/VirtualKeys.h"
#include "platform/PreciseClock.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

Environment* gEnvironment = nullptr;

namespace {

// The program file's folder (marked as a folder): the path cut at its last
// backslash; empty when the program's path is not known.
FilePath ProgramFolder() {
    const std::string path = OsProgramPath();
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return FilePath(std::string(), true);
    return FilePath(path.substr(0, slash), true);
}

}  // namespace

Environment::Environment(OsWindow* window) {
    // Step 1 is the members' initial values.
    window_ = window;
    gEnvironment = this;
    std::int32_t bits = 0;
    OsCurrentScreen(screenWidth_, screenHeight_, bits);
    SetFilesBaseFolder(ProgramFolder());
    StartServices();
    realTime_ = gPreciseClock.NowMs();
    AdvanceFrameClock();
    // The root widget is made on first use (app/ui/EnvironmentWidgets.cpp).
    SeedRandom(RandomSeedValue());
    ResetFrameHistory(35.0f);
}

Environment::~Environment() {
    DestroyRootWidget();
    StopServices();
    if (gEnvironment == this) gEnvironment = nullptr;
}

void Environment::DestroyRootWidget() {
    // The widgets' destructors still find the root they belong to while it
    // is deleted; none is made again afterwards.
    makingRoot_ = true;
    if (root_) {
        root_.get_deleter()(root_.get());
        root_.release();
    }
    captured_ = nullptr;
    lastMoveReceiver_ = nullptr;
    lensFlareView_ = nullptr;
    focusedField_ = nullptr;
    tabOrder_.clear();
    defaultButtons_.clear();
}

// ---- hooks of the owned services ----

void Environment::StartServices() {
    // The sound engine comes first (it opens no resource yet); the string
    // table starts empty in the default language, then the data folder
    // beside the program is indexed.
    StartSound();
    ResetStringTable(0);
    Resources().BuildIndex();
}

void Environment::StopServices() {}

void Environment::PumpServices() {
    sockets_.Pump();
    ResetLensFlareFrame();
}

void Environment::ResetLensFlareFrame() {
    lensFlareView_ = nullptr;
    lensFlarePoints_.clear();
}

// ---- clocks ----

void Environment::AdvanceFrameClock() {
    const std::uint32_t previous = realTime_;
    realTime_ = gPreciseClock.NowMs();
    frameDelta_ = TimeElapsed(realTime_, previous);
    if (frameDelta_ > kMaxFrameDelta) frameDelta_ = kMaxFrameDelta;
    if (clockRunning_) {
        frameStep_ = frameDelta_;
        gameTime_ += frameDelta_;
    } else {
        frameStep_ = 0;
    }
    historyIndex_ = (historyIndex_ + 1) % kFrameHistoryLength;
    frameHistory_[historyIndex_] = realTime_;
}

void Environment::PumpFrame() {
    AdvanceFrameClock();
    PumpServices();
}

void Environment::RestartFrameClock(std::uint32_t n) {
    frameStep_ = n;
    realTime_ = gPreciseClock.NowMs() - n;
}

void Environment::SetGameTime(std::uint32_t ms) { gameTime_ = ms == 0 ? 1 : ms; }

void Environment::ResetFrameHistory(float rate) {
    // A rate of 0 or less (or so small that the period would not fit) has no
    // meaningful period; it counts as one frame a second.
    const float safeRate = rate >= 0.001f ? rate : 1.0f;
    const std::uint32_t period = static_cast<std::uint32_t>(1000.0f / safeRate);
    const std::uint32_t now = gPreciseClock.NowMs();
    for (std::uint32_t k = 0; k < kFrameHistoryLength; ++k) frameHistory_[100 - k] = now - k * period;
    historyIndex_ = 100;
}

float Environment::FrameRateOverTime(std::uint32_t span) const {
    const std::uint32_t newest = frameHistory_[historyIndex_];
    std::uint32_t k = 1;
    std::uint32_t elapsed = 0;
    for (;;) {
        const std::uint32_t entry = frameHistory_[(historyIndex_ + kFrameHistoryLength - k) % kFrameHistoryLength];
        elapsed = TimeElapsed(newest, entry);
        if (elapsed >= span || k >= 99) break;
        ++k;
    }
    // Several frames within one millisecond count as one millisecond.
    if (elapsed == 0) elapsed = 1;
    return static_cast<float>(k) / (static_cast<float>(elapsed) / 1000.0f);
}

float Environment::FrameRateOverFrames(std::uint32_t n) const {
    if (n == 0) n = 1;
    if (n > 100) n = 100;
    const std::uint32_t newest = frameHistory_[historyIndex_];
    const std::uint32_t entry = frameHistory_[(historyIndex_ + kFrameHistoryLength - n) % kFrameHistoryLength];
    std::uint32_t elapsed = TimeElapsed(newest, entry);
    if (elapsed == 0) elapsed = 1;
    return static_cast<float>(n) * 1000.0f / static_cast<float>(elapsed);
}

// ---- input ----

void Environment::SetModifierKeys(bool shift, bool ctrl, bool alt) {
    shift_ = shift && !inactive_;
    ctrl_ = ctrl && !inactive_;
    alt_ = alt && !inactive_;
}

int Environment::VirtualKeyOfCode(std::int32_t code, bool numpad) {
    if (numpad) {
        if (code >= '0' && code <= '9') return vk::kNumpad0 + (code - '0');
        switch (code) {
        case '*': return vk::kMultiply;
        case '+': return vk::kAdd;
        case '-': return vk::kSubtract;
        case '.': return vk::kDecimal;
        case '/': return vk::kDivide;
        default: return 0;
        }
    }
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
    if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
    if (code >= 256 && code <= 267) return vk::kF1 + (code - 256);
    switch (code) {
    case 1: return vk::kHome;
    case 4: return vk::kEnd;
    case 5: return vk::kInsert;
    case 11: return vk::kPrior;
    case 12: return vk::kNext;
    case 28: return vk::kLeft;
    case 29: return vk::kRight;
    case 30: return vk::kUp;
    case 31: return vk::kDown;
    case 127: return vk::kDelete;
    case '\'': case '"': return vk::kOem7;
    case '=': case '+': return vk::kOemPlus;
    case ',': case '<': return vk::kOemComma;
    case '-': case '_': return vk::kOemMinus;
    case '.': case '>': return vk::kOemPeriod;
    case '/': case '?': return vk::kOem2;
    case ';': case ':': return vk::kOem1;
    case '[': case '{': return vk::kOem4;
    case '\\': case '|': return vk::kOem5;
    case ']': case '}': return vk::kOem6;
    case '`': case '~': return vk::kOem3;
    default: return code;
    }
}

bool Environment::IsKeyDown(std::int32_t code, bool numpad) const {
    const int key = VirtualKeyOfCode(code, numpad);
    return key > 0 && key < 256 && OsIsKeyDown(key);
}

// DispatchMouse: app/ui/EnvironmentWidgets.cpp; SetActive, DrawFrame and the
// cursor: app/ui/EnvironmentFrame.cpp.
