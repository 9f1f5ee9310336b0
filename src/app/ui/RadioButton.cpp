#include "app/ui/RadioButton.h"

#include <algorithm>

namespace {

bool Acceptable(const RadioButton* button) { return button->IsShown() && button->AcceptsInput(); }

}  // namespace

RadioButton::RadioButton(RadioGroup* group, Widget* parent, int x, int y, int width, int height, int commandId,
                         bool firesOnPress)
    : Button(parent, x, y, width, height, commandId, firesOnPress, true), group_(group) {
    if (group_ != nullptr) group_->Add(this);
}

RadioButton::~RadioButton() {
    if (group_ != nullptr) group_->Remove(this);
}

void RadioButton::SetVisible(bool visible) {
    Widget::SetVisible(visible);
    if (!visible && Look() == kSelected && group_ != nullptr) group_->Reselect();
}

void RadioButton::SetEnabled(bool enabled) {
    Widget::SetEnabled(enabled);
    if (!enabled && Look() == kSelected && group_ != nullptr) group_->Reselect();
}

void RadioButton::SendCommand(int id) {
    if (Look() == kSelected) return;
    if (group_ != nullptr) group_->Select(this, false);
    Widget::SendCommand(id);
}

RadioGroup::~RadioGroup() {
    for (RadioButton* button : buttons_) button->group_ = nullptr;
}

void RadioGroup::Remove(RadioButton* button) {
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
    if (selected_ == button) selected_ = nullptr;
    if (previous_ == button) previous_ = nullptr;
}

void RadioGroup::Add(RadioButton* button) {
    buttons_.push_back(button);
    if (buttons_.size() == 1 && mustSelect_) Select(button, false);
}

void RadioGroup::Select(RadioButton* button, bool send) {
    if (button == selected_) return;
    if (selected_ != nullptr) selected_->SetLook(Button::kNormal);
    previous_ = selected_;
    selected_ = button;
    if (button == nullptr) return;
    // Pressed while its look is still the old one, so that the radio
    // button passes the id on.
    if (send) button->Press(false);
    button->SetLook(Button::kSelected);
}

RadioButton* RadioGroup::FindByCommand(int commandId) const {
    for (RadioButton* button : buttons_) {
        if (button->CommandId() == commandId) return button;
    }
    return nullptr;
}

void RadioGroup::SelectByCommand(int commandId, bool send) { Select(FindByCommand(commandId), send); }

void RadioGroup::SelectIndex(int index, bool send) {
    if (index < 0) {
        if (!mustSelect_) Select(nullptr, send);
        return;
    }
    if (static_cast<std::size_t>(index) >= buttons_.size()) return;
    Select(buttons_[static_cast<std::size_t>(index)], send);
}

int RadioGroup::IndexOf(const RadioButton* button) const {
    if (button == nullptr) return -1;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] == button) return static_cast<int>(i);
    }
    return -1;
}

void RadioGroup::Reselect() {
    if (selected_ != nullptr && Acceptable(selected_)) return;
    if (!mustSelect_) {
        Select(nullptr, false);
        return;
    }
    for (RadioButton* button : buttons_) {
        if (Acceptable(button)) {
            Select(button, false);
            return;
        }
    }
    if (selected_ != nullptr && selected_->IsShown()) return;
    for (RadioButton* button : buttons_) {
        if (button->IsShown()) {
            Select(button, false);
            return;
        }
    }
}

void RadioGroup::EnsureVisibleSelection() {
    auto usable = [](const RadioButton* b) { return b->IsShown() && b->Enabled(); };
    if (selected_ != nullptr && usable(selected_)) return;
    for (RadioButton* button : buttons_) {
        if (usable(button)) {
            Select(button, false);
            return;
        }
    }
    for (RadioButton* button : buttons_) {
        if (button->IsShown()) {
            Select(button, false);
            return;
        }
    }
}
