#pragma once
// The program's own modal chooser of a file under the base folder: an
// 824 x 618 window centred on the screen with a paged two-column list of the
// entries of one folder, a button up one folder, page buttons and, in save
// mode, a name field with a confirmation before an existing file is
// overwritten. It never opens or writes the file: it sends its owner's OK or
// cancel id up the tree, and the owner reads ChosenPath (save) or
// PickedEntry (open) and closes it.
//
// Command ids: 340 up, 341 OK (save), 342 cancel, 343 and 344 previous and
// next page, 345 close the warning, 346 overwrite confirmed, 347 to 446 the
// items of the shown page.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/Button.h"
#include "app/ui/Widget.h"
#include "platform/FilePath.h"

class BitmapFont;
class Image;
class Label;
class TextField;
class FileDialog;

// One entry of the list: a button that fires on press, with the entry's name
// (shortened from the middle when too wide) and, for a folder, its icon.
class FileListItem : public Button {
public:
    // The ellipsis of the program's code page.
    static constexpr char kEllipsis = static_cast<char>(133);

    FileListItem(Widget* parent, int x, int y, int width, int height, int commandId, const FilePath& entry);
    ~FileListItem() override;

    void Draw() override;

    const std::string& Name() const { return name_; }
    const Image* Icon() const { return icon_.get(); }

private:
    std::string name_;
    std::unique_ptr<Image> icon_;
    BitmapFont* font_ = nullptr;
};

// The paged list of a folder's entries: the first column top to bottom, then
// the second, 17 pixels a row.
class FileList : public Widget {
public:
    static constexpr int kRowHeight = 17;
    static constexpr int kFirstItemId = 347;

    FileList(Widget* parent, int x, int y, int width, int height, bool saveMode,
             const std::vector<std::string>* extensions);

    // Lists the folder (with its folders) and shows page 0.
    void Refresh(const FilePath& folder);
    // Clamped to the pages; nothing for the page shown unless forced.
    void ShowPage(int page, bool forced);
    // The entry at index k of the page into out: true for a file in open
    // mode; a folder is listed and gives false, as does an index past the
    // entries.
    bool Select(int k, FilePath& out);

    int ItemsPerPage() const { return itemsPerPage_; }
    int RowsPerColumn() const { return rowsPerColumn_; }
    int CurrentPage() const { return currentPage_; }
    int PageCount() const { return pageCount_; }
    const std::vector<FilePath>& Entries() const { return entries_; }
    // The items of the shown page (closing ones of the page before left out).
    std::vector<FileListItem*> Items() const;

private:
    bool saveMode_;
    int itemsPerPage_;
    int rowsPerColumn_;
    int currentPage_ = -1;
    int pageCount_ = 0;
    std::vector<std::string> extensions_;
    std::vector<FilePath> entries_;
};

// The message over the dialog: kind 0 a file of that name exists (OK
// overwrites, cancel returns), 1 a folder of that name exists, 2 the name is
// not valid. Every command of its buttons goes to the dialog.
class FileWarning : public Widget {
public:
    FileWarning(int kind, FileDialog* dialog);
    ~FileWarning() override;

    bool HandleCommand(int id) override;
    int Kind() const { return kind_; }
    // The dialog went first.
    void ForgetDialog() { dialog_ = nullptr; }

private:
    FileDialog* dialog_;
    int kind_;
};

class FileDialog : public Widget {
public:
    static constexpr int kWidth = 824;
    static constexpr int kHeight = 618;
    static constexpr int kUpId = 340;
    static constexpr int kOkId = 341;
    static constexpr int kCancelId = 342;
    static constexpr int kPreviousPageId = 343;
    static constexpr int kNextPageId = 344;
    static constexpr int kCloseWarningId = 345;
    static constexpr int kOverwriteId = 346;
    static constexpr int kLastItemId = 446;
    static constexpr int kNameLimit = 75;

    // owner (which must outlive the dialog) receives the OK and cancel ids;
    // null sends them from the dialog. topFolder limits "up" (the start
    // folder when null); startPath is a folder, or a file whose folder is
    // shown and whose name fills the name field. extensions filter the list
    // in open mode; in save mode the first is forced onto the typed name.
    FileDialog(Widget* owner, bool saveMode, int okId, int cancelId, const std::string& instruction,
               const FilePath* topFolder, const FilePath* startPath, const std::vector<std::string>* extensions);
    ~FileDialog() override;

    bool HandleCommand(int id) override;

    // Save mode: the folder shown, the typed name and the forced extension.
    void ChosenPath(FilePath& out) const;
    // The entry picked last (in open mode the chosen file).
    void PickedEntry(FilePath& out) const { out = picked_; }
    void SendOk();
    void SendCancel();
    // Save mode: true when the name may be written; otherwise a warning may
    // open.
    bool TryAccept();
    void UpdatePathLabel();

    const FilePath& Folder() const { return folder_; }
    int TopLength() const { return topLength_; }
    bool HasExtension() const { return hasExtension_; }
    FileList* List() const { return list_; }
    Label* PathLabel() const { return pathLabel_; }
    TextField* NameField() const { return nameField_; }
    FileWarning* Warning() const { return warning_; }
    void WarningGone(const FileWarning* warning);

private:
    void CloseWarning();

    Widget* owner_;
    bool saveMode_;
    int topLength_ = 0;
    int okId_;
    int cancelId_;
    bool hasExtension_ = false;
    char extension_[4] = {0, 0, 0, 0};
    FilePath folder_;
    FilePath picked_;
    FileList* list_ = nullptr;
    Label* pathLabel_ = nullptr;
    TextField* nameField_ = nullptr;
    FileWarning* warning_ = nullptr;
};
