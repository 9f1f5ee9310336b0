#pragma once
// What the editor's controls share: their texts from the string table and
// the look of their labelled image buttons.
#include <string>

#include "app/ui/ButtonLookSpec.h"

// The line of a key (the default language's when asked); empty without an
// Environment.
std::string EditorLine(const std::string& key, int line, bool defaultLanguage = false);
// The lines of a key; 0 without an Environment.
int EditorLineCount(const std::string& key);

// An image set with rollover and dim pictures and a white label in font 6.
ButtonLookSpec EditorButtonLook(const std::string& imageSet, const std::string& label);
