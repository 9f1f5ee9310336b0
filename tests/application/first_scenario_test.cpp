// The data maker's first scenario as the program meets it: listed by the
// chooser of a new battle with its header, loaded through the progress
// categories in their order, played from the main menu's New Battle to the
// battle with its briefing, and carrying red's computer plans into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/AiPlanRecords.h"
#include "app/GameFileKinds.h"
#include "app/ui/DropDownList.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/Label.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/BriefingScreen.h"
#include "frontend/LoadGameScreen.h"
#include "frontend/PlayerOptionsScreen.h"
#include "gfx/Image.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "map/BattleMap.h"
#include "map/LoadProgress.h"
#include "map/MapSection.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/ApplicationTestRig.h"
#include "turns/ScenarioHeader.h"
#include "soldier/Soldier.h"
#include "unit/ForceNode.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace fs = std::filesystem;

namespace {

// Walks the tree depth first and appends matches in that order, a parent ahead of its descendants.
// The widget passed in is not tested itself, so a match at the very top would not be found.
template <typename T>
void Collect(Widget* widget, std::vector<T*>& out) {
    for (Widget* child : widget->Children()) {
        // Skipping before the recursion drops a closing widget together with its whole subtree, so
        // a screen on its way out is not counted beside the one replacing it.
        if (child->Closing()) continue;
        if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
        Collect(child, out);
    }
}

// The pointers still belong to the widget tree: a later Frame may delete what they point to, so
// collect again after pumping frames.
template <typename T>
std::vector<T*> All() {
    std::vector<T*> out;
    Collect(gEnvironment->Root(), out);
    return out;
}

// What the loaders tell the progress view: "B<category>/<steps>" and "S".
class RecordingSink : public LoadProgressSink {
public:
    // The sink installed before is kept and put back by the destructor, so a recorder that leaves
    // its scope does not stay behind as a dangling sink. Nested recorders must end in reverse
    // order, which scoping gives.
    RecordingSink() { previous_ = SetLoadProgressSink(this); }
    ~RecordingSink() override { SetLoadProgressSink(previous_); }
    void BeginCategory(int category, int steps) override {
        calls.push_back("B" + std::to_string(category) + "/" + std::to_string(steps));
    }
    void Step() override { calls.push_back("S"); }
    // The steps taken after the category began, up to the next one.
    int StepsOf(const std::string& begun) const {
        // -1 stands for a category that never began, which sets it apart from one that began and
        // took no step. With the calls B1/4, S, S, S, B2/1, B3/22 the answer for "B1/4" is 3, for
        // "B2/1" 0 and for "B4/8" -1.
        int n = -1;
        for (const std::string& call : calls) {
            if (call == begun) {
                n = 0;
            } else if (n >= 0 && call == "S") {
                ++n;
            } else if (n >= 0) {
                // Reached on another category's begin once counting has started; without it the
                // steps of later categories would be added to this one.
                break;
            }
        }
        return n;
    }
    std::vector<std::string> calls;

private:
    LoadProgressSink* previous_;
};

class FirstScenarioTest : public ::testing::Test {
protected:
    // The data is made and the scenario copied before the application starts, so it finds both
    // from its first frame on. A failed assertion here makes googletest skip the test body, which
    // therefore may use app unchecked.
    void SetUp() override {
        ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
        const fs::path made = rig.folder.Host("data/scenarios/first scenario.btt");
        ASSERT_TRUE(fs::exists(made));
        // copy_file does not make missing parent folders, so the target folder has to exist first.
        fs::create_directories(rig.folder.Host("games/scenarios"));
        fs::copy_file(made, rig.folder.Host("games/scenarios/first scenario.btt"));
        app = &rig.Start();
    }
    // The fixture's members are destroyed after TearDown, so the battle goes while the rig and the
    // application in it are still alive. Deleting a null gBattle, as in the tests that load none,
    // does nothing.
    void TearDown() override {
        delete gBattle;
        gBattle = nullptr;
    }
    // One turn of the main loop without drawing, 16 ms long. The clock moves first so that the
    // polling and ticking see the new time, and closed widgets are deleted last, when nothing in
    // this frame still works on them.
    void Frame() {
        rig.clock.Advance(16);
        rig.environment->PumpFrame();
        app->Poll(false, 0, 0);
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
    }

