#include "app/ui/FileDialog.h"

#include <algorithm>

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "gfx/BitmapFont.h"
#include "gfx/Image.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

const float kBlack[3] = {0.0f, 0.0f, 0.0f};
const float kGrey[3] = {0.5f, 0.5f, 0.5f};
const float kWhite[3] = {1.0f, 1.0f, 1.0f};
const float kRed[3] = {1.0f, 0.0f, 0.0f};
const float kDimmed[3] = {0.7f, 0.7f, 0.7f};

std::string Line(const char* key, int line) {
    if (gEnvironment == nullptr) return std::string();
    return gEnvironment->Strings().Lookup(key, line);
}

ImageButton* MakeButton(Widget* parent, int x, int y, int id, const char* set) {
    ButtonLookSpec spec;
    spec.imageSet = set;
    spec.hasRollover = 1;
    return new ImageButton(parent, x, y, id, spec);
}

// The text before the last backslash; empty (the base folder) without one.
std::string ParentFolderText(const std::string& path) {
    const std::size_t cut = path.rfind('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

// ---- items ----

FileListItem::FileListItem(Widget* parent, int x, int y, int width, int height, int commandId, const FilePath& entry)
    : Button(parent, x, y, width, height, commandId, true, false) {
    name_ = entry.FileName(true);
    if (entry.isFolder) icon_ = Image::FromResource("file folder icon", 0);
    font_ = InterfaceFont(0);
    if (font_ == nullptr) return;
    if (name_.size() > 7 && font_->TextWidth(name_) > width - 20) {
        const int room = width - 20 - font_->GlyphWidth(static_cast<std::uint8_t>(kEllipsis));
        while (name_.size() > 7 && font_->TextWidth(name_) > room) name_.erase(name_.size() / 2, 1);
        name_.insert(name_.size() / 2, 1, kEllipsis);
    }
}

FileListItem::~FileListItem() = default;

void FileListItem::Draw() {
    Widget::Draw();
    if (icon_) icon_->Draw(1, 1, 1.0f);
    if (font_ == nullptr) return;
    const float* colour = Look() != kNormal ? kRed : (AcceptsInput() ? kBlack : kDimmed);
    font_->DrawText(20, 0, name_, -1, colour, 1.0f);
}

// ---- the list ----

FileList::FileList(Widget* parent, int x, int y, int width, int height, bool saveMode,
                   const std::vector<std::string>* extensions)
    : Widget(parent, x, y, width, height, false, true, false), saveMode_(saveMode) {
    rowsPerColumn_ = height / kRowHeight;
    itemsPerPage_ = 2 * rowsPerColumn_;
    if (extensions != nullptr) extensions_ = *extensions;
    SetColourRgb(1.0f, 1.0f, 1.0f);
    SetFilled(true);
}

void FileList::Refresh(const FilePath& folder) {
    entries_.clear();
    if (gEnvironment != nullptr) {
        gEnvironment->ListFolder(folder, entries_, extensions_.empty() ? nullptr : &extensions_, true, false);
    }
    const int count = static_cast<int>(entries_.size());
    pageCount_ = (itemsPerPage_ <= 0 || count <= itemsPerPage_) ? 1 : (count - 1) / itemsPerPage_ + 1;
    ShowPage(0, true);
}

void FileList::ShowPage(int page, bool forced) {
    page = std::clamp(page, 0, std::max(pageCount_ - 1, 0));
    if (page == currentPage_ && !forced) return;
    currentPage_ = page;
    CloseChildren();
    const int count = static_cast<int>(entries_.size());
    const int first = page * itemsPerPage_;
    const int last = std::min(first + itemsPerPage_, count);
    const int columnWidth = Width() / 2;
    for (int index = first; index < last; ++index) {
        const int k = index - first;
        const int x = columnWidth * (k / rowsPerColumn_);
        const int y = (rowsPerColumn_ - k % rowsPerColumn_ - 1) * kRowHeight + Height() % kRowHeight;
        auto* item = new FileListItem(this, x, y, columnWidth, kRowHeight, kFirstItemId + k, entries_[index]);
        // Saving: only folders can be entered.
        if (saveMode_ && !entries_[index].isFolder) item->SetEnabled(false);
    }
    Invalidate();
}

bool FileList::Select(int k, FilePath& out) {
    const long long index = static_cast<long long>(currentPage_) * itemsPerPage_ + k;
    if (k < 0 || k >= itemsPerPage_ || index < 0 || index >= static_cast<long long>(entries_.size())) return false;
    out = entries_[static_cast<std::size_t>(index)];
    if (!out.isFolder) return !saveMode_;
    const FilePath folder = out;
    Refresh(folder);
    return false;
}

std::vector<FileListItem*> FileList::Items() const {
    std::vector<FileListItem*> items;
    for (Widget* child : Children()) {
        if (child->Closing()) continue;
        if (auto* item = dynamic_cast<FileListItem*>(child)) items.push_back(item);
    }
    return items;
}

// ---- the warning ----

FileWarning::FileWarning(int kind, FileDialog* dialog)
    : Widget(gEnvironment != nullptr ? gEnvironment->Root() : nullptr, -1, -1, 400, 150, false, true, false),
      dialog_(dialog),
      kind_(kind) {
    SetColourRgb(1.0f, 0.9f, 0.7f);
    SetFilled(true);
    auto* bottom = new Widget(this, 0, 0, Width(), 2, false, true, false);
    bottom->SetColourRgb(0.3f, 0.3f, 0.2f);
    bottom->SetFilled(true);
    auto* side = new Widget(this, Width() - 3, 0, 2, Height(), false, true, false);
    side->SetColourRgb(0.2f, 0.2f, 0.1f);
    side->SetFilled(true);
    new Label(this, 0, Height() - 40, 400, 15, Line("editorwarnings", kind), 0, InterfaceFont(1), kBlack, 0, true);
    if (kind == 2) {
        new Label(this, 0, Height() - 65, 400, 15, Line("editorwarnings", 3), 0, InterfaceFont(1), kBlack, 0, true);
    }
    ImageButton* last = nullptr;
    if (kind == 0) {
        MakeButton(this, 400 / 2 - 96, 20, FileDialog::kOverwriteId, "file ok button");
        last = MakeButton(this, 400 / 2 + 32, 20, FileDialog::kCloseWarningId, "file cancel button");
    } else {
        last = MakeButton(this, (400 - 64) / 2, 20, FileDialog::kCloseWarningId, "file ok button");
    }
    last->MakeDefault();
}

FileWarning::~FileWarning() {
    if (dialog_ != nullptr) dialog_->WarningGone(this);
}

bool FileWarning::HandleCommand(int id) {
    if (dialog_ == nullptr) return true;
    return dialog_->HandleCommand(id);
}

// ---- the dialog ----

FileDialog::FileDialog(Widget* owner, bool saveMode, int okId, int cancelId, const std::string& instruction,
                       const FilePath* topFolder, const FilePath* startPath,
                       const std::vector<std::string>* extensions)
    : Widget(gEnvironment != nullptr ? gEnvironment->Root() : nullptr,
             gEnvironment != nullptr ? (gEnvironment->ScreenWidth() - kWidth) / 2 : 0,
             gEnvironment != nullptr ? (gEnvironment->ScreenHeight() - kHeight) / 2 : 0, kWidth, kHeight, false, true,
             false),
      owner_(owner),
      saveMode_(saveMode),
      okId_(okId),
      cancelId_(cancelId) {
    SetImageByName("file dialog window", 1, true);

    std::string initialName;
    if (startPath != nullptr) {
        if (startPath->isFolder) {
            folder_ = *startPath;
        } else {
            folder_ = FilePath(ParentFolderText(startPath->path), true);
            initialName = startPath->FileName(true);
        }
        if (gEnvironment == nullptr || !gEnvironment->CreateFolder(folder_, false)) folder_ = FilePath("", true);
    } else {
        folder_ = FilePath("", true);
    }
    topLength_ = static_cast<int>(topFolder != nullptr ? topFolder->path.size() : folder_.path.size());
    if (saveMode && extensions != nullptr && !extensions->empty()) {
        hasExtension_ = true;
        const std::string& first = extensions->front();
        for (std::size_t i = 0; i < 3 && i < first.size(); ++i) extension_[i] = first[i];
    }

    new Label(this, 12, 580, 818, 31, instruction, -1, InterfaceFont(10), kGrey, 0, true);
    MakeButton(this, 17, 546, kUpId, "file folder button");
    new Label(this, 57, 553, 107, 15, Line("filedialog", saveMode ? 1 : 2), -1, InterfaceFont(0), kWhite, 0, true);
    pathLabel_ = new Label(this, 174, 554, 484, 15, folder_.path, -1, InterfaceFont(0), kBlack, 0, true);
    if (!saveMode) MakeButton(this, 751, 546, kCancelId, "file cancel button");
    list_ = new FileList(this, 24, 82, 741, 432, saveMode, saveMode ? nullptr : extensions);
    list_->Refresh(folder_);
    MakeButton(this, 765, 298, kPreviousPageId, "file triangle up button");
    MakeButton(this, 765, 82, kNextPageId, "file triangle down button");

    if (saveMode) {
        new Label(this, 21, 28, 123, 15, Line("filedialog", 0), -1, InterfaceFont(10), kGrey, 0, true);
        auto* nameBox = new Widget(this, 142, 12, 519, 40, false, true, false);
        nameBox->SetImageByName("file save name", 0, true);
        nameField_ = new TextField(this, 154, 25, 493, 15, initialName, kNameLimit, InterfaceFont(0), kBlack, nullptr);
        MakeButton(this, 682, 18, kOkId, "file ok button")->MakeDefault();
        MakeButton(this, 751, 18, kCancelId, "file cancel button");
    }
}

FileDialog::~FileDialog() { CloseWarning(); }

void FileDialog::WarningGone(const FileWarning* warning) {
    if (warning_ == warning) warning_ = nullptr;
}

void FileDialog::CloseWarning() {
    if (warning_ == nullptr) return;
    FileWarning* warning = warning_;
    warning_ = nullptr;
    warning->ForgetDialog();
    if (!warning->Closing()) warning->Close();
}

bool FileDialog::HandleCommand(int id) {
    if (id < kUpId || id > kLastItemId) return false;
    switch (id) {
        case kUpId:
            if (static_cast<int>(folder_.path.size()) <= topLength_) return true;
            folder_ = FilePath(ParentFolderText(folder_.path), true);
            list_->Refresh(folder_);
            UpdatePathLabel();
            return true;
        case kOkId:
            if (TryAccept()) SendOk();
            return true;
        case kCancelId:
            SendCancel();
            return true;
        case kPreviousPageId:
            list_->ShowPage(list_->CurrentPage() - 1, false);
            return true;
        case kNextPageId:
            list_->ShowPage(list_->CurrentPage() + 1, false);
            return true;
        case kCloseWarningId:
            CloseWarning();
            return true;
        case kOverwriteId:
            CloseWarning();
            SendOk();
            return true;
        default:
            break;
    }
    FilePath picked;
    const bool chosen = list_->Select(id - FileList::kFirstItemId, picked);
    if (picked.path.empty() && !picked.isFolder) return true;  // no entry there
    picked_ = picked;
    if (chosen) {
        SendOk();
    } else if (picked_.isFolder) {
        folder_ = picked_;
        UpdatePathLabel();
    }
    return true;
}

void FileDialog::ChosenPath(FilePath& out) const {
    out = folder_;
    out.Assign(nameField_ != nullptr ? nameField_->Text() : std::string(), true, false);
    if (hasExtension_) SetExtension(out.path, extension_);
}

bool FileDialog::TryAccept() {
    if (nameField_ == nullptr || nameField_->Text().empty()) return false;
    int kind = -1;
    if (!IsValidFileName(nameField_->Text())) {
        kind = 2;
    } else {
        FilePath path;
        ChosenPath(path);
        bool isFolder = false;
        if (gEnvironment == nullptr || !gEnvironment->PathExists(path, &isFolder)) return true;
        kind = isFolder ? 1 : 0;
    }
    CloseWarning();
    warning_ = new FileWarning(kind, this);
    return false;
}

void FileDialog::SendOk() { (owner_ != nullptr ? owner_ : this)->SendCommand(okId_); }

void FileDialog::SendCancel() { (owner_ != nullptr ? owner_ : this)->SendCommand(cancelId_); }

void FileDialog::UpdatePathLabel() {
    if (pathLabel_ == nullptr) return;
    pathLabel_->SetText(folder_.path);
    if (Widget* opaque = pathLabel_->OpaqueAncestor()) opaque->Invalidate();
}
