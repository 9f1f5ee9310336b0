#pragma once
// The entries of the resource manager's caches: every texture, animation and
// model file is loaded once per name and shared. Textures and animations
// carry reference counts; an entry whose count reaches 0 stays cached until a
// purge. Models live until the manager destroys them all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Animation.h"
#include "model/MeshResource.h"

// A texture as uploaded.
struct TextureEntry {
    std::uint32_t texture = 0;  // GL texture name
    std::int32_t alphaMode = 0;  // 0 opaque, 1 alpha-tested, 2 blended
    std::int16_t width = 0;      // as uploaded
    std::int16_t height = 0;
    std::int32_t refCount = 0;
};

struct AnimationEntry {
    std::unique_ptr<Animation> animation;
    std::int32_t refCount = 0;
};

// The meshes of one model file in file order, all skinned or all rigid.
using MeshList = std::vector<std::unique_ptr<MeshResource>>;

struct ModelEntry {
    bool rigid = false;
    MeshList meshes;
};

// Texture upload modes: one level; mipmaps generated at upload; mipmap
// levels read from the resources name + " mip" + 1, 2, ....
inline constexpr int kTextureSingleLevel = 0;
inline constexpr int kTextureGeneratedMipmaps = 1;
inline constexpr int kTextureMipFiles = 2;

// Wrap modes per axis: 0 repeat, 1 mirrored repeat, 2 clamp to edge.
inline constexpr int kWrapRepeat = 0;
inline constexpr int kWrapMirroredRepeat = 1;
inline constexpr int kWrapClampToEdge = 2;

// The name under which a bone name is interned: "bip" and two digits other
// than "01" become "bip01" with the same rest; other names are unchanged.
std::string NormalisedBoneName(const std::string& name);

// Back to no ids given (the next id is 1). Ids are counted program-wide; for
// tests.
void ResetNameIdCounter();
