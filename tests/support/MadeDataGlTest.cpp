#include "support/MadeDataGlTest.h"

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
