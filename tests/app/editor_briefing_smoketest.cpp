// The real program under a virtual X server: in the scenario editor the
// header page's picture buttons bring a BMP file from the first game folder
// in through the file dialog and write it out again under a typed name; on
// the first side's briefing page a picture slot takes the file in too, and
// the text item takes a text file in, shows its sections, and writes them
// out as one file again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/SmokeSession.h"
#include "support/ProgramSmokeTest.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTop = kShotHeight - 1;
constexpr int kEditorButtonX = 512 + 31 + 91, kEditorButtonY = kTop - (308 + 20);
constexpr int kColumnHeight = kShotHeight - 95;
constexpr int kViewX = 225;
// Page 0's import and export buttons, 335 under the top of the view.
constexpr int kPictureButtonsY = kTop - (kShotHeight - 335 + 10);
constexpr int kImportPictureX = kViewX + 5 + 60, kExportPictureX = kViewX + 155 + 60;
// The selector's third option (the first side's briefing).
constexpr int kBriefingOptionY = kTop - (kColumnHeight - 50);
// The briefing's option buttons: the first picture and, under it, the
// texts.
constexpr int kBriefingButtonX = 37;
constexpr int kFirstPictureButtonY = 383, kTextsButtonY = 440;
// The detail block (its bottom at the screen's): import and export.
constexpr int kBriefingImportY = kTop - (182 - 40 + 10), kBriefingExportY = kTop - (182 - 68 + 10);
constexpr int kDetailCentreX = 112;
// The file dialog, centred: its first entry, the name field, OK.
constexpr int kDialogX = (1024 - 824) / 2, kDialogY = (768 - 618) / 2;
constexpr int kFirstEntryX = kDialogX + 24 + 60, kFirstEntryY = kTop - (kDialogY + 82 + 24 * 17 + 7 + 8);
constexpr int kNameFieldX = kDialogX + 154 + 200, kNameFieldY = kTop - (kDialogY + 25 + 7);
constexpr int kOkX = kDialogX + 682 + 25, kOkY = kTop - (kDialogY + 18 + 12);

const char kBriefingFile[] = "Situation text^Mission text^Execution^Support^Command^Notes";

std::string RedPicture() {
    std::vector<std::uint32_t> pixels(120 * 80, 0xFF2020E0u);
    MemoryStream out;
    WriteBmp24(out, 120, 80, pixels.data());
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

// The share of a rectangle's pixels that are clearly red.
double RedShare(const Shot& shot, int x0, int y0, int w, int h) {
    int red = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t c = shot.At(x, y);
            red += ((c & 0xff) > 180 && (c >> 8 & 0xff) < 80 && (c >> 16 & 0xff) < 80) ? 1 : 0;
        }
    return static_cast<double>(red) / (w * h);
}

bool ShowsDialog(const Shot& s) { return LitShare(s, kDialogX + 30, kDialogY + 100, 700, 380) > 0.3; }

