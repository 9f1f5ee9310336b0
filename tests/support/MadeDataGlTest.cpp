#include "support/MadeDataGlTest.h"
#include <gtest/gtest.h>
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Material.h"

ApplicationTestRig* MadeDataGlTest::rig = nullptr;
bool MadeDataGlTest::made = false;

void MadeDataGlTest::SetUpTestSuite() {
    rig = new ApplicationTestRig();
    made = rig->MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker");
    rig->StartEnvironment();
}

void MadeDataGlTest::TearDownTestSuite() {
    delete rig;
    rig = nullptr;
}

void MadeDataGlTest::SetUp() {
    GlTest::SetUp();
    ASSERT_TRUE(made) << "the data maker failed or is not built";
}

void MadeDataGlTest::MakeDrawingContext(int side) {
    ResetGlCapabilities();
    ASSERT_TRUE(gl_.Make(side, side)) << gl_.Error();
    LoadWglExtensions();
    ASSERT_TRUE(DetectGlCapabilities());
    ResetGlHelperState();
    ResetMaterialCache();
}
