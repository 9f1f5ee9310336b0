#pragma once
// The base of the meshes read from model files: ".mds" files hold skinned
// meshes, ".mdr" files rigid ones. It holds what every mesh record begins
// with (the common part): name, bounding volumes, triangle indices, texture
// coordinates, the highest vertex index and named properties.
//
// Common part (little-endian): u8 reserved; name (u16 length + bytes); the
// 177-byte bounding-volume record; u32 index count n, n x u16; u32 texture
// coordinate count m, m x f32; u32 highest vertex index; i16 property count
// k (none when k <= 0), k x (key, value) strings (a repeated key keeps its
// first value).
//
// Model files come from the data folder and from other players' content, so
// one reader serves every model and trusts nothing: every count is checked
// against the bytes that remain before anything is allocated, and a record
// that a later use would read outside its arrays is refused whole (an index
// beyond the highest vertex index, texture coordinates that do not cover
// every vertex). A mesh without indices uses no vertex and needs no arrays.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/BoundingVolumeSet.h"

class Stream;
struct ModelHit;
class Segment;

class MeshResource {
public:
    MeshResource() = default;
    virtual ~MeshResource() = default;
    MeshResource(const MeshResource&) = delete;
    MeshResource& operator=(const MeshResource&) = delete;

    // ---- virtual operations (the base does nothing, or answers as noted) ----
    virtual void AddHotSpot(const std::string& name, const AffineMatrix& transform);
    // Linking of the meshes of one model file.
    virtual void SetParent(MeshResource* mesh);
    virtual void AddSubMesh(MeshResource* mesh);
    virtual bool IsRoot() const { return true; }
    virtual bool HasParentName() const { return false; }
    virtual bool IsParentNamed(const std::string&) const { return false; }
    virtual void ClearParentName() {}
    // The segment (in the mesh's space) against the mesh's triangles; see
    // IntersectTriangles.
    virtual bool IntersectSegment(const Segment& segment, bool firstHitOnly, ModelHit* hit) = 0;
    virtual int BoneCount() const { return 0; }
    // Reads one mesh record from the stream's position; the stream then
    // stands at the next record. False when the record is damaged or cut.
    virtual bool Read(Stream& stream);

    // ---- the rest ----
    // The common part as Read reads it (for the writers of model files).
    void Write(Stream& stream) const;

    // The value stored under key, or null.
    const std::string* FindProperty(const std::string& key) const;
    // The value under key as a decimal number (strtod, narrowed), or
    // defaultValue when the key is absent.
    float FloatProperty(const std::string& key, float defaultValue) const;

    // The vertices a use of the mesh may touch: maxVertexIndex + 1, or 0
    // for a mesh without indices.
    std::uint64_t VertexCountNeeded() const;

    // The segment against the triangles over positions (x, y, z per
    // vertex). The selected bounding volume is tested first: a miss answers
    // false and leaves the hit alone. The triangle test is a ray test
    // (t >= 0, so a hit may lie beyond the segment's end) after that
    // whole-line bounds test; callers keep the hits within the segment
    // (ModelInstance::FindSegmentHits). The nearest triangle wins, an equal
    // t keeps the earlier one; with firstHitOnly the first hit found ends
    // the search. After a bounds hit the hit's model delta is the segment's
    // delta, found or not.
    bool IntersectTriangles(const float* positions, const Segment& segment, bool firstHitOnly, ModelHit* hit) const;

    std::string name;
    BoundingVolumeSet bounds{};
    std::vector<std::uint16_t> indices;
    std::vector<float> texCoords;
    std::uint32_t maxVertexIndex = 0;
    std::map<std::string, std::string> properties;
};
