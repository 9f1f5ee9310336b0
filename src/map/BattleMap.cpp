#include "map/BattleMap.h"

#include <cstdint>

#include "platform/Stream.h"

BattleMap* gBattleMap = nullptr;

namespace {
bool gStaticTablesPrepared = false;
std::int32_t gFacadeStyles = -1;
}  // namespace

void BattleMap::PrepareStaticTables() { gStaticTablesPrepared = true; }
bool BattleMap::StaticTablesPrepared() { return gStaticTablesPrepared; }

bool BattleMap::ReadSection(Stream& stream, bool /*prepared*/, std::int32_t& x0, std::int32_t& y0) {
    x0 = 0;
    y0 = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!stream.ReadI32(x) || !stream.ReadI32(y)) return false;
    // The caller shifts everything by (-x0, -y0): an origin without a
    // negation in 32 bits is no map's.
    if (x == INT32_MIN || y == INT32_MIN) return false;
    originX = x;
    originY = y;
    x0 = x;
    y0 = y;
    return true;
}

void BattleMap::WriteSection(Stream& stream) const {
    stream.WriteI32(originX);
    stream.WriteI32(originY);
}

std::int32_t CountFacadeStyles() {
    gFacadeStyles = 0;
    return gFacadeStyles;
}

std::int32_t FacadeStyleCount() { return gFacadeStyles; }

void ResetBattleMapTables() {
    gStaticTablesPrepared = false;
    gFacadeStyles = -1;
}
