#pragma once
// One set of a panel's option buttons: a transparent container as large as
// the option-button block and the radio group its buttons select in. A panel
// keeps one group per set and shows one group at a time; deleting a group
// closes its container and frees its radio group.
#include <memory>

class RadioGroup;
class Widget;

class OptionButtonGroup {
public:
    // The container fills block; its group always has a selection.
    explicit OptionButtonGroup(Widget* block);
    ~OptionButtonGroup();
    OptionButtonGroup(const OptionButtonGroup&) = delete;
    OptionButtonGroup& operator=(const OptionButtonGroup&) = delete;

    Widget* Container() const { return container_; }
    RadioGroup& Group() const { return *group_; }

private:
    Widget* container_;
    std::unique_ptr<RadioGroup> group_;
};
