/*
 * Loads the briefing, builds all its widgets once in the constructor and afterwards only shows,
 * hides or enables them. The side is chosen first, since it selects the pictures and texts; the
 * pages are laid out before the page buttons, whose state depends on the page count. Commands then
 * either turn the page, swap the pages with the large picture, or close the screen. One page index
 * is shared by turning and swapping.
 */
#include "frontend/BriefingScreen.h"

#include <algorithm>

#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ScreenParts.h"
#include "gfx/BitmapFont.h"
#include "hud/GameView.h"
#include "platform/Environment.h"
#include "platform/Stream.h"
#include "turns/Briefing.h"
#include "turns/ScenarioHeader.h"

namespace {

constexpr int kTitleY = 716;
constexpr int kTitleWidth = 590;
constexpr int kTitleHeight = 24;
// Lines of "briefing": the title, the six headings from line 2, the two
// buttons that swap the pages and the large picture.
constexpr int kHeadingLine = 2;
constexpr int kShowTextLine = 10;
constexpr int kShowPictureLine = 11;
constexpr float kFrameRateAfterClose = 25.0f;

// The pen starts this far below a page's top; a heading takes its height,
// and the gap before it unless it starts the page.
constexpr int kPageTopGap = 10;
constexpr int kHeadingGap = 24;
constexpr int kHeadingStep = 16;
constexpr int kHeadingHeight = 20;
constexpr int kTextIndent = 20;

// The box each picture is centred in (cut to it when larger), by slot.
struct PictureBox {
    // The lower left corner within the panel, then the size.
    int x, y, width, height;
};
constexpr PictureBox kPictureBoxes[Briefing::kPictureCount] = {
    {27, 472, 224, 224},
    {293, 472, 702, 224},
    {37, 73, 952, 350},
};
constexpr int kLargePicture = 2;

ImageButton* PageButton(Widget* parent, int x, int command, int line) {
    ButtonLookSpec look;
    look.imageSet = "medium green button";
    look.hasRollover = 1;
    look.hasDim = 1;
    look.label = ScreenLine("load game screen", line);
    look.normalFont = 6;
    look.dimFont = 7;
    return new ImageButton(parent, x, 57, command, look);
}

// Both swap buttons are placed on the same spot, so no more than one of them may be visible at a
// time.
ImageButton* SwapButton(Widget* parent, int command, int line) {
    ButtonLookSpec look;
    look.imageSet = "huge green button";
    look.hasRollover = 1;
    look.label = ScreenLine("briefing", line);
    look.normalFont = 10;
    return new ImageButton(parent, 108, 14, command, look);
}

// Null without a battle or a view, so hiding and showing the view are both skipped then.
Widget* ShownGameView() {
    return gBattle != nullptr && gBattle->gameView != nullptr ? static_cast<Widget*>(gBattle->gameView) : nullptr;
}

}  // namespace

