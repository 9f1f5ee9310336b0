// The file dialog over a test folder: the two-column pages, page buttons,
// entering folders and going up to the top folder only, open-mode choice,
// and in save mode the forced extension, the warnings and their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/FileDialog.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"

namespace {

constexpr int kOk = 900;
constexpr int kCancel = 901;

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.StartEnvironment();
        controller = std::make_unique<RecordingController>();
        owner = new ProbeWidget(rig.environment->Root(), 0, 0, 10, 10);
    }
    void TearDown() override {
        ResetInterfaceFonts();
        controller.reset();
    }
    void File(const std::string& relative) { rig.folder.WriteFile(relative, "x"); }
    void Folder(const std::string& relative) { std::filesystem::create_directories(rig.folder.Host(relative)); }
    void EndFrame() { rig.environment->DeleteClosedWidgets(); }

    std::unique_ptr<FileDialog> Open(const char* start, bool folder, const char* top = nullptr,
                                     const std::vector<std::string>* extensions = nullptr) {
        const FilePath startPath(start, folder);
        const FilePath topPath(top != nullptr ? top : "", true);
        return std::make_unique<FileDialog>(owner, false, kOk, kCancel, "Pick one", top != nullptr ? &topPath : nullptr,
                                            &startPath, extensions);
    }
    std::unique_ptr<FileDialog> Save(const char* start, bool folder, const std::vector<std::string>* extensions) {
        const FilePath startPath(start, folder);
        return std::make_unique<FileDialog>(owner, true, kOk, kCancel, "Save as", nullptr, &startPath, extensions);
    }
    // The id of the shown item with that name.
    static int ItemId(const FileDialog& dialog, const std::string& name) {
        for (FileListItem* item : dialog.List()->Items()) {
            if (item->Name() == name) return item->CommandId();
        }
        ADD_FAILURE() << "no item " << name;
        return 0;
    }

    ApplicationTestRig rig;
    std::unique_ptr<RecordingController> controller;
    ProbeWidget* owner = nullptr;
};

TEST_F(FileDialogTest, FiftyEntriesAPageInTwoColumnsOfTwentyFive) {
    char name[32];
    for (int i = 0; i < 51; ++i) {
        std::snprintf(name, sizeof name, "list/f%02d.txt", i);
        File(name);
    }
    auto dialog = Open("list", true);
    EXPECT_EQ(dialog->X(), (1024 - 824) / 2);
    EXPECT_EQ(dialog->Y(), (768 - 618) / 2);
    FileList& list = *dialog->List();
    EXPECT_EQ(list.RowsPerColumn(), 25);
    EXPECT_EQ(list.ItemsPerPage(), 50);
    EXPECT_EQ(list.PageCount(), 2);
    EXPECT_EQ(list.CurrentPage(), 0);
    auto items = list.Items();
    ASSERT_EQ(items.size(), 50u);
    // Column one top to bottom, then column two; 432 leaves 7 pixels below.
    EXPECT_EQ(items[0]->X() - list.X(), 0);
    EXPECT_EQ(items[0]->Y() - list.Y(), 24 * 17 + 7);
    EXPECT_EQ(items[24]->Y() - list.Y(), 7);
    EXPECT_EQ(items[25]->X() - list.X(), 370);
    EXPECT_EQ(items[25]->Y() - list.Y(), 24 * 17 + 7);
    EXPECT_EQ(items[25]->Width(), 370);
    EXPECT_EQ(items[25]->CommandId(), 347 + 25);

    dialog->HandleCommand(FileDialog::kNextPageId);
    EXPECT_EQ(list.CurrentPage(), 1);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0]->CommandId(), 347);
    dialog->HandleCommand(FileDialog::kNextPageId);  // no page 2
    EXPECT_EQ(list.CurrentPage(), 1);
    dialog->HandleCommand(FileDialog::kPreviousPageId);
    dialog->HandleCommand(FileDialog::kPreviousPageId);
    EXPECT_EQ(list.CurrentPage(), 0);
    EXPECT_EQ(list.Items().size(), 50u);
    EndFrame();
    // An item past the entries of the page picks nothing.
    dialog->HandleCommand(FileDialog::kNextPageId);
    EXPECT_TRUE(dialog->HandleCommand(347 + 5));
    EXPECT_TRUE(owner->offered.empty());
}

