#include "gfx/MeshDrawing.h"

#include <algorithm>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/TextureRef.h"

bool gDrawingTransparent = false;

namespace {

// The alpha mode the last piece that set the state switched on; pieces
// that find the state already set draw under it.
int gPieceAlphaMode = 0;

// The smallest index limit any GL is asked to take (the limit read at
// start-up is at least this).
constexpr std::int32_t kFallbackIndexLimit = 1023;

int TextureAlphaMode(const TextureRef* texture) { return texture != nullptr ? texture->alphaMode : 0; }

void BindTexture(const TextureRef* texture) {
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->texture : 0);
}

// Opaque groups in the normal pass, blended ones in the transparent pass.
bool PassesOpacityFilter(bool filter, int mode) {
    return !filter || gShadowPassMode == 1 || (mode == 2) == gDrawingTransparent;
}

void ResetState(int mode) {
    if (!MaterialLightingOn()) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    EndAlphaMode(mode);
}

void DrawPieceArrays(const MeshPiece& piece) {
    glVertexPointer(3, GL_FLOAT, 0, piece.positions);
    glTexCoordPointer(2, GL_FLOAT, 0, piece.textureCoordinates);
    if (piece.normals != nullptr) glNormalPointer(piece.shortNormals ? GL_SHORT : GL_FLOAT, 0, piece.normals);
    DrawTriangleChunks(piece.indices, piece.indexCount, 0, piece.highestIndex);
}

}  // namespace

void DrawTriangleChunks(const std::uint16_t* indices, std::int32_t count, std::uint16_t lowest,
                        std::uint16_t highest) {
    std::int32_t limit = gMaxElementsTriangleIndices > 0 ? gMaxElementsTriangleIndices : kFallbackIndexLimit;
    limit -= limit % 3;
    if (limit <= 0) limit = kFallbackIndexLimit;
    for (std::int32_t done = 0; done < count; done += limit) {
        const std::int32_t n = std::min(limit, count - done);
        if (gGlDrawRangeElements != nullptr) {
            gGlDrawRangeElements(GL_TRIANGLES, lowest, highest, n, GL_UNSIGNED_SHORT, indices + done);
        } else {
            glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_SHORT, indices + done);
        }
    }
}

void DrawIndexedMesh(const IndexedMesh& mesh) {
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.textureCoordinates);
    if (mesh.normals != nullptr) glNormalPointer(GL_FLOAT, 0, mesh.normals);
    const std::uint16_t* indices = mesh.indices;
    for (std::int32_t i = 0; i < mesh.groupCount; ++i) {
        const MeshDrawGroup& group = mesh.groups[i];
        const TextureRef* texture = mesh.textures != nullptr ? mesh.textures[i] : nullptr;
        const int applied = group.material.Apply(mesh.alphaFactor);
        BindTexture(texture);
        const int mode = std::max(applied, TextureAlphaMode(texture));
        BeginAlphaMode(mode);
        if (PassesOpacityFilter(mesh.filterByOpacity, mode)) {
            DrawTriangleChunks(indices, 3 * group.triangleCount, group.lowestIndex, group.highestIndex);
        }
        ResetState(mode);
        indices += 3 * group.triangleCount;
    }
}

void DrawMeshPiece(const MeshPiece& piece) {
    if (piece.stateMode != MeshPiece::kAlreadySet) {
        int mode = TextureAlphaMode(piece.texture);
        if (piece.material != nullptr) mode = std::max(piece.material->Apply(piece.alphaFactor), mode);
        BindTexture(piece.texture);
        BeginAlphaMode(mode);
        gPieceAlphaMode = mode;
        if (piece.noAlphaTest && mode != 0) glDisable(GL_ALPHA_TEST);
    }

    if (PassesOpacityFilter(piece.filterByOpacity, gPieceAlphaMode)) {
        if (piece.displayList == nullptr) {
            DrawPieceArrays(piece);
        } else if (*piece.displayList != 0) {
            glCallList(*piece.displayList);
        } else if (gShadowPassMode == 1) {
            // Compiled on the first use outside the depth pass, whose state
            // is not the one the list should keep.
            DrawPieceArrays(piece);
        } else {
            *piece.displayList = glGenLists(1);
            glNewList(*piece.displayList, GL_COMPILE);
            DrawPieceArrays(piece);
            glEndList();
            glCallList(*piece.displayList);
        }
    }

    if (piece.stateMode != MeshPiece::kSetAndLeave) ResetState(gPieceAlphaMode);
}
