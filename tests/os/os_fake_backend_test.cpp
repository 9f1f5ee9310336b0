// The os layer's dispatch to the installed backend and the cursor's show
// counter.
#include <gtest/gtest.h>

#include "os/OsFakeBackend.h"
#include "os/VirtualKeys.h"

namespace {

TEST(OsFakeBackendTest, TheCursorShowsWhileItsCounterIsNotNegative) {
    OsFakeBackend fake;
    EXPECT_EQ(OsShowCursor(false), -1);
    EXPECT_EQ(OsShowCursor(false), -2);
    EXPECT_EQ(OsShowCursor(true), -1);
    EXPECT_EQ(OsShowCursor(true), 0);
    EXPECT_EQ(OsShowCursor(true), 1);
    EXPECT_EQ(fake.cursorVisibility, (std::vector<bool>{false, true}));
}

TEST(OsFakeBackendTest, GenericModifiersMatchEitherSide) {
    OsFakeBackend fake;
    fake.heldKeys = {vk::kRightControl};
    EXPECT_TRUE(OsIsKeyDown(vk::kControl));
    EXPECT_TRUE(OsIsKeyDown(vk::kRightControl));
    EXPECT_FALSE(OsIsKeyDown(vk::kLeftControl));
    EXPECT_FALSE(OsIsKeyDown(vk::kShift));
}

TEST(OsFakeBackendTest, InstallsItselfAndStepsBackWhenGone) {
    OsBackend* before = &OsCurrentBackend();
    {
        OsFakeBackend fake;
        EXPECT_EQ(&OsCurrentBackend(), &fake);
        fake.Push(OsMessageKind::kClose);
        OsMessage m;
        ASSERT_TRUE(OsPeekMessage(m));
        EXPECT_EQ(m.kind, OsMessageKind::kClose);
        EXPECT_FALSE(OsPeekMessage(m));
        OsWindow* w = OsCreateWindow("title");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(OsMainWindow(), w);
        OsDestroyWindow(w);
        EXPECT_EQ(fake.liveWindows, 0);
    }
    EXPECT_EQ(&OsCurrentBackend(), before);
}

}  // namespace
