#pragma once
// Test helper: the widgets of a type in a widget's subtree, depth first,
// leaving out the ones that are closing (and what lies under them).
#include <vector>

#include "app/ui/Widget.h"

template <typename T>
void CollectWidgets(Widget* widget, std::vector<T*>& out) {
    if (widget == nullptr) return;
    for (Widget* child : widget->Children()) {
        if (child->Closing()) continue;
        if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
        CollectWidgets(child, out);
    }
}

template <typename T>
std::vector<T*> WidgetsOfType(Widget* widget) {
    std::vector<T*> out;
    CollectWidgets(widget, out);
    return out;
}
