#include "frontend/SaveGameScreen.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "frontend/Campaign.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ScreenParts.h"
#include "gfx/BitmapFont.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "turns/ScenarioHeader.h"

namespace {

// Lines of "save game screen".
constexpr int kPromptLine = 0;
constexpr int kInvalidNameLine = 4;
constexpr int kNotWrittenLine = 5;
constexpr int kNoNameLine = 6;
constexpr std::uint32_t kRateSpanMs = 500;
constexpr const char* kButtonSet = "medium green button";

bool BattleHasWorld() { return gBattle != nullptr && BattlePhaseRow(gBattle->Phase()).worldMode != 0; }

// The game folders the dialog writes to: turn files, battles in progress,
// battle set-ups.
constexpr std::int32_t kTurnFileFolder = 5;
constexpr std::int32_t kBattleFolder = 3;
constexpr std::int32_t kSetUpFolder = 2;
constexpr std::int64_t kLastSuggestedNumber = 1000;
constexpr std::int64_t kMostTrailingNumber = 1000000000;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(start[i])) return false;
    }
    return true;
}

// At least three digits, zeros in front.
std::string Numbered(std::int64_t n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

}  // namespace

SaveGameScreen::SaveGameScreen(Widget* parent, bool compulsory, bool campaign)
    : Widget(parent, parent != nullptr ? (parent->Width() - kWidth) / 2 : 0,
             parent != nullptr ? (parent->Height() - kHeight) / 2 : 0, kWidth, kHeight, false, true, false),
      compulsory_(compulsory),
      campaign_(campaign) {
    if (CampaignSave()) gCampaign->saved = false;
    SetColourRgb(0.1f, 0.1f, 0.25f);
    SetAlpha(0.8f);
    SetFilled(true);
    SetTickPeriod(-1);
    const int title = CampaignSave() ? 1 : compulsory_ ? 2 : BattleHasWorld() ? 1 : 3;
    new Label(this, 11, 110, 409, 18, ScreenLine("save game screen", title), -1, InterfaceFont(10), nullptr, 0,
              true);
    const std::string& prompt = ScreenLine("save game screen", kPromptLine);
    BitmapFont* promptFont = InterfaceFont(10);
    const int promptWidth = promptFont != nullptr ? promptFont->TextWidth(prompt) : 80;
    new Label(this, 11, 70, promptWidth, 18, prompt, -1, promptFont, nullptr, 0, true);
    static const float kGreen[3] = {0.0f, 1.0f, 0.0f};
    static const float kBlack[3] = {0.0f, 0.0f, 0.0f};
    name_ = new TextField(this, promptWidth + 21, 71, 379 - promptWidth, 20, "", kMaxNameLength, InterfaceFont(8),
                          kGreen, kBlack);
    name_->SetText(SuggestFileName());
    warning_ = new Label(this, 11, 50, 409, 18, ScreenLine("save game screen", kInvalidNameLine), -1,
                         InterfaceFont(9), nullptr, 0, true);
    warning_->SetVisible(false);
    if (!compulsory_) ConfirmationButton(this, 220, 20, kCancelCommand, kButtonSet, 3);
    ImageButton* save = ConfirmationButton(this, 320, 20, kSaveCommand, kButtonSet, 2);
    if (gEnvironment != nullptr) {
        gEnvironment->PushDefaultButton(save);
        clockWasRunning_ = gEnvironment->ClockRunning();
        if (clockWasRunning_) {
            gEnvironment->SetClockRunning(false);
            countdown_ = 1;
        }
    }
}

bool SaveGameScreen::HandleCommand(int id) {
    if (closing_) return id == kSaveCommand || id == kCancelCommand;
    if (id == kSaveCommand) {
        Save();
        return true;
    }
    if (id == kCancelCommand && !compulsory_) {
        Answer();
        return true;
    }
    return Widget::HandleCommand(id);
}

void SaveGameScreen::Warn(int line) {
    warning_->SetText(ScreenLine("save game screen", line));
    warning_->SetVisible(true);
}

