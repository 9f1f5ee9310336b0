#pragma once
// A set of buttons of which at most one (exactly one in a group that must
// select) shows the selected look. The group is a plain record owned by the
// screen that builds the buttons; the buttons are widgets owned by their
// parents. Either may go first: a deleted button leaves its group (the
// selection becomes none when it was the selected one), and a deleted group
// leaves its buttons without one.
#include <vector>

#include "app/ui/Button.h"

class RadioGroup;

class RadioButton : public Button {
public:
    // Kept inside its parent; joins the group.
    RadioButton(RadioGroup* group, Widget* parent, int x, int y, int width, int height, int commandId,
                bool firesOnPress);
    // Leaves the group.
    ~RadioButton() override;

    // Hiding or disabling the selected button moves the selection on.
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    // Selects this button and passes the id up; nothing when it is already
    // selected.
    void SendCommand(int id) override;

    RadioGroup* Group() const { return group_; }

private:
    friend class RadioGroup;
    RadioGroup* group_;
};

class RadioGroup {
public:
    explicit RadioGroup(bool mustSelect) : mustSelect_(mustSelect) {}
    // The buttons still alive are left without a group.
    ~RadioGroup();
    RadioGroup(const RadioGroup&) = delete;
    RadioGroup& operator=(const RadioGroup&) = delete;

    // The first button of a group that must select becomes selected.
    void Add(RadioButton* button);
    // A button that is being deleted: no longer listed, selected or previous.
    void Remove(RadioButton* button);
    // Selects a button (null for none); with send the button is pressed
    // first, so that its id goes up the tree.
    void Select(RadioButton* button, bool send);
    // The first button with the id, or none.
    void SelectByCommand(int commandId, bool send);
    // A negative index selects none (in a group that need not select); an
    // index past the end changes nothing.
    void SelectIndex(int index, bool send);
    int SelectedIndex() const { return IndexOf(selected_); }
    int PreviousIndex() const { return IndexOf(previous_); }
    RadioButton* FindByCommand(int commandId) const;
    // After the selected button was hidden or disabled.
    void Reselect();
    // Keeps a selection that is shown and enabled; else selects the first
    // shown, enabled button, else the first shown one, never sending.
    void EnsureVisibleSelection();

    RadioButton* Selected() const { return selected_; }
    RadioButton* Previous() const { return previous_; }
    bool MustSelect() const { return mustSelect_; }
    const std::vector<RadioButton*>& Buttons() const { return buttons_; }

private:
    int IndexOf(const RadioButton* button) const;

    bool mustSelect_;
    RadioButton* selected_ = nullptr;
    RadioButton* previous_ = nullptr;
    std::vector<RadioButton*> buttons_;
};
