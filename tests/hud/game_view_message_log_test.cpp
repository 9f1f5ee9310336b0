// The game view's message log of chat lines: long texts broken after a
// blank or a dash into lines of at most 30 characters, the newest message
// first, at most 20 lines kept, and the peer's lines marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/GameView.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/FakeClock.h"

namespace {

// Chat text is fed to a GameView and the stored lines are compared with literal lists. Text enters
// directly through AddChatText or out of a stream through AddChatMessage, and Lines() reduces the
// resulting MessageLog to its texts. The members are constructed from the top down, so the
// backend, clock and environment exist before the view and outlive it.
struct MessageLogTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    GameView view{nullptr, 0, 0, 640, 480};

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const GameView::MessageLine& line : view.MessageLog()) lines.push_back(line.text);
        return lines;
    }
};

TEST_F(MessageLogTest, LongTextsBreakAfterABlankOrDashIntoLinesOfThirty) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string seventy(70, 'x');
    // Lines after the first begin with an added blank outside the count of thirty, so 70
    // characters give 30, 1 + 30 and 1 + 10. In the squad text the last blank among the first 30
    // characters is the 28th, so the line ends there, not at the earlier dash.
    const Case cases[] = {
        {"short", {"short"}},
        {std::string(30, 'a'), {std::string(30, 'a')}},
        {seventy, {std::string(30, 'x'), " " + std::string(30, 'x'), " " + std::string(10, 'x')}},
        {"move the second squad up-to the farm now", {"move the second squad up-to ", " the farm now"}},
        {std::string(20, 'b') + "-" + std::string(20, 'c'), {std::string(20, 'b') + "-", " " + std::string(20, 'c')}},
        // A blank at position 0 is not a break: 30 characters are cut.
        {" " + std::string(40, 'd'), {" " + std::string(29, 'd'), " " + std::string(11, 'd')}},
    };
    for (const Case& c : cases) {
        GameView fresh(nullptr, 0, 0, 640, 480);
        fresh.AddChatText(false, c.text);
        std::vector<std::string> lines;
        for (const GameView::MessageLine& line : fresh.MessageLog()) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(MessageLogTest, TheNewestMessageComesFirstAndTwentyLinesAreKept) {
    view.AddChatText(false, "first");
    view.AddChatText(true, std::string(40, 'y'));
    // The order turns round by message, not by line: the two halves of the long text still read
    // downwards.
    EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(30, 'y'), " " + std::string(10, 'y'), "first"}));
    EXPECT_TRUE(view.MessageLog()[0].fromPeer);
    EXPECT_FALSE(view.MessageLog()[2].fromPeer);
    for (int i = 0; i < 25; ++i) view.AddChatText(false, "line " + std::to_string(i));
    ASSERT_EQ(view.MessageLog().size(), GameView::kMostLogLines);
    EXPECT_EQ(view.MessageLog().front().text, "line 24");
    EXPECT_EQ(view.MessageLog().back().text, "line 5");
}

TEST_F(MessageLogTest, AMessageIsReadFromItsStreamAndABrokenStreamAddsNothing) {
    MemoryStream stream(64);
    stream.WriteString("hello");
    stream.CutAndRewind();
    view.AddChatMessage(true, stream);
    MemoryStream cut(64);
    cut.WriteU16(200);  // a length past the end
    cut.CutAndRewind();
    view.AddChatMessage(true, cut);
    // Both streams went to the same view, so the failed read must leave neither an empty line nor
    // a damaged "hello".
    EXPECT_EQ(Lines(), std::vector<std::string>{"hello"});
}

}  // namespace
