// The mission panel's picture and briefing files: the scenario picture and
// each side's three briefing pictures go in and out as BMP files, a side's
// six briefing texts as one text file (editor/BriefingTextFile.h). Every
// file is chosen with the file dialog under the first game folder.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/FileDialog.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "editor/BriefingTextFile.h"
#include "editor/Editor.h"
#include "editor/EditorMissionPanel.h"
#include "editor/EditorTexts.h"
#include "editor/EditorWindow.h"
#include "editor/OptionButtonGroup.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "turns/Briefing.h"

namespace {

constexpr const char* kMiscKey = "editormisc";
constexpr const char* kInstructionsKey = "editorfiledialoginstructions";
constexpr int kNoPictureLine = 10;
constexpr int kPixelsLine = 11;
constexpr int kFirstCaptionLine = 27;
constexpr std::uint32_t kPictureStreamCapacity = 16 * 1024;
// A larger file is no picture or briefing of a scenario; it is not read.
constexpr std::uint32_t kMostImportBytes = 64u << 20;
// Text blocks stop once the pen is this near the container's bottom.
constexpr int kLowestTextTop = 40;
constexpr int kTextGap = 20;
constexpr int kTextFont = 1;
const float kWhite[3] = {1.0f, 1.0f, 1.0f};

// The first game folder, where every dialog of the panel is rooted.
FilePath RootFolder() {
    EditorHost* host = GetEditorHost();
    return host != nullptr ? host->FirstGameFolder() : FilePath();
}

// The path a dialog starts from: the last one used, without its extension.
FilePath StartPath(const FilePath& last) {
    FilePath start = last;
    // Only a file's path loses its extension; a folder's path is used as it stands.
    if (!start.isFolder) SetExtension(start.path, nullptr);
    return start;
}

// The whole file, or null when it cannot be opened or is too large.
std::unique_ptr<MemoryStream> ReadWholeFile(const FilePath& path) {
    if (gEnvironment == nullptr) return nullptr;
    std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(path, true));
    if (file == nullptr) return nullptr;
    const std::uint32_t size = file->Size();
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMostImportBytes) return nullptr;
    auto bytes = std::make_unique<MemoryStream>(size);
    file->Seek(0, 0);
    bytes->CopyFrom(*file, size);
    bytes->Seek(0, 0);
    // A read that stopped early leaves fewer bytes than the file's size; such a partial copy
    // counts as a failure.
    if (bytes->Size() != size) return nullptr;
    return bytes;
}

// Writes the bytes into a new file; false (and nothing changed beyond a
// file that could be made) when it cannot be created.
bool WriteWholeFile(const FilePath& path, MemoryStream& bytes) {
    if (gEnvironment == nullptr) return false;
    std::unique_ptr<Stream> file(gEnvironment->CreateNewFile(path, true));
    if (file == nullptr) return false;
    // The callers have just written these bytes, so the stream stands at their end and must go
    // back to the start before it is copied.
    bytes.CutAndRewind();
    file->AppendRest(bytes);
    return true;
}

}  // namespace

// Shows, for example, "640 x 480" and the pixels word, or the no-picture line for a null image. A
// null label is ignored.
void SetPictureSizeLabel(Label* label, const Image* image) {
    if (label == nullptr) return;
    if (image != nullptr) {
        label->SetText(std::to_string(image->Width()) + " x " + std::to_string(image->Height()) + " " +
                       EditorLine(kMiscKey, kPixelsLine));
    } else {
        label->SetText(EditorLine(kMiscKey, kNoPictureLine));
    }
    if (Widget* opaque = label->OpaqueAncestor()) opaque->Invalidate();
}

// Returns a reference because the Finish methods assign the last path through it and
// OpenFileDialog starts from it. Without an editor the panel's own member holds the path.
FilePath& EditorMissionPanel::PictureFolder() { return gEditor != nullptr ? gEditor->pictureFolder : ownPictureFolder_; }
FilePath& EditorMissionPanel::TextFolder() { return gEditor != nullptr ? gEditor->textFolder : ownTextFolder_; }

// Gives null when no briefing item is selected or the selected one is the texts, so callers must
// test the result.
Widget* EditorMissionPanel::SelectedPictureTarget(bool scenarioPicture) {
    if (scenarioPicture) return picture;
    int side = 0;
    const int item = SelectedBriefingItem(side);
    if (item < 0 || item >= Briefing::kPictureCount) return nullptr;
    return sides[static_cast<std::size_t>(side)].pictureSlots[static_cast<std::size_t>(item)];
}

