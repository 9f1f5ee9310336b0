#pragma once
// Fixture for drawing buildings made from the data maker's pieces: the data
// is made once per suite with an Environment on it (as MadeDataTest), the
// facade styles are counted, and one GL context of Width x Height serves the
// whole suite, since the pieces' textures and display lists, cached across
// its tests, live in it. GL helper and material state are reset around each
// test.
#include <gtest/gtest.h>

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

    static inline GlTestContext* gl = nullptr;
    static inline bool glMade = false;
};
