#pragma once
// What building a map asks of the later layers: the trees (scene), the map
// labels, the props and the explosions of the placed craters (combat) are
// theirs, made, saved and read by their own code. The scene installs its
// maker (InstallMapObjectMaker, scene/MapObjects.h) before any map is built;
// without one a map gets no trees, labels, props or placed craters, and
// saved layers that hold trees or labels are refused.
#include <cstdint>
#include <vector>

class BattleMap;
class MapLabel;
class Stream;
class Tree;
struct FlavorPlacement;
struct MapTile;

class MapObjectMaker {
public:
    // The trees of the tiles' tree groups into map.trees.
    virtual void PlaceTrees(BattleMap& map, const std::vector<MapTile>& tiles) = 0;
    // The trees into their locations and the map's object tree over them.
    virtual void BuildTreeIndex(BattleMap& map) = 0;
    // A tree's saved record (its species index first).
    virtual void WriteTree(Stream& stream, const Tree& tree) = 0;
    // The next saved tree (species index, then the record), or null when
    // the species names no row or the record is refused.
    virtual Tree* ReadTree(Stream& stream, const BattleMap& map) = 0;
    // A label for every tile with a text into map.labels.
    virtual void PlaceMapLabels(BattleMap& map, const std::vector<MapTile>& tiles) = 0;
    virtual void WriteLabel(Stream& stream, const MapLabel& label) = 0;
    // The next saved label, or null when refused.
    virtual MapLabel* ReadLabel(Stream& stream) = 0;
    // The tiles' crater sets blown (explosions are combat's); map must be
    // gBattleMap.
    virtual void PlaceCraters(BattleMap& map, const std::vector<MapTile>& tiles) = 0;
    // The props of the placements into map.flavorObjects.
    virtual void PlaceFlavorObjects(BattleMap& map, std::vector<FlavorPlacement>& placements) = 0;

protected:
    ~MapObjectMaker() = default;
};

// The installed maker (null for none); answers the one it replaces.
MapObjectMaker* SetMapObjectMaker(MapObjectMaker* maker);
MapObjectMaker* GetMapObjectMaker();
