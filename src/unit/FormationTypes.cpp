#include "unit/FormationTypes.h"

#include <initializer_list>

#include "unit/Nationalities.h"

FormationType kFormationTypes[kFormationTypeCount] = {};

namespace {

// The "name" lines of the project's own formation names.
constexpr std::int32_t kLightInfantryNameLine = 820;
constexpr std::int32_t kGarrisonNameLine = 821;
// Lines used by the names below ("name" key).
constexpr std::int32_t kAssaultLine = 113, kCompanyLine = 177, kPlatoonLine = 557, kRifleLine = 600;

// Force-node kinds of the composition entries.
constexpr std::int32_t kFormationKind = 2, kChoiceKind = 3, kVehicleKind = 4, kSquadKind = 5, kTeamKind = 6,
                       kMinefieldKind = 7;

FormationType& Row(std::int32_t row, std::int32_t storedId, std::int32_t echelonClass, UnitNameRecord name,
                   std::int32_t nationality, std::int32_t serviceBranch) {
    FormationType& type = kFormationTypes[row];
    type.index = row;
    type.storedId = storedId;
    type.echelonClass = echelonClass;
    type.name = name;
    type.nationality = nationality;
    type.branches[0] = serviceBranch;
    return type;
}

void Compose(FormationType& type, std::initializer_list<FormationElement> elements) {
    int i = 0;
    for (const FormationElement& element : elements) type.composition[i++] = element;
}

// The rows whose values files and the first scenario already depend on.
void FillFixedRows() {
    // A battalion: three teams, a pool choice, four vehicles, its three
    // companies (row 5) and two further formations, whose rows (20 and 33)
    // are not filled yet.
    FormationType& battalion = Row(1, 1, 6, {681, 121}, 0, 4);
    Compose(battalion, {{1, kTeamKind, 1, 0},
                        {1, kTeamKind, 3, 0},
                        {1, kTeamKind, 47, 0},
                        {1, kChoiceKind, 1, 0},
                        {2, kVehicleKind, 46, 55},
                        {1, kVehicleKind, 5, 55},
                        {1, kVehicleKind, 57, 0},
                        {1, kFormationKind, 20, 0},
                        {3, kFormationKind, 5, 0},
                        {1, kFormationKind, 33, 0}});
    battalion.availability = DatedValue{{0, 1, 8}, 0, {}};
    Row(5, 3, 5, {kRifleLine, kCompanyLine}, 0, 0);
    Row(200, 13, 6, {278, 121}, 1, 1);
    // A fortification group: one minefield.
    FormationType& fortification = Row(320, 164, 0, {223, 236}, 0, 0);
    Compose(fortification, {{1, kMinefieldKind, 4, 0}});
}

// The project's own formations: a platoon and a company for each side of
// the first scenario (blue the United States, nation 1; red the Arab
// forces, nation 2), both of the infantry branch. Stored ids from 1001 on
// keep clear of the ids files of the fixed rows use.
//
// - Blue rifle platoon (echelon class 4): a command team heads three rifle
//   squads and a weapons squad; it may serve as mechanised infantry too.
//   Standard (8) from 1990, quick-battle value 150.
// - Blue light infantry company (class 5, lettered A, B, C by the branch's
//   customs): a command team heads three rifle platoons, numbered 1 to 3,
//   and an antitank team. Common (7) from 1990, value 500.
// - Red assault platoon (class 4): a command team, three assault sections
//   and a machine gun team. Standard from 1980, value 125.
// - Red garrison company (class 5, numbered by digits): a command team,
//   three assault platoons, a mortar and an antitank team. Available (6)
//   from 1980, value 400.
// All four are available to both quick-battle builds, so start-up keeps
// the two nations' infantry branches.
constexpr std::int32_t kBluePlatoonRow = 210, kBlueCompanyRow = 211, kRedPlatoonRow = 240, kRedCompanyRow = 241;

void FillOwnRows() {
    FormationType& bluePlatoon = Row(kBluePlatoonRow, 1001, 4, {kRifleLine, kPlatoonLine}, 1, 1);
    bluePlatoon.branches[1] = 2;
    Compose(bluePlatoon, {{1, kTeamKind, 22, 0}, {3, kSquadKind, 1, 0}, {1, kSquadKind, 3, 0}});
    bluePlatoon.quickBattleGroup = 1;
    bluePlatoon.quickBattleValue = 150;
    bluePlatoon.availability = DatedValue{{0, 1990, 8}, 0, {}};

    FormationType& blueCompany = Row(kBlueCompanyRow, 1002, 5, {kLightInfantryNameLine, kCompanyLine}, 1, 1);
    blueCompany.branches[1] = 2;
    Compose(blueCompany, {{1, kTeamKind, 22, 0}, {3, kFormationKind, kBluePlatoonRow, 0}, {1, kTeamKind, 25, 0}});
    blueCompany.numbered = 1;
    blueCompany.quickBattleGroup = 2;
    blueCompany.quickBattleValue = 500;
    blueCompany.availability = DatedValue{{0, 1990, 7}, 0, {}};

    FormationType& redPlatoon = Row(kRedPlatoonRow, 1003, 4, {kAssaultLine, kPlatoonLine}, 2, 1);
    Compose(redPlatoon, {{1, kTeamKind, 413, 0}, {3, kSquadKind, 66, 0}, {1, kTeamKind, 411, 0}});
    redPlatoon.quickBattleGroup = 1;
    redPlatoon.quickBattleValue = 125;
    redPlatoon.availability = DatedValue{{0, 1980, 8}, 0, {}};

    FormationType& redCompany = Row(kRedCompanyRow, 1004, 5, {kGarrisonNameLine, kCompanyLine}, 2, 1);
    Compose(redCompany, {{1, kTeamKind, 413, 0},
                         {3, kFormationKind, kRedPlatoonRow, 0},
                         {1, kTeamKind, 412, 0},
                         {1, kTeamKind, 410, 0}});
    redCompany.numbered = 1;
    redCompany.quickBattleGroup = 2;
    redCompany.quickBattleValue = 400;
    redCompany.availability = DatedValue{{0, 1980, 6}, 0, {}};

    for (const std::int32_t row : {kBluePlatoonRow, kBlueCompanyRow, kRedPlatoonRow, kRedCompanyRow}) {
        kFormationTypes[row].availableFirst = 1;
        kFormationTypes[row].availableSecond = 1;
    }
}

}  // namespace

