// The unit names: each style of the builder over a small string table, the
// customs of the nation's service branch (digits or ordinal words, lettered
// companies), custom names, the abbreviations of style 4 and the reversed
// word order; and the names teams, squads and formation nodes give
// themselves from their type tables.
#include "unit/UnitNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeBattleHost.h"
#include "unit/FormationNode.h"
#include "unit/Nationalities.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// The "name" lines the cases read.
const std::map<int, const char*> kNames = {
    {20, "HQ"},      {113, "Assault"}, {177, "Company"}, {178, "Coy"},   {252, "Fire"}, {557, "Platoon"},
    {558, "Plt"},    {600, "Rifle"},   {672, "Squad"},   {673, "Sqd"},   {724, "Team"}, {725, "Tm"},
    {820, "Light Infantry"},           {821, "Garrison"},
};

// Each test gets a fresh fixture, so the host switches, nation tables and texts that one test
// changes do not reach the next. The names come from a table built in memory out of kNames, which
// is why the expected strings below can be traced by hand.
class UnitNamesTest : public ::testing::Test {
protected:
    // Nation 0's infantry writes digits; nation 1's writes ordinal words and
    // letters its companies.
    static constexpr std::int32_t kDigits = 0;
    static constexpr std::int32_t kWords = 1;
    static constexpr std::int32_t kInfantry = 1;

    // Members are built in this order before SetUp runs and destroyed in reverse after TearDown,
    // so the environment never outlives the fake declared above it.
    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;

    void SetUp() override {
        ClearIdRegistries();
        ResetNations();
        StringTableWriter writer;
        ASSERT_TRUE(writer.BeginEntry("name"));
        for (int line = 0; line <= kNames.rbegin()->first; ++line) {
            const auto at = kNames.find(line);
            ASSERT_TRUE(writer.AddLine(at != kNames.end() ? at->second : ""));
        }
        // Just three ordinals are written, so the case with number 9 below runs past the last
        // line.
        ASSERT_TRUE(writer.BeginEntry("ordinalnumbers"));
        for (const char* ordinal : {"1st", "2nd", "3rd"}) ASSERT_TRUE(writer.AddLine(ordinal));
        ASSERT_EQ(environment.Strings().LoadText(writer.Text().data(), writer.Text().size()), 0);
        // The expected texts rest on these four flags. If a row of the nations table changes,
        // SetUp stops here and the test body does not run, instead of failing later with puzzling
        // names.
        ASSERT_EQ(kNations[kDigits].services[kInfantry].digits, 1);
        ASSERT_EQ(kNations[kWords].services[kInfantry].digits, 0);
        ASSERT_EQ(kNations[kWords].services[kInfantry].lettersForEchelon5, 1);
        ASSERT_EQ(kNations[kDigits].services[kInfantry].lettersForEchelon5, 0);
    }
    void TearDown() override {
        ResetNations();
        ClearIdRegistries();
    }
};

