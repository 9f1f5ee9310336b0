/*
 * Lets the map place, save and load its trees, labels, craters and flavor objects through the
 * MapObjectMaker interface. Placing and indexing are handed back to the map; reading creates the
 * objects here and gives the map the matching deleter first. InstallMapObjectMaker must run before
 * the map needs a maker.
 */
#include "scene/MapObjects.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/FlavorObject.h"
#include "combat/MapLabel.h"
#include "map/BattleMap.h"
#include "map/MapObjectMaker.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"

namespace {

// These deletes stand where the full types are included, so the destructors run.
void FreeTree(Tree* tree) { delete tree; }
void FreeLabel(MapLabel* label) { delete label; }
void FreeFlavor(FlavorObject* object) { delete object; }

class SceneMapObjectMaker final : public MapObjectMaker {
public:
    void PlaceTrees(BattleMap& map, const std::vector<MapTile>& tiles) override { map.PlaceTrees(tiles); }
    void BuildTreeIndex(BattleMap& map) override { map.BuildTreeIndex(); }
    void WriteTree(Stream& stream, const Tree& tree) override { tree.WriteState(stream); }
    Tree* ReadTree(Stream& stream, const BattleMap& map) override {
        BattleMap::SetTreeDeleter(FreeTree);
        std::int16_t species = 0;
        // The index is checked before it reaches kTreeSpecies; a failed read or unknown species
        // returns null.
        if (!Tree::ReadSpeciesIndex(stream, species) || !IsTreeSpecies(species)) return nullptr;
        // Their leaves are placed once all are read (BuildTreeIndex).
        return Tree::FromStream(stream, &map, kTreeSpecies[species], Tree::LeavesLater{});
    }
    void PlaceMapLabels(BattleMap& map, const std::vector<MapTile>& tiles) override { map.PlaceMapLabels(tiles); }
    void WriteLabel(Stream& stream, const MapLabel& label) override { label.Write(stream); }
    MapLabel* ReadLabel(Stream& stream) override {
        BattleMap::SetLabelDeleter(FreeLabel);
        return MapLabel::FromStream(stream);
    }
    void PlaceCraters(BattleMap& map, const std::vector<MapTile>& tiles) override { map.PlaceCraters(tiles); }
    void PlaceFlavorObjects(BattleMap& map, std::vector<FlavorPlacement>& placements) override {
        BattleMap::SetFlavorDeleter(FreeFlavor);
        std::vector<std::unique_ptr<FlavorObject>> made;
        map.PlaceFlavorObjects(placements, made);
        // The map's list holds plain pointers, so ownership is released to it here.
        for (auto& object : made) map.flavorObjects.push_back(object.release());
    }
};

// Static storage keeps the installed pointer valid after the call.
SceneMapObjectMaker gMaker;

}  // namespace

MapObjectMaker* InstallMapObjectMaker() {
    SetMapObjectMaker(&gMaker);
    return &gMaker;
}
