// The real program under a virtual X server: Quick Battle on the main menu
// opens the quick battle screen, whose composition list offers what the
// content fields at the chosen date (the second side's nation fields foot
// formations alone, the first side's nation none); another nation chosen
// for the first side brings what that nation fields, and back returns to
// the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/Image.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/SmokeSession.h"
#include "support/ProgramSmokeTest.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTop = kShotHeight - 1;
// Quick Battle: the second button of the main menu's left column.
constexpr int kQuickBattleX = 512 - 213 + 91, kQuickBattleY = kTop - (354 + 20);
// The screen's rows (lists 220 wide from their x, y from the bottom).
constexpr int kSideListX[2] = {230, 600};
constexpr int kNationY = 465, kBranchY = 425, kCompositionY = 385;
constexpr int kItemStep = 20;
constexpr int kBackX = 385 + 40, kBackY = kTop - (40 + 15);

// The share of a rectangle's pixels that are near white (list texts that
// can be chosen; the ones that cannot are grey).
double WhiteShare(const Shot& shot, int x0, int y0, int w, int h) {
    int white = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t c = shot.At(x, y);
            white += ((c & 0xff) > 200 && (c >> 8 & 0xff) > 200 && (c >> 16 & 0xff) > 200) ? 1 : 0;
        }
    return static_cast<double>(white) / (w * h);
}

// The share of a rectangle's pixels in the blue of an open popup's chosen
// item.
double BlueShare(const Shot& shot, int x0, int y0, int w, int h) {
    int blue = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t c = shot.At(x, y);
            blue += ((c >> 16 & 0xff) > 150 && (c & 0xff) < 120) ? 1 : 0;
        }
    return static_cast<double>(blue) / (w * h);
}

// The text of item k of a list whose popup is open over it with item
// `selected` in place.
double ItemWhite(const Shot& shot, int side, int listY, int selected, int k) {
    return WhiteShare(shot, kSideListX[side] + 8, listY + kItemStep * (selected - k) + 3, 150, 14);
}

// The share of a rectangle's pixels that differ clearly between two shots.
double ShotDifference(const Shot& a, const Shot& b, int x0, int y0, int w, int h) {
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) differing += ColourDistance(a.At(x, y), b.At(x, y)) > 30 ? 1 : 0;
    return static_cast<double>(differing) / (w * h);
}

class QuickBattleSmokeTest : public ProgramSmokeTest {
protected:
    void SetUp() override {
        ProgramSmokeTest::SetUp();
        if (!Ready()) return;
        splash = DataPicture(folder, "frontend/splash background.bmp");
        ASSERT_NE(splash, nullptr);
    }

    bool ShowsMenu(const Shot& s) const { return DifferingShare(s, *splash, 760, 150, 200, 300) < 0.02; }
    // Black around the rows, the title and the first side's nation list lit.
    static bool ShowsQuickBattle(const Shot& s) {
        return LitShare(s, 850, 100, 170, 150) < 0.01 && LitShare(s, 400, 718, 224, 20) > 0.02 &&
               LitShare(s, kSideListX[0], kNationY, 220, 22) > 0.2;
    }

#ifdef WARGAME_SMOKE_CLICK
    // Opens a side's list (its item `selected` chosen) and waits for its
    // eight items, kept as name; the popup is closed again by the caller.
    bool OpenList(const Shot& closed, int side, int listY, int selected, const std::string& name, Shot& open) {
        session_->Click(kSideListX[side] + 60, kTop - (listY + 10));
        const int bottom = listY - kItemStep * (7 - selected);
        return session_->WaitFor(name, [&](const Shot& s) {
            return BlueShare(s, kSideListX[side] + 20, listY + 4, 150, 12) > 0.3 &&
                   ShotDifference(s, closed, kSideListX[side] + 4, bottom, 212, 8 * kItemStep) > 0.05;
        }, open, std::chrono::seconds(30));
    }
    // A click beside the lists closes an open popup; the screen as it then is.
    Shot ClosePopup(const std::string& name) {
        session_->Click(900, 100);
        Shot closed;
        session_->WaitFor(name, [](const Shot& s) { return s.Valid(); }, closed, std::chrono::seconds(2));
        return closed;
    }
#endif

