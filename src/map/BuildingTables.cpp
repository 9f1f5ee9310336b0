/*
 * Holds the constant tables that describe what buildings are made of: roofs, wall layouts and
 * their parts, opening kinds, balconies and construction classes. Other code reaches a row by its
 * number, and the first value of each row repeats that number, so rows must keep their places. The
 * tables also lead into one another: a layout's slots name rows of kWallParts, and a part has an
 * opening kind. Building::ClassifySegment reads them this way to tell which surface was hit.
 */
#include "map/BuildingTables.h"

// Stands for one braced list, so that each roof row gets its own full copy; it is undefined again
// right after the table.
#define ALL_TYPES {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}

// The row count is fixed by the array bound: one row too many does not compile, but a raised count
// without a new row silently adds one with default values. Row 7 is the only one with names in its
// last two columns.
const RoofTypeRow kRoofTypes[kRoofTypeCount] = {
    {0, 1, 1, 1, 6, 0.3f, ALL_TYPES, "", ""},
    {1, 2, 2, 1, 5, 1.0f, ALL_TYPES, "", ""},
    {2, 3, 2, 1, 5, 1.0f, ALL_TYPES, "", ""},
    {3, 4, 2, 1, 5, 1.0f, ALL_TYPES, "", ""},
    {4, 5, 2, 1, 5, 1.0f, ALL_TYPES, "", ""},
    {5, 6, 2, 1, 5, 1.0f, ALL_TYPES, "", ""},
    {6, 7, 2, 1, 6, 0.1f, ALL_TYPES, "", ""},
    {7, 8, 2, 0, 0, 4.0f, ALL_TYPES, "dome", "roof-mosque"},
};

#undef ALL_TYPES