BriefingScreen::BriefingScreen() : Widget(nullptr, 0, 0, -1, -1, false, true, false) {
    SetColourRgb(0.0f, 0.0f, 0.0f);
    SetFilled(true);
    if (Widget* view = ShownGameView()) view->SetVisible(false);

    BattleHost* battleHost = GetBattleHost();
    // Any answer but 1, and a missing host, gives side 0, which keeps the index valid for the two
    // sides' texts and pictures.
    side_ = battleHost != nullptr && battleHost->LocalSide() == 1 ? 1 : 0;
    ReadBriefing();

    panel_ = new Widget(this, -1, -1, kPanelWidth, kPanelHeight, false, true, false);
    panel_->SetImageByName("briefing background", 0, true);
    FrontEndHost* host = GetFrontEndHost();
    const ScenarioHeader* scenario = host != nullptr ? host->CurrentScenario() : nullptr;
    std::string title = ScreenLine("briefing", 0) + ":  ";
    if (scenario != nullptr) title += scenario->title;
    new Label(panel_, -1, kTitleY, kTitleWidth, kTitleHeight, title, 0, InterfaceFont(10), nullptr, 0, true);

    AddPictures();
    LayOutPages();

    previousPage_ = PageButton(panel_, 806, kPreviousPageCommand, 1);
    nextPage_ = PageButton(panel_, 900, kNextPageCommand, 2);
    previousPage_->SetEnabled(false);
    // Page 0 is shown at the start, so there is a next page only from two pages up.
    nextPage_->SetEnabled(pages_.size() >= 2);
    showText_ = SwapButton(panel_, kShowTextCommand, kShowTextLine);
    showText_->SetVisible(false);
    showPicture_ = SwapButton(panel_, kShowPictureCommand, kShowPictureLine);
    showPicture_->SetVisible(pictures_[kLargePicture] != nullptr);
    ImageButton* close = ConfirmationButton(panel_, 767, 14, kCloseCommand, "huge green button", 2);
    if (gEnvironment != nullptr) gEnvironment->PushDefaultButton(close);

    if (host != nullptr) host->StopMusic();
}

// Defined here, where Briefing is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
BriefingScreen::~BriefingScreen() = default;

// The object is made even without a host or stored block, so later steps can use briefing_ without
// a null check.
void BriefingScreen::ReadBriefing() {
    briefing_ = std::make_unique<Briefing>();
    FrontEndHost* host = GetFrontEndHost();
    Stream* stored = host != nullptr ? host->StoredScenario() : nullptr;
    // A refused block leaves the defaults.
    if (stored != nullptr) briefing_->ReadFromStoredScenario(*stored);
}

// The widget takes the smaller of image and box in each direction. A 200 x 100 image in the first
// box lands at x 12 + 27 = 39 and y 62 + 472 = 534. The image remains owned by briefing_, and a
// missing picture leaves its slot null.
void BriefingScreen::AddPictures() {
    for (int k = 0; k < Briefing::kPictureCount; ++k) {
        Image* image = briefing_->pictures[side_][k].get();
        if (image == nullptr) continue;
        const PictureBox& box = kPictureBoxes[k];
        const int w = std::min(image->Width(), box.width);
        const int h = std::min(image->Height(), box.height);
        Widget* picture =
            new Widget(panel_, (box.width - w) / 2 + box.x, (box.height - h) / 2 + box.y, w, h, false, true, false);
        picture->SetSharedImage(image, false);
        pictures_[k] = picture;
    }
    if (pictures_[kLargePicture] != nullptr) pictures_[kLargePicture]->SetVisible(false);
}

// Only the first page starts visible, which matches the initial page index of 0.
Widget* BriefingScreen::AddPage() {
    auto* page = new Widget(panel_, kPageX, kPageY, kPageWidth, kPageHeight, false, true, false);
    page->SetTransparent();
    if (!pages_.empty()) page->SetVisible(false);
    pages_.push_back(page);
    return page;
}

