#include "unit/Nationalities.h"

const NationalityName kNationalityNames[kNationalityCount] = {
    {0, "afghan"}, {1, "american"}, {2, "arabic"}, {3, "british"}, {4, "russian"},
};

const std::int32_t kNationDefaultSides[kNationalityCount] = {0, 1, 1, 0, 0};

// The branch availability of each nationality comes with the units' data;
// until then no branch is offered.
NationProfile kNationProfiles[kNationalityCount] = {};

void ResetNationProfiles() {
    for (NationProfile& profile : kNationProfiles) profile = NationProfile{};
}
