#pragma once
// The bytes of a "Preferences.pfc" file, written by the program's own writer,
// for tests that start the application or the program with given options.
#include <string>

#include "app/Preferences.h"

std::string PreferencesFileBytes(const Preferences& preferences);
// The default options with the intro skipped: what the smoke tests start on.
std::string SkipIntroPreferencesFile();
