#include "support/MadeDataTest.h"

#include "application/Application.h"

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

Application* MadeDataAppTest::app = nullptr;

void MadeDataAppTest::SetUpTestSuite() {
    MadeDataTest::SetUpTestSuite();
    app = new Application();
}

void MadeDataAppTest::TearDownTestSuite() {
    delete app;
    app = nullptr;
    MadeDataTest::TearDownTestSuite();
}
