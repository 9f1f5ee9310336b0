// The model cache: ".mds" and ".mdr" resources read once per name.
#include "model/ModelCache.h"

#include "model/RigidMesh.h"
#include "model/SkinnedMesh.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"

ModelCache::ModelCache(ResourceManager& resources) : resources_(resources) {}

ModelCache::~ModelCache() = default;

namespace {

// A record that fails ends the loop, because the start of the next one is then unknown. The meshes
// before it are kept: a count of 5 with a damaged third record still gives 2 meshes and true.
template <typename Mesh>
bool ReadMeshes(ResourceManager& resources, const std::string& fileName, MeshList& list) {
    std::unique_ptr<MemoryStream> stream = resources.ReadWhole(fileName);
    if (!stream) return false;
    std::uint32_t count = 0;
    if (!stream->ReadU32(count)) return false;
    // Each mesh is made only when its record reads, so a huge count in a
    // damaged file costs nothing.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto mesh = std::make_unique<Mesh>();
        if (!mesh->Read(*stream)) break;
        list.push_back(std::move(mesh));
    }
    return !list.empty();
}

}  // namespace

bool ModelCache::ReadSkinnedMeshes(const std::string& name, MeshList& list) {
    return ReadMeshes<SkinnedMesh>(resources_, name + ".mds", list);
}

bool ModelCache::ReadRigidMeshes(const std::string& name, MeshList& list) {
    return ReadMeshes<RigidMesh>(resources_, name + ".mdr", list);
}

// The first mesh is never given a parent here. Links are plain pointers to the meshes, which stay
// valid when the list is moved into the cache because the list owns each mesh through its own
// pointer.
void LinkRigidMeshes(MeshList& meshes) {
    if (meshes.empty()) return;
    MeshResource* first = meshes.front().get();
    for (std::size_t i = 1; i < meshes.size(); ++i) {
        MeshResource* mesh = meshes[i].get();
        if (!mesh->HasParentName()) {
            first->AddSubMesh(mesh);
            mesh->SetParent(first);
            continue;
        }
        // The search covers the whole list, since a parent may stand after its child, and skips
        // the mesh itself. The first mesh of a matching name wins; with no match the mesh stays
        // unlinked and keeps its parent name.
        for (std::size_t j = 0; j < meshes.size(); ++j) {
            MeshResource* parent = meshes[j].get();
            if (j == i || !mesh->IsParentNamed(parent->name)) continue;
            parent->AddSubMesh(mesh);
            mesh->SetParent(parent);
            mesh->ClearParentName();
            break;
        }
    }
}

SkinnedMesh* ModelCache::LoadSkinnedMeshFile(const std::string& name, const std::string& meshName,
                                                  bool noFallback) {
    auto cached = models_.find(name);
    if (cached == models_.end()) {
        ModelEntry entry;
        entry.rigid = false;
        if (!ReadSkinnedMeshes(name, entry.meshes)) {
            // Returning before emplace leaves the failure uncached, so a later call tries the file
            // again. A fallback mesh is cached, and later calls get it even with noFallback.
            if (noFallback) return nullptr;
            entry.meshes.clear();
            entry.meshes.push_back(std::make_unique<SkinnedMesh>());
        }
        cached = models_.emplace(name, std::move(entry)).first;
    }
    // A base name names one kind of model file only; a name cached as a
    // rigid model is not a skinned one.
    if (cached->second.rigid || cached->second.meshes.empty()) return nullptr;
    const MeshList& meshes = cached->second.meshes;
    // A meshName that is not found gives the first mesh; noFallback has no say in this, as it
    // concerns only the reading of the file.
    if (!meshName.empty()) {
        for (const auto& mesh : meshes) {
            if (mesh->name == meshName) return static_cast<SkinnedMesh*>(mesh.get());
        }
    }
    return static_cast<SkinnedMesh*>(meshes.front().get());
}

RigidMesh* ModelCache::LoadRigidMeshFile(const std::string& name, bool noFallback) {
    auto cached = models_.find(name);
    if (cached == models_.end()) {
        ModelEntry entry;
        entry.rigid = true;
        if (!ReadRigidMeshes(name, entry.meshes)) {
            if (noFallback) return nullptr;
            entry.meshes.clear();
            auto placeholder = std::make_unique<RigidMesh>();
            placeholder->MakePlaceholder();
            entry.meshes.push_back(std::move(placeholder));
        }
        // Linked before it is cached, so each list is linked once and later calls find it ready.
        LinkRigidMeshes(entry.meshes);
        cached = models_.emplace(name, std::move(entry)).first;
    }
    if (!cached->second.rigid || cached->second.meshes.empty()) return nullptr;
    return static_cast<RigidMesh*>(cached->second.meshes.front().get());
}

// Every mesh pointer the load methods returned dangles after this, so callers must have let go of
// them first.
void ModelCache::DestroyModels() { models_.clear(); }
