#pragma once
// How the item in a soldier's hands is posed: the figure and bone it hangs
// on, and what a crew's loader adds while he serves the weapon (the
// magazine in his own hand, the weapon's hatch opened for it).
#include <cstdint>
#include <string>

class AnimatedModel;

struct SoldierHandAttachment {
    // The right hand, where a soldier holds what he carries.
    static constexpr const char* kHandBone = "bip01 r hand";

    // 0 the item is held on its own, 1 a loader holds its magazine on the
    // skeleton below.
    std::int32_t kind = 0;
    // The bone and figure the item (kind 0) or its magazine (kind 1) hangs
    // on; no skeleton: nothing is posed.
    std::string bone;
    AnimatedModel* skeleton = nullptr;
    // How far the weapon's hatch stands open (0 shut, to 1 open).
    float hatchOpening = 0.0f;
    // The loaded round is not to be shown.
    bool hideRound = false;
};