bool EditorMissionPanel::BriefingTextSelected() const {
    int side = 0;
    return SelectedBriefingItem(side) == kBriefingTextItem;
}

void EditorMissionPanel::OpenFileDialog(bool save, bool text, std::int32_t okId, std::int32_t cancelId) {
    // An earlier dialog is closed first, since fileDialog can track only one.
    CloseFileDialog();
    Widget* owner = gEditor != nullptr && gEditor->window != nullptr ? static_cast<Widget*>(gEditor->window) : panel;
    const int line = save ? 1 : (text ? 2 : 3);
    const FilePath root = RootFolder();
    const FilePath start = StartPath(text ? TextFolder() : PictureFolder());
    const std::vector<std::string> extensions{text ? "txt" : "bmp"};
    fileDialog = new FileDialog(owner, save, okId, cancelId, EditorLine(kInstructionsKey, line), &root, &start,
                                &extensions);
}

void EditorMissionPanel::OpenImportDialog(bool text, std::int32_t okId, std::int32_t cancelId) {
    OpenFileDialog(false, text, okId, cancelId);
}

void EditorMissionPanel::OpenExportDialog(bool text, std::int32_t okId, std::int32_t cancelId) {
    OpenFileDialog(true, text, okId, cancelId);
}

void EditorMissionPanel::CloseFileDialog() {
    if (fileDialog == nullptr) return;
    // A dialog that is gone or already closing is not closed again; the pointer is dropped in any
    // case.
    if (gEnvironment != nullptr && gEnvironment->IsWidgetAlive(fileDialog) && !fileDialog->Closing()) {
        fileDialog->Close();
    }
    fileDialog = nullptr;
}

bool EditorMissionPanel::DialogOpen() const {
    return fileDialog != nullptr && gEnvironment != nullptr && gEnvironment->IsWidgetAlive(fileDialog);
}

void EditorMissionPanel::FinishImport(bool scenarioPicture) {
    if (!DialogOpen()) return;
    FilePath path;
    // The path has to be taken before CloseFileDialog, which clears fileDialog.
    fileDialog->PickedEntry(path);
    CloseFileDialog();
    if (!scenarioPicture && BriefingTextSelected()) {
        TextFolder() = path;
        ImportBriefingText(path);
        return;
    }
    // Remembered before the import is tried, so the next dialog starts here even if the file turns
    // out to be unusable.
    PictureFolder() = path;
    ImportPicture(path, scenarioPicture);
    // A failed import reports nothing; the label is then simply filled again from the picture
    // still in place.
    if (scenarioPicture) {
        SetPictureSizeLabel(pictureSize, picture->GetImage());
    } else {
        ShowPictureInfo();
    }
}

void EditorMissionPanel::FinishExport(bool scenarioPicture) {
    if (!DialogOpen()) return;
    FilePath path;
    // An export asks for the chosen path, where an import asks for the picked entry. It too must
    // be read before the dialog closes.
    fileDialog->ChosenPath(path);
    CloseFileDialog();
    if (!scenarioPicture && BriefingTextSelected()) {
        TextFolder() = path;
        ExportBriefingText(path);
        return;
    }
    PictureFolder() = path;
    ExportPicture(path, scenarioPicture);
}

void EditorMissionPanel::ImportPicture(const FilePath& path, bool scenarioPicture) {
    Widget* target = SelectedPictureTarget(scenarioPicture);
    if (target == nullptr) return;
    std::unique_ptr<MemoryStream> bytes = ReadWholeFile(path);
    if (bytes == nullptr) return;
    // The pixels are kept beside the texture because ExportPicture needs them: an image without
    // them cannot be written out again.
    std::unique_ptr<Image> image =
        Image::FromBytes(bytes->Data(), bytes->Size(), Image::kRectangleTextureAndPixels);
    // What the decoder refuses is no picture: the slot keeps the one it has.
    if (image == nullptr || !image->IsLoaded()) return;
    target->SetOwnedImage(std::move(image), false);
    target->Invalidate();
}

void EditorMissionPanel::ExportPicture(const FilePath& path, bool scenarioPicture) {
    Widget* target = SelectedPictureTarget(scenarioPicture);
    const Image* image = target != nullptr ? target->GetImage() : nullptr;
    if (image == nullptr || image->Pixels() == nullptr) return;
    MemoryStream bytes(kPictureStreamCapacity);
    // The BMP is encoded in memory first, so a failure here returns before any file is created.
    if (!WriteImageBmp(bytes, *image)) return;
    WriteWholeFile(path, bytes);
}

