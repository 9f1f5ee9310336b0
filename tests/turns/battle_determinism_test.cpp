// Determinism on a battle of the program's own objects on the data maker's
// first map, in the program (the application made on the made data folder):
// a squad of two rifle teams in a formation node with a carrier, a battery,
// a rifle team of the other side, an IED, a minefield and a smoke screen, a
// round in flight and a grenade thrown as the minute begins. Whatever of
// their behaviour runs today (the round's flight, the grenade's flight, fuse
// and blast, the IED going off and the mines it sets off, the craters and
// felled trees, the smoke, the soldiers' and vehicle's turn states) is
// compared as bytes:
// - the same minute computed twice from the same seed and clock gives the
//   same event log and the same battle section;
// - a battle saved as a game file, loaded and computed gives the log and
//   section of the battle that went on without saving;
// - the replay of the minute gives at every step, and at the end of seeks
//   forward and back, the state the computation had, as the program's own
//   state records write it.
// The saved battle and the turn file stay in the build tree ("determinism"
// under the tests' folder) for a look with the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameFileKinds.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/ArtilleryBattery.h"
#include "combat/EffectPuff.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapFile.h"
#include "model/PuffSprite.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/MadeDataTest.h"
#include "turns/BattleRecords.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"
#include "turns/ReplayCopies.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Gun.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kOrdersRow = 16;   // hot-seat: blue's orders
constexpr std::int32_t kActionRow = 18;   // the minute computed
constexpr std::int32_t kReplayRow = 19;   // its replay
constexpr std::uint32_t kStart = 60000;
constexpr std::uint32_t kEnd = 120000;
constexpr std::uint32_t kSeed = 20240;
constexpr std::int32_t kHotSeat = 2;
// Rows of the tables the objects are made from.
constexpr std::int32_t kBlueRifle = 3;
constexpr std::int32_t kRedRifle = 29;
constexpr std::int32_t kCarrier = 2;
constexpr std::int32_t kGrenade = 1;
constexpr std::int32_t kRound = 3;

Bytes Content(MemoryStream& s) { return Bytes(s.Data(), s.Data() + s.Size()); }

// ---- the state as the program's records write it ----

// The lists' objects, each list by its count.
template <class T>
void WriteStates(MemoryStream& out, const ObjectRecords<T>& records,
                 std::initializer_list<const BattleList<T>*> lists) {
    for (const BattleList<T>* list : lists) {
        out.WriteU32(static_cast<std::uint32_t>(list->Size()));
        for (T* object : *list) records.writeState(out, *object);
    }
}

// Every object's state record in the lists it stands in, the smoke and dust
// by their saved records, the buildings' and the ground's state, and the
// rounds and charges in flight: the live ones while the minute is computed,
// their copies while it is replayed (by id).
Bytes WorldState(Battle& battle, bool replaying) {
    const BattleRecords& r = CurrentBattleRecords();
    BattleLists& l = battle.lists;
    MemoryStream out(1 << 16);
    WriteStates(out, r.soldiers, {&l.soldiers, &l.removedSoldiers});
    WriteStates(out, r.teams, {&l.teams, &l.removedTeams});
    WriteStates(out, r.squads, {&l.squads, &l.removedSquads});
    WriteStates(out, r.vehicles, {&l.vehicles});
    WriteStates(out, r.mounts, {&l.activeMounts, &l.inactiveMounts});
    WriteStates(out, r.ieds, {&l.armedIeds, &l.spentIeds});
    WriteStates(out, r.minefields, {&l.minefields});
    for (Minefield* field : l.minefields) {
        for (std::int32_t n : field->mines) out.WriteI32(n);
    }
    WriteStates(out, r.batteries, {&l.batteries});
    WriteStates(out, r.formationNodes, {&l.formationNodes});
    // The smoke that screens sight; the dust of explosions is presentation,
    // which the computed minute leaves out (its rows are silent) and the
    // replay shows.
    std::vector<PuffSprite*> screens;
    for (PuffSprite* puff : l.smokeEffects) {
        const auto* effect = dynamic_cast<const EffectPuff*>(puff);
        if (effect != nullptr && effect->sightKind != 0) screens.push_back(puff);
    }
    out.WriteU32(static_cast<std::uint32_t>(screens.size()));
    for (PuffSprite* puff : screens) r.smokeEffects.write(out, *puff);
    WriteBuildingSnapshots(out, l.standingBuildings);
    const BattleMap& map = *battle.map;
    out.WriteU32(static_cast<std::uint32_t>(map.craters.size()));
    for (const auto& [key, depth] : map.craters) {
        out.WriteI32(key.first);
        out.WriteI32(key.second);
        out.WriteFloat(depth);
    }
    std::vector<std::int32_t> rounds;
    std::vector<std::int32_t> charges;
    if (replaying) {
        for (ReplayProjectile* copy : battle.replayProjectiles) rounds.push_back(copy->Id());
        for (ReplayCharge* copy : battle.replayCharges) charges.push_back(copy->Id());
    } else {
        for (Projectile* round : battle.projectiles) {
            if (!round->finished) rounds.push_back(round->Id());
        }
        for (ExplosiveCharge* charge : battle.charges) {
            if (!charge->finished) charges.push_back(charge->Id());
        }
    }
    for (const std::vector<std::int32_t>* ids : {&rounds, &charges}) {
        out.WriteU32(static_cast<std::uint32_t>(ids->size()));
        for (std::int32_t id : *ids) out.WriteI32(id);
    }
    return Content(out);
}

