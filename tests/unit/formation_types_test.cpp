// The formation types: the rows files depend on, the project's own
// platoons and companies, the look-ups by stored id and by date, and
// start-up's reconciliation of the nationalities' service branches with the
// formation types that name them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "soldier/SoldierTableCheck.h"
#include "unit/UnitTableCheck.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "unit/SquadTypes.h"
#include "unit/TeamTypes.h"

namespace {

class BranchAvailability : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNations();
        ResetFormationTypes();
    }
    void TearDown() override {
        ResetNations();
        ResetFormationTypes();
    }
    static void Type(int row, int nationality, int b0, int b1, int b2, int first, int second) {
        FormationType& type = kFormationTypes[row] = FormationType{};
        type.nationality = nationality;
        type.branches[0] = b0;
        type.branches[1] = b1;
        type.branches[2] = b2;
        type.availableFirst = static_cast<std::uint8_t>(first);
        type.availableSecond = static_cast<std::uint8_t>(second);
    }
    static std::int32_t& Availability(int nationality, int branch) {
        return kNations[nationality].services[branch].availability;
    }
};

TEST_F(BranchAvailability, ResultsByTheFlagsOfTheTypesThatNameTheBranch) {
    Availability(1, 3) = 5;  // a type with its first flag: kept
    Availability(1, 4) = 5;  // only a type with its second flag: 1
    Availability(1, 5) = 5;  // only types without flags: 0
    Availability(1, 6) = 5;  // named only by another nationality's type: 0
    Availability(1, 7) = 0;  // unavailable stays so, even with a flagged type
    Availability(1, 8) = 5;  // second flag met first, then a first flag: kept
    Type(1, 1, 3, 0, 0, 1, 0);
    Type(2, 1, 0, 4, 0, 0, 1);
    Type(3, 1, 0, 0, 5, 0, 0);
    Type(4, 2, 6, 0, 0, 1, 1);
    Type(5, 1, 7, 0, 0, 1, 0);
    Type(6, 1, 8, 0, 0, 0, 1);
    Type(320, 1, 0, 0, 8, 1, 0);  // the last row counts
    ReconcileBranchAvailability();
    EXPECT_EQ(Availability(1, 3), 5);
    EXPECT_EQ(Availability(1, 4), 1);
    EXPECT_EQ(Availability(1, 5), 0);
    EXPECT_EQ(Availability(1, 6), 0);
    EXPECT_EQ(Availability(1, 7), 0);
    EXPECT_EQ(Availability(1, 8), 5);
}

TEST_F(BranchAvailability, RowZeroIsNotAFormationType) {
    Availability(0, 1) = 4;
    Type(0, 0, 1, 0, 0, 1, 0);
    ReconcileBranchAvailability();
    EXPECT_EQ(Availability(0, 1), 0);
}

TEST_F(BranchAvailability, TheProgramsOwnTypesKeepTheFirstScenariosInfantry) {
    const std::int32_t american = Availability(1, 1), arab = Availability(2, 1);
    ASSERT_NE(american, 0);
    ReconcileBranchAvailability();
    EXPECT_EQ(Availability(1, 1), american);
    EXPECT_EQ(Availability(2, 1), arab);
    EXPECT_NE(Availability(1, 2), 0) << "named as the platoon's further branch";
    EXPECT_EQ(Availability(1, 7), 0) << "no type of the nation names its armour";
}

class FormationTypesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFormationTypes(); }
    void TearDown() override { ResetFormationTypes(); }
};

TEST_F(FormationTypesTest, TheRowsFilesDependOnAreAsTheyWere) {
    const FormationType& battalion = kFormationTypes[1];
    EXPECT_EQ(battalion.index, 1);
    EXPECT_EQ(battalion.storedId, 1);
    EXPECT_EQ(battalion.echelonClass, 6);
    EXPECT_EQ(battalion.name.shortName, 681);
    EXPECT_EQ(battalion.name.longName, 121);
    EXPECT_EQ(battalion.nationality, 0);
    EXPECT_EQ(battalion.branches[0], 4);
    const FormationElement composition[] = {{1, 6, 1, 0},   {1, 6, 3, 0},   {1, 6, 47, 0}, {1, 3, 1, 0},
                                            {2, 4, 46, 55}, {1, 4, 5, 55},  {1, 4, 57, 0}, {1, 2, 20, 0},
                                            {3, 2, 5, 0},   {1, 2, 33, 0}};
    for (int i = 0; i < kFormationElements; ++i) {
        const FormationElement expected = i < 10 ? composition[i] : FormationElement{};
        const FormationElement& e = battalion.composition[i];
        EXPECT_EQ((std::array{e.count, e.kind, e.type, e.extra}),
                  (std::array{expected.count, expected.kind, expected.type, expected.extra}))
            << "entry " << i;
    }
    EXPECT_EQ(DatedValueAt(battalion.availability, 0, 1, 0), 8);
    EXPECT_EQ(kFormationTypes[5].storedId, 3);
    EXPECT_EQ(kFormationTypes[5].echelonClass, 5);
    EXPECT_EQ(kFormationTypes[5].name.shortName, 600);
    EXPECT_EQ(kFormationTypes[5].name.longName, 177);
    EXPECT_EQ(kFormationTypes[200].storedId, 13);
    EXPECT_EQ(kFormationTypes[200].nationality, 1);
    EXPECT_EQ(kFormationTypes[200].branches[0], 1);
    EXPECT_EQ(kFormationTypes[200].echelonClass, 6);
    const FormationType& fortification = kFormationTypes[320];
    EXPECT_EQ(fortification.storedId, 164);
    EXPECT_EQ(fortification.echelonClass, 0);
    EXPECT_NE(fortification.name.shortName, 0);
    EXPECT_EQ(fortification.composition[0].count, 1);
    EXPECT_EQ(fortification.composition[0].kind, 7);
    EXPECT_EQ(fortification.composition[0].type, 4);
    EXPECT_EQ(fortification.composition[1].count, 0);
    EXPECT_EQ(kFormationTypes[0].storedId, 0) << "row 0 is empty";

    EXPECT_EQ(FindFormationTypeRow(13), 200);
    EXPECT_EQ(FindFormationTypeRow(164), 320);
    EXPECT_EQ(FindFormationTypeRow(9999), 1) << "an id no row has";
    EXPECT_EQ(FormationTypeId(320), 164);
    EXPECT_EQ(FormationTypeId(321), 0);
    EXPECT_EQ(FormationEchelonClass(-1), 0);
}

