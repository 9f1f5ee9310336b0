#include "support/MadeDataTest.h"

ApplicationTestRig* MadeDataTest::rig = nullptr;
bool MadeDataTest::made = false;

void MadeDataTest::SetUpTestSuite() {
    rig = new ApplicationTestRig();
    made = rig->MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker");
    rig->StartEnvironment();
}

void MadeDataTest::TearDownTestSuite() {
    delete rig;
    rig = nullptr;
}