TEST_F(FileDialogTest, FoldersAreEnteredAndUpStopsAtTheTopFolder) {
    File("top/sub/deeper/plan.btt");
    File("top/sub/notes.txt");
    File("top/readme.txt");
    auto dialog = Open("top\\sub", true, "top");
    EXPECT_EQ(dialog->TopLength(), 3);
    EXPECT_EQ(dialog->PathLabel()->Text(), "top\\sub");
    EXPECT_EQ(dialog->List()->Entries().size(), 2u);  // "deeper" and "notes.txt"

    dialog->HandleCommand(ItemId(*dialog, "deeper"));
    EXPECT_EQ(dialog->Folder().path, "top\\sub\\deeper");
    EXPECT_TRUE(dialog->Folder().isFolder);
    EXPECT_EQ(dialog->PathLabel()->Text(), "top\\sub\\deeper");
    ASSERT_EQ(dialog->List()->Items().size(), 1u);
    EXPECT_TRUE(owner->offered.empty());

    dialog->HandleCommand(FileDialog::kUpId);
    EXPECT_EQ(dialog->Folder().path, "top\\sub");
    dialog->HandleCommand(FileDialog::kUpId);
    EXPECT_EQ(dialog->Folder().path, "top");
    EXPECT_EQ(dialog->PathLabel()->Text(), "top");
    dialog->HandleCommand(FileDialog::kUpId);  // the top: nothing
    EXPECT_EQ(dialog->Folder().path, "top");

    // Open mode: a file is chosen and the owner told.
    dialog->HandleCommand(ItemId(*dialog, "readme.txt"));
    EXPECT_EQ(owner->offered, std::vector<int>{kOk});
    FilePath picked;
    dialog->PickedEntry(picked);
    EXPECT_EQ(picked.path, "top\\readme.txt");
    EXPECT_FALSE(picked.isFolder);
    dialog->HandleCommand(FileDialog::kCancelId);
    EXPECT_EQ(owner->offered, (std::vector<int>{kOk, kCancel}));
}

TEST_F(FileDialogTest, WithoutATopFolderUpStopsAtTheStartFolderAndTheListIsFiltered) {
    File("a/b/one.btt");
    File("a/b/two.txt");
    const std::vector<std::string> scenarios = {"btt"};
    auto dialog = Open("a\\b", true, nullptr, &scenarios);
    EXPECT_EQ(dialog->TopLength(), 3);
    ASSERT_EQ(dialog->List()->Entries().size(), 1u);
    EXPECT_EQ(dialog->List()->Entries()[0].path, "a\\b\\one.btt");
    dialog->HandleCommand(FileDialog::kUpId);
    EXPECT_EQ(dialog->Folder().path, "a\\b");
}

TEST_F(FileDialogTest, AStartFileGivesItsFolderAndNameAndAFolderThatCannotBeMadeGivesTheBase) {
    File("games/old.btt");
    const std::vector<std::string> scenarios = {"btt"};
    auto dialog = Save("games\\old.btt", false, &scenarios);
    EXPECT_EQ(dialog->Folder().path, "games");
    ASSERT_NE(dialog->NameField(), nullptr);
    EXPECT_EQ(dialog->NameField()->Text(), "old.btt");
    dialog.reset();

    File("plain");
    auto fallback = Open("plain\\inside", true);
    EXPECT_EQ(fallback->Folder().path, "");
    // A missing start folder is made.
    auto made = Open("fresh", true);
    EXPECT_EQ(made->Folder().path, "fresh");
    EXPECT_TRUE(std::filesystem::is_directory(rig.folder.Host("fresh")));
}