class EditorBriefingSmokeTest : public ProgramSmokeTest {
protected:
    void SetUp() override {
        ProgramSmokeTest::SetUp();
        if (!Ready()) return;
        // Named to come first in the game folder's list.
        folder.WriteFile("games/0 picture.bmp", RedPicture());
        folder.WriteFile("games/0 briefing.txt", kBriefingFile);
        masterPlate = DataPicture(folder, "editor/editor panel 1.bmp");
        ASSERT_NE(masterPlate, nullptr);
    }
    bool ShowsEditor(const Shot& s) const {
        const int masterY = kShotHeight - 64;
        return DifferingShareAt(s, *masterPlate, 0, masterY, 216, masterY + 4, 8, 56) < 0.05 && !ShowsDialog(s);
    }
    // Waits until the file exists (the program writes it after the click).
    bool AwaitFile(const std::string& relative) const {
        for (int i = 0; i < 60; ++i) {
            if (fs::exists(folder.Host(relative)) && fs::file_size(folder.Host(relative)) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return false;
    }
    // In the open save dialog: a letter added to the suggested name, OK.
    void SaveWithLetter(SmokeSession& session, const std::string& name) {
        session.Click(kNameFieldX, kNameFieldY);
        session.HoldKey(kNameFieldX, kNameFieldY, "End", 40);
        session.HoldKey(kNameFieldX, kNameFieldY, "x", 40);
        Shot typed;
        session.WaitFor(name, [](const Shot& s) { return s.Valid(); }, typed, std::chrono::seconds(2));
        session.Click(kOkX, kOkY);
    }

    std::unique_ptr<Image> masterPlate;
};

TEST_F(EditorBriefingSmokeTest, PicturesAndTextsGoInAndOutAsFiles) {
#ifdef WARGAME_SMOKE_CLICK
    Shot editor;
    ASSERT_TRUE(OpenFromMenu(kEditorButtonX, kEditorButtonY, "editor", [&](const Shot& s) { return ShowsEditor(s); },
                             editor));
    SmokeSession& session = *session_;
    EXPECT_LT(RedShare(editor, kViewX, 0, 180, 200), 0.01);

    // The scenario picture in from the file, shown in its frame.
    session.Click(kImportPictureX, kPictureButtonsY);
    Shot dialog;
    ASSERT_TRUE(session.WaitFor("picture import dialog", ShowsDialog, dialog));
    session.Click(kFirstEntryX, kFirstEntryY);
    Shot picture;
    ASSERT_TRUE(session.WaitFor("picture imported", [&](const Shot& s) {
        return !ShowsDialog(s) && RedShare(s, kViewX, 0, 180, 200) > 0.2;
    }, picture));

    // ... and out again under the suggested name with a letter added.
    session.Click(kExportPictureX, kPictureButtonsY);
    Shot saveDialog;
    ASSERT_TRUE(session.WaitFor("picture export dialog", ShowsDialog, saveDialog));
    SaveWithLetter(session, "picture name typed");
    ASSERT_TRUE(AwaitFile("games/0 picturex.bmp"));
    const std::string written = ReadFileBytes(folder.Host("games/0 picturex.bmp"));
    EXPECT_EQ(written, RedPicture()) << "an opaque picture goes out as the 24-bit file it came from";

    // The first side's first briefing picture in from the same file, shown
    // centred on the briefing page.
    Shot after;
    session.WaitFor("dialog gone", [&](const Shot& s) { return !ShowsDialog(s); }, after, std::chrono::seconds(20));
    session.Click(60, kBriefingOptionY);
    session.WaitFor("briefing page", [](const Shot& s) { return s.Valid(); }, after, std::chrono::seconds(2));
    session.Click(kBriefingButtonX, kFirstPictureButtonY);
    session.WaitFor("first picture item", [](const Shot& s) { return s.Valid(); }, after, std::chrono::seconds(2));
    EXPECT_LT(RedShare(after, 564, 344, 120, 80), 0.01);
    session.Click(kDetailCentreX, kBriefingImportY);
    ASSERT_TRUE(session.WaitFor("briefing picture import dialog", ShowsDialog, dialog));
    session.Click(kFirstEntryX, kFirstEntryY);
    Shot slot;
    ASSERT_TRUE(session.WaitFor("briefing picture imported", [&](const Shot& s) {
        return !ShowsDialog(s) && RedShare(s, 564, 344, 120, 80) > 0.9;
    }, slot));

    // Its texts in from the text file.
    session.Click(kBriefingButtonX, kTextsButtonY);
    session.WaitFor("texts item", [](const Shot& s) { return s.Valid(); }, after, std::chrono::seconds(2));
    const double textBefore = LitShare(after, kViewX + 2, kShotHeight - 20, 80, 16);
    session.Click(kDetailCentreX, kBriefingImportY);
    ASSERT_TRUE(session.WaitFor("text import dialog", ShowsDialog, dialog));
    session.Click(kFirstEntryX, kFirstEntryY);
    Shot texts;
    ASSERT_TRUE(session.WaitFor("texts imported", [&](const Shot& s) {
        return !ShowsDialog(s) && LitShare(s, kViewX + 2, kShotHeight - 20, 80, 16) > textBefore + 0.05;
    }, texts));
    // The six sections one under another, the last the sixth.
    EXPECT_GT(LitShare(texts, kViewX + 2, kShotHeight - 20 - 5 * 33, 40, 16), 0.05) << "the sixth section";

    session.Click(kDetailCentreX, kBriefingExportY);
    ASSERT_TRUE(session.WaitFor("text export dialog", ShowsDialog, saveDialog));
    SaveWithLetter(session, "text name typed");
    ASSERT_TRUE(AwaitFile("games/0 briefingx.txt"));
    const std::string sep = "\r\n\r\n^\r\n\r\n";
    EXPECT_EQ(ReadFileBytes(folder.Host("games/0 briefingx.txt")),
              "Situation text" + sep + "Mission text" + sep + "Execution" + sep + "Support" + sep + "Command" + sep +
                  "Notes");
    session.WaitFor("texts after export", [&](const Shot& s) { return !ShowsDialog(s); }, after,
                    std::chrono::seconds(20));
    EXPECT_EQ(session.End(), 0);
#endif
}

}  // namespace
