#pragma once
// What the data maker's models are made of: meshes of boxes, rigid model
// parts and their files, and flat-coloured texture atlases.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Vector3.h"

class MemoryStream;
class RigidMesh;

namespace datamaker {

// Textures are atlases of 4 x 4 flat-coloured cells; a box takes its colour
// from one cell, or (cell -1) the whole picture on every face.
constexpr int kAtlasSize = 64;
constexpr int kAtlasCells = 4;
constexpr int kWholePicture = -1;

// Boxes with a vertex per face corner, so every face keeps its own normal.
struct BoxMesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<float> uv;
    std::vector<std::uint16_t> indices;
    std::vector<int> bones;  // per vertex

    void Box(const Vector3& lo, const Vector3& hi, int cell, int bone = 0);
};

BoxMesh OneBox(const Vector3& lo, const Vector3& hi, int cell);
bool WriteBytes(const std::filesystem::path& path, MemoryStream& out);
// A texture of the given cell colours (0xRRGGBB), with a darker rim on each
// cell so box edges read.
bool WriteAtlas(const std::filesystem::path& path, const std::vector<std::uint32_t>& colours);
// A new part of a model (kept in parts) made of the boxes.
RigidMesh* Part(std::vector<RigidMesh*>& parts, const std::string& name, const std::string& parent,
                const std::string& texture, const BoxMesh& boxes);
// Writes the parts as one ".mdr" file and deletes them.
bool WriteModel(const std::filesystem::path& path, std::vector<RigidMesh*>& parts);

}  // namespace datamaker
