// Two copies of the real program, each under its own virtual X server, play
// the road into a network game over the loopback interface as two players
// would: one hosts (New Battle, the first scenario, the blue side, network
// play in the player options: the host screen lists this machine's
// addresses and waits), the other joins 127.0.0.1:7023 from the join screen
// (its fields prefilled from the preferences) and connects. Both load the
// host's battle and reach its set-up screen; a chat line typed on the host
// shows in the joiner's message log; the joiner leaves, which brings both
// back to the main menu (the host through the notice that the other player
// has left). Every screen is awaited by polling and kept as a PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Preferences.h"
#include "gfx/Image.h"
#include "os/OsSockets.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/SmokeSession.h"
#include "support/ProgramSmokeTest.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTop = kShotHeight - 1;
// The main menu's buttons (182 x 40): New Battle at the top of the left
// column, Join Network Game at the top of the right one.
constexpr int kNewBattleX = 512 - 213 + 91, kNewBattleY = kTop - (400 + 20);
constexpr int kJoinX = 512 + 31 + 91, kJoinY = kTop - (400 + 20);
constexpr int kChooserOkX = 800, kChooserOkY = kTop - 199;
// The 640 x 405 force choice and player options, centred.
constexpr int kPanelX = (1024 - 640) / 2, kPanelY = (768 - 405) / 2;
// The join screen (550 x 225) and the host screen (700 x 400), centred.
constexpr int kJoinScreenX = (1024 - 550) / 2, kJoinScreenY = (768 - 225) / 2;
constexpr int kHostScreenX = (1024 - 700) / 2, kHostScreenY = (768 - 400) / 2;
// The briefing's panel and its close button.
constexpr int kBriefingY = (768 - 756) / 2;
// The leave dialog (360 x 170), centred.
constexpr int kDialogX = (1024 - 360) / 2, kDialogY = (768 - 170) / 2;

int Red(std::uint32_t c) { return static_cast<int>(c & 255); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }
bool IsBlue(std::uint32_t c) { return Blue(c) > Red(c) + 40; }
bool IsRed(std::uint32_t c) { return Red(c) > Green(c) + 60 && Red(c) > Blue(c) + 60; }
// Black text, or black text seen through the chat line's pale field: a
// neutral grey or black (the field, the sky and the clouds are bluer or
// brighter).
bool IsInk(std::uint32_t c) {
    return Red(c) < 190 && std::abs(Red(c) - Green(c)) < 8 && std::abs(Red(c) - Blue(c)) < 8;
}

template <typename F>
double ShareOf(const Shot& shot, int x0, int y0, int w, int h, F&& test) {
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) count += test(shot.At(x, y)) ? 1 : 0;
    return static_cast<double>(count) / (w * h);
}

// Whether the host's port is free on this machine (a test of another run
// holding it would send the host to a port the joiner cannot know).
bool PortIsFree(std::uint16_t port) {
    const OsSocketHandle socket = OsCreateTcpSocket(false);
    if (socket == kInvalidSocket) return false;
    // As the listener binds: a connection of an earlier run still waiting
    // out its close does not hold the port.
    OsSetSocketReuseAddress(socket);
    const bool free = OsBindSocket(socket, 0, port);
    OsCloseSocket(socket);
    return free;
}

class NetworkPlaySmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = SmokeToolsMissing();
        if (!missing.empty()) GTEST_SKIP() << missing;
#ifdef WARGAME_SMOKE_CLICK
        if (!PortIsFree(7023)) GTEST_SKIP() << "port 7023 is taken on this machine";
        const fs::path game = fs::path(WARGAME_BINARY_DIR) / "game";
        ASSERT_TRUE(fs::exists(game / "wargame"));
        ASSERT_TRUE(fs::exists(game / "games" / "scenarios" / "first scenario.btt"));
        CopyProgramAndData(hostFolder);
        CopyProgramAndData(joinFolder);
        // The host has chosen network play before; the joiner joined
        // 127.0.0.1:7023 before.
        Preferences host;
        host.skipIntro = true;
        host.playMode = 4;
        hostFolder.WriteFile("Preferences.pfc", PreferencesFileBytes(host));
        Preferences join;
        join.skipIntro = true;
        join.joinAddress[0] = 127;
        join.joinAddress[3] = 1;
        join.joinPort = 7023;
        joinFolder.WriteFile("Preferences.pfc", PreferencesFileBytes(join));
