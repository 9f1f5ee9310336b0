#pragma once
// The base of the meshes read from model files: ".mds" files hold skinned
// meshes, ".mdr" files rigid ones. It holds what every mesh record begins
// with (the common part): name, bounding volumes, triangle indices, texture
// coordinates, the highest vertex index and named properties.
//
// Common part (little-endian): u8 reserved; name (u16 length + bytes); the
// 177-byte bounding-volume record; u32 index count n, n x u16; u32 texture
// coordinate count m, m x f32; u32 highest vertex index; i16 property count
// k, k x (key, value) strings (a repeated key keeps its first value). Every
// count is checked against the bytes that remain.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gfx/BoundingVolumeSet.h"

class Stream;

class MeshResource {
public:
    MeshResource() = default;
    virtual ~MeshResource() = default;
    MeshResource(const MeshResource&) = delete;
    MeshResource& operator=(const MeshResource&) = delete;

    // Linking of the meshes of one model file; the base does nothing and
    // answers false to the parent-name questions.
    virtual void AfterLinking() {}
    virtual void SetParent(MeshResource*) {}
    virtual void AddSubMesh(MeshResource*) {}
    virtual bool IsRoot() const { return true; }
    virtual bool HasParentName() const { return false; }
    virtual bool IsParentNamed(const std::string&) const { return false; }
    virtual void ClearParentName() {}

    // Reads one mesh record from the stream's position; the stream then
    // stands at the next record. False when the record is damaged or cut.
    virtual bool Read(Stream& stream);

    std::string name;
    BoundingVolumeSet bounds{};
    std::vector<std::uint16_t> indices;
    std::vector<float> texCoords;
    std::uint32_t maxVertexIndex = 0;
    std::map<std::string, std::string> properties;
};
