#include "unit/FormationTypes.h"

#include "unit/Nationalities.h"

FormationType kFormationTypes[kFormationTypeCount] = {};

void ResetFormationTypes() {
    for (FormationType& type : kFormationTypes) type = FormationType{};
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
            std::int32_t& availability = kNationProfiles[nationality].branches[branch - 1].availability;
            if (availability == 0) continue;
            const int result = BranchResult(nationality, branch);
            if (result < 2) availability = result;
        }
    }
}
