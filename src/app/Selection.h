#pragma once
// What the player has selected in a battle: one force element (unit,
// vehicle, minefield or IED), the one selected before it, and the set of
// further selected elements. The pointer and command code fills it.
#include <vector>

class ForceElement;

struct Selection {
    ForceElement* selected = nullptr;
    ForceElement* previous = nullptr;
    std::vector<ForceElement*> further;

    // Nothing selected.
    void Clear() {
        selected = nullptr;
        previous = nullptr;
        further.clear();
    }
};