TEST_F(FileDialogTest, SaveModeForcesTheExtensionAndOnlyFoldersCanBeEntered) {
    File("out/kept.btt");
    Folder("out/inner");
    const std::vector<std::string> scenarios = {"btt", "txt"};
    auto dialog = Save("out", true, &scenarios);
    EXPECT_TRUE(dialog->HasExtension());
    for (FileListItem* item : dialog->List()->Items()) EXPECT_EQ(item->Enabled(), item->Name() == "inner");

    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {{"report", "out\\report.btt"}, {"report.txt", "out\\report.btt"}, {"a.b.c", "out\\a.b.btt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->NameField()->SetText(c.typed);
        FilePath chosen;
        dialog->ChosenPath(chosen);
        EXPECT_EQ(chosen.path, c.chosen);
        EXPECT_FALSE(chosen.isFolder);
    }
    // A new name is accepted at once.
    dialog->NameField()->SetText("report");
    dialog->HandleCommand(FileDialog::kOkId);
    EXPECT_EQ(owner->offered, std::vector<int>{kOk});
    EXPECT_EQ(dialog->Warning(), nullptr);
}

TEST_F(FileDialogTest, WarningsForAnExistingFileAFolderAndAnInvalidName) {
    File("out/kept.btt");
    Folder("out/inner.btt");
    const std::vector<std::string> scenarios = {"btt"};
    auto dialog = Save("out", true, &scenarios);

    // Empty: nothing at all.
    dialog->NameField()->SetText("");
    EXPECT_FALSE(dialog->TryAccept());
    EXPECT_EQ(dialog->Warning(), nullptr);

    const struct {
        const char* typed;
        int kind;
    } cases[] = {{"kept", 0}, {"inner", 1}, {"a:b", 2}, {"what?", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->NameField()->SetText(c.typed);
        dialog->HandleCommand(FileDialog::kOkId);
        ASSERT_NE(dialog->Warning(), nullptr);
        EXPECT_EQ(dialog->Warning()->Kind(), c.kind);
        EXPECT_EQ(dialog->Warning()->Parent(), rig.environment->Root());
        EXPECT_EQ(dialog->Warning()->Width(), 400);
        EXPECT_TRUE(owner->offered.empty());
        // The warning's close button only closes it.
        FileWarning* warning = dialog->Warning();
        EXPECT_TRUE(warning->HandleCommand(FileDialog::kCloseWarningId));
        EXPECT_EQ(dialog->Warning(), nullptr);
        EXPECT_TRUE(warning->Closing());
        EndFrame();
    }
    EXPECT_TRUE(owner->offered.empty());

    // Overwriting: the warning's OK sends the dialog's OK id.
    dialog->NameField()->SetText("kept");
    dialog->HandleCommand(FileDialog::kOkId);
    ASSERT_NE(dialog->Warning(), nullptr);
    dialog->Warning()->HandleCommand(FileDialog::kOverwriteId);
    EXPECT_EQ(owner->offered, std::vector<int>{kOk});
    EXPECT_EQ(dialog->Warning(), nullptr);
    EndFrame();

    // A dialog closed under its warning takes the warning with it.
    dialog->HandleCommand(FileDialog::kOkId);
    ASSERT_NE(dialog->Warning(), nullptr);
    dialog.reset();
    EndFrame();
    EXPECT_EQ(rig.environment->Root()->ChildCount(), 1);  // the owner
}

TEST_F(FileDialogTest, WithoutAnOwnerTheIdsGoUpFromTheDialog) {
    Folder("x");
    const FilePath start("x", true);
    FileDialog dialog(nullptr, false, kOk, kCancel, "", nullptr, &start, nullptr);
    dialog.HandleCommand(FileDialog::kCancelId);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{kCancel});
    // Ids outside the dialog's own go on upward.
    EXPECT_FALSE(dialog.HandleCommand(339));
    EXPECT_FALSE(dialog.HandleCommand(447));
}

TEST_F(FileDialogTest, LongNamesAreShortenedFromTheMiddleWithAnEllipsis) {
    auto font = MakeTestFont(14, 14);
    BitmapFont* table[kInterfaceFontCount] = {};
    for (BitmapFont*& f : table) f = font.get();
    UseInterfaceFonts(table);
    const std::string longName = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters, 420 pixels
    FileListItem item(owner, 0, 0, 370, 17, 347, FilePath(longName, true));
    const std::string& shown = item.Name();
    EXPECT_LT(shown.size(), longName.size());
    EXPECT_LE(font->TextWidth(shown), 370 - 20);
    EXPECT_EQ(shown.front(), 'a');
    EXPECT_EQ(shown.back(), '3');
    EXPECT_EQ(shown[shown.size() / 2], FileListItem::kEllipsis);
    EXPECT_NE(item.Icon(), nullptr);  // a folder
    // Short or narrow enough: unchanged.
    FileListItem shortItem(owner, 0, 0, 370, 17, 348, FilePath("map.btt", false));
    EXPECT_EQ(shortItem.Name(), "map.btt");
    EXPECT_EQ(shortItem.Icon(), nullptr);
}

}  // namespace
