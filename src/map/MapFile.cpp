/*
 * Reads and writes a stand-alone map section behind a leading format version, which is
 * range-checked first because it decides how the rest is parsed.
 */
#include "map/MapFile.h"

#include "map/MapSectionBuilder.h"
#include "platform/Stream.h"

MapSectionResult ReadMapFile(Stream& stream, MapData& out) {
    std::int32_t version = 0;
    if (!stream.ReadI32(version)) return MapSectionResult::kShort;
    if (version < 1 || version > kMapFileVersion) return MapSectionResult::kBadWindow;
    return LoadMapSection(stream, version, out);
}

void WriteMapFile(Stream& stream, MapSectionBuilder& builder) {
    stream.WriteI32(kMapFileVersion);
    builder.Write(stream);
}
