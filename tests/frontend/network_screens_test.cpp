// The network screens: the join screen's fields (read like the standard
// string-to-integer conversion, long digit runs held at the 32-bit limits,
// each address part its low byte) and what it keeps in the preferences; the
// connecting screen's cancel, which says goodbye to a host it reached and
// releases a connection still being made; the host screen's listener, its
// list of addresses and the hand-over of the first connection it accepts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "frontend/NetworkConnectingScreen.h"
#include "frontend/NetworkHostScreen.h"
#include "frontend/NetworkJoinScreen.h"
#include "os/OsEntropy.h"
#include "platform/Random.h"
#include "platform/SocketConnection.h"
#include "platform/SocketListener.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeFrontEndHost.h"
#include "support/WidgetTestRig.h"

namespace {

// Runs the join, connecting and host screens on the loopback interface with real sockets and a
// fake host in the application's place. The join screen turns text fields into an address and a
// port; the connecting screen makes the connection and hands it to the host, and the host screen
// hands on the first one it accepts. Tests release the ends they made, TearDown those handed over.
// Sockets need real time, which FramesUntil gives them between frames. The constant holds the
// address's first part, 0x7F or 127, in the top byte.
constexpr std::uint32_t kLoopback = 0x7F000001u;

class NetworkScreensTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Listeners draw ports from the generator: each test process its own.
        std::uint32_t seed = 0;
        // The seed must be set before the first listener is made; with equal seeds, tests running
        // side by side would draw the same ports.
        ASSERT_TRUE(OsFillEntropy(&seed, sizeof seed));
        SeedRandom(seed);
        StringTableWriter writer;
        auto entry = [&](const char* key, std::initializer_list<const char*> lines) {
            writer.BeginEntry(key);
            for (const char* line : lines) writer.AddLine(line);
        };
        entry("network join screen", {"Join", "Connect", "Address:", "Port:", "Connecting", "Connected"});
        entry("network host screen", {"Host", "Waiting", "Addresses:", "Port:", "Tell them", "No listener"});
        entry("confirmations", {"Yes", "No", "OK", "Back"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
    }

    // The connections handed over go before the socket manager does.
    void TearDown() override {
        ReleaseConnection(host.toHost);
        ReleaseConnection(host.joined);
        WidgetTest::TearDown();
    }

    NetworkJoinScreen* OpenJoin() { return new NetworkJoinScreen(&Root()); }

    // A second listener on the loopback interface and its port.
    SocketListener* Listen(int& port) {
        // The constructor fills in port, and the addresses are not needed here. EXPECT is used
        // because ASSERT cannot return from a function that has a result. The caller releases the
        // listener.
        std::vector<std::string> addresses;
        auto* listener = new SocketListener(0, addresses, port);
        EXPECT_TRUE(listener->IsListening());
        return listener;
    }

    // Frames of 200 ms until the condition holds (at most about 5 s).
    template <class Condition>
    bool FramesUntil(Condition condition) {
        // Each turn moves the screens' time on by 200 ms but sleeps only 2 ms: 2500 x 2 ms is the
        // 5 s. On success the condition runs once more in the return, so it must stand being
        // repeated.
        for (int i = 0; i < 2500 && !condition(); ++i) {
            Frame(200);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }

    FakeFrontEndHost host;
};

TEST_F(NetworkScreensTest, FieldsReadLikeTheStandardConversionWithoutOverflow) {
    struct Case {
        const char* text;
        std::int32_t value;
        std::uint8_t part;
    };
    // 300 is 256 + 44, so its low byte is 44, and -1 is all ones, 255. Reading stops at the x in
    // 12x9. The upper limit 0x7FFFFFFF ends in 255 and the lower 0x80000000 in 0; the lower is
    // written -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"+7", 7, 7},
        {"-1", -1, 255},
        {"300", 300, 44},
        {" 12x9", 12, 12},
        {"x12", 0, 0},
        {"99999999999", 2147483647, 255},
        {"-99999999999", -2147483647 - 1, 0},
        {"2147483648", 2147483647, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkJoinScreen::FieldValue(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<std::uint8_t>(NetworkJoinScreen::FieldValue(c.text) & 0xFF), c.part) << c.text;
    }
}

TEST_F(NetworkScreensTest, TheAddressTakesEachPartsLowByteAndThePortItsLow16Bits) {
    NetworkJoinScreen* screen = OpenJoin();
    const char* parts[] = {"300", "-1", "", "+7"};
    for (int i = 0; i < 4; ++i) screen->AddressField(i)->SetText(parts[i]);
    screen->PortField()->SetText("99999");
    // The first field goes into the top byte, and an empty field counts as 0.
    EXPECT_EQ(screen->Address(), (44u << 24) | (255u << 16) | (0u << 8) | 7u);
    // Only the low 16 bits remain: 99999 - 65536 = 34463.
    EXPECT_EQ(screen->Port(), static_cast<std::uint16_t>(99999));
}

TEST_F(NetworkScreensTest, AStoredPortPrefillsTheFieldsAndPortZeroLeavesThemEmpty) {
    host.preferences.joinAddress[0] = 192;
    host.preferences.joinAddress[1] = 168;
    host.preferences.joinAddress[2] = 0;
    host.preferences.joinAddress[3] = 9;
    // Port 0 stands for nothing stored, so the fields stay empty although address parts are set.
    host.preferences.joinPort = 0;
    NetworkJoinScreen* empty = OpenJoin();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(empty->AddressField(i)->Text(), "") << i;
    EXPECT_EQ(empty->PortField()->Text(), "");

    // As a signed 16-bit value 50000 is -15536; the screen has to read it back unsigned to show
    // 50000.
    host.preferences.joinPort = static_cast<std::int16_t>(50000);  // above the signed range
    NetworkJoinScreen* filled = OpenJoin();
    EXPECT_EQ(filled->AddressField(0)->Text(), "192");
    EXPECT_EQ(filled->AddressField(1)->Text(), "168");
    EXPECT_EQ(filled->AddressField(2)->Text(), "0");
    EXPECT_EQ(filled->AddressField(3)->Text(), "9");
    EXPECT_EQ(filled->PortField()->Text(), "50000");
    EXPECT_EQ(filled->X(), (1024 - 550) / 2);
    EXPECT_EQ(filled->AddressField(1)->X() - filled->X(), 234 + 49);
}

TEST_F(NetworkScreensTest, ConnectHidesTheScreenAndStoresWhatWasTyped) {
    NetworkJoinScreen* screen = OpenJoin();
    const char* parts[] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) screen->AddressField(i)->SetText(parts[i]);
    screen->PortField()->SetText("7023");
    EXPECT_TRUE(screen->HandleCommand(NetworkJoinScreen::kConnectCommand));
    // The screen is hidden and not closed, so that cancelling the connection can bring it back.
    EXPECT_FALSE(screen->Visible());
    EXPECT_EQ(host.preferences.joinAddress[0], 127);
    EXPECT_EQ(host.preferences.joinAddress[3], 1);
    EXPECT_EQ(host.preferences.joinPort, 7023);
    // Back from the join screen builds the menu.
    NetworkJoinScreen* other = OpenJoin();
    EXPECT_TRUE(other->HandleCommand(NetworkJoinScreen::kBackCommand));
    EXPECT_EQ(host.menus, 1);
}

TEST_F(NetworkScreensTest, CancelWhileConnectingReleasesTheConnectionAndShowsTheJoinScreen) {
    int port = -1;
    SocketListener* listener = Listen(port);
    NetworkJoinScreen* join = OpenJoin();
    join->SetVisible(false);
    // No frame runs before the cancel, so the connection is still in the making and held by this
    // screen; no host has been reached and no goodbye is due.
    auto* connecting = new NetworkConnectingScreen(join, kLoopback, static_cast<std::uint16_t>(port));
    ASSERT_NE(connecting->Connection(), nullptr);
    EXPECT_TRUE(connecting->ConnectingLabel()->Visible());
    EXPECT_FALSE(connecting->ConnectedLabel()->Visible());
    EXPECT_TRUE(connecting->HandleCommand(NetworkConnectingScreen::kCancelCommand));
    EXPECT_EQ(connecting->Connection(), nullptr);
    EXPECT_EQ(host.leaveMessages, 0);
    EXPECT_EQ(host.toHost, nullptr);
    EXPECT_TRUE(join->Visible());
    ReleaseListener(listener);
}

TEST_F(NetworkScreensTest, TheConnectionGoesToTheApplicationAndCancelThenSaysGoodbye) {
    int port = -1;
    SocketListener* listener = Listen(port);
    NetworkJoinScreen* join = OpenJoin();
    join->SetVisible(false);
    auto* connecting = new NetworkConnectingScreen(join, kLoopback, static_cast<std::uint16_t>(port));
    SocketConnection* accepted = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        // Accept is called only until it yields a connection, so that this end is kept and can be
        // released below.
        if (accepted == nullptr) accepted = listener->Accept();
        return connecting->Connected();
    }));
    EXPECT_EQ(connecting->Connection(), nullptr) << "handed on";
    ASSERT_NE(host.toHost, nullptr);
    EXPECT_FALSE(connecting->ConnectingLabel()->Visible());
    EXPECT_TRUE(connecting->ConnectedLabel()->Visible());
    connecting->HandleCommand(NetworkConnectingScreen::kCancelCommand);
    EXPECT_EQ(host.leaveMessages, 1);
    // Cancel ends the screen's part, not the connection: that was handed on, and TearDown releases
    // it.
    EXPECT_NE(host.toHost, nullptr) << "the application keeps its connection";
    EXPECT_TRUE(join->Visible());
    ReleaseConnection(accepted);
    ReleaseListener(listener);
}

