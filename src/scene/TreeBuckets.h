#pragma once
// The map's trees sorted into their buckets by cell: every location's list
// holds the standing trees on its cells (what sight lines and concealment
// read), and every leaf of the map's object tree holds its trees grouped by
// species, so that the tree drawing draws one species' model and textures
// after another instead of switching at every tree. The map runs it through
// BattleMap::BucketTrees after its trees were made, read or changed.
#include <vector>

class BattleMap;
class Tree;

// Empties every location's tree list, then enters each tree that has not
// fully fallen, in list order, into the location holding its cell (at most
// three a location; a tree off the map joins none); then orders each leaf
// of the object tree by species, keeping list order within a species.
void BucketTreesByCell(BattleMap& map, const std::vector<Tree*>& trees);
