#pragma once
// Which way a tree is seen past its neighbours: a leafy tree standing within
// 15 m of another hides it from the directions in which it stands in front,
// and the other simplifies sooner seen from there (Tree::Draw reads the
// direction values). Run once when the map's trees have been made or read.
#include <vector>

class Tree;

// Every tree's 40 direction values start unobstructed (255). Then for each
// pair of trees within 15 m of each other (in 3D; found through 15 m cells
// and the cells round them, each pair taken once) of which one is leafy: a
// leafy tree at least as leafy as the other lowers the other's value of the
// sector from which it is seen in front of it to 0.55 of its value (whole
// numbers, never below 25).
void ComputeTreeOcclusion(const std::vector<Tree*>& trees);
