#include "ModelTools.h"

#include <algorithm>
#include <utility>

#include "DataFiles.h"
#include "gfx/BmpWriter.h"
#include "model/RigidMesh.h"
#include "platform/MemoryStream.h"

namespace datamaker {

void BoxMesh::Box(const Vector3& lo, const Vector3& hi, int cell, int bone) {
    const Vector3 centre = (lo + hi) * 0.5f;
    const Vector3 half = (hi - lo) * 0.5f;
    const float h[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n(0.0f, 0.0f, 0.0f), u(0.0f, 0.0f, 0.0f), v(0.0f, 0.0f, 0.0f);
            (&n.x)[axis] = static_cast<float>(sign);
            (&u.x)[(axis + 1) % 3] = h[(axis + 1) % 3];
            (&v.x)[(axis + 2) % 3] = h[(axis + 2) % 3];
            if (u.Cross(v).Dot(n) < 0.0f) std::swap(u, v);
            const Vector3 face = centre + n * h[axis];
            const auto first = static_cast<std::uint16_t>(positions.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                positions.push_back(face + u * c[0] + v * c[1]);
                normals.push_back(n);
                if (cell == kWholePicture) {
                    uv.push_back(0.5f * (c[0] + 1.0f));
                    uv.push_back(0.5f * (c[1] + 1.0f));
                } else {
                    uv.push_back((static_cast<float>(cell % kAtlasCells) + 0.25f + 0.25f * (c[0] + 1.0f)) /
                                 kAtlasCells);
                    uv.push_back((static_cast<float>(cell / kAtlasCells) + 0.25f + 0.25f * (c[1] + 1.0f)) /
                                 kAtlasCells);
                }
                bones.push_back(bone);
            }
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(first + k));
        }
    }
}

BoxMesh OneBox(const Vector3& lo, const Vector3& hi, int cell) {
    BoxMesh b;
    b.Box(lo, hi, cell);
    return b;
}

bool WriteBytes(const std::filesystem::path& path, MemoryStream& out) {
    return WriteDataFile(path, out.Data(), out.Size());
}

bool WriteAtlas(const std::filesystem::path& path, const std::vector<std::uint32_t>& colours) {
    std::vector<std::uint32_t> pixels(kAtlasSize * kAtlasSize);
    const int cellSize = kAtlasSize / kAtlasCells;
    for (int y = 0; y < kAtlasSize; ++y) {
        for (int x = 0; x < kAtlasSize; ++x) {
            const std::size_t cell = static_cast<std::size_t>((y / cellSize) * kAtlasCells + x / cellSize);
            const std::uint32_t rgb = cell < colours.size() ? colours[cell] : 0x808080u;
            const bool rim = x % cellSize == 0 || y % cellSize == 0;
            const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            const std::uint32_t k = rim ? 3u : 4u;
            pixels[static_cast<std::size_t>(y * kAtlasSize + x)] =
                (r * k / 4) | ((g * k / 4) << 8) | ((b * k / 4) << 16) | 0xFF000000u;
        }
    }
    MemoryStream out;
    return WriteBmp24(out, kAtlasSize, kAtlasSize, pixels.data()) && WriteBytes(path, out);
}

RigidMesh* Part(std::vector<RigidMesh*>& parts, const std::string& name, const std::string& parent,
                const std::string& texture, const BoxMesh& boxes) {
    auto* mesh = new RigidMesh();
    mesh->name = name;
    mesh->parentName = parent;
    mesh->textureName = texture;
    for (const Vector3& p : boxes.positions) mesh->positions.insert(mesh->positions.end(), {p.x, p.y, p.z});
    for (const Vector3& n : boxes.normals) {
        for (float c : {n.x, n.y, n.z}) mesh->normals.push_back(static_cast<std::int16_t>(c * 32767.0f));
    }
    mesh->indices = boxes.indices;
    mesh->texCoords = boxes.uv;
    mesh->maxVertexIndex = static_cast<std::uint32_t>(boxes.positions.size() - 1);
    mesh->FitBoundsToPositions();
    parts.push_back(mesh);
    return mesh;
}

bool WriteModel(const std::filesystem::path& path, std::vector<RigidMesh*>& parts) {
    MemoryStream out;
    WriteRigidMeshFile(out, std::vector<const RigidMesh*>(parts.begin(), parts.end()));
    for (RigidMesh* part : parts) delete part;
    parts.clear();
    return WriteBytes(path, out);
}

}  // namespace datamaker