TEST_F(FormationTypesTest, EachSideHasAPlatoonAndACompanyOfItsOwnTypes) {
    // The first scenario's sides: the United States (1) and the Arab forces
    // (2).
    for (const std::int32_t nation : {1, 2}) {
        SCOPED_TRACE(nation);
        int platoons = 0, companies = 0;
        for (const FormationType& type : kFormationTypes) {
            if (type.storedId < 1000 || type.nationality != nation) continue;
            ASSERT_TRUE(type.echelonClass == 4 || type.echelonClass == 5) << type.index;
            (type.echelonClass == 4 ? platoons : companies)++;
            EXPECT_NE(DatedValueAt(type.availability, 0, 2008, 0), 0) << type.index;
            EXPECT_NE(type.availableFirst, 0) << type.index;
            EXPECT_EQ(type.numbered, type.echelonClass == 5 ? 1 : 0) << type.index;
            // Everything it is made of is a row of its kind's table, of the
            // same nation for a formation one class lower.
            bool headed = false;
            for (const FormationElement& e : type.composition) {
                if (e.count == 0) continue;
                if (!headed) EXPECT_EQ(e.kind, 6) << "a team heads the formation: " << type.index;
                headed = true;
                if (e.kind == 6) EXPECT_NE(kTeamTypes[e.type].code, 0) << e.type;
                if (e.kind == 5) EXPECT_NE(kSquadTypes[e.type].code, 0) << e.type;
                if (e.kind == 2) {
                    EXPECT_EQ(kFormationTypes[e.type].nationality, nation);
                    EXPECT_EQ(kFormationTypes[e.type].echelonClass, type.echelonClass - 1);
                }
            }
        }
        EXPECT_EQ(platoons, 1);
        EXPECT_EQ(companies, 1);
    }
    EXPECT_FALSE(CheckStaticTables().has_value());
}

TEST_F(FormationTypesTest, TheDatedTypeOfAGroupByDateAndRegion) {
    for (FormationType& type : kFormationTypes) type.category = 0;
    const auto variant = [](int row, int category, DatedValue availability) {
        kFormationTypes[row].index = row;
        kFormationTypes[row].category = category;
        kFormationTypes[row].availability = availability;
    };
    // Three dated variants of one formation, and a region (key 4) where the
    // second comes later but is more common.
    variant(30, 7, DatedValue{{0, 1990, 3}, 0, {}});
    variant(31, 7, DatedValue{{6, 2000, 5}, 4, {0, 2004, 9}});
    variant(32, 7, DatedValue{{0, 2003, 5}, 0, {}});
    struct Case {
        std::int32_t month, year, key, expected;
    };
    const Case cases[] = {
        {0, 1995, 0, 30},  // only the first yet
        {5, 2000, 0, 30},  // the second a month too early
        {6, 2000, 0, 31},
        {0, 2005, 0, 31},  // the third is as common, not more
        {0, 2005, 4, 31},  // in the region the second is the most common
        {0, 2003, 4, 32},  // before its regional date the second is not available there
        {0, 1980, 0, -1},  // none yet: the group gives no type
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickDatedFormationType(7, c.month, c.year, c.key), c.expected) << c.month << "/" << c.year << " key "
                                                                               << c.key;
    }
    EXPECT_EQ(PickDatedFormationType(8, 0, 2005, 0), -1) << "no row of the group";
}

TEST(FormationTypeCheck, AFormationThatHoldsItselfIsRefused) {
    ASSERT_FALSE(CheckUnitTables().has_value());
    struct Case {
        const char* what;
        void (*spoil)(std::vector<FormationType>&);
        const char* text;
    };
    // Rows 210 and 211 are the blue platoon and company; the company holds
    // the platoon.
    const Case cases[] = {
        {"itself", [](std::vector<FormationType>& t) { t[210].composition[3] = {1, 2, 210, 0}; },
         "kFormationTypes row 210: holds itself"},
        {"its own holder", [](std::vector<FormationType>& t) { t[210].composition[3] = {1, 2, 211, 0}; },
         "kFormationTypes row 210: holds itself"},
        {"through a group",
         [](std::vector<FormationType>& t) {
             t[211].category = 44;
             t[210].composition[3] = {1, 1, 44, 0};
         },
         "kFormationTypes row 210: holds itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FormationType> types(std::begin(kFormationTypes), std::end(kFormationTypes));
        c.spoil(types);
        UnitTables tables;
        tables.formationTypes = types;
        const std::optional<TableFault> fault = CheckUnitTables(tables);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->Text(), c.text);
    }
    // A group entry that holds no loop is accepted.
    std::vector<FormationType> types(std::begin(kFormationTypes), std::end(kFormationTypes));
    types[210].category = 45;
    types[211].composition[3] = {1, 1, 45, 0};
    UnitTables tables;
    tables.formationTypes = types;
    EXPECT_FALSE(CheckUnitTables(tables).has_value());
}

}  // namespace