// Each row has five slots of a part number and two fractions. The parts follow the name from left
// to right, and a space takes no slot: row 12, "window space door", holds part 1 at 0.17 and part
// 3 at 0.83. Used slots come first, with rising fractions, and part 0 fills the rest. A long
// window takes three neighbouring slots of part 2, as in rows 19 and 20, which mirror each other
// (0.55 against 0.45). Rows 30 and 31 have the same three holes and differ in the last flag.
const WallLayoutRow kWallLayouts[kWallLayoutCount] = {
    {0, "", {{0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {1, "space space space", {{0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {2, "space door space", {{3, 0.5f, 0.5f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {3, "space door window", {{3, 0.5f, 0.5f}, {1, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {4, "window door space", {{1, 0.17f, 0.12f}, {3, 0.5f, 0.5f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {5, "window door window", {{1, 0.17f, 0.12f}, {3, 0.5f, 0.5f}, {1, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {6, "door space space", {{3, 0.17f, 0.12f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {7, "door space window", {{3, 0.17f, 0.12f}, {1, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {8, "door window space", {{3, 0.17f, 0.12f}, {1, 0.5f, 0.5f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {9, "door window window", {{3, 0.17f, 0.12f}, {1, 0.5f, 0.5f}, {1, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {10, "space space door", {{3, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {11, "space window door", {{1, 0.5f, 0.5f}, {3, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {12, "window space door", {{1, 0.17f, 0.12f}, {3, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {13, "window window door", {{1, 0.17f, 0.12f}, {1, 0.5f, 0.5f}, {3, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {14, "space window space", {{1, 0.5f, 0.5f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {15, "space window window", {{1, 0.5f, 0.5f}, {1, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {16, "window space window", {{1, 0.17f, 0.12f}, {1, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {17, "window window space", {{1, 0.17f, 0.12f}, {1, 0.5f, 0.5f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {18, "window window window", {{1, 0.17f, 0.12f}, {1, 0.5f, 0.5f}, {1, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {19, "door longwindow", {{3, 0.17f, 0.12f}, {2, 0.55f, 0.55f}, {2, 0.665f, 0.689f}, {2, 0.78f, 0.82f}, {0, 0.0f, 0.0f}}, 1, 0, 0},
    {20, "longwindow door", {{2, 0.22f, 0.18f}, {2, 0.335f, 0.311f}, {2, 0.45f, 0.45f}, {3, 0.83f, 0.88f}, {0, 0.0f, 0.0f}}, 1, 0, 0},
    {21, "door window window window", {{3, 0.13f, 0.07f}, {1, 0.38f, 0.36f}, {1, 0.62f, 0.64f}, {1, 0.87f, 0.93f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {22, "window door window window", {{1, 0.13f, 0.07f}, {3, 0.38f, 0.36f}, {1, 0.62f, 0.64f}, {1, 0.87f, 0.93f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {23, "window window door window", {{1, 0.13f, 0.07f}, {1, 0.38f, 0.36f}, {3, 0.62f, 0.64f}, {1, 0.87f, 0.93f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {24, "window window window door", {{1, 0.13f, 0.07f}, {1, 0.38f, 0.36f}, {1, 0.62f, 0.64f}, {3, 0.87f, 0.93f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {25, "window space window window", {{1, 0.13f, 0.07f}, {1, 0.62f, 0.64f}, {1, 0.87f, 0.93f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {26, "window window space window", {{1, 0.13f, 0.07f}, {1, 0.38f, 0.36f}, {1, 0.87f, 0.93f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {27, "window window window window", {{1, 0.13f, 0.07f}, {1, 0.38f, 0.36f}, {1, 0.62f, 0.64f}, {1, 0.87f, 0.93f}, {0, 0.0f, 0.0f}}, 0, 0, 0},
    {28, "window window door window window", {{1, 0.1f, 0.04f}, {1, 0.302f, 0.27f}, {3, 0.5f, 0.5f}, {1, 0.698f, 0.73f}, {1, 0.9f, 0.96f}}, 0, 0, 0},
    {29, "window window window window window", {{1, 0.1f, 0.04f}, {1, 0.302f, 0.27f}, {1, 0.5f, 0.5f}, {1, 0.698f, 0.73f}, {1, 0.9f, 0.96f}}, 0, 0, 0},
    {30, "rubble-hole", {{4, 0.17f, 0.12f}, {4, 0.5f, 0.5f}, {4, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 1, 1},
    {31, "", {{4, 0.17f, 0.12f}, {4, 0.5f, 0.5f}, {4, 0.83f, 0.88f}, {0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}}, 0, 1, 0},
};

// Indexed by the part number in a layout slot. Row 0 stands for an unused slot, which
// LayoutHasWindow skips before it looks here.
const WallPartRow kWallParts[kWallPartCount] = {
    {0, 0, 0, 0},  // none
    {1, 1, 0, 1},  // window
    {2, 1, 0, 0},  // long window
    {3, 2, 1, 2},  // door
    {4, 2, 0, 0},  // hole
};

// Kind 1 is the one LayoutHasWindow searches for, so windows must keep that number.
const OpeningKindRow kOpeningKinds[kOpeningKindCount] = {{0, ""}, {1, "window"}, {2, "door"}};

// Row 0 has values of its own although balcony 0 on a side means none, so ClassifySegment rules
// out 0 before it reads a surface class from here.
const BalconyTypeRow kBalconyTypes[kBalconyTypeCount] = {
    {0, 8, 0}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}, {4, 3, 0}, {5, 4, 0},
    {6, 4, 0}, {7, 3, 1}, {8, 2, 1}, {9, 8, 0}, {10, 8, 0},
};

// Each column rises from row to row, so a higher class has the higher value throughout; the last
// column stays below 1.
const ConstructionClassRow kConstructionClasses[kConstructionClassCount] = {
    {0, 0.6f, 42.0f, 0.5f},
    {1, 1.0f, 94.0f, 0.8f},
    {2, 1.65f, 210.0f, 0.9f},
    {3, 10.0f, 1000.0f, 0.93f},
};