::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& wanted) {
    if (got == wanted) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    return ::testing::AssertionFailure() << "the bytes differ from byte " << at << " (" << got.size() << " against "
                                         << wanted.size() << ")";
}

// The computed states after each step, by the step's game time (what its
// events are stamped with).
std::map<std::uint32_t, Bytes> gComputed;
bool gRecordSteps = false;

// The first unit of the step takes the state the last step left (the end's
// is taken after the computation). Otherwise the program's rifle team.
struct ObservedTeam : Team {
    void Tick(std::uint32_t ms) override {
        if (gRecordSteps && Battle::RecordsEvents() && gBattle != nullptr) {
            if (started_) gComputed[last_] = WorldState(*gBattle, false);
            started_ = true;
            last_ = GameTimeNow();
        }
        Team::Tick(ms);
    }

private:
    bool started_ = false;
    std::uint32_t last_ = 0;
};

class BattleDeterminismTest : public MadeDataTest {
protected:
    static void SetUpTestSuite() {
        MadeDataTest::SetUpTestSuite();
        if (!made) return;
        application = &rig->Start();
        std::unique_ptr<Stream> file(
            gEnvironment->OpenExistingFile(FilePath("data\\maps\\first map.map"), true));
        mapRead = file != nullptr && ReadMapFile(*file, *(firstMap = new MapData)) == MapSectionResult::kRead;
    }
    static void TearDownTestSuite() {
        delete firstMap;
        firstMap = nullptr;
        application = nullptr;
        MadeDataTest::TearDownTestSuite();
    }
    void SetUp() override {
        MadeDataTest::SetUp();
        ASSERT_TRUE(mapRead) << "the made data folder holds the first map";
        gComputed.clear();
        gRecordSteps = false;
        application->preferences.playMode = kHotSeat;
        application->localSide = 0;
    }
    void TearDown() override {
        DeleteBattle();
        ResetRandom();
    }

    static void DeleteBattle() {
        delete gBattle;
        gBattle = nullptr;
        ClearEventLog();
    }

    // A soldier of the side with a rifle of the row, standing on the ground.
    static Soldier* Rifleman(Battle& battle, Team& team, std::int32_t rifle, float x, float y) {
        auto* soldier = new Soldier;
        soldier->side = team.identity.side;
        soldier->position = Vector3(x, y, battle.map->HeightAt(x, y));
        soldier->UpdateBounds();
        soldier->SetActive(true);
        soldier->JoinTeam(&team, true);
        MountIdentity identity;
        identity.side = team.identity.side;
        Gun* gun = CreateGun(rifle, identity, 0, nullptr);
        soldier->weapons[0] = gun;
        gun->SetHolder(soldier);
        return soldier;
    }
    static Team* RifleTeam(Battle& battle, Team* team, std::int32_t side, std::int32_t rifle, float x, float y,
                           int soldiers) {
        team->identity.side = side;
        team->SetActive(true);
        for (int i = 0; i < soldiers; ++i) Rifleman(battle, *team, rifle, x + 2.0f * i, y + (i % 2) * 2.0f);
        return team;
    }