void ResetFormationTypes() {
    for (FormationType& type : kFormationTypes) type = FormationType{};
    FillFixedRows();
    FillOwnRows();
}

namespace {

[[maybe_unused]] const bool kKnownRowsFilled = (ResetFormationTypes(), true);

}  // namespace

std::int32_t FindFormationTypeRow(std::int32_t storedId) {
    for (int row = 0; row < kFormationTypeCount; ++row) {
        if (kFormationTypes[row].storedId == storedId) return row;
    }
    return 1;
}

std::int32_t FormationTypeId(std::int32_t row) {
    if (row < 0 || row >= kFormationTypeCount) return 0;
    return kFormationTypes[row].storedId;
}

std::int32_t FormationEchelonClass(std::int32_t row) {
    if (row < 0 || row >= kFormationTypeCount) return 0;
    return kFormationTypes[row].echelonClass;
}

std::int32_t PickDatedFormationType(std::int32_t group, std::int32_t month, std::int32_t year,
                                    std::int32_t region) {
    std::int32_t taken = -1;
    std::int32_t best = 0;
    for (const FormationType& type : kFormationTypes) {
        if (type.category != group) continue;
        const std::int32_t value = DatedValueAt(type.availability, month, year, region);
        if (value > best) {
            taken = type.index;
            best = value;
        }
    }
    return taken;
}

namespace {

// 2 first flag met, 1 only a second flag met, 0 neither.
int BranchResult(int nationality, int branch) {
    int result = 0;
    for (int row = 1; row < kFormationTypeCount; ++row) {
        const FormationType& type = kFormationTypes[row];
        if (type.nationality != nationality) continue;
        if (type.branches[0] != branch && type.branches[1] != branch && type.branches[2] != branch) continue;
        if (type.availableFirst != 0) return 2;
        if (type.availableSecond != 0) result = 1;
    }
    return result;
}

}  // namespace

void ReconcileBranchAvailability() {
    for (int nationality = 0; nationality < kNationalityCount; ++nationality) {
        for (int branch = 1; branch <= kServiceBranchCount; ++branch) {
            std::int32_t& availability = kNations[nationality].services[branch].availability;
            if (availability == 0) continue;
            const int result = BranchResult(nationality, branch);
            if (result < 2) availability = result;
        }
    }
}
