#include "scene/TreeSpecies.h"

// index, name, draw distance, fall resistance, capsule radius, sight, fire
// transmission, cover, full model, impostor, impostor size, thinning,
// leafiness, bark, twig, leaves, second leaves.
const TreeSpeciesRow kTreeSpecies[kTreeSpeciesCount] = {
    {0, "tree1", 2500, 1.0f, 0.9f, 0.31f, 0.9f, 0.15f, 300, 500, 4.1f, 1, 2, "tree1-bark", "tree1-twig", "tree1-leaves-a", "tree1-leaves-b"},
    {1, "tree2", 2500, 0.85f, 0.9f, 0.31f, 0.8f, 0.2f, 200, 500, 2.7f, 1, 2, "tree2-bark", "tree2-twig", "tree2-leaves-a", "tree2-leaves-b"},
    {2, "tree3", 2300, 1.2f, 1.05f, 0.46f, 0.9f, 0.15f, 500, 500, 5.4f, 1, 2, "tree3-bark", "tree3-twig", "tree3-leaves-a", "tree3-leaves-b"},
    {3, "tree4", 3000, 1.4f, 1.8f, 0.31f, 0.7f, 0.25f, 150, 750, 6.9f, 1, 2, "tree4-bark", "tree4-twig", "tree4-leaves-a", "tree4-leaves-b"},
    {4, "tree5", 2000, 1.2f, 0.72f, 0.46f, 0.93f, 0.08f, 800, 500, 7.1f, 1, 2, "tree5-bark", "tree5-twig", "tree5-leaves-a", "tree5-leaves-b"},
    {5, "tree6", 2000, 1.1f, 0.36f, 0.56f, 0.93f, 0.08f, 800, 400, 5.9f, 0, 2, "tree6-bark", "tree6-twig", "tree6-leaves-a", "tree6-leaves-b"},
    {6, "bush1", 1000, 0.2f, 0.18f, 0.56f, 0.95f, 0.0f, 90, 130, 1.4f, 1, 0, "tree1-bark", "", "tree4-leaves-a", "tree4-leaves-b"},
    {7, "bush2", 2500, 0.25f, 0.24f, 0.56f, 0.95f, 0.0f, 150, 200, 1.3f, 1, 0, "tree2-bark", "", "tree2-leaves-a", "tree2-leaves-b"},
    {8, "bush3", 1000, 0.1f, 0.15f, 0.56f, 0.95f, 0.0f, 150, 200, 1.15f, 1, 0, "tree5-bark", "", "tree1-leaves-a", "tree1-leaves-b"},
};
