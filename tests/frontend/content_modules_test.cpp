// The content module table: the check of a required-modules word (bits 0
// and 1 are the table's modules, 2 and 3 unknown ones, higher bits not
// looked at) and the notice for an unknown module.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/ContentModules.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/WidgetTestRig.h"

namespace {

TEST(ContentModules, WordsNamingOnlyTheTablesModulesPass) {
    const struct {
        std::uint32_t word;
        std::int32_t check;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, -1}, {5, -1}, {8, -1}, {12, -1}, {16, 0}, {0xfffffff3u, 0}};
    for (const auto& c : cases) EXPECT_EQ(FirstUnknownModule(c.word), c.check) << c.word;
}

TEST(ContentModules, RowZeroIsTheGameItselfAndTheModulesHaveTheirIcons) {
    EXPECT_EQ(std::strlen(gContentModules[0].name), 0u);
    EXPECT_STREQ(gContentModules[1].name, "Osprel");
    EXPECT_STREQ(gContentModules[1].icon, "module icon osprel");
    EXPECT_STREQ(gContentModules[2].icon, "module icon vendry");
    EXPECT_STREQ(gContentModules[2].version, "v1.20");
}

class ModuleWarningTest : public WidgetTest {};

TEST_F(ModuleWarningTest, TheNoticeIsLinesZeroAndTwoWithABlank) {
    StringTableWriter writer;
    writer.BeginEntry("module warning");
    for (const char* line : {"Missing module.", "unused", "Not playable."}) writer.AddLine(line);
    env->Strings().LoadText(writer.Text().data(), writer.Text().size());
    EXPECT_EQ(ModuleWarningText(-1), "Missing module. Not playable.");
    EXPECT_EQ(ModuleWarningText(0), "");
}

}  // namespace
