#pragma once
// Fixture for tests of what the data maker writes: the maker runs once per
// test suite into a throw-away base folder, and an Environment is made on
// it (no application), shared by the suite's tests.
#include <gtest/gtest.h>

#include "support/ApplicationTestRig.h"

class Application;

class MadeDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_TRUE(made) << "the data maker failed or is not built"; }

    static ApplicationTestRig* rig;
    static bool made;
};

// The same with an application on the made data, which reads its texts.
class MadeDataAppTest : public MadeDataTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static Application* app;
};
