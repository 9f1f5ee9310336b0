// Save, load and continue equals continue: a battle of the turn test world
// saved in an orders row and loaded computes the next minute to the same
// event log and the same section bytes as the battle that was not saved
// (same seed, same injected clock); one file loaded twice does it twice; a
// battle saved half way through its replay and loaded plays to the same end
// as the one that played on.
//
// The world's soldiers, IEDs and the team that makes the changes are written
// in the object lists as their state records and come back under their
// stored ids; the team takes its step from the game time, so that nothing it
// does depends on a timer the section does not store.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TestEvents.h"
#include "support/TurnTestWorld.h"
#include "support/TurnWorldEvents.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

namespace {

using namespace turn_test;

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kOrdersRow = 11;
constexpr std::int32_t kActionRow = 12;
constexpr std::int32_t kReplayRow = 13;
constexpr std::uint32_t kStart = 60000;
constexpr std::uint32_t kEnd = 120000;
constexpr std::uint32_t kSeed = 4242;

// Changes the soldiers and the IED by the step of the turn it is in, each
// change logged; the sizes of the changes come from the random generator.
struct ChangingTeam : StateTeam {
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents() || gBattle == nullptr) return;
        const std::uint32_t now = GameTimeNow();
        const std::uint32_t step = (now - static_cast<std::uint32_t>(gBattle->turnStart)) / 50;
        BattleList<Soldier>& soldiers = gBattle->lists.soldiers;
        if (step % 5 == 2 && soldiers.Size() != 0) {
            auto* soldier = static_cast<StateSoldier*>(soldiers[step / 5 % soldiers.Size()]);
            soldier->value += RandomDraw() % 9 + 1;
            PostEvent(new SetValueEvent(now, kSoldierObject, soldier->Id(), soldier->value));
        }
        if (step == 300 && soldiers.Size() > 1) {
            Soldier* leaving = soldiers[1];
            leaving->SetActive(false);
            PostEvent(new SetActiveEvent(now, kSoldierObject, leaving->Id(), false));
        }
        if (step == 700 && gBattle->lists.armedIeds.Size() != 0) {
            Ied* ied = gBattle->lists.armedIeds[0];
            ied->SetArmed(false);
            PostEvent(new SetActiveEvent(now, kIedObject, ied->Id(), false));
        }
        value += 1;
    }
};

// The list record of a kind is its state record; the reader makes the
// double, gives it its stored id and files it by the record's active byte.
template <class Kind, class Double, Marker M>
struct ListRecordOf {
    static Kind* Read(Stream& stream) {
        ReadRecordFields r;
        if (!ReadRecord(stream, M, r)) return nullptr;
        auto* object = new Double;
        object->Unregister();
        if (!object->RegisterStored(object, r.id)) {
            delete object;
            return nullptr;
        }
        object->value = r.value;
        if constexpr (M == kIed) {
            object->SetArmed(r.active);
        } else {
            object->SetActive(r.active);
        }
        return object;
    }
    static void Install(ObjectRecords<Kind>& hooks) {
        hooks.write = hooks.writeState;
        hooks.read = &Read;
        hooks.fromOrderTaker = [](OrderTaker* taker) { return dynamic_cast<Kind*>(taker); };
    }
};

class BattleSectionContinueTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestEventKinds();
        ASSERT_TRUE(RegisterEventKind<SetValueEvent>());
        ASSERT_TRUE(RegisterEventKind<SetActiveEvent>());
        // The soldiers' own kinds, which the turn's start and end log.
        RegisterSoldierEventKinds();
        RegisterSoldierItemEventKinds();
        InitEventPools();
        host.playMode = PhasePlayMode::kHotSeat;
        Fresh();
        UseEmptyRecordDoubles();
        InstallStateHooks();
        BattleRecords& h = gRecordDoubles;
        ListRecordOf<Soldier, StateSoldier, kSoldier>::Install(h.soldiers);
        ListRecordOf<Team, ChangingTeam, kTeam>::Install(h.teams);
        ListRecordOf<Ied, StateIed, kIed>::Install(h.ieds);
    }
    void TearDown() override {
        Fresh();
        ForgetTestEventKinds();
        UseProgramRecords();
        ResetRandom();
    }
    // No battle, no objects, no log.
    void Fresh() {
        battle.reset();
        gBattle = nullptr;
        ClearEventLog();
        ClearIdRegistries();
    }
    void AttachMap() {
        auto* map = new BattleMap(2, 2, nullptr);
        map->AttachToBattle(false);
        map->BuildTileLocations({});
        map->FinishLocations({}, false);
    }
    // Three soldiers, an armed IED and the changing team, in an orders row
    // at the start of the second minute.
    void MakeWorld() {
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        AttachMap();
        for (std::int32_t i = 0; i < 3; ++i) {
            auto* soldier = new StateSoldier;
            soldier->value = 10 + i;
            soldier->SetActive(true);
        }
        (new StateIed)->value = 50;
        auto* team = new ChangingTeam;
        team->value = 20;
        team->SetActive(true);
        battle->SetPhaseRow(kOrdersRow);
        environment.SetGameTime(kStart);
    }
    Bytes Section() {
        MemoryStream s;
        battle->WriteSection(s);
        return Bytes(s.Data(), s.Data() + s.Size());
    }
    // A battle of the loader's phase read from the bytes, in place of any
    // battle there was.
    void Load(const Bytes& bytes) {
        Fresh();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
        s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        s.Seek(0, 0);
        ASSERT_TRUE(battle->ReadSection(s, 52));
    }
    // The next minute computed from the orders row; answers its log.
    Bytes ComputeMinute() {
        SeedRandom(kSeed);
        battle->SetPhaseRow(kActionRow);
        battle->ComputeActionPhase();
        MemoryStream log;
        WriteEventList(log, gEventLog);
        return Bytes(log.Data(), log.Data() + log.Size());
    }
    // Plays the replay on at the clock's pace from the game time after
    // `from` to t.
    void PlayOn(std::uint32_t from, std::uint32_t t) {
        for (std::uint32_t now = from + 50; now <= t; now += 50) {
            environment.SetGameTime(now);
            battle->PlayBackEventsTo(now, false);
        }
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
};

TEST_F(BattleSectionContinueTest, ABattleSavedInOrdersComputesTheNextMinuteAsTheOneNotSaved) {
    MakeWorld();
    const Bytes saved = Section();
    const Bytes log = ComputeMinute();
    const Bytes after = Section();
    ASSERT_GT(log.size(), 100u);

    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "loaded once" : "loaded again");
        Load(saved);
        EXPECT_EQ(Section(), saved) << "the loaded battle as saved";
        EXPECT_EQ(ComputeMinute(), log);
        EXPECT_EQ(Section(), after);
    }
}

TEST_F(BattleSectionContinueTest, ABattleSavedMidReplayPlaysToTheSameEndAsTheOneNotSaved) {
    constexpr std::uint32_t kSavedAt = 85000;
    MakeWorld();
    ComputeMinute();
    battle->SetPhaseRow(kReplayRow);
    battle->SeekToTurnStart();
    PlayOn(kStart, kSavedAt);
    const Bytes saved = Section();
    PlayOn(kSavedAt, kEnd);
    const Bytes end = Section();
    ASSERT_NE(end, saved);

    Load(saved);
    ASSERT_EQ(environment.GameTime(), kSavedAt);
    // A battle loaded in a replay row resumes through the snapshot.
    battle->RewindAndPlayTo(kSavedAt);
    EXPECT_EQ(Section(), saved) << "resumed where it was saved";
    PlayOn(kSavedAt, kEnd);
    EXPECT_EQ(Section(), end);
}

}  // namespace
