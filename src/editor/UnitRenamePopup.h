#pragma once
// The popup that renames the force tree's selected node: two lines of
// "unit rename", a text field of at most 30 characters holding the name,
// and OK (460) and cancel (461). Any command closes it; OK first gives the
// node the field's text as its custom name.
#include <string>

#include "app/ui/Widget.h"

class ForceNode;
class TextField;

class UnitRenamePopup : public Widget {
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 200;
    static constexpr int kMaxNameLength = 30;

    // node: the force tree's selected node (none renames nothing).
    UnitRenamePopup(ForceNode* node, const std::string& initialName);

    // Always handled.
    bool HandleCommand(int id) override;

    TextField* Field() const { return field_; }

private:
    ForceNode* node_;
    TextField* field_ = nullptr;
};
