#pragma once
// Fixture for drawing what the data maker writes: the maker runs once per
// test suite into a throw-away base folder with an Environment on it (as
// MadeDataTest), and each test gets a fresh GL context (as GlTest).
#include "support/ApplicationTestRig.h"
#include "support/GlTestContext.h"

class MadeDataGlTest : public GlTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    // A fresh side x side context with the capabilities detected and the GL
    // helpers' and materials' state reset, as a drawing test starts from
    // (fails the test when the context cannot be made).
    void MakeDrawingContext(int side);

    static ApplicationTestRig* rig;
    static bool made;
};
