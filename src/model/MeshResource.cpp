/*
 * Reads, writes and queries the data that all meshes share. Read checks last that the indices and
 * texture coordinates agree with the highest vertex index, and IntersectTriangles then uses the
 * indices without checking them again. The positions come from the caller, who must supply three
 * floats for each of VertexCountNeeded() vertices.
 */
#include "model/MeshResource.h"

#include <cstdlib>

#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "model/ModelHit.h"
#include "platform/Stream.h"

void MeshResource::AddHotSpot(const std::string&, const AffineMatrix&) {}

void MeshResource::SetParent(MeshResource*) {}

void MeshResource::AddSubMesh(MeshResource*) {}

std::uint64_t MeshResource::VertexCountNeeded() const {
    // Widened before adding, so that the highest 32-bit index does not wrap round to a count of 0.
    return indices.empty() ? 0 : static_cast<std::uint64_t>(maxVertexIndex) + 1;
}

// Members are filled as the record is read, so after false the mesh is partly filled and should be
// dropped. It needs a fresh object: properties are not cleared, and emplace would keep old values.
bool MeshResource::Read(Stream& stream) {
    std::uint8_t reserved = 0;
    if (!stream.ReadU8(reserved) || !stream.ReadString(name) || !bounds.Read(stream)) return false;
    std::uint32_t count = 0;
    if (!stream.ReadU32(count) || count > stream.Remaining() / 2) return false;
    indices.resize(count);
    for (std::uint16_t& index : indices) {
        if (!stream.ReadU16(index)) return false;
    }
    if (!stream.ReadU32(count) || count > stream.Remaining() / 4) return false;
    texCoords.resize(count);
    for (float& value : texCoords) {
        if (!stream.ReadFloat(value)) return false;
    }
    std::int16_t propertyCount = 0;
    if (!stream.ReadU32(maxVertexIndex) || !stream.ReadI16(propertyCount)) return false;
    for (std::int16_t i = 0; i < propertyCount; ++i) {
        std::string key, value;
        if (!stream.ReadString(key) || !stream.ReadString(value)) return false;
        properties.emplace(std::move(key), std::move(value));
    }
    // Drawing and the triangle test read every vertex an index names.
    for (std::uint16_t index : indices) {
        if (index > maxVertexIndex) return false;
    }
    // A highest index of 3 means 4 vertices and so at least 8 floats, two per vertex.
    return texCoords.size() >= 2 * VertexCountNeeded();
}

void MeshResource::Write(Stream& stream) const {
    stream.WriteU8(0);
    stream.WriteString(name);
    bounds.Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(indices.size()));
    for (std::uint16_t index : indices) stream.WriteU16(index);
    stream.WriteU32(static_cast<std::uint32_t>(texCoords.size()));
    for (float value : texCoords) stream.WriteFloat(value);
    stream.WriteU32(maxVertexIndex);
    stream.WriteI16(static_cast<std::int16_t>(properties.size()));
    for (const auto& [key, value] : properties) {
        stream.WriteString(key);
        stream.WriteString(value);
    }
}

const std::string* MeshResource::FindProperty(const std::string& key) const {
    const auto found = properties.find(key);
    return found != properties.end() ? &found->second : nullptr;
}

// A value that is present but does not start with a number gives 0, not defaultValue; strtod also
// ignores trailing text, so "1.5m" gives 1.5.
float MeshResource::FloatProperty(const std::string& key, float defaultValue) const {
    const std::string* value = FindProperty(key);
    if (value == nullptr) return defaultValue;
    return static_cast<float>(std::strtod(value->c_str(), nullptr));
}

bool MeshResource::IntersectTriangles(const float* positions, const Segment& segment, bool firstHitOnly,
                                      ModelHit* hit) const {
    bool crossesBounds = false;
    switch (bounds.kind) {
        case 0:
            crossesBounds = bounds.sphere.IntersectsSegment(segment);
            break;
        case 1:
            crossesBounds = bounds.capsule.IntersectsSegment(segment);
            break;
        default:
            crossesBounds = bounds.orientedBox.IntersectsSegment(segment);
            break;
    }
    if (!crossesBounds) return false;

    bool found = false;
    float bestT = 0.0f;
    // One or two indices left over after the last full triple are ignored.
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const float* pa = positions + 3 * static_cast<std::size_t>(indices[k]);
        const float* pb = positions + 3 * static_cast<std::size_t>(indices[k + 1]);
        const float* pc = positions + 3 * static_cast<std::size_t>(indices[k + 2]);
        const Vector3 a(pa[0], pa[1], pa[2]);
        const Vector3 b(pb[0], pb[1], pb[2]);
        const Vector3 c(pc[0], pc[1], pc[2]);
        Plane plane;
        if (!plane.FromPoints(a, b, c)) continue;
        Vector3 point;
        float t = 0.0f;
        if (!plane.IntersectRay(segment, point, &t)) continue;
        // Comparing t first spares the inside test for a plane that cannot win. bestT changes only
        // after that test, so a near plane crossed outside its triangle does not hide a farther
        // hit.
        if (found && !(t < bestT)) continue;
        if (!point.InsideTriangle(a, b, c)) continue;
        found = true;
        bestT = t;
        if (hit != nullptr) {
            hit->t = t;
            hit->modelPoint = point;
            hit->modelNormal = plane.normal;
        }
        if (firstHitOnly) break;
    }
    // Without a hit, t, point and normal keep what the caller had there, so the return value
    // decides whether they count.
    if (hit != nullptr) hit->modelDelta = segment.delta;
    return found;
}
