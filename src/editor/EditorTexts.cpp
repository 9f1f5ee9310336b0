/*
 * Reads each text through the global environment at the moment of the call and keeps no copy, and
 * fills one button look for the editor's controls.
 */
#include "editor/EditorTexts.h"

#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

const float kWhite[3] = {1.0f, 1.0f, 1.0f};
const float kGold[3] = {1.0f, 0.85f, 0.3f};
const float kDim[3] = {0.5f, 0.5f, 0.5f};
constexpr int kLabelFont = 6;

}  // namespace

std::string EditorLine(const std::string& key, int line, bool defaultLanguage) {
    if (gEnvironment == nullptr) return std::string();
    return gEnvironment->Strings().Lookup(key, line, defaultLanguage);
}

int EditorLineCount(const std::string& key) {
    return gEnvironment != nullptr ? gEnvironment->Strings().LineCount(key) : 0;
}

// One font serves all four states, so only the label's colour changes, and rollover and pressed
// share the gold. The colour arrays have namespace scope, so a pointer to them outlives this call.
ButtonLookSpec EditorButtonLook(const std::string& imageSet, const std::string& label) {
    ButtonLookSpec spec;
    spec.imageSet = imageSet;
    spec.hasRollover = 1;
    spec.hasDim = 1;
    spec.label = label;
    spec.normalColour = kWhite;
    spec.normalFont = kLabelFont;
    spec.rolloverColour = kGold;
    spec.rolloverFont = kLabelFont;
    spec.pressedColour = kGold;
    spec.pressedFont = kLabelFont;
    spec.dimColour = kDim;
    spec.dimFont = kLabelFont;
    return spec;
}
