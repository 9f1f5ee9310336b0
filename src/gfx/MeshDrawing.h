#pragma once
// Indexed triangle meshes drawn from vertex arrays: group by group with
// their materials and textures, in index chunks the GL accepts, split into
// an opaque and a transparent pass by alpha mode, and static pieces compiled
// once into display lists.
//
// The records point at arrays their owners keep (mesh resources, skinned
// meshes); nothing here copies or frees them.
#include <GL/gl.h>

#include <cstdint>

#include "gfx/Material.h"

struct TextureRef;

// True while the transparent queue is drawn: meshes that filter by opacity
// then draw only their blended groups, and otherwise only the others.
extern bool gDrawingTransparent;

// One group of an indexed mesh: triangleCount triangles of consecutive
// indices using vertices lowestIndex .. highestIndex.
struct MeshDrawGroup {
    std::int32_t triangleCount = 0;
    std::uint16_t lowestIndex = 0;
    std::uint16_t highestIndex = 0;
    Material material;
};

// What DrawIndexedMesh draws. Positions and normals are 3 floats a vertex,
// coordinates 2; textures holds one entry per group (null entries bind no
// texture). normals may be null (drawn without a normal array).
struct IndexedMesh {
    const std::uint16_t* indices = nullptr;
    const float* positions = nullptr;
    const float* textureCoordinates = nullptr;
    float alphaFactor = 1.0f;
    bool filterByOpacity = false;
    std::int32_t groupCount = 0;
    const MeshDrawGroup* groups = nullptr;
    const TextureRef* const* textures = nullptr;
    const float* normals = nullptr;
};

// What DrawMeshPiece draws.
struct MeshPiece {
    // How the piece treats the material and alpha state.
    enum StateMode : std::int32_t {
        kSetAndReset = 0,   // set before drawing, switched off after
        kSetAndLeave = 1,   // set, and left for the following pieces
        kAlreadySet = 2,    // a previous piece left it set
    };
    const std::uint16_t* indices = nullptr;
    const float* positions = nullptr;
    const float* textureCoordinates = nullptr;
    float alphaFactor = 1.0f;
    bool filterByOpacity = false;
    std::int32_t stateMode = kSetAndReset;
    std::int32_t indexCount = 0;
    std::uint16_t highestIndex = 0;
    const TextureRef* texture = nullptr;
    const Material* material = nullptr;
    // The owner's GL list name: 0 until compiled; null never compiles.
    GLuint* displayList = nullptr;
    // Normals as signed 16-bit values instead of floats.
    bool shortNormals = false;
    // The alpha test stays off even for an alpha-tested texture.
    bool noAlphaTest = false;
    const void* normals = nullptr;
};

// Every group in order: the material (times the alpha factor) and the
// texture applied with their alpha mode; a mesh that filters by opacity
// draws its blended groups only in the transparent pass and the others only
// outside it (the shadow depth pass draws them all).
void DrawIndexedMesh(const IndexedMesh& mesh);

// One piece: its state set unless already set, the opacity filter as above,
// then its display list (compiled on first use, but never during the shadow
// depth pass, when the piece is drawn directly), or the arrays directly.
void DrawMeshPiece(const MeshPiece& piece);

// glDrawRangeElements of count indices as triangles, in chunks of at most
// the GL's triangle index limit (gMaxElementsTriangleIndices).
void DrawTriangleChunks(const std::uint16_t* indices, std::int32_t count, std::uint16_t lowest,
                        std::uint16_t highest);