void EditorMissionPanel::ExportBriefingText(const FilePath& path) {
    int side = 0;
    if (SelectedBriefingItem(side) < 0) return;
    BriefingTexts texts;
    for (int i = 0; i < kBriefingTextSections; ++i) {
        texts[static_cast<std::size_t>(i)] =
            BriefingData().texts[static_cast<std::size_t>(side)][static_cast<std::size_t>(i)];
    }
    // Separators are written even around empty texts: six empty texts still give five separators
    // of 9 bytes, 45 bytes in all.
    const std::string file = BriefingTextFileBytes(texts);
    MemoryStream bytes(static_cast<std::uint32_t>(file.size()));
    if (!file.empty()) bytes.Write(file.data(), static_cast<std::uint32_t>(file.size()));
    WriteWholeFile(path, bytes);
}

void EditorMissionPanel::ImportBriefingText(const FilePath& path) {
    int side = 0;
    if (SelectedBriefingItem(side) < 0) return;
    std::unique_ptr<MemoryStream> bytes = ReadWholeFile(path);
    // An unreadable file leaves the side's texts as they were.
    if (bytes == nullptr) return;
    const BriefingTexts texts = ParseBriefingTextFile(bytes->Data(), bytes->Size());
    // All six texts are replaced, not merged: a file that holds only two sections empties the
    // other four.
    for (int i = 0; i < kBriefingTextSections; ++i) {
        BriefingData().texts[static_cast<std::size_t>(side)][static_cast<std::size_t>(i)] =
            texts[static_cast<std::size_t>(i)];
    }
    ShowBriefingTexts(side);
}

void EditorMissionPanel::ShowBriefingTexts(int side) {
    if (side < 0 || side > 1) return;
    Widget* container = sides[static_cast<std::size_t>(side)].textContainer;
    if (container == nullptr) return;
    // The old blocks are closed first, or the new ones would be laid over them.
    container->CloseChildren();
    // The pen starts at the container's top and moves down, as y grows upwards. In a container 400
    // high, a first block of height 100 puts the next one at 400 - 100 - 20 = 280.
    int y = container->Height();
    for (const std::string& text : BriefingData().texts[static_cast<std::size_t>(side)]) {
        if (y <= kLowestTextTop) break;
        // An empty text takes neither height nor gap, so the texts after it move up.
        if (text.empty()) continue;
        // Starting at x 3 and 6 narrower than the container, the block has a margin of 3 on both
        // sides.
        auto* block = new TextBlock(container, 3, y, container->Width() - 6, y, 0, static_cast<int>(text.size()),
                                    text.data(), InterfaceFont(kTextFont), kWhite);
        block->SetFilled(true);
        y -= block->Height() + kTextGap;
    }
    container->Invalidate();
}

// Empties whatever briefing item is selected. Texts live twice, as blocks on screen and as strings
// in the briefing data, so both are cleared; a picture is removed from its slot widget.
void EditorMissionPanel::ClearBriefingItem() {
    int side = 0;
    const int item = SelectedBriefingItem(side);
    if (item < 0) return;
    SideControls& controls = sides[static_cast<std::size_t>(side)];
    if (item == kBriefingTextItem) {
        if (controls.textContainer != nullptr) controls.textContainer->CloseChildren();
        for (std::string& text : BriefingData().texts[static_cast<std::size_t>(side)]) text.clear();
    } else if (item < Briefing::kPictureCount) {
        controls.pictureSlots[static_cast<std::size_t>(item)]->SetOwnedImage(nullptr, false);
    }
    // Run after the clearing, so that the size label reads the slot's new, empty state.
    ShowPictureInfo();
    view->Invalidate();
}

void EditorMissionPanel::ShowPictureInfo() {
    if (briefingPictureSize == nullptr || briefingCaption == nullptr) return;
    // Shown again first, because an earlier call with the texts selected may have hidden both
    // labels.
    briefingPictureSize->SetVisible(true);
    briefingCaption->SetVisible(true);
    int side = 0;
    const int item = SelectedBriefingItem(side);
    if (item < 0) return;
    if (item == kBriefingTextItem || item >= Briefing::kPictureCount) {
        // The size is reset before the label is hidden, so no old picture's size remains in it.
        SetPictureSizeLabel(briefingPictureSize, nullptr);
        briefingPictureSize->SetVisible(false);
        briefingCaption->SetVisible(false);
        return;
    }
    SetPictureSizeLabel(briefingPictureSize,
                        sides[static_cast<std::size_t>(side)].pictureSlots[static_cast<std::size_t>(item)]->GetImage());
    briefingCaption->SetText(EditorLine(kMiscKey, kFirstCaptionLine + item));
}
