// ".mds" skinned model files as the model loader reads them: the u32 mesh
// count and the records, each made only once its record reads whole. Every
// mesh accepted is then posed as an animated model poses it: the rest pose,
// then a deformation from a bone cache holding the identity for each of its
// bones (and, once more, with no bone posed), with normals and a hit test
// over the result. The address sanitizer catches any write past the shared
// buffers or read outside the arrays the record was accepted with.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "gfx/Segment.h"
#include "model/ModelHit.h"
#include "model/SkinnedMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    FuzzStream stream(data, size);
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return 0;
    std::vector<std::unique_ptr<SkinnedMesh>> meshes;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto mesh = std::make_unique<SkinnedMesh>();
        if (!mesh->Read(stream)) break;
        meshes.push_back(std::move(mesh));
    }
    for (const auto& mesh : meshes) {
        FUZZ_CHECK(mesh->vertexWeights.size() == mesh->bindPositions.size());
        FUZZ_CHECK(gSkinPositions.size() >= 3 * mesh->DrawnVertexCount());
        FUZZ_CHECK(gSkinNormals.size() == gSkinPositions.size());
        BoneCache cache;
        for (const MeshBone& bone : mesh->bones) {
            if (!cache.empty() && static_cast<std::uint32_t>(cache.back().boneId) == bone.nameId) continue;
            BoneCacheEntry entry;
            entry.boneId = static_cast<std::int32_t>(bone.nameId);
            entry.transform.SetIdentity();
            cache.push_back(entry);
        }
        mesh->BindPose();
        mesh->Deform(cache);
        mesh->Deform(BoneCache{});
        ModelHit hit;
        mesh->IntersectSegment(Segment(Vector3(0.1f, -50, 0.3f), Vector3(0, 100, 0)), false, &hit);
        AffineMatrix out;
        mesh->FindNamedTransform("hand", out, cache);
    }
    ResetSkinningState();
    return 0;
}
