#pragma once
// Fixture for tests of what the resource manager loads: a throw-away base
// folder whose "data" folder the test fills, file services on it, and a
// resource manager that indexes it when asked. Name ids start again from 1
// before and after each test.
#include <gtest/gtest.h>

#include <string>

#include "platform/FileServices.h"
#include "platform/ResourceManager.h"
#include "support/TempBaseFolder.h"

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes data/<name> with the bytes.
    void Write(const std::string& name, const std::string& bytes) { folder_.WriteFile("data/" + name, bytes); }
    // The manager, with its index built over what was written so far.
    ResourceManager& Resources();

    TempBaseFolder folder_;
    FileServices files_;
    ResourceManager resources_{files_};
};
