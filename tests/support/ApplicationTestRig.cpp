#include "support/ApplicationTestRig.h"

#include <cstdlib>
#include <filesystem>

#include "app/TerrainDetail.h"
#include "application/Application.h"
#include "battle/SoundCueNames.h"
#include "hud/CameraController.h"
#include "map/BattleMap.h"
#include "os/OsFiles.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "vehicle/FiringCurveTables.h"
#include "vehicle/TypeTables.h"

namespace {

void ResetStartUpTables() {
    ResetNations();
    ResetFormationTypes();
    ResetTypeTablePreparation();
    ResetBallisticTables();
    ResetBattleMapTables();
    ResetSoundCueNames();
    ResetTerrainDetailFactor();
    gCameraController = nullptr;
}

// The data folder the build wrote with this data maker (build/game/data),
// when it is complete (the maker writes its marker last) and newer than the
// maker's program; else empty. The maker writes the same bytes on every run,
// so a copy of that folder is what running it again would write, in a small
// part of the time: tests of the made data run in a process each, and each
// process would otherwise run the whole maker once.
std::filesystem::path BuildsMadeData(const std::string& dataMaker) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path binary(WARGAME_BINARY_DIR);
    if (!fs::equivalent(dataMaker, binary / "tools" / "datamaker" / "datamaker", error) || error) return {};
    const fs::path made = binary / "game" / "data";
    const fs::file_time_type written = fs::last_write_time(made / ".datamaker", error);
    if (error) return {};
    const fs::file_time_type linked = fs::last_write_time(dataMaker, error);
    if (error || !(written > linked)) return {};
    return made;
}

}  // namespace

ApplicationTestRig::ApplicationTestRig() {
    fake.desktop = {1024, 768, 32, 60};
    ResetStartUpTables();
}

ApplicationTestRig::~ApplicationTestRig() {
    StopApplication();
    delete environment;
    environment = nullptr;
    ResetFileServices();
    ResetStartUpTables();
}

bool ApplicationTestRig::MakeData(const std::string& dataMaker) {
    namespace fs = std::filesystem;
    const fs::path data = folder.Host("data");
    std::error_code error;
    const fs::path made = BuildsMadeData(dataMaker);
    bool copied = false;
    if (!made.empty() && (!fs::exists(data, error) || fs::is_empty(data, error))) {
        fs::copy(made, data, fs::copy_options::recursive, error);
        copied = !error;
        if (!copied) fs::remove_all(data, error);
    }
    if (!copied) {
        const std::string command = "\"" + dataMaker + "\" \"" + data.string() + "\"";
        if (std::system(command.c_str()) != 0) return false;
    }
    if (!keepIntroMovie) std::filesystem::remove(folder.Host("data/movies/intro.wmv"));
    return true;
}

void ApplicationTestRig::WriteStrings(const std::string& text) { folder.WriteFile("data/strings.txt", text); }

void ApplicationTestRig::StartEnvironment() {
    if (environment != nullptr) return;
    environment = new Environment(nullptr);
    environment->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
    environment->Resources().BuildIndex();
}

Application& ApplicationTestRig::Start() {
    StartEnvironment();
    StopApplication();
    application = new Application();
    return *application;
}

void ApplicationTestRig::StopApplication() {
    delete application;
    application = nullptr;
}
