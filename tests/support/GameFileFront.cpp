#include "support/GameFileFront.h"

#include "app/GameFileKinds.h"
#include "platform/MemoryStream.h"
#include "turns/ScenarioHeader.h"

std::string GameFileFront(std::int32_t kind, const ScenarioHeader& header, std::int32_t version,
                          std::uint32_t modules, bool campaign) {
    MemoryStream image;
    WriteGameFileHeader(image, kind, version, true, modules, campaign);
    MemoryStream block;
    header.Write(block);
    image.WriteBlock(block);
    image.CutAndRewind();
    return std::string(reinterpret_cast<const char*>(image.Data()), image.Size());
}

std::string WithBlockLength(std::string file, std::int64_t delta) {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[33 + i])) << (8 * i);
    length = static_cast<std::uint32_t>(static_cast<std::int64_t>(length) + delta);
    for (int i = 0; i < 4; ++i) file[33 + i] = static_cast<char>(length >> (8 * i));
    return file;
}
