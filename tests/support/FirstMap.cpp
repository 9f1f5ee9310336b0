#include "support/FirstMap.h"

#include <memory>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/MapFile.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"

bool ReadFirstMap(MapData& data) {
    if (gEnvironment == nullptr) return false;
    std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(FilePath("data\\maps\\first map.map"), true));
    return file != nullptr && ReadMapFile(*file, data) == MapSectionResult::kRead;
}

BattleMap* BuildFirstBattleMap(Battle& battle) {
    MapData data;
    if (!ReadFirstMap(data)) return nullptr;
    MapBuildOptions options;
    options.startingBattle = true;
    BattleMap* map = BattleMap::FromMapData(data, options).release();
    return battle.map == map ? map : nullptr;
}