#endif
    }
    void TearDown() override {
        if (HasFailure()) {
            if (host_ != nullptr) std::printf("host:\n%s\n", host_->Log().c_str());
            if (joiner_ != nullptr) std::printf("joiner:\n%s\n", joiner_->Log().c_str());
        }
        host_.reset();
        joiner_.reset();
    }

    // The briefing shown, then closed: the battle's set-up screen with its
    // command panel under the view.
    bool ReachSetUp(SmokeSession& session, const Image& briefing, const std::string& who) {
        Shot shot;
        auto showsBriefing = [&](const Shot& s) {
            return DifferingShareAt(s, briefing, 0, kBriefingY, 995, 80, 22, 600) < 0.03;
        };
        if (!session.WaitFor(who + " briefing", showsBriefing, shot, std::chrono::seconds(300))) return false;
        session.Click(767 + 91, kTop - (kBriefingY + 14 + 20));
        return session.WaitFor(who + " set-up", [&](const Shot& s) {
            return DifferingShareAt(s, briefing, 0, kBriefingY, 100, 150, 800, 250) > 0.9 &&
                   LitShare(s, 704, 4, 316, 150) > 0.5;
        }, shot, std::chrono::seconds(200));
    }

    TempBaseFolder hostFolder;
    TempBaseFolder joinFolder;
    std::unique_ptr<SmokeSession> host_;
    std::unique_ptr<SmokeSession> joiner_;
};

