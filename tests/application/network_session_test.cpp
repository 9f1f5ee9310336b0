// The network session between a hosting and a joining machine over an
// in-memory connection: the opening, the offer, leaving, the keep-alive, the
// clock throttle, which machine forwards orders, and what a hostile peer's
// messages are refused for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "app/InMemoryConnection.h"
#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "os/OsFakeBackend.h"
#include "platform/Compression.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/SocketConnection.h"
#include "support/FakeClock.h"
#include "support/NetworkTestOwner.h"
#include "support/RecordingPhaseActions.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives one NetworkSession through an in-memory connection whose other end the test holds, so the
// test can play an honest peer or a hostile one. A test first opens the connection with Join or
// Host, then usually starts a battle on the owner, and after that delivers framed messages or
// moves the game time by hand. Results are read from what the session sent back, from the owner's
// counters and stage, from the battle, and from the session's count of dropped messages. The
// opening itself sends messages, so tests that look at later traffic drain the peer's end first.
struct Message {
    int kind;
    Bytes payload;
};

// Puts header and payload into one send; an empty payload leaves just the header. A failed ASSERT
// here returns from this helper alone, and the calling test goes on.
void SendFrame(InMemoryConnection& end, std::uint16_t kind, const Bytes& payload) {
    Bytes bytes(kMessageHeaderBytes);
    EncodeMessageHeader(kind, static_cast<std::uint32_t>(payload.size()), bytes.data());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    ASSERT_TRUE(end.Send(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true));
}

// Every whole message waiting at an end.
std::vector<Message> TakeMessages(InMemoryConnection& end) {
    std::vector<Message> out;
    MessageReceiver receiver;
    std::uint16_t kind = 0;
    while (receiver.Receive(end, kind)) {
        MemoryStream& p = receiver.Payload();
        // The payload is copied because the stream belongs to the receiver, which is gone when
        // this function returns.
        out.push_back({kind, Bytes(p.Data(), p.Data() + p.Size())});
    }
    return out;
}

std::vector<int> Kinds(const std::vector<Message>& messages) {
    std::vector<int> kinds;
    for (const Message& m : messages) kinds.push_back(m.kind);
    return kinds;
}