    // The scenario state's plan block (its bytes and as read) and force
    // lists, walked block by block as the scenario state stores them.
    struct StoredState {
        // Exactly the bytes ReadAiPlans consumed, without the length in front, so that a test can
        // feed the same block to the battle again and again.
        std::vector<std::uint8_t> planBlock;
        ScenarioAiPlans plans;
        ForceNodeList forces[2];
        std::int32_t version = 0;
        // The map's origin as stored. The plans in the file count from it, so a test shifts their
        // areas by the negated origin before comparing them with the battle's.
        std::int32_t originX = 0, originY = 0;
    };
    // Reads the file in its stored order, where one value left out would shift all that follow. An
    // ASSERT returns from this function alone, not from the test, so callers check HasFatalFailure
    // before they use the result.
    void ReadStoredState(StoredState& out) {
        MemoryStream image;
        bool compressed = false;
        std::int32_t kind = -1;
        ASSERT_TRUE(app->OpenGameFile(FilePath(kPath), image, &compressed, &kind));
        ASSERT_TRUE(compressed);
        // Moves the image past the blocks in front of the compressed state; ReadCompressed then
        // starts at the right byte.
        ASSERT_TRUE(app->ReadScenarioBlocks(image));
        MemoryStream state;
        ASSERT_TRUE(state.ReadCompressed(image));
        state.Seek(0, 0);
        ASSERT_TRUE(Application::SkipFillerLeadIn(state));
        // Both start at 1 so that the zeros expected below must come from the file and not from
        // the initial values.
        std::uint8_t playerBlock = 1, sectionKind = 1;
        std::int16_t version = 0;
        ASSERT_TRUE(state.ReadU8(playerBlock) && state.ReadU8(sectionKind) && state.ReadI16(version));
        ASSERT_EQ(playerBlock, 0);
        ASSERT_EQ(sectionKind, 0);
        out.version = version;
        std::uint32_t length = 0;
        MapData map;
        // The length is read to get past it and is not used: LoadMapSection finds the end of its
        // section by parsing, as ReadAiPlans does for the plans.
        ASSERT_TRUE(state.ReadU32(length));
        ASSERT_EQ(LoadMapSection(state, version, map), MapSectionResult::kRead);
        out.originX = map.originX;
        out.originY = map.originY;
        ASSERT_TRUE(state.ReadU32(length));
        // Taken after the length and before the plans are parsed, since parsing moves the
        // position; the two positions bound the copied bytes.
        const std::uint32_t planStart = state.Position();
        ASSERT_TRUE(ReadAiPlans(state, version, out.plans));
        out.planBlock.assign(state.Data() + planStart, state.Data() + state.Position());
        std::int16_t spare = -1;
        ASSERT_TRUE(state.ReadI16(spare));
        std::uint32_t unused = 0;
        ASSERT_TRUE(state.ReadU32(length) && state.ReadU32(unused) && state.ReadU32(unused));
        for (ForceNodeList& list : out.forces) ASSERT_EQ(ReadForceNodeList(state, list, version), ForceListResult::kOk);
    }
    // The computer groups of the list's leaves (teams and squads).
    static std::multiset<int> TeamGroups(const ForceNodeList& list) {
        // A multiset, because several leaves may share a group and their number matters: red's
        // four leaves give {0, 0, 1, 2}, which a plain set would shorten to {0, 1, 2}.
        std::multiset<int> groups;
        for (const auto& node : list) {
            // A leaf is told by having no children, not by its kind. Groups stored on nodes with
            // children are ignored.
            if (node->children.empty()) {
                groups.insert(node->groupBytes[ForceNode::kComputerGroupByte]);
            } else {
                const std::multiset<int> below = TeamGroups(node->children);
                groups.insert(below.begin(), below.end());
            }
        }
        return groups;
    }

