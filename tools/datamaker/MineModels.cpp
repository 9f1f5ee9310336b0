#include "MineModels.h"

#include <cstdint>
#include <string>
#include <vector>

#include "ModelTools.h"
#include "TextTables.h"
#include "model/RigidMesh.h"
#include "platform/StringTableWriter.h"

namespace fs = std::filesystem;

namespace datamaker {

namespace {

// Cells of the sign's atlas: 0 the post, 1 the board.
constexpr int kPostCell = 0;
constexpr int kBoardCell = 1;

struct SignTexture {
    const char* name;
    std::uint32_t board;  // 0xRRGGBB
};
constexpr SignTexture kSignTextures[] = {
    {"mines active", 0xC02020},
    {"mines marked", 0xE0C020},
    {"mines cleared", 0x30A040},
};

bool WriteSign(const fs::path& folder) {
    std::vector<RigidMesh*> parts;
    BoxMesh boxes;
    boxes.Box(Vector3(-0.04f, -0.04f, 0.0f), Vector3(0.04f, 0.04f, 1.1f), kPostCell);
    boxes.Box(Vector3(-0.03f, -0.35f, 0.75f), Vector3(0.03f, 0.35f, 1.15f), kBoardCell);
    Part(parts, "mines sign", "", "mines active", boxes);
    if (!WriteModel(folder / "mines sign.mdr", parts)) return false;
    for (const SignTexture& texture : kSignTextures) {
        if (!WriteAtlas(folder / (std::string(texture.name) + ".bmp"), {0x8A6A40, texture.board})) return false;
    }
    return true;
}

struct DeviceShape {
    const char* size;
    const char* texture;
    float halfLength;  // m
    float height;
};
constexpr DeviceShape kDevices[] = {
    {"small", "medium", 0.15f, 0.12f},
    {"medium", "medium", 0.25f, 0.2f},
    {"large", "large", 0.4f, 0.3f},
    {"huge", "huge", 0.6f, 0.45f},
};

struct DeviceTexture {
    const char* name;
    std::uint32_t colour;
};
constexpr DeviceTexture kDeviceTextures[] = {
    {"medium", 0x6B6B4A},
    {"large", 0x5A5236},
    {"huge", 0x4A4030},
};

bool WriteDevices(const fs::path& folder) {
    for (const DeviceShape& shape : kDevices) {
        std::vector<RigidMesh*> parts;
        const float w = shape.halfLength * 0.6f;
        Part(parts, std::string("ied-") + shape.size, "", std::string("ied-") + shape.texture,
             OneBox(Vector3(-shape.halfLength, -w, 0.0f), Vector3(shape.halfLength, w, shape.height), 0));
        if (!WriteModel(folder / ("ied-" + std::string(shape.size) + ".mdr"), parts)) return false;
    }
    for (const DeviceTexture& texture : kDeviceTextures) {
        if (!WriteAtlas(folder / ("ied-" + std::string(texture.name) + ".bmp"), {texture.colour})) return false;
    }
    return true;
}

}  // namespace

bool MakeMineModels(const fs::path& data) {
    const fs::path folder = data / "mines";
    return WriteSign(folder) && WriteDevices(folder);
}

bool MakeMineStrings(StringTableWriter& writer) {
    // Line kind - 1 names a minefield or device of that kind.
    bool ok = TextEntry(writer, "minefield name",
                        {"Anti-personnel minefield", "Anti-tank minefield", "Mixed minefield", "Large mine"});
    ok = ok && TextEntry(writer, "ied name",
                         {"Small command-wire IED", "Medium command-wire IED", "Large command-wire IED",
                          "Huge command-wire IED", "Small radio IED (line of sight)",
                          "Medium radio IED (line of sight)", "Large radio IED (line of sight)",
                          "Huge radio IED (line of sight)", "Small radio IED", "Medium radio IED", "Large radio IED",
                          "Huge radio IED"});
    // Added to a device's long description: a dud, an armed one with orders.
    ok = ok && TextEntry(writer, "ied text", {"(dud)", "(waiting for a target)"});
    return ok;
}

}  // namespace datamaker
