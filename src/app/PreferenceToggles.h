#pragma once
// The preferences that system keys step during play, each announced through
// the string-table key "toggle messages": line `messageLine` of that key, a
// blank, and the line of the new state (on 1, off 0; the three-state fields
// name their own lines).
#include <cstdint>

class Preferences;

enum class ToggleField {
    kBlastShake,
    kIconLevel,
    kToggleJ,
    kOptionalOverlays,
    kFlavorObjects,
    kToggleP,
    kSound,
    kTrees,
    kToggleW,
};

struct PreferenceToggle {
    char key;                    // the system key, upper case
    ToggleField field;
    std::int32_t messageLine;    // line of "toggle messages"
    std::int32_t stateLines[3];  // line per state 0, 1, 2 (two-state fields use 0 and 1)
    std::int32_t stateCount;     // 2 or 3
};

constexpr int kPreferenceToggleCount = 9;
extern const PreferenceToggle kPreferenceToggles[kPreferenceToggleCount];

// The row of a system key; null for a key that steps no preference.
const PreferenceToggle* FindPreferenceToggle(std::int32_t letter);
// Steps the field of the row (a flag flips, a three-state field counts
// 0, 1, 2, 0, ...) and answers the new state.
std::int32_t StepPreferenceToggle(Preferences& prefs, const PreferenceToggle& toggle);
// The line of "toggle messages" that names a state of the row.
std::int32_t ToggleStateLine(const PreferenceToggle& toggle, std::int32_t state);
