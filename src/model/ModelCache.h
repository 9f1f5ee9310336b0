#pragma once
// The model files loaded by name from the resources: the meshes of each
// ".mds" (skinned) or ".mdr" (rigid) file are read once and live until the
// cache destroys them all. The Environment keeps the program's cache
// (gEnvironment->Models()).
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/MeshResource.h"

class ResourceManager;
class RigidMesh;
class SkinnedMesh;

// The meshes of one model file in file order, all skinned or all rigid.
using MeshList = std::vector<std::unique_ptr<MeshResource>>;

struct ModelEntry {
    bool rigid = false;
    MeshList meshes;
};

class ModelCache {
public:
    explicit ModelCache(ResourceManager& resources);
    ~ModelCache();
    ModelCache(const ModelCache&) = delete;
    ModelCache& operator=(const ModelCache&) = delete;

    // The skinned meshes of name + ".mds", read once and cached under the
    // name: the first mesh named meshName (when given), else the first. A
    // missing file gives one empty skinned mesh, or null with noFallback.
    SkinnedMesh* LoadSkinnedMeshFile(const std::string& name, const std::string& meshName, bool noFallback);
    // The rigid meshes of name + ".mdr", read once, linked into a tree and
    // cached: the root (first mesh). A missing file gives one placeholder
    // triangle, or null with noFallback.
    RigidMesh* LoadRigidMeshFile(const std::string& name, bool noFallback);
    // Read a model file into a list; true when it exists and gave a mesh. A
    // damaged record ends the list before it.
    bool ReadSkinnedMeshes(const std::string& name, MeshList& list);
    bool ReadRigidMeshes(const std::string& name, MeshList& list);
    // Deletes every cached mesh and empties the cache.
    void DestroyModels();
    std::size_t CachedModelCount() const { return models_.size(); }

private:
    ResourceManager& resources_;
    std::map<std::string, ModelEntry> models_;
};

// The linking of the meshes of a rigid model file: every mesh after the
// first hangs under the first other mesh that its parent name names (its
// parent name then cleared), or under the first mesh when it names none; a
// name that matches no mesh leaves the mesh unlinked.
void LinkRigidMeshes(MeshList& meshes);