// The sections flow over the pages from the top down (y the pen's height in
// the page); a page ends where not one more line of text fits below a
// heading, or where a text runs out of room.
void BriefingScreen::LayOutPages() {
    BitmapFont* textFont = InterfaceFont(1);
    const int lineHeight = textFont != nullptr ? textFont->CellHeight() : 0;
    static const float kBlack[3] = {0.0f, 0.0f, 0.0f};
    Widget* page = nullptr;
    int y = 0;
    bool atTop = true;
    // Puts the pen at 321 - 10 = 311, so a heading that opens a page lands at 295.
    auto newPage = [&] {
        page = AddPage();
        y = kPageHeight - kPageTopGap;
        atTop = true;
    };
    newPage();
    const auto& texts = briefing_->texts[side_];
    for (int i = 0; i < Briefing::kTextCount; ++i) {
        // The heading, with room for a line of text below it.
        int headingY = y - (atTop ? 0 : kHeadingGap) - kHeadingStep;
        // A heading further down needs 24 + 16 = 40 below the pen. With 14-high lines and the pen
        // at 50 it would land at 10, too low for a line, so it opens a new page at 295 instead. At
        // the top of a page it is placed regardless, which avoids leaving an empty page.
        if (headingY < lineHeight && !atTop) {
            newPage();
            headingY = y - kHeadingStep;
        }
        y = headingY;
        new Label(page, 0, y, kPageWidth, kHeadingHeight, ScreenLine("briefing", kHeadingLine + i), -1,
                  InterfaceFont(12), nullptr, 0, true);
        atTop = false;

        std::string rest = texts[i];
        for (;;) {
            // The pen's height is also the room left down to the page's bottom, so y serves as
            // both position and available height.
            auto* block = new TextBlock(page, kTextIndent, y, kPageWidth - kTextIndent, y, 0, rest, textFont, kBlack);
            const int lines = static_cast<int>(block->Lines().size());
            const bool fitted = block->AllFitted();
            const int taken = block->Consumed();
            // A block without lines is removed again; its results were read above because it is
            // gone after this. atTop then still tells whether the page is empty.
            if (lines == 0) {
                delete block;
            } else {
                atTop = false;
            }
            if (fitted) {
                // Three lines of 14 move the pen from 295 to 253, where the next section's heading
                // takes its gap from.
                y -= lineHeight * lines;
                break;
            }
            // Nothing fits even a fresh page (no font): the rest is left out
            // rather than making pages without end.
            if (taken <= 0 && atTop) break;
            // Only the part already placed is cut off. If nothing fitted below a heading, taken is
            // 0 and the whole text is tried again on the new page.
            rest.erase(0, static_cast<std::size_t>(std::max(taken, 0)));
            newPage();
        }
    }
}

bool BriefingScreen::HandleCommand(int id) {
    switch (id) {
    case kCloseCommand:
        // A repeated close command counts as handled but does not restart the closing steps.
        if (Closing()) return true;
        Close();
        if (gEnvironment != nullptr) gEnvironment->ResetFrameHistory(kFrameRateAfterClose);
        if (Widget* view = ShownGameView()) view->SetVisible(true);
        return true;
    case kNextPageCommand:
        TurnPage(1);
        return true;
    case kPreviousPageCommand:
        TurnPage(-1);
        return true;
    case kShowTextCommand:
        ShowText(true);
        return true;
    case kShowPictureCommand:
        // Without a large picture the text stays, as hiding the pages would leave nothing in their
        // place; the command still counts as handled.
        if (pictures_[kLargePicture] != nullptr) ShowText(false);
        return true;
    default:
        return Widget::HandleCommand(id);
    }
}

// A step past either end changes nothing. With three pages, going from 1 to 2 disables the next
// button and leaves the previous one enabled.
void BriefingScreen::TurnPage(int step) {
    const std::int32_t count = static_cast<std::int32_t>(pages_.size());
    const std::int32_t next = pageIndex_ + step;
    if (next < 0 || next >= count) return;
    pages_[pageIndex_]->SetVisible(false);
    pageIndex_ = next;
    pages_[pageIndex_]->SetVisible(true);
    previousPage_->SetEnabled(pageIndex_ >= 1);
    nextPage_->SetEnabled(pageIndex_ < count - 1);
}

// Pages and large picture are always switched to opposite states, together with the buttons that
// belong to each. The page index is untouched, so coming back from the picture shows the page the
// player left.
void BriefingScreen::ShowText(bool show) {
    pages_[pageIndex_]->SetVisible(show);
    showPicture_->SetVisible(show);
    nextPage_->SetVisible(show);
    previousPage_->SetVisible(show);
    if (pictures_[kLargePicture] != nullptr) pictures_[kLargePicture]->SetVisible(!show);
    showText_->SetVisible(!show);
}
