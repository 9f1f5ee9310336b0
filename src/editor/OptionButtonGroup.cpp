#include "editor/OptionButtonGroup.h"

#include "app/ui/RadioButton.h"
#include "app/ui/Widget.h"
#include "platform/Environment.h"

OptionButtonGroup::OptionButtonGroup(Widget* block)
    : container_(new Widget(block, 0, 0, -1, -1, false, true, false)), group_(std::make_unique<RadioGroup>(true)) {
    container_->SetTransparent();
}

OptionButtonGroup::~OptionButtonGroup() {
    // The buttons leave the group first (the group goes before them).
    group_.reset();
    if (gEnvironment != nullptr && gEnvironment->IsWidgetAlive(container_)) container_->Close();
}