    std::unique_ptr<Image> splash;
};

TEST_F(QuickBattleSmokeTest, TheScreenOffersWhatTheContentFieldsAtTheDate) {
#ifdef WARGAME_SMOKE_CLICK
    Shot screen;
    ASSERT_TRUE(OpenFromMenu(kQuickBattleX, kQuickBattleY, "quick battle", ShowsQuickBattle, screen));
    SmokeSession& session = *session_;
    // Settings in two columns, the rows of both sides.
    for (const int y : {678, 638, 598, 558}) {
        EXPECT_GT(LitShare(screen, 230, y, 220, 22), 0.2) << "left settings list at " << y;
        EXPECT_GT(LitShare(screen, 762, y, 220, 22), 0.2) << "right settings list at " << y;
    }
    for (const int side : {0, 1}) {
        for (const int y : {kNationY, kBranchY, kCompositionY, kCompositionY - 40, kCompositionY - 80}) {
            EXPECT_GT(LitShare(screen, kSideListX[side], y, 220, 22), 0.2) << "side " << side << " row " << y;
        }
    }

    // The second side's stored nation fields foot formations alone at the
    // date: of the composition popup's items only the first can be chosen.
    Shot offered;
    ASSERT_TRUE(OpenList(screen, 1, kCompositionY, 0, "second side compositions", offered));
    EXPECT_GT(ItemWhite(offered, 1, kCompositionY, 0, 0), 0.02) << "foot formations";
    for (int k = 1; k <= 7; ++k) EXPECT_LT(ItemWhite(offered, 1, kCompositionY, 0, k), 0.005) << "item " << k;
    Shot closed = ClosePopup("second side closed");

    // The first side's stored nation fields nothing then: its list shows
    // the any item greyed and has nothing to open.
    EXPECT_LT(ItemWhite(closed, 0, kCompositionY, 0, 0), 0.005);
    EXPECT_GT(ItemWhite(closed, 1, kCompositionY, 0, 0), 0.02);

    // The first side takes the second nation, whose foot formations its
    // composition list then offers.
    Shot nations;
    ASSERT_TRUE(OpenList(closed, 0, kNationY, 0, "nations", nations));
    EXPECT_GT(ItemWhite(nations, 0, kNationY, 0, 1), 0.02);
    session.Click(kSideListX[0] + 60, kTop - (kNationY + 10 - kItemStep));
    session.Click(900, 100);
    ASSERT_TRUE(session.WaitFor("nation chosen", [&](const Shot& s) {
        return BlueShare(s, kSideListX[0] + 20, kNationY + 4, 150, 12) < 0.01 &&
               ItemWhite(s, 0, kCompositionY, 0, 0) > 0.02;
    }, closed, std::chrono::seconds(30)));
    EXPECT_GT(ShotDifference(closed, screen, kSideListX[0] + 4, kNationY + 2, 180, 18), 0.02) << "the nation shown";
    Shot fielded;
    ASSERT_TRUE(OpenList(closed, 0, kCompositionY, 0, "first side compositions after the nation", fielded));
    EXPECT_GT(ItemWhite(fielded, 0, kCompositionY, 0, 0), 0.02);
    for (int k = 1; k <= 7; ++k) EXPECT_LT(ItemWhite(fielded, 0, kCompositionY, 0, k), 0.005) << "item " << k;
    ClosePopup("compositions closed");

    // Back to the menu.
    Shot menu;
    bool back = false;
    for (int click = 0; click < 5 && !back; ++click) {
        session.Click(kBackX, kBackY);
        back = session.WaitFor("menu again", [&](const Shot& s) { return ShowsMenu(s); }, menu,
                               std::chrono::seconds(15));
    }
    EXPECT_TRUE(back);
    EXPECT_EQ(session.End(), 0);
#endif
}

}  // namespace
