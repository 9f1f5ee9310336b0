#include "unit/FormationTypes.h"

#include "unit/Nationalities.h"

FormationType kFormationTypes[kFormationTypeCount] = {};

void ResetFormationTypes() {
    for (FormationType& type : kFormationTypes) type = FormationType{};
    // The rows whose contents are known so far (the others carry nothing
    // yet, not even their stored ids).
    kFormationTypes[1] = FormationType{0, {4, 0, 0}, 0, 0, 6, 1, {681, 121}, {{0, 1, 8}}};
    kFormationTypes[5] = FormationType{0, {0, 0, 0}, 0, 0, 5, 3, {600, 177}};
    kFormationTypes[200] = FormationType{1, {1, 0, 0}, 0, 0, 6, 13, {278, 121}};
    kFormationTypes[320] = FormationType{0, {0, 0, 0}, 0, 0, 0, 164, {223, 236}};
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
