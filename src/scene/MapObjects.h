#pragma once
// The maker of the battle map's objects of the later layers: trees (scene),
// labels and props (combat). The application installs it at start; tests
// that build whole maps install it too.
class MapObjectMaker;

// Installs the maker (once is enough; later calls change nothing) and
// answers it.
MapObjectMaker* InstallMapObjectMaker();
