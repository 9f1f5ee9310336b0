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
    const std::string command = "\"" + dataMaker + "\" \"" + folder.Host("data").string() + "\"";
    if (std::system(command.c_str()) != 0) return false;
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
