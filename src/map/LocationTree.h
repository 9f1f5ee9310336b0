#pragma once
// What the map reads of a tree standing on one of its locations. The tree
// itself is a scene object (scene/Tree.h); a location only points at it.
class LocationTree {
public:
    // The concealment the tree adds, 0 to 1; 0 once it has fallen.
    virtual float CoverValue() const = 0;

protected:
    ~LocationTree() = default;
};
