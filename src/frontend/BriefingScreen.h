#pragma once
// The briefing screen: the local side's briefing of the scenario being
// played, six titled text sections laid out over pages and up to three
// pictures. It opens when the battle enters a phase that asks for the
// briefing and whenever the player asks for it from the battle; the
// application pauses a running battle first. While it is open it covers the
// whole screen and the battle's game view is hidden.
//
// The briefing is read from the loaded game's stored scenario block (other
// players' files: a damaged block or record is refused whole and the
// default texts are shown); without one the defaults show.
//
// Layout, on a 1024 x 756 panel centred on black: the title ("briefing"
// line 0, ":  " and the scenario's title) across the top, pictures 0 and 1
// side by side above the pages, picture 2 (the large picture) in place of
// the pages when the player asks for it. Each section's heading is "briefing"
// line 2 + i; a section that does not fit its page goes on at the top of the
// next one without its heading, and a heading that would leave no room for
// a line of text moves to the next page with its text.
//
// Commands: 317 closes (the frame-time history starts again at 25 frames a
// second and the game view is shown); 318 / 319 the next and previous page;
// 320 shows the text pages again, 321 the large picture in their place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/Widget.h"

class Briefing;
class ImageButton;

class BriefingScreen : public Widget {
public:
    static constexpr int kCloseCommand = 317;
    static constexpr int kNextPageCommand = 318;
    static constexpr int kPreviousPageCommand = 319;
    static constexpr int kShowTextCommand = 320;
    static constexpr int kShowPictureCommand = 321;
    static constexpr std::int32_t kPanelWidth = 1024;
    static constexpr std::int32_t kPanelHeight = 756;
    static constexpr std::int32_t kPageX = 65;
    static constexpr std::int32_t kPageY = 88;
    static constexpr std::int32_t kPageWidth = 887;
    static constexpr std::int32_t kPageHeight = 321;

    // Over the whole screen (a window of the root).
    BriefingScreen();
    ~BriefingScreen() override;

    bool HandleCommand(int id) override;

    const Briefing& Shown() const { return *briefing_; }
    // The side whose texts and pictures are shown (0 or 1).
    std::int32_t Side() const { return side_; }
    Widget* Panel() const { return panel_; }
    const std::vector<Widget*>& Pages() const { return pages_; }
    std::int32_t PageIndex() const { return pageIndex_; }
    // The widget of picture k (0 to 2), null when the briefing has none.
    Widget* Picture(int k) const { return pictures_[k]; }
    ImageButton* NextPageButton() const { return nextPage_; }
    ImageButton* PreviousPageButton() const { return previousPage_; }
    ImageButton* ShowTextButton() const { return showText_; }
    ImageButton* ShowPictureButton() const { return showPicture_; }

private:
    void ReadBriefing();
    void AddPictures();
    void LayOutPages();
    Widget* AddPage();
    void TurnPage(int step);
    void ShowText(bool show);

    std::unique_ptr<Briefing> briefing_;
    std::int32_t side_ = 0;
    Widget* panel_ = nullptr;
    std::vector<Widget*> pages_;
    std::int32_t pageIndex_ = 0;
    Widget* pictures_[3] = {};
    ImageButton* nextPage_ = nullptr;
    ImageButton* previousPage_ = nullptr;
    ImageButton* showText_ = nullptr;
    ImageButton* showPicture_ = nullptr;
};
