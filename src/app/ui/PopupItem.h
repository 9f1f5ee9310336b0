#pragma once
// The items of popup lists. An item is a button (fires on release) whose
// command id goes up the tree; in an option list's popup it first selects
// itself in the option list, and the option list's in-place copy of an
// item opens the popup instead of sending anything.
#include <memory>
#include <string>

#include "app/ui/Button.h"

class BitmapFont;
class Image;
class OptionList;
class PopupList;

class PopupItemBase : public Button {
public:
    PopupItemBase(Widget* parent, int x, int y, int width, int height, int commandId);

    // For an item of an option list: the in-place item (a child of the list)
    // opens the popup and sends nothing; an item inside the popup first
    // selects its index in the list without sending. Then the id goes to the
    // item's parent.
    void SendCommand(int id) override;

    // The owning option list (null for items of a plain popup).
    OptionList* Owner() const { return owner_; }
    void SetOwner(OptionList* owner) { owner_ = owner; }
    // Index in its list.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    // Position relative to the parent, and size; for the lists that lay
    // items out. No redraw.
    void Place(int x, int y, int width, int height);

private:
    OptionList* owner_ = nullptr;
    int index_ = 0;
};

class PopupItem : public PopupItemBase {
public:
    // Fonts of the application for enabled and disabled items.
    static constexpr int kEnabledFont = 10;
    static constexpr int kDisabledFont = 11;
    // The bullet before the selected item of an option list's popup.
    static constexpr char kBullet = static_cast<char>(149);

    // Added to the list (PopupList::AddItem places it), disabled unless
    // enabled.
    PopupItem(PopupList* list, const std::string& text, int commandId, bool enabled);
    ~PopupItem() override;

    // The background behind the text, the highlight bar while hovered or
    // pressed (items inside a popup), the bullet of the option list's
    // selected item, and the text.
    void Draw() override;

    // The copy an option list shows in place: same text, height and command,
    // the given width, owned by the list (its child at (x, y)), drawn
    // transparent over it.
    PopupItem* MakeInPlaceCopy(OptionList* list, int width, int x, int y) const;

    const std::string& Text() const { return text_; }
    bool InPlace() const { return inPlace_; }
    BitmapFont* Font() const;

private:
    struct InPlaceTag {};
    PopupItem(InPlaceTag, OptionList* list, const PopupItem& source, int width, int x, int y);

    std::string text_;
    BitmapFont* enabledFont_ = nullptr;
    BitmapFont* disabledFont_ = nullptr;
    // "popup highlight left", "popup highlight", "popup highlight right";
    // not loaded for in-place copies.
    std::unique_ptr<Image> highlight_[3];
    bool inPlace_ = false;
};