    static constexpr const char* kPath = "games\\scenarios\\first scenario.btt";
    // Holds the application that app points to, which is why TearDown does not delete app.
    ApplicationTestRig rig;
    Application* app = nullptr;
};

TEST_F(FirstScenarioTest, TheChooserOfANewBattleListsItWithItsHeader) {
    app->HandleCommand(299);
    Frame();
    const auto choosers = All<LoadGameScreen>();
    ASSERT_EQ(choosers.size(), 1u);
    const LoadGameScreen& chooser = *choosers[0];
    ASSERT_EQ(chooser.Entries().size(), 1u);
    const LoadGameEntry& entry = chooser.Entries()[0];
    EXPECT_EQ(entry.path.path, "games\\scenarios\\first scenario.btt");
    EXPECT_EQ(entry.moduleCheck, 0);
    EXPECT_EQ(entry.header->title, "The Road to Eastbrook");
    EXPECT_FALSE(entry.header->description.empty());
    ASSERT_NE(entry.header->picture, nullptr);
    EXPECT_EQ(entry.header->picture->Width(), 166);
    EXPECT_EQ(chooser.SelectedTitleLabel()->Text(), "The Road to Eastbrook");
    EXPECT_EQ(chooser.StartTimeLabel()->Text(), "09:00");
    // Compares pointers: the widget must show the header's own image, not a second one of the same
    // size.
    EXPECT_EQ(chooser.PictureWidget()->GetImage(), entry.header->picture.get());
    EXPECT_TRUE(chooser.OkButton()->Enabled());
}

TEST_F(FirstScenarioTest, LoadingItStepsTheProgressCategoriesInOrder) {
    // Has to be in place before LoadGameFile, or the first categories would go unrecorded.
    RecordingSink sink;
    app->chosenFile = FilePath("games\\scenarios\\first scenario.btt");
    std::int32_t kind = -1;
    ASSERT_TRUE(app->LoadGameFile(Battle::kNewGamePhase, &kind));
    EXPECT_EQ(kind, kScenarioKind);
    ASSERT_NE(gBattle, nullptr);
    ASSERT_NE(gBattleMap, nullptr);
    EXPECT_EQ(app->scenarioHeader->title, "The Road to Eastbrook");
    ASSERT_GE(sink.calls.size(), 4u);
    EXPECT_EQ(sink.calls[0], "B1/4");
    EXPECT_EQ(sink.StepsOf("B1/4"), 3);
    // 0 rather than -1, so the category must have begun even though it took no step.
    EXPECT_EQ(sink.StepsOf("B2/1"), 0);
    // The map build steps within its category (the category's count is the
    // most it may take).
    EXPECT_GT(sink.StepsOf("B3/22"), 0);
    EXPECT_LE(sink.StepsOf("B3/22"), 22);
    EXPECT_EQ(sink.calls.back(), "S") << "nothing begins after the map";
    // Emptied so that the front of the list is the first call made by StartFromScenario, which
    // goes on with category 4 where the loading stopped after 3.
    sink.calls.clear();
    gBattle->StartFromScenario(nullptr, nullptr, 0, 0);
    ASSERT_FALSE(sink.calls.empty());
    EXPECT_EQ(sink.calls.front(), "B4/8");
    EXPECT_GT(sink.StepsOf("B4/8"), 0);
    EXPECT_LE(sink.StepsOf("B4/8"), 8);
}

TEST_F(FirstScenarioTest, FromNewBattleThroughTheForceChoiceAndOptionsIntoTheBattleAndItsBriefing) {
    // The commands go straight to the application instead of through clicks. A frame after each
    // one lets the screens change and the closed ones be deleted before the next command arrives.
    app->HandleCommand(299);
    Frame();
    app->HandleCommand(305);
    Frame();
    app->HandleCommand(315);
    Frame();
    const auto options = All<PlayerOptionsScreen>();
    ASSERT_EQ(options.size(), 1u);
    ASSERT_TRUE(options[0]->PlayerConfiguration()->Select(0, false));
    options[0]->HandleCommand(PlayerOptionsScreen::kOkCommand);
    // Gives the start up to four frames and stops as soon as the battle stage is reached. The
    // assertion after it, not the loop, decides whether that was enough.
    for (int i = 0; i < 4 && app->stage != Application::kStageBattle; ++i) Frame();
    ASSERT_EQ(app->stage, Application::kStageBattle);
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(app->localSide, 0);
    EXPECT_EQ(app->loadProgressRoot, nullptr);
    EXPECT_TRUE(app->customCursor) << "the pointer is back once loading ended";
    EXPECT_NE(gBattle->gameView, nullptr);
    EXPECT_NE(gBattle->commandPanel, nullptr);
    EXPECT_EQ(All<BriefingScreen>().size(), 1u);
}

TEST_F(FirstScenarioTest, RedsTwoPlanSetsAndItsTeamsCarryTheSameThreeComputerGroups) {
    StoredState stored;
    ReadStoredState(stored);
    if (HasFatalFailure()) return;
    const ScenarioAiPlans& plans = stored.plans;
    EXPECT_TRUE(plans.sides[0].empty()) << "blue has no computer plans";
    ASSERT_EQ(plans.sides[1].size(), 2u);
    // The two weight classes differ, which the drawing test relies on when it expects the second
    // set to come up more often.
    EXPECT_EQ(plans.sides[1][0].weightClass, 1);
    EXPECT_EQ(plans.sides[1][1].weightClass, 3);
    for (const AiPlanSet& set : plans.sides[1]) {
        ASSERT_EQ(set.plans.size(), 3u);
        for (const AiPlan& plan : set.plans) {
            ASSERT_EQ(plan.orders.size(), 3u) << "a placement and two advances";
            for (const AiOrder& order : plan.orders) EXPECT_FALSE(order.area.empty());
            // Each advance leaves the placement behind.
            EXPECT_NE(plan.orders[1].area, plan.orders[0].area);
            EXPECT_NE(plan.orders[2].area, plan.orders[1].area);
        }
    }
    EXPECT_TRUE(plans.support[0].targets.empty());
    EXPECT_EQ(plans.support[1].side, 1);
    ASSERT_EQ(plans.support[1].targets.size(), 2u);
    for (const AiSupportTarget& target : plans.support[1].targets) EXPECT_FALSE(target.area.empty());
    // Red's teams are the groups 0 to 2 that the plans are for, its squad
    // joins group 0; blue's stay 0.
    EXPECT_EQ(TeamGroups(stored.forces[1]), (std::multiset<int>{0, 0, 1, 2}));
    EXPECT_EQ(TeamGroups(stored.forces[0]), (std::multiset<int>{0, 0, 0}));
}

TEST_F(FirstScenarioTest, AgainstTheComputerRedDrawsEitherPlanSetAndEveryGroupStartsInItsSetUpZone) {
    StoredState stored;
    ReadStoredState(stored);
    if (HasFatalFailure()) return;
    // The battle reads the same force trees again.
    for (ForceNodeList& list : stored.forces) list.clear();
    // Mode and side are set before loading, since LoadGameFile is what draws the computer's plans
    // here: with the player on side 0, red is left to the computer.
    app->preferences.playMode = 0;  // real time against the computer
    app->localSide = 0;
    app->chosenFile = FilePath(kPath);
    ASSERT_TRUE(app->LoadGameFile(Battle::kNewGamePhase, nullptr));
    ASSERT_NE(gBattle, nullptr);
    ASSERT_NE(gBattleMap, nullptr);
    const MapZone* zone = gBattleMap->FindZone(4);
    ASSERT_NE(zone, nullptr);
    // The file's sets as the battle should hold them: moved by the map's origin.
    std::vector<AiPlanSet> expected = stored.plans.sides[1];
    // Moves the stored areas into the battle map's own tiles. With an origin of 100, for instance,
    // a stored x of 130 becomes 30.
    for (AiPlanSet& set : expected) ShiftAiPlanSet(set, -stored.originX, -stored.originY);
    // Which of the sets red's plans are (-1 none), each group's first order
    // inside red's set-up zone.
    auto drawnSet = [&]() -> int {
        // EXPECT and a returned -1 are used because googletest's ASSERT needs a function returning
        // void, and this lambda returns a number.
        for (const auto& [key, plan] : gBattle->aiPlans) EXPECT_EQ(key.first, 1) << "only red has plans";
        for (std::int32_t group = 0; group < 3; ++group) {
            const auto at = gBattle->aiPlans.find(AiGroupKey{1, group});
            // Leaving here when a group has no plan also protects the comparison below, whose at()
            // would throw for a missing key.
            if (at == gBattle->aiPlans.end() || at->second->orders.empty()) return -1;
            const TileArea& first = at->second->orders[0].area;
            EXPECT_FALSE(first.empty());
            for (const auto& tile : first) EXPECT_EQ(zone->tiles.count(tile), 1u) << group;
        }
        // The first match wins, so the sets have to differ somewhere in the compared fields; two
        // equal sets would both be reported as 0.
        for (std::size_t k = 0; k < expected.size(); ++k) {
            bool same = true;
            for (std::size_t g = 0; g < expected[k].plans.size(); ++g) {
                const std::vector<AiOrder>& want = expected[k].plans[g].orders;
                const std::vector<AiOrder>& have = gBattle->aiPlans.at(AiGroupKey{1, static_cast<int>(g)})->orders;
                // The sizes are compared first, and the inner loop runs only while same holds, so
                // have is not indexed past its end.
                same = same && want.size() == have.size();
                for (std::size_t o = 0; same && o < want.size(); ++o) {
                    same = want[o].area == have[o].area && want[o].speed == have[o].speed &&
                           want[o].posture == have[o].posture && want[o].earliestAdvance == have[o].earliestAdvance;
                }
            }
            if (same) return static_cast<int>(k);
        }
        return -1;
    };
    // Whichever set the load happened to draw is accepted; what matters is that red's plans match
    // one set as a whole and not a mixture.
    EXPECT_NE(drawnSet(), -1);
    const auto support = gBattle->supportTargets.find(1);
    ASSERT_NE(support, gBattle->supportTargets.end());
    ASSERT_EQ(support->second->targets.size(), 2u);
    TileArea road = stored.plans.support[1].targets[0].area;
    ShiftTileArea(road, -stored.originX, -stored.originY);
    EXPECT_EQ(support->second->targets[0].area, road);

    // Drawn again over seeds from the file's plan block as loading draws it:
    // both sets come up, the one of weight class 3 more often.
    int drawn[2] = {0, 0};
    // Fixed seeds make the counts the same on every run. If the draw followed the weights 1 and 3
    // exactly, 64 rounds would give 16 and 48; the test asks only that both sets occur and that
    // the second leads.
    for (std::uint32_t seed = 1; seed <= 64; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        // A fresh stream for each seed, rewound after the write, because the write leaves the
        // position at the end and the drawing has to read from the start.
        MemoryStream block(static_cast<std::uint32_t>(stored.planBlock.size()));
        block.Write(stored.planBlock.data(), static_cast<std::uint32_t>(stored.planBlock.size()));
        block.Seek(0, 0);
        // Takes the file's version and the same negated origin as the expected sets; with any
        // other shift drawnSet would find no match.
        ASSERT_TRUE(gBattle->ChooseComputerPlans(block, stored.version, -stored.originX, -stored.originY, false,
                                                 false));
        const int set = drawnSet();
        ASSERT_NE(set, -1);
        ++drawn[set];
    }
    EXPECT_GT(drawn[0], 0);
    EXPECT_GT(drawn[1], drawn[0]);
}

// Both sides' force trees become the battle's forces: per side a company
// node over a platoon node with its teams and squad, headed by its first
// team, every soldier standing at his unit's set-up location inside his
// side's set-up zone, and the same forces, record for record, each time the
// scenario is loaded.
TEST_F(FirstScenarioTest, ItsForcesStandAtTheirSetUpLocationsTheSameEveryTime) {
    StoredState stored;
    ReadStoredState(stored);
    if (HasFatalFailure()) return;
    using Bytes = std::vector<std::uint8_t>;
    // Loads the scenario and turns its forces into byte records, so that two loads can be compared
    // without naming each field. Its assertions leave the lambda only, hence the HasFatalFailure
    // after each call.
    auto load = [&](std::vector<Bytes>& records) {
        // Each load from no battle (ids are taken while a battle holds
        // them); the random state before it does not matter: every node
        // draws from its own seeds.
        delete gBattle;
        // Cleared at once, so that a load that fails leaves no dangling pointer for TearDown to
        // delete a second time.
        gBattle = nullptr;
        SeedRandom(static_cast<std::uint32_t>(records.capacity() + 77));
        app->chosenFile = FilePath(kPath);
        ASSERT_TRUE(app->LoadGameFile(Battle::kNewGamePhase, nullptr));
        ASSERT_NE(gBattle, nullptr);
        auto add = [&](const auto& object) {
            MemoryStream s;
            object.Write(s);
            s.CutAndRewind();
            // Copies the bytes out, since the stream ends with this call.
            records.emplace_back(s.Data(), s.Data() + s.Size());
        };
        // The fixed order of the lists gives a record number the same meaning in both loads:
        // formation nodes first, then squads, teams, soldiers and removed soldiers.
        for (const FormationNode* node : gBattle->lists.formationNodes) add(*node);
        for (const Squad* squad : gBattle->lists.squads) add(*squad);
        for (const Team* team : gBattle->lists.teams) add(*team);
        for (const Soldier* soldier : gBattle->lists.soldiers) add(*soldier);
        for (const Soldier* soldier : gBattle->lists.removedSoldiers) add(*soldier);
    };
    std::vector<Bytes> first;
    load(first);
    if (HasFatalFailure()) return;
    const Battle& battle = *gBattle;
    ASSERT_EQ(battle.lists.formationNodes.Size(), 4u);
    EXPECT_EQ(battle.lists.squads.Size(), 2u);
    EXPECT_EQ(battle.lists.teams.Size(), 2u + 3u + 2u * 2u) << "blue two, red three, and each squad's two";
    // Five separate teams of two make 10, and the squads add 8 and 6: 24 soldiers in all.
    EXPECT_EQ(battle.lists.soldiers.Size(), (2u + 3u) * 2u + 8u + 6u) << "every soldier in play";
    EXPECT_EQ(battle.lists.removedSoldiers.Size(), 0u);

    for (std::int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const ForceNode& company = *stored.forces[side].front();
        ASSERT_EQ(company.children.size(), 1u);
        const ForceNode& platoon = *company.children.front();
        const FormationNode* companyNode = nullptr;
        const FormationNode* platoonNode = nullptr;
        // Of a side's nodes, the one without a parent is the company and the other the platoon.
        // The four nodes counted above leave two for each side.
        for (const FormationNode* node : battle.lists.formationNodes) {
            if (node->identity.side != side) continue;
            (node->parent == nullptr ? companyNode : platoonNode) = node;
        }
        ASSERT_NE(companyNode, nullptr);
        ASSERT_NE(platoonNode, nullptr);
        EXPECT_EQ(companyNode->formationType, company.type);
        EXPECT_EQ(companyNode->EchelonClass(), 5);
        EXPECT_EQ(companyNode->identity.nation, app->scenarioHeader->nation[side]) << "the header's nation";
        EXPECT_EQ(platoonNode->formationType, platoon.type);
        EXPECT_EQ(platoonNode->EchelonClass(), 4);
        EXPECT_EQ(platoonNode->parent, companyNode);
        ASSERT_EQ(companyNode->children.size(), 1u);
        EXPECT_EQ(companyNode->children.front(), platoonNode);
        EXPECT_TRUE(companyNode->members.empty());
        // Fatal on a mismatch, because the loop below pairs members[i] with children[i] and so
        // needs equal lengths as well as the stored order.
        ASSERT_EQ(platoonNode->members.size(), platoon.children.size());
        EXPECT_EQ(platoonNode->GetHeadquarters(), platoonNode->members.front()) << "its first team heads it";
        const MapZone* zone = gBattleMap->FindZone(side == 0 ? 1 : 4);
        ASSERT_NE(zone, nullptr);
        std::int32_t counted = 0;
        for (std::size_t i = 0; i < platoon.children.size(); ++i) {
            const ForceNode& node = *platoon.children[i];
            Unit* unit = platoonNode->members[i];
            EXPECT_EQ(unit->IsSquad(), node.kind == ForceNodeKind::kSquad) << i;
            EXPECT_EQ(unit->identity.aiGroup, node.groupBytes[ForceNode::kComputerGroupByte]);
            EXPECT_EQ(unit->number, node.number);
            std::vector<Soldier*> soldiers;
            unit->GetSoldiers(soldiers, true);
            // Two men for a separate team, eight for blue's squad and six for red's.
            EXPECT_EQ(soldiers.size(), node.kind != ForceNodeKind::kSquad ? 2u : side == 0 ? 8u : 6u);
            counted += static_cast<std::int32_t>(soldiers.size());
            // A squad spreads over its location and the neighbours beside it.
            constexpr float kSquadSpread = 24.0f;
            // Its men stand on their own spots in the location of the node's point, on the ground.
            Vector3 at(node.location.x, node.location.y, 0.0f);
            // Changes the point in place, so both the home location and the squad's distances are
            // measured from the clamped point rather than the stored one.
            gBattleMap->ClampToInterior(at.x, at.y);
            const MapLocation* home = gBattleMap->LocationAt(at);
            ASSERT_NE(home, nullptr) << i;
            // Made anew for each unit, so it catches two men of one unit on the same spot but does
            // not compare different units.
            std::set<std::pair<float, float>> spots;
            for (const Soldier* soldier : soldiers) {
                if (!unit->IsSquad()) {
                    EXPECT_EQ(gBattleMap->LocationAt(soldier->position), home) << i;
                } else {
                    // A squad's teams deploy side by side, the first at the point.
                    const float dx = soldier->position.x - at.x;
                    const float dy = soldier->position.y - at.y;
                    EXPECT_LE(std::sqrt(dx * dx + dy * dy), kSquadSpread) << i;
                }
                EXPECT_FLOAT_EQ(soldier->position.z, gBattleMap->HeightAt(soldier->position.x, soldier->position.y));
                EXPECT_TRUE(spots.insert({soldier->position.x, soldier->position.y}).second) << "a spot of his own";
                // Tiles are 8 units wide: x = 20 gives 2.5 and so tile 2. The cast drops the
                // fraction, which equals rounding down as long as positions are not negative.
                const auto tile = std::make_pair(static_cast<std::int32_t>(soldier->position.x / 8.0f),
                                                 static_cast<std::int32_t>(soldier->position.y / 8.0f));
                EXPECT_EQ(zone->tiles.count(tile), 1u) << "in the side's set-up zone";
            }
        }
        EXPECT_EQ(platoonNode->headcount, counted);
        // The company has no members of its own, so its headcount can match only if the platoon's
        // men are passed up to it.
        EXPECT_EQ(companyNode->headcount, counted) << "the platoon's men counted in";
    }

    std::vector<Bytes> second;
    // Deletes the battle that the reference and the node pointers above belong to, so none of them
    // may be used from here on.
    load(second);
    if (HasFatalFailure()) return;
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Finds the first differing byte for the message: {5, 7, 9} against {5, 7, 8} reports byte
        // 2. If one record is the start of the other, the shorter length is reported.
        const auto differ = std::mismatch(first[i].begin(), first[i].end(), second[i].begin(), second[i].end());
        EXPECT_EQ(second[i], first[i]) << "record " << i << ", byte " << (differ.first - first[i].begin());
    }
}

}  // namespace
