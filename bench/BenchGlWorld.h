#pragma once
// The program's surroundings for the benchmarks that draw or load models: a
// headless Mesa context (through the os layer's EGL) with its capabilities
// detected, and the Environment on the build's data folder with its
// resource index, the facade styles counted and the map's object maker and
// static tables in place. error says why when the context or its
// capabilities could not be had (environment is then null).
#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "os/OsFiles.h"
#include "os/OsGl.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "scene/MapObjects.h"

struct BenchGlWorld {
    OsFakeBackend fake;
    OsGlContext* context = nullptr;
    std::unique_ptr<Environment> environment;
    std::string error;

    BenchGlWorld(int width, int height) {
        fake.desktop = {1024, 768, 32, 60};
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound device is wanted
        context = OsGlCreateHeadlessContext(width, height, error);
        if (context == nullptr) return;
        LoadWglExtensions();
        if (!DetectGlCapabilities()) {
            error = "GL capabilities";
            return;
        }
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(OsToProgramPath(WARGAME_BINARY_DIR "/game"), true));
        environment->Resources().BuildIndex();
        environment->SetGameTime(1000);
        CountFacadeStyles();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
    }
    ~BenchGlWorld() {
        environment.reset();
        if (context != nullptr) OsGlDeleteContext(context);
    }
    BenchGlWorld(const BenchGlWorld&) = delete;
    BenchGlWorld& operator=(const BenchGlWorld&) = delete;
};
