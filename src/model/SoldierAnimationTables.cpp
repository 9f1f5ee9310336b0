// The soldier animation sets and the clip kinds every set loads.
#include "model/SoldierAnimationSet.h"

// Fills one SoldierAnimationSetRow by position, so the order here has to follow the members
// declared in the header. The two triples and the 20, 20, 15, 15 group are the same for every set;
// left, right, up and down go in as one group of four, in that order.
#define SET_ROW(id, name, hold, left, right, up, down, delay, reload, parent)                                   \
    {id,    name, hold, {1.6f, 1.25f, 0.2f}, {left, right, up, down}, {0.44f, 0.44f, 0.44f}, {20.0f, 20.0f, 15.0f, \
                                                                                           15.0f},               \
     delay, reload, parent}

// The id of each row equals its index, 0 to 7, so a row put in the middle means renumbering those
// after it. More rows than the header's count fail to compile, while fewer compile and leave
// default-valued rows at the end. The last column is 1 for ids 1 to 6 and 0 for the two sets whose
// hold is 2.
const SoldierAnimationSetRow kSoldierAnimationSets[kSoldierAnimationSetCount] = {
    SET_ROW(0, "unarmed", 2, 35.0f, 25.0f, 45.0f, 45.0f, 1, 0, 0),
    SET_ROW(1, "ussoldierm4", 0, 35.0f, 25.0f, 45.0f, 45.0f, 0, 0, 1),
    SET_ROW(2, "ussoldierm240", 0, 35.0f, 25.0f, 45.0f, 45.0f, 0, 0, 1),
    SET_ROW(3, "ussoldierjavelin", 0, 30.0f, 30.0f, 20.0f, 40.0f, 2000, 0, 1),
    SET_ROW(4, "ussoldierm32", 0, 35.0f, 25.0f, 45.0f, 45.0f, 0, 1, 1),
    SET_ROW(5, "rifle", 0, 35.0f, 25.0f, 45.0f, 45.0f, 0, 0, 1),
    SET_ROW(6, "sa80", 0, 35.0f, 25.0f, 45.0f, 45.0f, 0, 0, 1),
    SET_ROW(7, "handmortar", 2, 35.0f, 25.0f, 45.0f, 45.0f, 1, 0, 0),
};

#undef SET_ROW

// Posture 3 adds nothing.
const char* const kPostureSuffixes[4] = {"-stand", "-kneel", "-prone", ""};

const AimClipKind kAimClipKinds[kAimClipKindCount] = {
    {"aim", 1, 1},
    {"firesingle", 1, 1},
    {"fireauto", 1, 1},
};

const HeavyAimClipKind kHeavyAimClipKinds[kHeavyAimClipKindCount] = {
    {"aim-heavy", 2, 0},
    {"fireauto-heavy", 2, 0},
};

// The flag is true for idle and aim-mortar alone. A zero in one number column goes with a non-zero
// value in the other, so no row holds 0, 0.
const PostureClipKind kPostureClipKinds[kPostureClipKindCount] = {
    {"idle", true, 1, 1},
    {"die", false, 1, 2},
    {"reload-a", false, 1, 1},
    {"reload-b", false, 1, 1},
    {"reload-c", false, 1, 1},
    {"grenade-a", false, 1, 0},
    {"grenade-b", false, 1, 0},
    {"grenade-c", false, 1, 0},
    {"aim-mortar", true, 0, 1},
    {"load-mortar", false, 0, 1},
    {"cover-ears-left", false, 0, 1},
    {"cover-ears-right", false, 0, 1},
    {"reload-m240-a", false, 0, 2},
    {"reload-m240-b", false, 0, 2},
    {"reload-m240-c", false, 0, 2},
    {"reload-m240-d", false, 0, 2},
    {"boltaction", false, 5, 1},
    {"triggermortar", false, 7, 1},
};

const HeavyIdleClipKind kHeavyIdleClipKinds[kHeavyIdleClipKindCount] = {
    {"idle-heavy", true, 2, 0},
    {"reload-heavy-a", false, 2, 0},
    {"reload-heavy-b", false, 2, 0},
    {"reload-heavy-c", false, 2, 0},
    {"reload-heavy-d", false, 2, 0},
};

// These rows carry one number where the posture and heavy tables carry two, so a row cannot move
// between them unchanged.
const GaitClipKind kGaitClipKinds[kGaitClipKindCount] = {
    {"run", false, 1},
    {"crawl", true, 1},
    {"hunt", false, 1},
    {"walk", false, 1},
};

// No row sets both flags; vehicle-crew-exit-jump is the one row with the second.
const CrewClipKind kCrewClipKinds[kCrewClipKindCount] = {
    {"vehicle-crew-exit-walk", true, false, 1},
    {"vehicle-crew-exit-jump", false, true, 0},
    {"jump", false, false, 1},
    {"transition-run-idle", false, false, 1},
    {"transition-walk-idle", false, false, 1},
    {"transition-hunt-idle", false, false, 1},
    {"tend to casualty", true, false, 0},
    {"transition-stand-kneel", false, false, 1},
    {"transition-stand-prone", false, false, 1},
    {"transition-kneel-stand", false, false, 1},
    {"transition-kneel-prone", false, false, 1},
    {"transition-prone-stand", false, false, 1},
    {"transition-prone-kneel", false, false, 1},
    {"seated", true, false, 1},
    {"cower", true, false, 1},
    {"seated-recline", true, false, 0},
    {"seated-alternate", true, false, 0},
    {"standing-in-hatch", true, false, 0},
    {"standing-in-hatch-gunner", true, false, 0},
};