    // The world at the start of the second minute, in blue's orders.
    static Battle& MakeWorld() {
        ResetUnitSequence();
        auto* battle = new Battle(Battle::kLoadedPhase);
        SeedRandom(kSeed);
        MapBuildOptions options;
        options.startingBattle = true;
        BattleMap* map = BattleMap::FromMapData(*firstMap, options).release();
        EXPECT_EQ(battle->map, map);
        gEnvironment->SetGameTime(kStart);

        // Blue: a squad of two teams in a formation node, a carrier, a
        // battery.
        auto* node = new FormationNode;
        auto* squad = new Squad;
        squad->identity.side = 0;
        squad->SetActive(true);
        squad->SetFormationNode(node);
        Team* first = RifleTeam(*battle, new ObservedTeam, 0, kBlueRifle, 400.0f, 1000.0f, 4);
        Team* second = RifleTeam(*battle, new Team, 0, kBlueRifle, 410.0f, 1010.0f, 4);
        first->JoinSquad(squad, true);
        second->JoinSquad(squad, true);
        auto* carrier = new Vehicle;
        carrier->identity.side = 0;
        carrier->BuildParts(kCarrier);
        carrier->position = Vector3(395.0f, 990.0f, map->HeightAt(395.0f, 990.0f) + 1.2f);
        carrier->UpdateBounds();
        battle->AddVehicle(carrier);
        (new ArtilleryBattery)->identity.side = 0;

        // Red: a rifle team, a smoke screen, and away from both sides an IED
        // and a minefield (the soldiers' wounds do not reach a replay until
        // their state is recorded each step).
        RifleTeam(*battle, new Team, 1, kRedRifle, 440.0f, 1030.0f, 3);
        // Made as the force tree makes one, so that its model's size is
        // the one a saved battle's device takes again when it is read.
        auto* ied = new Ied(2, 1, 0, 0, -1);
        ied->MoveTo(Vector3(520.0f, 900.0f, map->HeightAt(520.0f, 900.0f)), false);
        // Set off as the minute begins (as a blast beside it would set it
        // off): its blast sets off mines of the field beside it.
        ied->state = Ied::kFiring;
        auto* field = new Minefield;
        field->identity.side = 1;
        field->kind = 1;
        field->mines[0] = 6;
        // The sign stands where it is put, beside the device, on the map
        // location under it, as a field read from a file lies.
        field->position = Vector3(517.0f, 898.0f, map->HeightAt(517.0f, 898.0f));
        field->UpdateBounds();
        field->location = map->locationGrid.At(517, 898);
        EXPECT_NE(field->location, nullptr);
        if (field->location != nullptr) field->location->minefield = field;
        new SmokeEffect(Vector3(450.0f, 1040.0f, map->HeightAt(450.0f, 1040.0f) + 2.0f), 4, 90000, 144.0f, 3,
                        nullptr, 1.0f, true, 1, 200);

        // A round in flight (it meets nothing: hits join with the shots) and
        // a grenade thrown ahead of the squad.
        const Vector3 round(430.0f, 1000.0f, map->HeightAt(430.0f, 1000.0f) + 60.0f);
        battle->LaunchProjectile(kRound, round - Vector3(40.0f, 0.0f, 0.0f), Vector3(20.0f, 0.0f, -30.0f), 0.0f,
                                 0.0f, nullptr, false);
        Soldier* thrower = first->members[0];
        const Vector3 from = thrower->position + Vector3(0.0f, 0.0f, 1.6f);
        const Vector3 aim(400.0f, 968.0f, map->HeightAt(400.0f, 968.0f));
        battle->ThrowCharge(kGrenade, thrower, 35.0f, from, aim, false);

        battle->SetPhaseRow(kOrdersRow);
        return *battle;
    }

    // The minute computed from the orders row, from the seed.
    static void ComputeMinute(Battle& battle) {
        SeedRandom(kSeed);
        battle.SetPhaseRow(kActionRow);
        battle.ComputeActionPhase();
    }
    static Bytes LogBytes() {
        MemoryStream log;
        WriteEventLog(log);
        return Content(log);
    }
    static Bytes SectionBytes(Battle& battle) {
        MemoryStream section;
        battle.WriteSection(section);
        return Content(section);
    }
    // The event types of the log, counted.
    static std::map<int, int> LoggedTypes() {
        std::map<int, int> types;
        for (GameEvent* event : gEventLog) {
            MemoryStream record(64);
            event->Write(record);
            ++types[record.Data()[0]];
        }
        return types;
    }

    // A file of one of the application's game folders, in the program's
    // form, and that path under the base folder with '/'.
    static std::string InFolder(int folder, const std::string& name) {
        return application->folders[folder].path + "\\" + name;
    }
    static std::string HostRelative(std::string path) {
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        return path;
    }
    static constexpr int kSavedGamesFolder = 3;
    static constexpr int kSentTurnsFolder = 5;

    static Application* application;
    static MapData* firstMap;
    static bool mapRead;
};

Application* BattleDeterminismTest::application = nullptr;
MapData* BattleDeterminismTest::firstMap = nullptr;
bool BattleDeterminismTest::mapRead = false;