void SaveGameScreen::Save() {
    const std::string name = name_->Text();
    if (!IsValidFileName(name)) {
        Warn(kInvalidNameLine);
        return;
    }
    FrontEndHost* host = GetFrontEndHost();
    if (name.empty()) {
        // The turn must reach the other player: nothing ends without it.
        if (compulsory_) {
            Warn(kNoNameLine);
            return;
        }
        Answer();
        return;
    }
    if (host != nullptr) host->SetSavedName(name);
    const float rate = gEnvironment != nullptr ? gEnvironment->FrameRateOverTime(kRateSpanMs) : 0.0f;
    bool written = false;
    if (compulsory_) {
        written = host != nullptr && host->SaveTurnFile(name);
    } else if (host != nullptr) {
        if (gBattle != nullptr) gBattle->ResetLosCache();
        written = host->SaveGame(name, BattleHasWorld() ? kBattleInProgressKind : kBattleSetUpKind);
    }
    // The long frame of the write does not count against the frame rate.
    if (gEnvironment != nullptr) gEnvironment->ResetFrameHistory(rate);
    // A file that was not written is said so, and the dialog stays for
    // another name or another try.
    if (!written) {
        Warn(kNotWrittenLine);
        return;
    }
    if (CampaignSave()) gCampaign->saved = true;
    Answer();
    // This player's turn is done: the battle ends here.
    if (compulsory_ && host != nullptr) host->LeaveToMainMenu();
}

void SaveGameScreen::Answer() {
    SetVisible(false);
    closing_ = true;
    // A campaign battle goes on to the next battle's player options.
    if (CampaignSave()) {
        if (FrontEndHost* host = GetFrontEndHost()) host->OpenPlayerOptions(false);
    }
}

bool SaveGameScreen::CampaignSave() const { return campaign_ && gCampaign != nullptr; }

void SaveGameScreen::Tick() {
    if (!closing_) return;
    if (countdown_ >= 1) {
        --countdown_;
        return;
    }
    if (clockWasRunning_ && gEnvironment != nullptr) gEnvironment->SetClockRunning(true);
    Close();
}

// ---- the suggested name ----

std::size_t SaveGameScreen::TrailingNumber(const std::string& text, std::int64_t& number) {
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    number = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        // A name's digits come from files others made: held to a bound.
        number = std::min(number * 10 + (text[i] - '0'), kMostTrailingNumber);
    }
    return start;
}

std::string SaveGameScreen::SuggestFileName() const {
    FrontEndHost* host = GetFrontEndHost();
    const ScenarioHeader* header = gCampaign != nullptr ? &gCampaign->header
                                   : host != nullptr   ? host->CurrentScenario()
                                                       : nullptr;
    if (header == nullptr) return std::string();
    const std::string& base = !header->note.empty() ? header->note : header->title;
    if (base.empty()) return std::string();
    std::int64_t n = 0;
    const std::size_t cut = TrailingNumber(base, n);
    if (cut == 0) return Numbered(n);
    const std::string stem = base.substr(0, cut);

    // The numbers the files of that name in the folder already take.
    std::set<std::int64_t> taken;
    const std::int32_t folder = compulsory_ ? kTurnFileFolder : BattleHasWorld() ? kBattleFolder : kSetUpFolder;
    if (gEnvironment != nullptr) {
        std::vector<FilePath> files;
        gEnvironment->ListFolder(host->GameFolder(folder), files, nullptr, false, true);
        for (const FilePath& file : files) {
            const std::string name = file.FileName(false);
            if (!StartsWithIgnoringCase(name, stem)) continue;
            std::int64_t number = 0;
            TrailingNumber(name, number);
            taken.insert(number);
        }
    }
    std::int64_t number = n + 1;
    while (number < kLastSuggestedNumber && taken.count(number) != 0) ++number;
    return stem + (stem.back() == ' ' ? "" : " ") + Numbered(number);
}