TEST_F(NetworkScreensTest, TheHostScreenListsEveryAddressAndHandsOnTheFirstConnection) {
    auto* screen = new NetworkHostScreen(&Root());
    ASSERT_GE(screen->Port(), 0);
    ASSERT_FALSE(screen->Addresses().empty());
    // The addresses 17 pixels apart from y 265, then the port 8 below the last.
    std::vector<int> addressYs;
    int portY = -1;
    for (Widget* child : screen->Children()) {
        const auto* label = dynamic_cast<Label*>(child);
        if (label == nullptr) continue;
        for (const std::string& address : screen->Addresses()) {
            if (label->Text() == address) addressYs.push_back(label->Y() - screen->Y());
        }
        if (label->Text() == std::to_string(screen->Port())) portY = label->Y() - screen->Y();
    }
    ASSERT_EQ(addressYs.size(), screen->Addresses().size());
    for (std::size_t i = 0; i < addressYs.size(); ++i) EXPECT_EQ(addressYs[i], 265 - 17 * static_cast<int>(i));
    // With two addresses they stand at 265 and 248, and the port at 265 - 34 - 8 = 223.
    EXPECT_EQ(portY, 265 - 17 * static_cast<int>(addressYs.size()) - 8);

    bool failed = true;
    auto* client = new SocketConnection(kLoopback, static_cast<std::uint16_t>(screen->Port()), failed);
    ASSERT_FALSE(failed);
    // Connect is called again in each turn to carry the attempt on, while the frames let the host
    // screen accept the other end.
    ASSERT_TRUE(FramesUntil([&] {
        client->Connect();
        return host.joined != nullptr;
    }));
    EXPECT_TRUE(host.joined->IsConnected());
    // The screen has closed itself after the hand-over, so its pointer may be asked about but no
    // longer followed.
    EXPECT_FALSE(env->IsWidgetAlive(screen)) << "closed";
    ReleaseConnection(client);
}

TEST_F(NetworkScreensTest, BackFromTheHostScreenBuildsTheMenu) {
    auto* screen = new NetworkHostScreen(&Root());
    EXPECT_TRUE(screen->HandleCommand(NetworkHostScreen::kBackCommand));
    EXPECT_EQ(host.menus, 1);
}

}  // namespace