TEST_F(BattleDeterminismTest, TheSameMinuteComputesToTheSameBytesTwice) {
    Bytes logs[2];
    Bytes sections[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Battle& battle = MakeWorld();
        ComputeMinute(battle);
        logs[run] = LogBytes();
        sections[run] = SectionBytes(battle);
        if (run == 0) {
            // What ran: the round's launch and flight, the grenade's flight
            // and the blasts, the IED gone off, a crater, trees, the turn's
            // states.
            const std::map<int, int> types = LoggedTypes();
            for (int type : {51, 52, 55, 56, 73, 75, 84, 86, 91, 92, 94}) {
                EXPECT_GT(types.count(type), 0u) << "event type " << type;
            }
        }
        DeleteBattle();
        for (IdRegistryBase* registry : AllIdRegistries()) EXPECT_TRUE(registry->Empty()) << registry->Name();
    }
    EXPECT_TRUE(SameBytes(logs[1], logs[0])) << "the event log";
    EXPECT_TRUE(SameBytes(sections[1], sections[0])) << "the battle section";
}

TEST_F(BattleDeterminismTest, ASavedBattleLoadedComputesTheMinuteOfTheOneNotSaved) {
    Battle& battle = MakeWorld();
    ASSERT_TRUE(application->SaveGame("first map battle", kBattleKind, true));
    ComputeMinute(battle);
    const Bytes log = LogBytes();
    const Bytes section = SectionBytes(battle);
    ASSERT_TRUE(application->SaveTurnFile("first map turn"));
    // Both files stay in the build tree.
    const std::filesystem::path kept = WARGAME_BINARY_DIR "/tests/determinism";
    std::filesystem::create_directories(kept);
    const std::string saved = InFolder(kSavedGamesFolder, "first map battle.bts");
    for (const std::string& file : {saved, InFolder(kSentTurnsFolder, "first map turn.ema")}) {
        const std::filesystem::path made = rig->folder.Host(HostRelative(file));
        ASSERT_TRUE(std::filesystem::exists(made)) << made;
        std::filesystem::copy_file(made, kept / made.filename(), std::filesystem::copy_options::overwrite_existing);
    }
    DeleteBattle();

    application->preferences.playMode = 0;
    application->chosenFile = FilePath(saved);
    std::int32_t kind = -1;
    ASSERT_TRUE(application->LoadGameFile(Battle::kLoadedPhase, &kind));
    EXPECT_EQ(kind, kBattleKind);
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(gBattle->Phase(), kOrdersRow);
    EXPECT_EQ(application->preferences.playMode, kHotSeat);
    EXPECT_EQ(GameTimeNow(), kStart);
    ComputeMinute(*gBattle);
    EXPECT_TRUE(SameBytes(LogBytes(), log)) << "the event log";
    EXPECT_TRUE(SameBytes(SectionBytes(*gBattle), section)) << "the battle section";
}

TEST_F(BattleDeterminismTest, SeekingAnywhereInTheReplayGivesTheComputedState) {
    Battle& battle = MakeWorld();
    gRecordSteps = true;
    ComputeMinute(battle);
    gRecordSteps = false;
    gComputed[kEnd] = WorldState(battle, false);
    ASSERT_EQ(gComputed.size(), 1201u);
    ASSERT_NE(gComputed.at(kStart), gComputed.at(kEnd)) << "the minute changed the world";

    battle.SetPhaseRow(kReplayRow);
    battle.SeekToTurnStart();
    EXPECT_TRUE(SameBytes(WorldState(battle, true), gComputed.at(kStart))) << "at the turn start";
    // At the clock's pace, step by step.
    for (std::uint32_t t = kStart + 50; t <= kEnd; t += 50) {
        gEnvironment->SetGameTime(t);
        battle.PlayBackEventsTo(t, false);
        const ::testing::AssertionResult same = SameBytes(WorldState(battle, true), gComputed.at(t));
        ASSERT_TRUE(same) << "at " << t;
    }
    // Seeks: forward from the turn start, to the end, and back.
    for (std::uint32_t t = kStart + 1000; t < kEnd; t += 3950) {
        SCOPED_TRACE(t);
        battle.SeekToTurnStart();
        battle.SeekTo(t);
        EXPECT_TRUE(SameBytes(WorldState(battle, true), gComputed.at(t))) << "forward from the turn start";
        battle.SeekTo(kEnd);
        EXPECT_TRUE(SameBytes(WorldState(battle, true), gComputed.at(kEnd))) << "at the end";
        battle.SeekTo(t);
        EXPECT_TRUE(SameBytes(WorldState(battle, true), gComputed.at(t))) << "back from the end";
    }
}

}  // namespace