TEST_F(UnitNamesTest, EachStyleBuildsItsForm) {
    const UnitNameRecord plain{600, 557};
    const UnitNameRecord suffixed{600, 557, 3, 'B', 20};
    struct Case {
        const char* what;
        UnitNameRecord record;
        std::int32_t kind, style, number;
        bool letters;
        const char* custom;
        std::int32_t nation;
        const char* expected;
    };
    // The number's form depends on style, kind and nation together. With style 2 and number 2,
    // kind 5 gives "B Platoon" for kWords but "2 Platoon" for kDigits, while kind 6 gives "2nd
    // Platoon" even for kWords. Number 0 has no written form: style 3 then gives "Platoon" for
    // kind 2 and "Rifle Platoon" for kind 5.
    const Case cases[] = {
        {"style 1 without a suffix: the short name alone", plain, 2, 1, 4, false, "", kWords, "Rifle"},
        {"style 1 with a suffix", suffixed, 2, 1, 4, false, "", kWords, "Rifle 3B[HQ]"},
        {"style 3, ordinal words", plain, 2, 3, 2, false, "", kWords, "2nd Platoon"},
        {"style 3, digits", plain, 2, 3, 2, false, "", kDigits, "2 Platoon"},
        {"style 2, a company of a branch that letters them", plain, 5, 2, 2, false, "", kWords, "B Platoon"},
        {"style 2, a company of a branch that does not", plain, 5, 2, 2, false, "", kDigits, "2 Platoon"},
        {"style 2, a battalion is never lettered", plain, 6, 2, 2, false, "", kWords, "2nd Platoon"},
        {"style 3, the letters flag", plain, 1, 3, 3, true, "", kDigits, "C Platoon"},
        {"style 4 abbreviates the long name", plain, 2, 4, 1, false, "", kWords, "1st Plt"},
        {"style 2, number 0 names the long name alone", plain, 5, 2, 0, false, "", kWords, "Platoon"},
        {"style 3, number 0 of a squad", plain, 2, 3, 0, false, "", kWords, "Platoon"},
        {"style 3, number 0 of a formation", plain, 5, 3, 0, false, "", kWords, "Rifle Platoon"},
        {"style 0", suffixed, 2, 0, 2, false, "", kWords, "Rifle Platoon 3B[HQ]"},
        {"style 5, number 0 is style 0", plain, 2, 5, 0, false, "", kWords, "Rifle Platoon"},
        {"style 5", suffixed, 2, 5, 2, false, "", kWords, "2nd Platoon (Rifle 3B[HQ])"},
        {"style 2, a custom name", plain, 5, 2, 2, false, "Viper", kWords, "Viper"},
        {"style 3, a custom name", plain, 2, 3, 0, false, "Viper", kWords, "Viper"},
        {"style 4, a custom name", plain, 2, 4, 2, false, "Viper", kWords, "Viper"},
        {"style 5, a custom name keeps the short name", suffixed, 2, 5, 2, false, "Viper", kWords,
         "Viper (Rifle 3B[HQ])"},
        {"style 1 ignores a custom name", plain, 2, 1, 2, false, "Viper", kWords, "Rifle"},
        {"an ordinal past the table's lines", plain, 2, 3, 9, false, "", kWords, "    Platoon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text starts with a marker, so a builder that cleared or overwrote the string would
        // fail each case.
        std::string text = "> ";
        BuildUnitName(c.record, text, c.kind, c.style, c.number, c.letters, c.custom, c.nation, kInfantry);
        EXPECT_EQ(text, std::string("> ") + c.expected) << "appended to what was there";
    }
}

TEST_F(UnitNamesTest, StyleFourSwitchesOnlyTheTwelveLongNames) {
    for (const auto& [line, abbreviated] :
         {std::pair{121, 122}, std::pair{557, 558}, std::pair{724, 725}, std::pair{740, 741}, std::pair{558, 558},
          std::pair{600, 600}, std::pair{0, 0}}) {
        // A line outside the switched set comes back unchanged, and so does one that is already
        // short: 557 gives 558, and 558 gives 558 again.
        EXPECT_EQ(AbbreviatedNameLine(line), abbreviated) << line;
    }
}

TEST_F(UnitNamesTest, ALanguageThatReversesWordsPutsTheLongNameFirst) {
    host.reversesWords = true;
    std::string text;
    // In the usual order this would read "Rifle Platoon 3". Reversed, the long name moves to the
    // front and the suffix stays behind the short name.
    BuildUnitName(UnitNameRecord{600, 557, 3}, text, 2, 0, 2, false, "", kWords, kInfantry);
    EXPECT_EQ(text, "Platoon Rifle 3");
    text.clear();
    BuildUnitName(UnitNameRecord{600, 557}, text, 2, 3, 2, false, "", kWords, kInfantry);
    EXPECT_EQ(text, "2nd Platoon") << "the numbered name keeps its order";
}

TEST_F(UnitNamesTest, UnitsAndFormationNodesNameThemselvesFromTheirTypes) {
    // Squad type 1 is a rifle squad, team type 1 a fire team, formation type
    // 5 a rifle company.
    auto squad = std::make_unique<Squad>();
    squad->squadType = 1;
    squad->number = 2;
    squad->identity = UnitIdentity{1, kWords, kInfantry};
    // Declared after the squad and so destroyed before it, which keeps the raw squad pointers set
    // below valid for the team's whole life.
    auto team = std::make_unique<Team>();
    team->teamType = 1;
    team->number = 1;
    team->identity = squad->identity;

    std::string text;
    // Squads and teams are given an emptied string before each call; the formation node further
    // down is deliberately given a filled one.
    squad->GetName(text, 3);
    EXPECT_EQ(text, "2nd Squad");
    text.clear();
    team->GetName(text, 3);
    EXPECT_EQ(text, "1st Team") << "a team never in a squad";
    text.clear();
    team->GetName(text, 1);
    EXPECT_EQ(text, "Fire");

    // Out of the squad it first joined: named after that squad, its own
    // number lettered, its custom name left out.
    team->originSquad = squad.get();
    team->customName = "Lost";
    // Style 3 joins two names: the squad's number 2 gives "2nd Squad" and the team's number 1
    // becomes the letter A, giving "2nd Squad / A Team". Style 4 shortens both halves. Style 1
    // stays the bare short name, and style 5 is the one that still shows the custom name.
    for (const auto& [style, expected] : {std::pair{3, "2nd Squad / A Team"}, std::pair{4, "2nd Sqd / A Tm"},
                                          std::pair{2, "2nd Squad / A Team"}, std::pair{1, "Fire"},
                                          std::pair{5, "Lost (Fire)"}}) {
        text.clear();
        team->GetName(text, style);
        EXPECT_EQ(text, expected) << "style " << style;
    }
    // With the current squad equal to the origin squad the joined form no longer applies, and the
    // custom name set above shows again in style 3.
    team->squad = squad.get();
    text.clear();
    team->GetName(text, 3);
    EXPECT_EQ(text, "Lost") << "back in its squad: its own name";

    FormationNode node;
    node.formationType = 5;
    node.number = 2;
    node.identity = UnitIdentity{1, kWords, kInfantry};
    text = "left over";
    node.GetName(text, 3);
    EXPECT_EQ(text, "B Company") << "the text is set, not appended";
    // Only the nation changes. Number 2 was lettered "B" under kWords and is written as the digit
    // 2 here, so the node reads the branch's customs at each call instead of keeping a finished
    // name.
    node.identity.nation = kDigits;
    node.GetName(text, 4);
    EXPECT_EQ(text, "2 Coy");
    node.customName = "Able";
    node.GetName(text, 3);
    EXPECT_EQ(text, "Able");
}

TEST_F(UnitNamesTest, TheProgramsFormationsAreNamedInEveryStyle) {
    // Rows of the program's table: the blue rifle platoon and light
    // infantry company, the red assault platoon and garrison company. Blue
    // (nation 1) writes ordinal words and letters its companies; red
    // (nation 2) writes digits.
    constexpr std::int32_t kArab = 2;
    ASSERT_EQ(kNations[kArab].services[kInfantry].digits, 1);
    struct Case {
        std::int32_t type, nation, number;
        const char* custom;
        // The index is the style, so each row must list its texts in order from style 0 to style
        // 5.
        const char* expected[6];  // styles 0 to 5
    };
    // Number 0 shows how the styles part: for type 211 style 2 gives "Company" alone, style 3 puts
    // the short name in front, and style 5 falls back to the text of style 0. A custom name
    // replaces styles 2 to 4, leaves 0 and 1 alone, and in style 5 takes the place of the numbered
    // part only.
    const Case cases[] = {
        {211, kWords, 2, "",
         {"Light Infantry Company", "Light Infantry", "B Company", "B Company", "B Coy",
          "B Company (Light Infantry)"}},
        {211, kWords, 0, "",
         {"Light Infantry Company", "Light Infantry", "Company", "Light Infantry Company", "Light Infantry Coy",
          "Light Infantry Company"}},
        {211, kWords, 2, "Able",
         {"Light Infantry Company", "Light Infantry", "Able", "Able", "Able", "Able (Light Infantry)"}},
        {210, kWords, 3, "",
         {"Rifle Platoon", "Rifle", "3rd Platoon", "3rd Platoon", "3rd Plt", "3rd Platoon (Rifle)"}},
        {241, kArab, 2, "",
         {"Garrison Company", "Garrison", "2 Company", "2 Company", "2 Coy", "2 Company (Garrison)"}},
        {240, kArab, 1, "",
         {"Assault Platoon", "Assault", "1 Platoon", "1 Platoon", "1 Plt", "1 Platoon (Assault)"}},
    };
    for (const Case& c : cases) {
        FormationNode node(0, c.nation, kInfantry, c.type, c.number, c.custom, -1, false);
        for (std::int32_t style = 0; style <= 5; ++style) {
            std::string text;
            node.GetName(text, style);
            EXPECT_EQ(text, c.expected[style]) << "type " << c.type << " number " << c.number << " style " << style;
        }
    }
}

TEST_F(UnitNamesTest, WithoutAnEnvironmentTheTextsAreEmpty) {
    // The global is put back before anything is checked, so a failing check cannot leave it null
    // for TearDown or the next test.
    Environment* saved = gEnvironment;
    gEnvironment = nullptr;
    std::string text;
    BuildUnitName(UnitNameRecord{600, 557}, text, 2, 3, 2, false, "", kWords, kInfantry);
    gEnvironment = saved;
    // The ordinal and the long name both come out empty; what remains is the space that would join
    // them, as in "2nd Platoon".
    EXPECT_EQ(text, " ");
}

TEST_F(UnitNamesTest, TheUsedLinesAreSortedOnceEachAndCoverEveryTable) {
    const std::vector<std::int32_t> lines = UsedNameLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    // adjacent_find sees only equal neighbours, so it proves there are no duplicates because the
    // order was checked first. The binary searches below need that order too.
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
    // The samples include full names together with their short forms, such as 724 with 725 and 177
    // with 178, so the list has to hold the abbreviated lines as well as those the records name.
    for (const std::int32_t line : {0, 4, 278, 223, 252, 724, 725, 600, 672, 673, 681, 121, 122, 177, 178}) {
        EXPECT_TRUE(std::binary_search(lines.begin(), lines.end(), line)) << line;
    }
}

}  // namespace
