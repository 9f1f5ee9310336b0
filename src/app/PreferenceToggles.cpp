#include "app/PreferenceToggles.h"

#include "app/Preferences.h"

const PreferenceToggle kPreferenceToggles[kPreferenceToggleCount] = {
    {'C', ToggleField::kBlastShake, 10, {0, 11, 1}, 3},
    {'I', ToggleField::kIconLevel, 4, {0, 13, 1}, 3},
    {'J', ToggleField::kToggleJ, 5, {0, 1, 0}, 2},
    {'K', ToggleField::kOptionalOverlays, 12, {0, 1, 0}, 2},
    {'L', ToggleField::kFlavorObjects, 6, {0, 1, 0}, 2},
    {'P', ToggleField::kToggleP, 9, {0, 1, 0}, 2},
    {'S', ToggleField::kSound, 2, {0, 1, 0}, 2},
    {'T', ToggleField::kTrees, 8, {0, 1, 0}, 2},
    {'W', ToggleField::kToggleW, 3, {0, 1, 0}, 2},
};

const PreferenceToggle* FindPreferenceToggle(std::int32_t letter) {
    for (const PreferenceToggle& toggle : kPreferenceToggles) {
        if (toggle.key == letter) return &toggle;
    }
    return nullptr;
}

namespace {

std::int32_t NextOfThree(std::int32_t& value) {
    value = (value < 0 || value >= 2) ? 0 : value + 1;
    return value;
}

std::int32_t Flip(bool& flag) {
    flag = !flag;
    return flag ? 1 : 0;
}

}  // namespace

std::int32_t StepPreferenceToggle(Preferences& prefs, const PreferenceToggle& toggle) {
    switch (toggle.field) {
    case ToggleField::kBlastShake: return NextOfThree(prefs.blastShake);
    case ToggleField::kIconLevel: return NextOfThree(prefs.iconLevel);
    case ToggleField::kToggleJ: return Flip(prefs.toggleJ);
    case ToggleField::kOptionalOverlays: return Flip(prefs.showOptionalOverlays);
    case ToggleField::kFlavorObjects: return Flip(prefs.showFlavorObjects);
    case ToggleField::kToggleP: return Flip(prefs.toggleP);
    case ToggleField::kSound: return Flip(prefs.soundOn);
    case ToggleField::kTrees: return Flip(prefs.foliage);
    case ToggleField::kToggleW: return Flip(prefs.toggleW);
    }
    return 0;
}

std::int32_t ToggleStateLine(const PreferenceToggle& toggle, std::int32_t state) {
    if (state < 0 || state >= toggle.stateCount) state = 0;
    return toggle.stateLines[state];
}
