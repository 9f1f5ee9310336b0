#include "model/RigidMesh.h"

#include "platform/Stream.h"

namespace {

bool ReadJointLimit(Stream& stream, JointLimit& limit) {
    std::uint8_t locked = 0, limited = 0;
    if (!stream.ReadU8(locked) || !stream.ReadU8(limited) || !stream.ReadFloat(limit.minimum) ||
        !stream.ReadFloat(limit.maximum)) {
        return false;
    }
    limit.locked = locked != 0;
    limit.limited = limited != 0;
    return true;
}

template <typename T, typename ReadOne>
bool ReadCounted(Stream& stream, std::vector<T>& values, std::uint32_t bytesEach, ReadOne readOne) {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count) || count > stream.Remaining() / bytesEach) return false;
    values.resize(count);
    for (T& value : values) {
        if (!readOne(value)) return false;
    }
    return true;
}

}  // namespace

RigidMesh::RigidMesh() {
    jointFrame.SetIdentity();
    inverseJointFrame.SetIdentity();
}

void RigidMesh::SetParent(MeshResource* mesh) { parent = static_cast<RigidMesh*>(mesh); }

void RigidMesh::AddSubMesh(MeshResource* mesh) { subMeshes.push_back(static_cast<RigidMesh*>(mesh)); }

bool RigidMesh::Read(Stream& stream) {
    if (!MeshResource::Read(stream)) return false;
    if (!stream.ReadString(parentName) || !jointFrame.Read(stream) || !inverseJointFrame.Read(stream)) return false;
    if (!ReadCounted(stream, hotSpots, 2 + 48, [&](HotSpot& spot) {
            return stream.ReadString(spot.name) && spot.transform.Read(stream);
        })) {
        return false;
    }
    for (JointLimit& limit : auxJointLimits) {
        if (!ReadJointLimit(stream, limit)) return false;
    }
    for (JointLimit& limit : jointAxes) {
        if (!ReadJointLimit(stream, limit)) return false;
    }
    for (float& value : material) {
        if (!stream.ReadFloat(value)) return false;
    }
    if (!stream.ReadString(textureName) || !nodeBounds.Read(stream)) return false;
    if (!ReadCounted(stream, positions, 4, [&](float& v) { return stream.ReadFloat(v); })) return false;
    if (!ReadCounted(stream, normals, 2, [&](std::int16_t& v) { return stream.ReadI16(v); })) return false;
    if (!ReadCounted(stream, vertexGroups, 16, [&](VertexGroup& group) {
            for (std::uint32_t& value : group.values) {
                if (!stream.ReadU32(value)) return false;
            }
            return ReadCounted(stream, group.members, 4, [&](std::uint32_t& v) { return stream.ReadU32(v); });
        })) {
        return false;
    }
    if (!vertexGroups.empty()) restPositions = positions;
    return true;
}

void RigidMesh::MakePlaceholder() {
    jointFrame.SetIdentity();
    inverseJointFrame.SetIdentity();
    positions = {0.0f, 0.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.1f, 0.0f, 0.2f};
    normals = {0, 32767, 0, 0, 32767, 0, 0, 32767, 0};
    indices = {0, 1, 2};
    texCoords = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};
    maxVertexIndex = 2;
    name.clear();
}
