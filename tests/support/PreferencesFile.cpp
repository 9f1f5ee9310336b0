#include "support/PreferencesFile.h"

#include "platform/MemoryStream.h"

std::string PreferencesFileBytes(const Preferences& preferences) {
    MemoryStream out;
    preferences.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

std::string SkipIntroPreferencesFile() {
    Preferences preferences;
    preferences.skipIntro = true;
    return PreferencesFileBytes(preferences);
}
