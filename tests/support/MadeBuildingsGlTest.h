#pragma once
// Fixture for drawing buildings made from the data maker's pieces: the data
// is made once per suite with an Environment on it (as MadeDataTest), the
// facade styles are counted, and one GL context of Width x Height serves the
// whole suite, since the pieces' textures and display lists, cached across
// its tests, live in it. GL helper and material state are reset around each
// test.
#include <gtest/gtest.h>

#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "support/GlTestContext.h"
#include "support/MadeDataTest.h"

template <int Width, int Height>
class MadeBuildingsGlTest : public MadeDataTest {
protected:
    static void SetUpTestSuite() {
        gl = new GlTestContext;
        glMade = gl->Make(Width, Height);
        if (glMade) {
            LoadWglExtensions();
            glMade = DetectGlCapabilities();
        }
        MadeDataTest::SetUpTestSuite();
        CountFacadeStyles();
    }
    static void TearDownTestSuite() {
        MadeDataTest::TearDownTestSuite();
        // Selection mode leaves driver state behind that only a live
        // context keeps reachable.
        gl->KeepUntilExit();
        delete gl;
        gl = nullptr;
    }
    void SetUp() override {
        MadeDataTest::SetUp();
        ASSERT_TRUE(glMade) << gl->Error();
        ResetGlHelperState();
        ResetMaterialCache();
    }
    void TearDown() override {
        ResetGlHelperState();
        ResetMaterialCache();
        gEnvironment->SetCurrentCamera(nullptr);
        gEnvironment->SetAppliedCamera(nullptr);
        gEnvironment->Lights().Enable(false);
        MadeDataTest::TearDown();
    }

    // A cleared picture of the whole context, depth tested and textured,
    // seen through the camera and lit by one sun above and behind it.
    void BeginLitPicture(PerspectiveCamera& camera) {
        glViewport(0, 0, Width, Height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        SetCullMode(1);
        camera.ApplyProjection(true);
        LightSet& lights = gEnvironment->Lights();
        lights.SetAmbient(0.45f, 0.45f, 0.45f);
        lights.SetColour(0, 0.75f, 0.75f, 0.72f);
        lights.Enable(true, 1);
        lights.SetPosition(0, camera.eye.x - 40.0f, camera.eye.y - 60.0f, camera.eye.z + 60.0f, false);
        lights.ApplyPosition(0);
        ApplyDefaultMaterial();
    }

    static inline GlTestContext* gl = nullptr;
    static inline bool glMade = false;
};