// A two-byte length, low byte first, then the bytes without a terminator: "hi" becomes 2, 0, 'h',
// 'i'. Since the length is explicit, a zero byte inside the text is carried too. Chat lines use
// the same form.
Bytes VersionText(const std::string& text) {
    Bytes b = {static_cast<std::uint8_t>(text.size()), static_cast<std::uint8_t>(text.size() >> 8)};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

// Appends the value in the machine's own byte order. On a little-endian machine 0xA1B2C3D4 goes in
// as D4 C3 B2 A1.
template <class T>
void Put(Bytes& b, T value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}

// One session against a connection end the test drives by hand.
struct SessionTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    NetworkTestOwner owner;
    // Declared after the owner it refers to, so it is destroyed first. Tests that need a fresh
    // owner assign to the existing object, which keeps this reference good.
    NetworkSession session{owner};
    // Not owned: the session holds the connection, and this pointer is good only as long as the
    // session keeps it.
    InMemoryConnection* sessionEnd = nullptr;
    std::unique_ptr<InMemoryConnection> peer;

    void SetUp() override { environment.SetGameTime(1000); }
    void TearDown() override { ReleaseEventBatchStream(); }

    // The session joins; the peer plays the host.
    void Join() {
        auto [mine, theirs] = InMemoryConnection::Pair();
        // The raw pointer has to be taken before the move, which leaves mine empty.
        sessionEnd = mine.get();
        // A second Join or Host in one test destroys the earlier peer end here, so each round
        // starts on a new pair.
        peer = std::move(theirs);
        session.OnConnectedToHost(std::move(mine));
    }
    // The session hosts; the peer plays the joiner.
    void Host() {
        auto [mine, theirs] = InMemoryConnection::Pair();
        sessionEnd = mine.get();
        peer = std::move(theirs);
        session.OnPeerJoined(std::move(mine));
        // Empties the peer's end, so that what a hosting test takes later was sent after the
        // opening. A test that wants the opening's own messages has to make the pair itself.
        TakeMessages(*peer);
    }
    // Sends one message and handles it at once. Where two messages must meet in the same pass,
    // tests call SendFrame twice and then ProcessMessages.
    void Deliver(std::uint16_t kind, const Bytes& payload = {}) {
        SendFrame(*peer, kind, payload);
        session.ProcessMessages();
    }
    // One byte each for side, skill and prepared, then the file data. Nothing is checked, so tests
    // can also build offers that are out of range.
    Bytes Offer(std::uint8_t side, std::uint8_t skill, std::uint8_t prepared, const Bytes& data) {
        Bytes b = {side, skill, prepared};
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

// ---- opening ----

TEST_F(SessionTest, JoinerSendsHelloAndWaitsForTheOffer) {
    owner.playMode = 1;
    Join();
    EXPECT_TRUE(session.IsJoiner());
    EXPECT_EQ(owner.playMode, 4);
    EXPECT_EQ(owner.stage, 8);
    EXPECT_TRUE(session.KeepAliveTimer().period == 10000);
    const auto sent = TakeMessages(*peer);
    ASSERT_EQ(Kinds(sent), std::vector<int>{2});
    EXPECT_EQ(sent[0].payload, VersionText("DEMO v1.20"));  // no modules word from the joiner
    // The hello counts as an immediate send, unlike the keep-alive, which is queued.
    EXPECT_EQ(sessionEnd->ImmediateSends(), 1);
}

TEST_F(SessionTest, HostBuildsTheOfferAndSendsItWithHelloAndModules) {
    owner.localSide = 0;
    owner.skill = 3;
    // Four different bytes, so a word sent in the wrong byte order would show.
    owner.modulesWord = 0xA1B2C3D4;
    Host();
    EXPECT_TRUE(session.IsHost());
    EXPECT_EQ(owner.stage, 4);
    EXPECT_EQ(session.KeepAliveTimer().period, 10000);
    EXPECT_EQ(TakeMessages(*peer).size(), 0u);  // nothing leaves before the battle loads

    session.SendHelloAndOffer();
    const auto sent = TakeMessages(*peer);
    ASSERT_EQ(Kinds(sent), (std::vector<int>{2, 5}));
    Bytes hello = VersionText("DEMO v1.20");
    Put<std::uint32_t>(hello, 0xA1B2C3D4);
    EXPECT_EQ(sent[0].payload, hello);
    // The host plays side 0, so the offer gives the joiner side 1. Skill 3 and the prepared flag 0
    // follow, then the file data.
    EXPECT_EQ(sent[1].payload, (Bytes{1, 3, 0, 0x42, 0x41, 0x54}));
    // The stream is emptied once the offer is sent, and the second call below finds nothing to
    // send.
    EXPECT_EQ(session.GameOfferStream().Size(), 0u);
    session.SendHelloAndOffer();  // the offer went once
    EXPECT_TRUE(TakeMessages(*peer).empty());
}

TEST_F(SessionTest, HostThatCannotOpenItsFileLeavesAtOnce) {
    owner.canOpenChosenFile = false;
    owner.stage = 0;
    // The pair is made here because Host() would drain the leave message that this test looks for.
    auto [mine, theirs] = InMemoryConnection::Pair();
    session.OnPeerJoined(std::move(mine));
    EXPECT_EQ(Kinds(TakeMessages(*theirs)), std::vector<int>{1});
    EXPECT_EQ(session.ActiveConnection(), nullptr);
    EXPECT_EQ(owner.mainMenusShown, 1);
    EXPECT_EQ(owner.stage, 0);
}

TEST_F(SessionTest, JoinerTakesTheOfferAndTheModulesWord) {
    Join();
    Bytes hello = VersionText("DEMO v1.20");
    // The word 3 sets the two lowest bits and raises no warning; the words with bit 2 or bit 3 in
    // the module test below do.
    Put<std::uint32_t>(hello, 0x00000003);
    // Both messages are waiting before the one pass, so the offer must be handled right after the
    // hello in that same pass.
    SendFrame(*peer, 2, hello);
    SendFrame(*peer, 5, Offer(1, 2, 1, {7, 8, 9}));
    session.ProcessMessages();
    EXPECT_FALSE(session.VersionMismatch());
    EXPECT_FALSE(session.ModuleWarning());
    EXPECT_EQ(owner.modulesWord, 3u);
    EXPECT_EQ(owner.offersTaken, 1);
    EXPECT_EQ(owner.offeredSide, 1);
    EXPECT_EQ(owner.offeredSkill, 2);
    EXPECT_TRUE(owner.offeredPrepared);
    EXPECT_EQ(owner.offeredData, (Bytes{7, 8, 9}));
    EXPECT_EQ(owner.stage, 4);
}

TEST_F(SessionTest, VersionMismatchEndsTheConnectionAndDropsTheOfferOfTheSameFrame) {
    // A shorter version, a different last digit, the right text with a zero byte after it, and no
    // text. The third is 11 bytes long and would pass as equal in a comparison that stops at the
    // zero, so the length has to count.
    const std::string versions[] = {"DEMO v1.2", "DEMO v1.21", std::string("DEMO v1.20\0", 11), ""};
    for (const std::string& version : versions) {
        SCOPED_TRACE(version.size());
        // Sets the counters and the stage back, so the expectations below hold for each round
        // alone.
        owner = NetworkTestOwner{};
        Join();
        TakeMessages(*peer);
        SendFrame(*peer, 2, VersionText(version));
        SendFrame(*peer, 5, Offer(0, 1, 0, {1, 2, 3}));
        session.ProcessMessages();
        EXPECT_TRUE(session.VersionMismatch());
        EXPECT_EQ(session.PeerVersion(), version);
        EXPECT_EQ(owner.offersTaken, 0);
        EXPECT_NE(owner.stage, 4);
        EXPECT_FALSE(session.Leaving());  // the dropped offer cleared it
        EXPECT_EQ(owner.mainMenusShown, 1);
        EXPECT_EQ(session.ActiveConnection(), nullptr);
        EXPECT_FALSE(peer->IsConnected());
        EXPECT_EQ(Kinds(TakeMessages(*peer)), std::vector<int>{1});  // told before the end
        // One session serves all the rounds. Clearing the flag by hand means the next round has to
        // raise it again.
        session.ClearVersionMismatch();
    }
}

TEST_F(SessionTest, AHostNeedingAModuleThisProgramLacksEndsTheConnectionWithTheWarning) {
    // In binary 0100, 1000 and 1101. The last also has the lowest bit set, so a word that is
    // partly acceptable must still be refused.
    for (const std::uint32_t word : {0x4u, 0x8u, 0xDu}) {
        SCOPED_TRACE(word);
        owner = NetworkTestOwner{};
        Join();
        TakeMessages(*peer);
        Bytes hello = VersionText("DEMO v1.20");
        Put<std::uint32_t>(hello, word);
        SendFrame(*peer, 2, hello);
        SendFrame(*peer, 5, Offer(0, 1, 0, {1, 2, 3}));
        session.ProcessMessages();
        EXPECT_FALSE(session.VersionMismatch());
        EXPECT_TRUE(session.ModuleWarning());
        EXPECT_EQ(session.ModuleWarningWord(), word);
        EXPECT_EQ(owner.offersTaken, 0);
        EXPECT_EQ(owner.mainMenusShown, 1);
        EXPECT_EQ(session.ActiveConnection(), nullptr);
        EXPECT_EQ(Kinds(TakeMessages(*peer)), std::vector<int>{1});  // told before the end
        session.ClearModuleWarning();
        EXPECT_FALSE(session.ModuleWarning());
    }
}

// ---- hardening: who may send what, offers ----

TEST_F(SessionTest, EachRoleDropsThePeersForeignKinds) {
    // The joiner gets an order, a reinforcement request and unknown kinds.
    Join();
    owner.StartBattle(2, &session);
    // These payloads do not matter: each kind is refused for the role that receives it, and the
    // count below must reach one per message.
    Deliver(14, {1, 0});
    Deliver(13);
    Deliver(0, {1, 2, 3});
    Deliver(42, {1});
    Deliver(0xFFFF);
    EXPECT_EQ(session.DroppedMessages(), 5);
    EXPECT_TRUE(TakeMessages(*peer).size() == 1);  // only the hello it sent
    // and still handles what is its to take
    Deliver(4, VersionText("hi"));
    EXPECT_EQ(owner.chatLines, std::vector<std::string>{"hi"});
}

TEST_F(SessionTest, HostDropsOffersEventsAndReinforcementTimes) {
    Host();
    Battle& battle = owner.StartBattle(2, &session);
    // The battle holds 30 and the message carries 99, so times taken by mistake would show.
    battle.reinforcements = ReinforcementsAt({30});
    Deliver(5, Offer(0, 0, 0, {1}));
    // Read the way the joiner reads an event time, these bytes give 0x011000. A host that took
    // them would no longer have a host time of 0.
    Bytes events = {0x01, 0x00, 0x10};
    Deliver(10, events);
    Bytes times;
    Put<std::int32_t>(times, 99);
    Deliver(6, times);
    EXPECT_EQ(session.DroppedMessages(), 3);
    EXPECT_EQ(owner.offersTaken, 0);
    EXPECT_EQ(battle.hostTime, 0);
    EXPECT_EQ(ArrivalSeconds(battle), std::vector<std::int32_t>{30});
    EXPECT_TRUE(session.IsHost());  // the connection stays
}

TEST_F(SessionTest, OfferIsTakenOnlyWhileWaitingAndOnlyInRange) {
    struct Case {
        const char* what;
        Bytes payload;
        bool taken;
    };
    // Sides run from 0 to 1 and skills from 0 to 3, and three bytes are the least an offer can
    // have. The file data may be empty, and a prepared byte of 2 does not spoil the offer.
    const Case cases[] = {
        {"side 2", Offer(2, 1, 0, {1}), false},
        {"side 255", Offer(255, 1, 0, {1}), false},
        {"skill 4", Offer(0, 4, 0, {1}), false},
        {"two bytes", Bytes{0, 1}, false},
        {"empty", Bytes{}, false},
        {"side 1 skill 3 no data", Offer(1, 3, 0, {}), true},
        {"side 0 skill 0", Offer(0, 0, 2, {5}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner = NetworkTestOwner{};
        // Joining again puts the stage back to 8, the waiting stage in which an offer can be
        // taken. A refused offer leaves it there.
        Join();
        Deliver(5, c.payload);
        EXPECT_EQ(owner.offersTaken, c.taken ? 1 : 0);
        EXPECT_EQ(owner.stage, c.taken ? 4 : 8);
    }
    // Not waiting: during a battle, and after the offer was taken.
    owner = NetworkTestOwner{};
    Join();
    owner.StartBattle(2, &session);
    Deliver(5, Offer(0, 0, 0, {1}));
    EXPECT_EQ(owner.offersTaken, 0);
    // The battle is removed and the stage set back by hand, so the first of the next two offers is
    // taken. That moves the stage on, and the second is dropped: the side stays 0.
    owner.battle.reset();
    owner.stage = 8;
    Deliver(5, Offer(0, 0, 0, {1}));
    Deliver(5, Offer(1, 0, 0, {1}));
    EXPECT_EQ(owner.offersTaken, 1);
    EXPECT_EQ(owner.offeredSide, 0);
}

// ---- leaving ----

TEST_F(SessionTest, LeaveInABattleEndsItOrAsksForConfirmation) {
    Host();
    // This battle has no command panel, so the peer's leaving deletes it at once and shows the
    // menu.
    owner.StartBattle(2, &session);
    Deliver(1);
    EXPECT_EQ(owner.battlesDeleted, 1);
    EXPECT_EQ(owner.mainMenusShown, 1);
    EXPECT_EQ(session.ActiveConnection(), nullptr);

    Host();
    Battle& battle = owner.StartBattle(2, &session);
    // With a command panel the battle stays and asks the player, with its clock stopped. The
    // connection is dropped all the same.
    battle.SetHasCommandPanel(true);
    environment.SetClockRunning(true);
    Deliver(1);
    ASSERT_NE(owner.battle, nullptr);
    EXPECT_TRUE(battle.PeerLeftConfirmation());
    EXPECT_FALSE(environment.ClockRunning());
    EXPECT_EQ(session.ActiveConnection(), nullptr);
}

TEST_F(SessionTest, LeaveWithoutABattleShowsTheMenuExceptAtTheHostsMenu) {
    Host();
    // A host at stage 0 ignores the leave message: no menu is shown again and it stays a host. The
    // joiner below does go back to the menu.
    owner.stage = 0;
    Deliver(1);
    EXPECT_EQ(owner.mainMenusShown, 0);
    EXPECT_TRUE(session.IsHost());

    Join();
    Deliver(1);
    EXPECT_EQ(owner.mainMenusShown, 1);
    EXPECT_EQ(session.ActiveConnection(), nullptr);
}

TEST_F(SessionTest, LostConnectionDuringABattleIsReportedOnce) {
    Join();
    Battle& battle = owner.StartBattle(2, &session);
    battle.SetHasCommandPanel(true);
    // No leave message is sent. The session has to notice the closed connection by itself when it
    // is polled.
    peer->Close();
    session.Poll();
    EXPECT_TRUE(battle.PeerLeftConfirmation());
    EXPECT_EQ(session.ActiveConnection(), nullptr);
    // A second poll finds no connection and must not end the battle that is waiting for the
    // player's answer.
    session.Poll();
    EXPECT_NE(owner.battle, nullptr);
}

// ---- forwarding orders ----

TEST_F(SessionTest, OrdersAreForwardedOnlyByAJoinerInARunningNetworkPhase) {
    struct Case {
        const char* what;
        bool join;
        bool battle;
        std::int32_t worldMode;
        std::int32_t playMode;
        bool forwards;
    };
    // The first row meets all the conditions. Each later row changes one of them, so each
    // condition is shown to be needed by itself.
    const Case cases[] = {
        {"joiner, running, network", true, true, 2, 4, true},
        {"joiner, set-up phase", true, true, 0, 4, false},
        {"joiner, world mode 1", true, true, 1, 4, false},
        {"joiner, world mode 3", true, true, 3, 4, false},
        {"joiner, e-mail play", true, true, 2, 3, false},
        {"joiner, no battle", true, false, 2, 4, false},
        {"host, running, network", false, true, 2, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner = NetworkTestOwner{};
        c.join ? Join() : Host();
        if (c.battle) owner.StartBattle(c.worldMode, &session);
        // Set after the opening, because joining puts the play mode to 4 and would undo the case's
        // value.
        owner.playMode = c.playMode;
        EXPECT_EQ(session.ForwardsOrdersToHost(), c.forwards);
    }
    session.CloseConnections();
    EXPECT_FALSE(session.ForwardsOrdersToHost());
}

// ---- keep-alive ----

TEST_F(SessionTest, KeepAliveLeavesQueuedEveryTenSecondsOfGameTime) {
    environment.SetGameTime(5000);
    Join();
    TakeMessages(*peer);
    owner.StartBattle(2, &session);
    const int queuedBefore = sessionEnd->QueuedSends();
    // Joined at 5000 with a period of 10000, the keep-alive is due at 15000, so one millisecond
    // earlier nothing may leave.
    environment.SetGameTime(14999);
    session.Poll();
    EXPECT_TRUE(TakeMessages(*peer).empty());
    environment.SetGameTime(15300);  // served 300 ms late
    session.Poll();
    EXPECT_EQ(Kinds(TakeMessages(*peer)), std::vector<int>{3});
    EXPECT_EQ(sessionEnd->QueuedSends(), queuedBefore + 1);
    // Re-armed from when it was sent.
    environment.SetGameTime(25299);
    session.Poll();
    EXPECT_TRUE(TakeMessages(*peer).empty());
    environment.SetGameTime(25300);
    session.Poll();
    EXPECT_EQ(Kinds(TakeMessages(*peer)), std::vector<int>{3});
}

TEST_F(SessionTest, PollDoesNothingOutsideNetworkPlayOrAtQuietStages) {
    Join();
    TakeMessages(*peer);
    // The chat line waits unread through all the quiet polls, which must leave it in the
    // connection and not discard it.
    SendFrame(*peer, 4, VersionText("x"));
    owner.StartBattle(2, &session);
    for (std::int32_t stage : {0, 4, 5}) {
        owner.stage = stage;
        session.Poll();
    }
    // The stage is now one that polls, so the play mode alone holds the message back until it
    // returns to 4.
    owner.stage = 6;
    owner.playMode = 3;
    session.Poll();
    EXPECT_TRUE(owner.chatLines.empty());
    owner.playMode = 4;
    session.Poll();
    EXPECT_EQ(owner.chatLines.size(), 1u);
}

// ---- clock throttle ----

TEST(ThrottleArithmeticTest, LeadMarginGrowsByNineTenthsAndStopsAtItsCap) {
    EXPECT_EQ(NetworkSession::GrowLeadMargin(2000), 3800);
    EXPECT_EQ(NetworkSession::GrowLeadMargin(3800), 7220);
    EXPECT_EQ(NetworkSession::GrowLeadMargin(7220), 13718);
    EXPECT_EQ(NetworkSession::GrowLeadMargin(13718), 26064);  // 26064.2 toward zero
    // 1.9 is cut to 1, so a margin of 1 stays where it is. Growth has to start from a larger value
    // such as 2000.
    EXPECT_EQ(NetworkSession::GrowLeadMargin(1), 1);
    EXPECT_EQ(NetworkSession::GrowLeadMargin(NetworkSession::kMaxLeadMargin), NetworkSession::kMaxLeadMargin);
    EXPECT_EQ(NetworkSession::GrowLeadMargin(std::numeric_limits<std::int32_t>::max()),
              NetworkSession::kMaxLeadMargin);
    // Repeated growth must settle on the cap, with no overflow on the way and no step past it.
    std::int32_t margin = 2000;
    for (int i = 0; i < 100; ++i) margin = NetworkSession::GrowLeadMargin(margin);
    EXPECT_EQ(margin, NetworkSession::kMaxLeadMargin);
}

TEST(ThrottleArithmeticTest, HostStopsPastMarginTimesElevenTenthsPlusTheWait) {
    // The limit is 2000 x 1.1 + 1000 = 3200. Reaching it is still allowed; one more is not.
    EXPECT_FALSE(NetworkSession::HostRunsAhead(3200, 2000, 1000));
    EXPECT_TRUE(NetworkSession::HostRunsAhead(3201, 2000, 1000));
    // A hostile wait time neither wraps the sum nor stops the clock for ever.
    const auto big = std::numeric_limits<std::int32_t>::max();
    // The limit here is about 4,509,715,658, more than 32 bits can hold. A wrapped sum would come
    // out small and stop the clock.
    EXPECT_FALSE(NetworkSession::HostRunsAhead(0xFFFFFFFFu, big, big));
    EXPECT_TRUE(NetworkSession::HostRunsAhead(1, 0, std::numeric_limits<std::int32_t>::min()));
    // The lead is 7000 - 5000 = 2000, which just meets the margin; 1999 does not.
    EXPECT_TRUE(NetworkSession::HostFarEnoughAhead(7000, 5000, 2000));
    EXPECT_FALSE(NetworkSession::HostFarEnoughAhead(6999, 5000, 2000));
    // The true difference is -6,442,450,943, which does not fit in 32 bits, so the sum has to be
    // done in a wider type.
    EXPECT_FALSE(NetworkSession::HostFarEnoughAhead(std::numeric_limits<std::int32_t>::min(), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(NetworkSession::HostFarEnoughAhead(big, 0, big));
}

TEST_F(SessionTest, JoinerWaitsForTheHostAndResumesWithAWiderMargin) {
    Join();
    TakeMessages(*peer);
    Battle& battle = owner.StartBattle(2, &session);
    battle.SetThrottlesClock(true);
    environment.SetClockRunning(true);
    battle.hostTime = 5000;
    // Arrival is kept apart from the host's time: the joiner's stop depends on hostTime, and the
    // reason it reports on how old the arrival is.
    battle.hostTimeArrival = 4900;
    environment.SetGameTime(5000);
    session.RunJoinerThrottle(battle);
    EXPECT_TRUE(environment.ClockRunning());  // not past the host yet
    environment.SetGameTime(5001);
    session.RunJoinerThrottle(battle);
    EXPECT_FALSE(environment.ClockRunning());
    auto sent = TakeMessages(*peer);
    ASSERT_EQ(Kinds(sent), std::vector<int>{39});
    Bytes waiting;
    Put<std::int32_t>(waiting, 5001);
    waiting.push_back(2);  // the host's events are 101 ms old
    EXPECT_EQ(sent[0].payload, waiting);

    // The game time stands at 5001, so the lead is 1999 against a margin of 2000. This call sends
    // no second waiting message either: just the resume message is found below.
    battle.hostTime = 7000;  // 1999 ahead: not yet
    session.RunJoinerThrottle(battle);
    EXPECT_FALSE(environment.ClockRunning());
    battle.hostTime = 7001;
    session.RunJoinerThrottle(battle);
    EXPECT_TRUE(environment.ClockRunning());
    EXPECT_EQ(session.LeadMargin(), 3800);
    EXPECT_EQ(Kinds(TakeMessages(*peer)), std::vector<int>{40});

    // Stale events give reason 1; a phase without the flag never throttles.
    battle.hostTimeArrival = 0;
    // One past the host's 7001, so the clock stops again. The last events now count as 7002 ms
    // old.
    environment.SetGameTime(7002);
    session.RunJoinerThrottle(battle);
    sent = TakeMessages(*peer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload.back(), 1);
    // Each resumption widens the next margin 1.9 times: 3,800, then 7,220.
    battle.hostTime = 10801;
    session.RunJoinerThrottle(battle);
    EXPECT_FALSE(environment.ClockRunning());
    battle.hostTime = 10802;
    session.RunJoinerThrottle(battle);
    EXPECT_TRUE(environment.ClockRunning());
    EXPECT_EQ(session.LeadMargin(), 7220);
    EXPECT_EQ(Kinds(TakeMessages(*peer)), std::vector<int>{40});
    environment.SetClockRunning(true);
    battle.SetThrottlesClock(false);
    environment.SetGameTime(9000);
    session.RunJoinerThrottle(battle);
    EXPECT_TRUE(environment.ClockRunning());
}

TEST_F(SessionTest, HostStopsForAWaitingJoinerAndRunsOnResume) {
    Host();
    Battle& battle = owner.StartBattle(2, &session);
    battle.SetThrottlesClock(true);
    environment.SetClockRunning(true);
    Bytes waiting;
    // A waiting message is the joiner's time in four bytes and its reason in one.
    Put<std::int32_t>(waiting, 3000);
    waiting.push_back(1);
    Deliver(39, waiting);
    EXPECT_EQ(session.PeerWaitTime(), 3000);
    EXPECT_EQ(session.WaitReason(), 1);
    environment.SetGameTime(5200);  // 2000 x 1.1 + 3000
    session.RunHostThrottle();
    EXPECT_TRUE(environment.ClockRunning());
    environment.SetGameTime(5201);
    session.RunHostThrottle();
    EXPECT_FALSE(environment.ClockRunning());
    EXPECT_EQ(session.LeadMargin(), 3800);
    // Stopping uses up the wait time. With it at 0 the next call does nothing, and the margin does
    // not grow a second time.
    EXPECT_EQ(session.PeerWaitTime(), 0);
    session.RunHostThrottle();  // once per waiting message
    EXPECT_EQ(session.LeadMargin(), 3800);
    Deliver(40);
    EXPECT_TRUE(environment.ClockRunning());
    EXPECT_EQ(session.WaitReason(), 0);

    // A waiting message cut short changes nothing.
    Deliver(39, {1, 2, 3});
    // Three bytes cannot hold the time and the reason. The message is counted as dropped, and no
    // part of it is stored.
    EXPECT_EQ(session.PeerWaitTime(), 0);
    EXPECT_EQ(session.DroppedMessages(), 1);
}

// ---- battle messages ----

TEST_F(SessionTest, PhaseRowsDecideForwardingAndTheThrottle) {
    Join();
    Battle& battle = owner.StartBattle(0, &session);
    // The battle was started in world mode 0. Setting the row changes the world mode and the
    // throttle flag with it, and forwarding follows from the world mode.
    battle.SetPhaseRow(51);  // the joiner's real-time battle
    EXPECT_EQ(battle.WorldMode(), 2);
    EXPECT_TRUE(battle.ThrottlesClock());
    EXPECT_TRUE(session.ForwardsOrdersToHost());
    battle.SetPhaseRow(45);  // the joiner's set-up
    EXPECT_FALSE(battle.ThrottlesClock());
    EXPECT_FALSE(session.ForwardsOrdersToHost());
}

TEST_F(SessionTest, EndRequestsSetThePeersSide) {
    Host();
    // The local side is 1, so the peer's requests must land in entry 0 and leave entry 1 alone.
    owner.localSide = 1;
    Battle& battle = owner.StartBattle(2, &session);
    Deliver(36);
    EXPECT_EQ(battle.endRequests[0], 1);
    Deliver(38);
    EXPECT_EQ(battle.endRequests[0], 2);
    // Sent last because it clears the request: the value has to fall from 2 to 0.
    Deliver(37);
    EXPECT_EQ(battle.endRequests[0], 0);
    EXPECT_EQ(battle.endRequests[1], 0);
}

// The end requests are a joiner's to send: a joiner drops them from its
// host, whose own side's requests no message can change.
TEST_F(SessionTest, EndRequestsFromTheHostAreDroppedAndNeverSetTheHostsSide) {
    Join();
    Battle& joined = owner.StartBattle(2, &session);
    for (const std::uint16_t kind : {36, 37, 38}) Deliver(kind);
    EXPECT_EQ(session.DroppedMessages(), 3);
    EXPECT_EQ(joined.endRequests[0], 0);
    EXPECT_EQ(joined.endRequests[1], 0);
}

// Message 12 ends the battle from either side; the joiner's screen shows the
// host's result, but the host scores the battle itself.
TEST_F(SessionTest, TheHostScoresTheBattleWhicheverSideEndsIt) {
    RecordingPhaseActions actions;
    const Bytes result = {8, 2, 0, 0, 0};  // a total victory and a surrender, as a joiner would claim
    Host();
    Battle& hosted = owner.StartBattle(2, &session);
    Deliver(12, result);
    EXPECT_TRUE(hosted.Ended());
    // The host's list has the plain end screen although the peer sent a result. The joiner's list
    // below differs in that one entry.
    EXPECT_EQ(actions.Take(), (std::vector<std::string>{"closeSupport", "endScreen", "vehicleSounds"}));

    owner.battle.reset();
    Join();
    Battle& joined = owner.StartBattle(2, &session);
    Deliver(12, result);
    EXPECT_TRUE(joined.Ended());
    EXPECT_EQ(actions.Take(), (std::vector<std::string>{"closeSupport", "endScreen peer", "vehicleSounds"}));
}

TEST_F(SessionTest, EventsPlainAndCompressedGiveTheSameHostTime) {
    Join();
    Battle& battle = owner.StartBattle(2, &session);
    environment.SetGameTime(4321);
    // The first byte is the high part of the time, and the next two are its low 16 bits, low byte
    // first: 02, 34 12 gives 0x021234. Four zero bytes follow for the list.
    const Bytes events = {0x02, 0x34, 0x12, 0, 0, 0, 0};  // the time and an empty list
    Deliver(10, events);
    EXPECT_EQ(battle.hostTime, 0x021234);
    EXPECT_EQ(battle.hostTimeArrival, 4321);

    // Set back so that the compressed message has to produce the time again and cannot pass on the
    // old value.
    battle.hostTime = 0;
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(CompressBytes(events.data(), events.size(), block));
    Deliver(11, block);
    EXPECT_EQ(battle.hostTime, 0x021234);
    EXPECT_EQ(session.DroppedMessages(), 0);
}

TEST_F(SessionTest, DamagedCompressedPayloadsAreRefused) {
    Join();
    Battle& battle = owner.StartBattle(2, &session);
    const std::int32_t phase = battle.Phase();
    Bytes garbage(40, 0xEE);
    // The first four bytes now give 36, low byte first, which is just the number of bytes after
    // them. A length read there would fit, so the refusal has to come from the content.
    garbage[0] = 36;
    garbage[1] = garbage[2] = garbage[3] = 0;
    Deliver(11, garbage);
    EXPECT_EQ(battle.hostTime, 0);
    Deliver(7, garbage);
    EXPECT_EQ(battle.Phase(), phase);
    Deliver(10, {1, 2});  // too short for the step time
    EXPECT_EQ(session.DroppedMessages(), 3);
}

TEST_F(SessionTest, SideStateAndDoneChangeThePhase) {
    Host();
    Battle& battle = owner.StartBattle(0, &session);
    MemoryStream state(64);
    // Thirteen zero 16-bit values, 26 bytes before packing, make a side state that the battle
    // accepts.
    for (int i = 0; i < 13; ++i) state.WriteI16(0);
    MemoryStream packed(64);
    ASSERT_TRUE(packed.WriteCompressed(state));
    // The row is set by hand, so the same message can be tried from a chosen point of the set-up
    // without playing up to it.
    battle.SetPhaseRow(41);
    Deliver(7, Bytes(packed.Data(), packed.Data() + packed.Size()));
    EXPECT_EQ(battle.Phase(), 44);
    battle.SetPhaseRow(45);
    Deliver(8);
    EXPECT_EQ(battle.Phase(), 48);
    // Elsewhere as Go: the joiner's confirmation is left for its wait for go,
    // which the go message leaves for the running battle.
    Deliver(8);
    EXPECT_EQ(battle.Phase(), 49);
    Deliver(9);
    EXPECT_EQ(battle.Phase(), 51);
}

TEST_F(SessionTest, DoneIsTakenOnlyInTheNetworkSetUpRows) {
    struct Case {
        std::int32_t row;
        std::int32_t after;  // -1: any row but the one it was in
        bool dropped;
    };
    // Rows 41 and 45 must land on an exact row, and 43 and 47 must move on from where they are.
    // Rows 50 and 40 do not take the message: the row stays and the drop is counted.
    const Case cases[] = {{41, 44, false}, {45, 48, false}, {43, -1, false}, {47, -1, false}, {50, 50, true},
                          {40, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        owner = NetworkTestOwner{};
        Host();
        Battle& battle = owner.StartBattle(0, &session);
        battle.SetPhaseRow(c.row);
        // The session and its count last through all the cases, so each case looks at the
        // difference.
        const int droppedBefore = session.DroppedMessages();
        Deliver(8);
        if (c.after == -1) {
            EXPECT_NE(battle.Phase(), c.row);
        } else {
            EXPECT_EQ(battle.Phase(), c.after);
        }
        EXPECT_EQ(session.DroppedMessages() - droppedBefore, c.dropped ? 1 : 0);
    }
}

TEST_F(SessionTest, GoOutsideItsWaitingRowIsDropped) {
    Host();
    Battle& battle = owner.StartBattle(0, &session);
    // The go message moves a battle on from row 49, as the side state test shows. At row 50 it
    // must change nothing.
    battle.SetPhaseRow(50);
    Deliver(9);
    EXPECT_EQ(battle.Phase(), 50);
    EXPECT_EQ(session.DroppedMessages(), 1);
}

TEST_F(SessionTest, ReinforcementRequestIsAnsweredWithTheTimes) {
    Host();
    Battle& battle = owner.StartBattle(2, &session);
    battle.reinforcements = ReinforcementsAt({60, 120});
    Deliver(13);
    const auto sent = TakeMessages(*peer);
    ASSERT_EQ(Kinds(sent), std::vector<int>{6});
    // The answer is the bare times in list order, four bytes each, with no count in front.
    Bytes times;
    Put<std::int32_t>(times, 60);
    Put<std::int32_t>(times, 120);
    EXPECT_EQ(sent[0].payload, times);
}

TEST_F(SessionTest, ReinforcementTimesShorterThanTheListAreRefused) {
    Join();
    Battle& battle = owner.StartBattle(2, &session);
    battle.reinforcements = ReinforcementsAt({1, 2});
    Bytes one;
    Put<std::int32_t>(one, 60);
    // Two entries need eight bytes and this has four. The whole message is refused, and the first
    // entry must not be changed on its own.
    Deliver(6, one);
    EXPECT_EQ(ArrivalSeconds(battle), (std::vector<std::int32_t>{1, 2}));
    // Appended to the same buffer, which now holds both times and is long enough.
    Put<std::int32_t>(one, 90);
    Deliver(6, one);
    EXPECT_EQ(ArrivalSeconds(battle), (std::vector<std::int32_t>{60, 90}));
}

TEST_F(SessionTest, OrdersAreAppliedForTheJoinersObjectsOnly) {
    Host();
    owner.localSide = 0;
    Battle& battle = owner.StartBattle(2, &session);
    battle.SetWorldMode(2);
    Team joiners;
    joiners.identity.side = 1;
    Team hosts;
    auto idBytes = [](const Team& team) {
        // An order names its unit by a two-byte id, low byte first.
        return Bytes{static_cast<std::uint8_t>(team.Id() & 0xff), static_cast<std::uint8_t>(team.Id() >> 8)};
    };
    Deliver(24, idBytes(joiners));
    EXPECT_EQ(battle.ordersApplied, 1);
    EXPECT_FALSE(joiners.deployToggle) << "a new unit's deploy toggle flipped";
    // The sender's id is valid but the unit is on the host's side, so the order is refused and the
    // unit's toggle stays as it was. The unknown id after it is refused too.
    Deliver(24, idBytes(hosts));  // the host's own unit
    Deliver(24, {99, 0});        // nobody's
    EXPECT_EQ(battle.ordersApplied, 1);
    EXPECT_TRUE(hosts.deployToggle);
    EXPECT_EQ(session.DroppedMessages(), 2);
}

TEST_F(SessionTest, MessagesThatNeedABattleAreDroppedWithoutOne) {
    Host();
    Deliver(24, {5, 0});
    Deliver(36);
    // A complete waiting message, so the lack of a battle is what gets it dropped.
    Deliver(39, {1, 0, 0, 0, 1});
    EXPECT_EQ(session.DroppedMessages(), 3);
    EXPECT_EQ(session.PeerWaitTime(), 0);
}

TEST_F(SessionTest, GarbageOfEveryKindLeavesBothRolesInStep) {
    // Random payloads of every kind but leave and hello (which end the
    // connection), for each role with a battle and objects to name; a chat
    // line behind them still arrives whole.
    SeedRandom(12345);
    for (bool asHost : {true, false}) {
        SCOPED_TRACE(asHost ? "host" : "joiner");
        owner = NetworkTestOwner{};
        asHost ? Host() : Join();
        Battle& battle = owner.StartBattle(2, &session);
        // The world mode is set to 2 afterwards, because setting a row can change it too.
        battle.SetPhaseRow(asHost ? 50 : 51);
        battle.reinforcements = ReinforcementsAt({1, 2, 3});
        battle.SetWorldMode(2);
        // Units of both sides under ids 1 to 8, some with waypoints.
        std::vector<std::unique_ptr<Unit>> units;
        // The sides alternate, each third unit is a squad, and the waypoint counts run from 0 to
        // 3, so random ids and indexes meet both valid and invalid targets.
        for (std::int32_t id = 1; id <= 8; ++id) {
            std::unique_ptr<Unit> unit;
            if (id % 3 == 0) {
                unit = std::make_unique<Squad>();
            } else {
                unit = std::make_unique<Team>();
            }
            unit->identity.side = id % 2;
            unit->waypoints.resize(static_cast<std::size_t>(id % 4));
            units.push_back(std::move(unit));
        }
        for (int i = 0; i < 400; ++i) {
            // Kinds 0 to 45, which takes in unknown ones such as 0 and 42. Kinds 1 and 2 are
            // skipped but still use up a turn, so fewer than 400 may be sent.
            const int kind = static_cast<int>(RandomDraw() % 46);
            if (kind == 1 || kind == 2) continue;
            Bytes payload(RandomDraw() % 48);
            // About one byte in nine is zero. The loop below then replaces about one in five with
            // a value from 0 to 7, so that ids, counts and indexes are often plausible and get
            // past the first checks.
            for (std::uint8_t& b : payload) b = static_cast<std::uint8_t>(RandomDraw() % 9 == 0 ? 0 : RandomDraw());
            for (std::size_t j = 0; j < payload.size(); ++j) {
                if (RandomDraw() % 5 == 0) payload[j] = static_cast<std::uint8_t>(RandomDraw() % 8);
            }
            SendFrame(*peer, static_cast<std::uint16_t>(kind), payload);
            // Handled about one time in three, so several messages often wait together and one
            // pass must keep its place across their boundaries.
            if (RandomDraw() % 3 == 0) session.ProcessMessages();
        }
        Deliver(4, VersionText("still here"));
        ASSERT_FALSE(owner.chatLines.empty());
        EXPECT_EQ(owner.chatLines.back(), "still here");
        // The same connection is still in use: no garbage message made the session drop it, and no
        // partial message is left over.
        EXPECT_EQ(session.ActiveConnection(), sessionEnd);
        EXPECT_FALSE(session.Receiver().HasPending());
    }
    ResetRandom();
}

TEST_F(SessionTest, SendingWithoutAConnectionAnswersFalse) {
    EXPECT_EQ(session.ActiveConnection(), nullptr);
    EXPECT_FALSE(session.SendMessage(4, nullptr, true));
    // Starts at a value other than 0, so that the failed receive can be seen to clear it.
    std::uint16_t kind = 7;
    EXPECT_FALSE(session.ReceiveMessage(kind));
    EXPECT_EQ(kind, 0);
    // With no connection this must simply return.
    session.ProcessMessages();
}

}  // namespace
