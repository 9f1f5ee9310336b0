// ".mdr" rigid model files as the model loader reads them: the u32 part
// count and the records, each made only once its record reads whole, then
// the linking into a part tree. Every part accepted is then used as the
// program uses it (drawing aside): the segment test over its triangles,
// decals cut from them, a random vertex and the tree walk. The address
// sanitizer catches any read outside the arrays a record was accepted with.
#include <cstdint>
#include <memory>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "gfx/OrientedBox.h"
#include "gfx/Segment.h"
#include "model/ModelCache.h"
#include "model/ModelHit.h"
#include "model/OverlayMesh.h"
#include "model/RigidMesh.h"
#include "platform/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    FuzzStream stream(data, size);
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return 0;
    MeshList meshes;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto mesh = std::make_unique<RigidMesh>();
        if (!mesh->Read(stream)) break;
        meshes.push_back(std::move(mesh));
    }
    if (meshes.empty()) return 0;
    LinkRigidMeshes(meshes);

    for (const auto& entry : meshes) {
        auto* mesh = static_cast<RigidMesh*>(entry.get());
        for (std::uint16_t index : mesh->indices) FUZZ_CHECK(index <= mesh->maxVertexIndex);
        FUZZ_CHECK(mesh->positions.size() >= 3 * mesh->VertexCountNeeded());
        FUZZ_CHECK(mesh->normals.size() >= 3 * mesh->VertexCountNeeded());
        FUZZ_CHECK(mesh->texCoords.size() >= 2 * mesh->VertexCountNeeded());
        FUZZ_CHECK(mesh->material.alpha >= 0.0f && mesh->material.alpha <= 1.0f);

        const Vector3 centre = mesh->bounds.sphere.centre;
        for (const Segment& s : {Segment(Vector3(0, -100, 0), Vector3(0, 200, 0)),
                                 Segment(centre + Vector3(3, 2, 50), Vector3(-3, -2, -100))}) {
            ModelHit hit;
            mesh->IntersectSegment(s, false, &hit);
            mesh->IntersectSegment(s, true, &hit);
        }
        Vector3 vertex;
        mesh->RandomVertex(vertex);
        OrientedBox box;
        const Vector3 up(0, 0, 1);
        MakeDecalBox(&box, centre, Vector3(0, -1, 0.2f), 4.0f, 4.0f, 2.0f, &up);
        std::unique_ptr<OverlayMesh> decal(mesh->CutDecal(box, Vector3(0, -1, 0.2f)));
        if (decal) FUZZ_CHECK(decal->indexCount % 3 == 0 && decal->vertexCount > 0);
    }
    std::vector<RigidMesh*> tree;
    static_cast<RigidMesh*>(meshes.front().get())->CollectMeshTree(tree);
    FUZZ_CHECK(tree.size() <= meshes.size());
    return 0;
}
