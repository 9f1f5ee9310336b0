// The chat line: shown and hidden it forgets what was typed; Enter on an
// empty field sends nothing and closes the line; a typed text goes into the
// game view's log as the player's own line and to the peer as a chat
// message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageFraming.h"
#include "app/ui/TextField.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "hud/ChatLine.h"
#include "hud/GameView.h"
#include "platform/MemoryStream.h"
#include "support/FakeBattleHost.h"
#include "support/WidgetTestRig.h"

namespace {

// Types into the chat line of a battle's interface, hands it to SendChatLine with a sender that
// records messages, and reads the outcome back. The fixture's battle builds the chat line and the
// game view under the test's root widget. The results show in three places: the sender's vectors,
// the game view's message log and the text left in the field.
struct RecordingSender : MessageSender {
    bool SendMessage(int kind, MemoryStream* payload, bool immediate) override {
        kinds.push_back(kind);
        // A message without a payload is recorded with an empty text, so the three vectors stay
        // equally long and one index means the same message in each.
        std::string text;
        if (payload != nullptr) payload->ReadString(text);
        texts.push_back(text);
        immediates.push_back(immediate);
        return true;
    }
    std::vector<int> kinds;
    std::vector<std::string> texts;
    std::vector<bool> immediates;
};

struct ChatLineTest : WidgetTest {
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    RecordingSender sender;

    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        host.playMode = 4;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->BuildInterface(&Root());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use chatLine
        // unchecked.
        ASSERT_NE(battle->chatLine, nullptr);
    }
    void TearDown() override {
        // The battle goes while the root widget still exists, and the global is cleared before
        // Frame() so that this last frame finds no battle.
        battle.reset();
        gBattle = nullptr;
        Frame();
        ClearIdRegistries();
        WidgetTest::TearDown();
    }
    void Type(const std::string& text) {
        // The cast keeps a character above 127 from becoming a negative code where char is signed.
        for (const char c : text) battle->chatLine->Field()->TypeChar(static_cast<std::uint8_t>(c));
    }
};

TEST_F(ChatLineTest, HidingOrShowingTheLineDiscardsWhatWasTyped) {
    battle->chatLine->SetVisible(true);
    Type("half a thought");
    battle->chatLine->SetVisible(false);
    EXPECT_EQ(battle->chatLine->Field()->Text(), "");
    battle->chatLine->SetVisible(true);
    EXPECT_EQ(battle->chatLine->Field()->Text(), "");
}

TEST_F(ChatLineTest, AnEmptyLineSendsNothingAndCloses) {
    battle->chatLine->SetVisible(true);
    SendChatLine(*battle->chatLine, &sender);
    EXPECT_FALSE(battle->chatLine->Visible());
    EXPECT_TRUE(sender.kinds.empty());
    EXPECT_TRUE(battle->gameView->MessageLog().empty());
}

TEST_F(ChatLineTest, ATypedLineGoesToTheLogAndToThePeerAndTheLineCloses) {
    battle->chatLine->SetVisible(true);
    Type("enemy armour at the bridge");
    SendChatLine(*battle->chatLine, &sender);
    EXPECT_EQ(sender.kinds, std::vector<int>{4});
    EXPECT_EQ(sender.texts, std::vector<std::string>{"enemy armour at the bridge"});
    ASSERT_EQ(battle->gameView->MessageLog().size(), 1u);
    EXPECT_EQ(battle->gameView->MessageLog()[0].text, "enemy armour at the bridge");
    EXPECT_FALSE(battle->gameView->MessageLog()[0].fromPeer);
    EXPECT_FALSE(battle->chatLine->Visible());
    EXPECT_EQ(battle->chatLine->Field()->Text(), "");
    // Without a connection the log still gets it.
    battle->chatLine->SetVisible(true);
    Type("again");
    SendChatLine(*battle->chatLine, nullptr);
    // Index 0 held the first text until now, so this also expects the newest line at the front.
    EXPECT_EQ(battle->gameView->MessageLog()[0].text, "again");
}

}  // namespace