TEST_F(NetworkPlaySmokeTest, AHostAndAJoinerMeetOnLoopbackChatAndLeaveToTheMenu) {
#ifdef WARGAME_SMOKE_CLICK
    host_ = std::make_unique<SmokeSession>(hostFolder, WARGAME_SMOKE_CLICK);
    joiner_ = std::make_unique<SmokeSession>(joinFolder, WARGAME_SMOKE_CLICK);
    SmokeSession& host = *host_;
    SmokeSession& joiner = *joiner_;
    const auto chooserPicture = DataPicture(hostFolder, "frontend/load game screen background.bmp");
    const auto panel = DataPicture(hostFolder, "frontend/force choice screen background.bmp");
    const auto hostPicture = DataPicture(hostFolder, "frontend/network host screen background.bmp");
    const auto joinPicture = DataPicture(joinFolder, "frontend/network join screen background.bmp");
    const auto briefing = DataPicture(hostFolder, "frontend/briefing background.bmp");
    const auto splash = DataPicture(hostFolder, "frontend/splash background.bmp");
    ASSERT_TRUE(chooserPicture && panel && hostPicture && joinPicture && briefing && splash);
    ASSERT_TRUE(host.ReachMenu());
    ASSERT_TRUE(joiner.ReachMenu());

    // The host: New Battle, the first scenario, the blue side, the player
    // options with network play chosen, OK: the host screen.
    Shot shot;
    host.Click(kNewBattleX, kNewBattleY);
    ASSERT_TRUE(host.WaitFor("host chooser", [&](const Shot& s) {
        return DifferingShare(s, *chooserPicture, 850, 200, 150, 300) < 0.02 &&
               DifferingShare(s, *chooserPicture, 600, 300, 140, 140) > 0.8;
    }, shot));
    host.Click(kChooserOkX, kChooserOkY);
    ASSERT_TRUE(host.WaitFor("host force choice", [&](const Shot& s) {
        return IsBlue(MeanColour(s, kPanelX + 90, kPanelY + 80, 160, 160)) &&
               IsRed(MeanColour(s, kPanelX + 640 - 250, kPanelY + 80, 160, 160));
    }, shot));
    host.Click(kPanelX + 170, kTop - (kPanelY + 160));
    ASSERT_TRUE(host.WaitFor("host player options", [&](const Shot& s) {
        return DifferingShareAt(s, *panel, kPanelX, kPanelY, kPanelX + 80, kPanelY + 90, 120, 90) < 0.05 &&
               DifferingShareAt(s, *panel, kPanelX, kPanelY, kPanelX + 212, kPanelY + 236, 268, 22) > 0.1;
    }, shot));
    host.Click(kPanelX + 560, kTop - (kPanelY + 45));
    // The host screen: its background, the addresses listed right of the
    // middle from y 265 (the loopback address among them).
    Shot hosting;
    ASSERT_TRUE(host.WaitFor("host screen", [&](const Shot& s) {
        return DifferingShareAt(s, *hostPicture, kHostScreenX, kHostScreenY, kHostScreenX + 60, kHostScreenY + 130,
                                200, 60) < 0.03 &&
               DifferingShareAt(s, *hostPicture, kHostScreenX, kHostScreenY, kHostScreenX + 355, kHostScreenY + 265,
                                120, 17) > 0.05;
    }, hosting));
    EXPECT_GT(DifferingShareAt(hosting, *hostPicture, kHostScreenX, kHostScreenY, kHostScreenX + 100,
                               kHostScreenY + 265, 240, 17), 0.05) << "the addresses' label";

    // The joiner: Join Network Game, the fields prefilled, Connect.
    joiner.Click(kJoinX, kJoinY);
    Shot joining;
    ASSERT_TRUE(joiner.WaitFor("join screen", [&](const Shot& s) {
        return DifferingShareAt(s, *joinPicture, kJoinScreenX, kJoinScreenY, kJoinScreenX + 10, kJoinScreenY + 55,
                                100, 50) < 0.03;
    }, joining));
    // The four address fields and the port hold their digits.
    for (int part = 0; part < 4; ++part) {
        EXPECT_GT(DifferingShareAt(joining, *joinPicture, kJoinScreenX, kJoinScreenY,
                                   kJoinScreenX + 234 + 49 * part + 2, kJoinScreenY + 136, 37, 20), 0.05) << part;
    }
    EXPECT_GT(DifferingShareAt(joining, *joinPicture, kJoinScreenX, kJoinScreenY, kJoinScreenX + 236,
                               kJoinScreenY + 95, 55, 20), 0.05) << "the port";
    joiner.Click(kJoinScreenX + 275 + 50 + 60, kTop - (kJoinScreenY + 10 + 18));

    // Both load the host's battle and reach its set-up.
    ASSERT_TRUE(ReachSetUp(host, *briefing, "host"));
    ASSERT_TRUE(ReachSetUp(joiner, *briefing, "joiner"));

    // A chat line typed on the host shows in the joiner's message log, in
    // black by day, from the top left of the view, without anything over
    // the log being drawn again.
    Shot before;
    joiner.HoldKey(512, 300, "apostrophe", 100);
    joiner.WaitFor("joiner before chat", [](const Shot& s) { return s.Valid(); }, before);
    const double inkBefore = ShareOf(before, 4, 738, 200, 14, IsInk);
    joiner.HoldKey(512, 300, "Return", 100);
    host.HoldKey(512, 300, "apostrophe", 100);
    for (const char* key : {"h", "e", "l", "l", "o", "space", "t", "h", "e", "r", "e"}) host.HoldKey(512, 300, key, 60);
    host.HoldKey(512, 300, "Return", 100);
    Shot sent;
    EXPECT_TRUE(host.WaitFor("host chat", [](const Shot& s) {
        return ShareOf(s, 4, 738, 200, 14, [](std::uint32_t c) { return Red(c) > 180 && Blue(c) > 180 && Green(c) < 80; }) >
               0.02;
    }, sent, std::chrono::seconds(30))) << "the host's own line, in magenta";
    Shot chatted;
    const bool shown = joiner.WaitFor("joiner chat", [&](const Shot& s) {
        return ShareOf(s, 4, 738, 200, 14, IsInk) > inkBefore + 0.02;
    }, chatted, std::chrono::seconds(20));
    EXPECT_TRUE(shown) << "the host's line in the joiner's log";

    // The joiner leaves (Alt+Q, Yes): its main menu; the host is told that
    // the other player left, and its answer leads to its main menu too.
    auto showsMenu = [&](const Shot& s) { return DifferingShare(s, *splash, 760, 150, 200, 300) < 0.02; };
    auto showsDialog = [&](const Shot& s) {
        const std::uint32_t fill = MeanColour(s, kDialogX + 4, kDialogY + 4, 24, 160);
        return Red(fill) > Green(fill) + 8 && Green(fill) < 50 && Blue(fill) < 40;
    };
    joiner.HoldKey(512, 300, "Alt_L+q", 200);
    ASSERT_TRUE(joiner.WaitFor("joiner leave dialog", showsDialog, shot, std::chrono::seconds(30)));
    joiner.Click(kDialogX + 40 + 60, kTop - (kDialogY + 20 + 18));
    EXPECT_TRUE(joiner.WaitFor("joiner menu", showsMenu, shot, std::chrono::seconds(60)));
    ASSERT_TRUE(host.WaitFor("host told", showsDialog, shot, std::chrono::seconds(60)));
    host.HoldKey(512, 300, "Return", 100);
    EXPECT_TRUE(host.WaitFor("host menu", showsMenu, shot, std::chrono::seconds(60)));

    EXPECT_EQ(joiner.End(), 0);
    EXPECT_EQ(host.End(), 0);
#endif
}

}  // namespace
