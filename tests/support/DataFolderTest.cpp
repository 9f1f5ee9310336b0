/*
 * Points the file services at the temporary folder and rebuilds the index at each Resources call.
 */
#include "support/DataFolderTest.h"

void DataFolderTest::SetUp() {
    ResetNameIdCounter();
    files_.SetBaseFolder(FilePath(folder_.ProgramPath(), true));
}

void DataFolderTest::TearDown() { ResetNameIdCounter(); }

ResourceManager& DataFolderTest::Resources() {
    resources_.BuildIndex();
    return resources_;
}
